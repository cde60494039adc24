#include "framework/multiplayer/transform/transform_coders.h"

#include "framework/simulation/physics/physics_value_coders.h"

namespace Tessaro::Multiplayer {

using Host::JQuaternion;
using Host::JVector;
using IO::Bitset;
using IO::IReader;
using IO::IWriter;
using Velder::Ref;

TransformSerializer TransformSerializer::Instance;
TransformParser TransformParser::Instance;
TransformShortSerializer TransformShortSerializer::Instance;
TransformShortParser TransformShortParser::Instance;

namespace {

constexpr int DirtyBitsSize = 3;

/// The vector and quaternion coders of one precision.
struct Coders {
    IO::IDiffWriteSerializer<JVector>& VectorWriter;
    IO::IDiffWriteSerializer<JQuaternion>& QuaternionWriter;
    IO::IDiffReadParser<JVector>& VectorReader;
    IO::IDiffReadParser<JQuaternion>& QuaternionReader;
};

Coders FloatCoders() {
    return {Physics::JVectorSerializer::Instance, Physics::JQuaternionSerializer::Instance,
            Physics::JVectorParser::Instance, Physics::JQuaternionParser::Instance};
}

Coders ShortCoders() {
    return {Physics::JVectorShortSerializer::Instance, Physics::JQuaternionShortSerializer::Instance,
            Physics::JVectorShortParser::Instance, Physics::JQuaternionShortParser::Instance};
}

/// A missing previous transform counts as the identity.
const Transform& OrIdentity(const Ref<Transform>& transform) {
    static const Transform identity;
    return transform ? *transform : identity;
}

void WriteFull(const Coders& coders, const Ref<Transform>& obj, IWriter& writer) {
    coders.VectorWriter.Serialize(obj->Position, writer);
    coders.QuaternionWriter.Serialize(obj->Rotation, writer);
    coders.VectorWriter.Serialize(obj->Scale, writer);
}

void CompareParts(const Ref<Transform>& newObj, const Ref<Transform>& oldObj, Bitset& dirty) {
    const Transform& previous = OrIdentity(oldObj);
    dirty.Set(newObj->Position != previous.Position);
    dirty.Set(newObj->Rotation != previous.Rotation);
    dirty.Set(newObj->Scale != previous.Scale);
}

void WriteParts(const Coders& coders, const Ref<Transform>& newObj, const Ref<Transform>& oldObj, IWriter& writer,
                Bitset* dirty) {
    const Transform& previous = OrIdentity(oldObj);
    if (Bitset::NullOrGet(dirty)) {
        IO::DiffWriteSerializerExtensions::Serialize(coders.VectorWriter, newObj->Position, previous.Position, writer);
    }
    if (Bitset::NullOrGet(dirty)) {
        IO::DiffWriteSerializerExtensions::Serialize(coders.QuaternionWriter, newObj->Rotation, previous.Rotation,
                                                     writer);
    }
    if (Bitset::NullOrGet(dirty)) {
        IO::DiffWriteSerializerExtensions::Serialize(coders.VectorWriter, newObj->Scale, previous.Scale, writer);
    }
}

Ref<Transform> ReadFull(const Coders& coders, IReader& reader) {
    const auto transform = Velder::Make<Transform>();
    transform->Position = coders.VectorReader.Parse(reader);
    transform->Rotation = coders.QuaternionReader.Parse(reader);
    transform->Scale = coders.VectorReader.Parse(reader);
    return transform;
}

Ref<Transform> ReadParts(const Coders& coders, const Ref<Transform>& obj, IReader& reader, Bitset* dirty) {
    if (Bitset::NullOrGet(dirty)) {
        obj->Position = IO::DiffReadParserExtensions::Parse(coders.VectorReader, obj->Position, reader);
    }
    if (Bitset::NullOrGet(dirty)) {
        obj->Rotation = IO::DiffReadParserExtensions::Parse(coders.QuaternionReader, obj->Rotation, reader);
    }
    if (Bitset::NullOrGet(dirty)) {
        obj->Scale = IO::DiffReadParserExtensions::Parse(coders.VectorReader, obj->Scale, reader);
    }
    return obj;
}

} // namespace

void TransformSerializer::Serialize(const Ref<Transform>& newObj, IWriter& writer) {
    WriteFull(FloatCoders(), newObj, writer);
}

void TransformSerializer::Compare(const Ref<Transform>& newObj, const Ref<Transform>& oldObj, Bitset& dirty) {
    CompareParts(newObj, oldObj, dirty);
}

void TransformSerializer::Serialize(const Ref<Transform>& newObj, const Ref<Transform>& oldObj, IWriter& writer,
                                    Bitset* dirty) {
    WriteParts(FloatCoders(), newObj, oldObj, writer, dirty);
}

Ref<Transform> TransformParser::Parse(IReader& reader) {
    return ReadFull(FloatCoders(), reader);
}

Ref<Transform> TransformParser::Parse(const Ref<Transform>& obj, IReader& reader, Bitset* dirty) {
    return ReadParts(FloatCoders(), obj, reader, dirty);
}

int TransformParser::GetDirtyBitsSize(const Ref<Transform>&) {
    return DirtyBitsSize;
}

void TransformShortSerializer::Serialize(const Ref<Transform>& newObj, IWriter& writer) {
    WriteFull(ShortCoders(), newObj, writer);
}

void TransformShortSerializer::Compare(const Ref<Transform>& newObj, const Ref<Transform>& oldObj, Bitset& dirty) {
    CompareParts(newObj, oldObj, dirty);
}

void TransformShortSerializer::Serialize(const Ref<Transform>& newObj, const Ref<Transform>& oldObj, IWriter& writer,
                                         Bitset* dirty) {
    WriteParts(ShortCoders(), newObj, oldObj, writer, dirty);
}

Ref<Transform> TransformShortParser::Parse(IReader& reader) {
    return ReadFull(ShortCoders(), reader);
}

Ref<Transform> TransformShortParser::Parse(const Ref<Transform>& obj, IReader& reader, Bitset* dirty) {
    return ReadParts(ShortCoders(), obj, reader, dirty);
}

int TransformShortParser::GetDirtyBitsSize(const Ref<Transform>&) {
    return DirtyBitsSize;
}

} // namespace Tessaro::Multiplayer

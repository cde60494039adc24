/*
 * Turns transforms into a stream and back, whole or as differences, in full or short floats. The
 * public methods hand the work to helpers shared by both precisions, with the coders that CodersOf
 * picks. For a difference, Compare sets one bit each for position, rotation and scale, Serialize
 * writes the parts whose bits are set, and the parser reads them in that same order. The helpers
 * write no marker between parts, so order and bits must agree on both sides.
 */
#include "framework/multiplayer/transform/transform_coders.h"

#include "framework/simulation/physics/physics_value_coders.h"

namespace Tessaro::Multiplayer {

using Host::JQuaternion;
using Host::JVector;
using IO::Bitset;
using IO::IReader;
using IO::IWriter;
using Velder::Ref;

namespace {

/// The vector and quaternion coders of one precision.
struct Coders {
    IO::IDiffWriteSerializer<JVector>& VectorWriter;
    IO::IDiffWriteSerializer<JQuaternion>& QuaternionWriter;
    IO::IDiffReadParser<JVector>& VectorReader;
    IO::IDiffReadParser<JQuaternion>& QuaternionReader;
};

template <TransformPrecision Precision>
Coders CodersOf() {
    if constexpr (Precision == TransformPrecision::Float) {
        return {Physics::JVectorSerializer::Instance, Physics::JQuaternionSerializer::Instance,
                Physics::JVectorParser::Instance, Physics::JQuaternionParser::Instance};
    } else {
        return {Physics::JVectorShortSerializer::Instance, Physics::JQuaternionShortSerializer::Instance,
                Physics::JVectorShortParser::Instance, Physics::JQuaternionShortParser::Instance};
    }
}

/// A missing previous transform counts as the identity.
const Transform& OrIdentity(const Ref<Transform>& transform) {
    // One shared, constant instance: callers only compare with it or write differences against it.
    static const Transform identity;
    return transform ? *transform : identity;
}

// The object must not be null. ReadFull depends on this order of the three parts.
void WriteFull(const Coders& coders, const Ref<Transform>& obj, IWriter& writer) {
    coders.VectorWriter.Serialize(obj->Position, writer);
    coders.QuaternionWriter.Serialize(obj->Rotation, writer);
    coders.VectorWriter.Serialize(obj->Scale, writer);
}

// Uses the values' own != instead of the tolerance of Transform::Compare. A change of rotation
// alone sets the bits to false, true, false; with no previous transform, a scale of (1, 1, 1)
// leaves the third bit false.
void CompareParts(const Ref<Transform>& newObj, const Ref<Transform>& oldObj, Bitset& dirty) {
    const Transform& previous = OrIdentity(oldObj);
    dirty.Set(newObj->Position != previous.Position);
    dirty.Set(newObj->Rotation != previous.Rotation);
    dirty.Set(newObj->Scale != previous.Scale);
}

void WriteParts(const Coders& coders, const Ref<Transform>& newObj, const Ref<Transform>& oldObj, IWriter& writer,
                Bitset* dirty) {
    const Transform& previous = OrIdentity(oldObj);
    // A bit is asked for on each part, written or not, in the order in which CompareParts set
    // them.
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
    // Separate statements settle the reading order, which would be unspecified among the arguments
    // of one constructor call.
    transform->Position = coders.VectorReader.Parse(reader);
    transform->Rotation = coders.QuaternionReader.Parse(reader);
    transform->Scale = coders.VectorReader.Parse(reader);
    return transform;
}

// Changes obj in place. A part whose bit is clear keeps its value, so obj must already hold the
// values that the writer took as previous.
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

template <TransformPrecision Precision>
BasicTransformSerializer<Precision> BasicTransformSerializer<Precision>::Instance;

template <TransformPrecision Precision>
BasicTransformParser<Precision> BasicTransformParser<Precision>::Instance;

template <TransformPrecision Precision>
void BasicTransformSerializer<Precision>::Serialize(const Ref<Transform>& newObj, IWriter& writer) {
    WriteFull(CodersOf<Precision>(), newObj, writer);
}

template <TransformPrecision Precision>
void BasicTransformSerializer<Precision>::Compare(const Ref<Transform>& newObj, const Ref<Transform>& oldObj,
                                                  Bitset& dirty) {
    // The precision plays no part here: the floats are compared as held, before any rounding by
    // the short coders.
    CompareParts(newObj, oldObj, dirty);
}

template <TransformPrecision Precision>
void BasicTransformSerializer<Precision>::Serialize(const Ref<Transform>& newObj, const Ref<Transform>& oldObj,
                                                    IWriter& writer, Bitset* dirty) {
    WriteParts(CodersOf<Precision>(), newObj, oldObj, writer, dirty);
}

template <TransformPrecision Precision>
Ref<Transform> BasicTransformParser<Precision>::Parse(IReader& reader) {
    return ReadFull(CodersOf<Precision>(), reader);
}

template <TransformPrecision Precision>
Ref<Transform> BasicTransformParser<Precision>::Parse(const Ref<Transform>& obj, IReader& reader, Bitset* dirty) {
    return ReadParts(CodersOf<Precision>(), obj, reader, dirty);
}

// The member definitions stand above and not in the header, so these instantiations supply the
// code that the header's extern declarations promise. A further precision would need its own pair
// here.
template class BasicTransformSerializer<TransformPrecision::Float>;
template class BasicTransformParser<TransformPrecision::Float>;
template class BasicTransformSerializer<TransformPrecision::Short>;
template class BasicTransformParser<TransformPrecision::Short>;

} // namespace Tessaro::Multiplayer

/*
 * Turns scene objects into bytes and back, either whole or as a difference against an older state.
 * Writer and reader have no field markers to guide them, so both must handle the same fields in
 * the same order. The transform goes through the short transform coders and the behaviours through
 * a container coder, whose types are registered on each side. In a difference, a dirty bit governs
 * the transform, while a boolean in the stream says whether behaviours follow.
 */
#include "framework/multiplayer/entities/network_velder_entity_coders.h"

#include "framework/multiplayer/scene/network_scene_context.h"
#include "framework/multiplayer/transform/transform_coders.h"

namespace Tessaro::Multiplayer {

using IO::Bitset;
using IO::IReader;
using IO::IWriter;
using Velder::Ref;

namespace {

Ref<Transform> TransformOf(const Ref<NetworkVelderEntity>& obj) {
    return obj ? obj->Transform : nullptr;
}

} // namespace

// The order is id as 32 bits, kind as one byte, transform, a flag, behaviours; the whole-object
// `Parse` reads exactly this sequence.
void NetworkVelderEntitySerializer::Serialize(const Item& newObj, IWriter& writer) {
    writer.Write(static_cast<std::int32_t>(newObj->Id));
    writer.Write(newObj->Type);
    TransformShortSerializer::Instance.Serialize(newObj->Transform, writer);
    // A whole object always carries behaviours, but the reader expects the flag and stops after
    // the transform when it is false.
    writer.Write(true);
    _behaviourSerializer->Serialize(newObj->TypedBehaviours, writer);
}

// Sets exactly one bit, matching the size of 1 the parser reports. Behaviour changes do not show
// in it.
void NetworkVelderEntitySerializer::Compare(const Item& newObj, const Item& oldObj, Bitset& dirty) {
    const auto newTransform = TransformOf(newObj);
    const auto oldTransform = TransformOf(oldObj);
    dirty.Set(!Transform::Compare(newTransform.Get(), oldTransform.Get()));
}

void NetworkVelderEntitySerializer::Serialize(const Item& newObj, const Item& oldObj, IWriter& writer, Bitset* dirty) {
    // The parser makes the same test before reading a transform, so both sides need the same bits
    // or the rest of the stream is misread.
    if (Bitset::NullOrGet(dirty)) {
        const auto newTransform = TransformOf(newObj);
        IO::DiffWriteSerializerExtensions::Serialize(TransformShortSerializer::Instance,
                                                     newTransform ? newTransform : Velder::Make<Transform>(),
                                                     TransformOf(oldObj), writer);
    }
    writer.Write(static_cast<bool>(newObj));
    if (!newObj) {
        return;
    }
    // With no older behaviours the difference is taken against an empty container.
    const auto oldBehaviours = oldObj && oldObj->TypedBehaviours
                                   ? oldObj->TypedBehaviours
                                   : Velder::Make<NetworkVelderEntity::BehaviourContainer>();
    IO::DiffWriteSerializerExtensions::Serialize(*_behaviourSerializer, newObj->TypedBehaviours, oldBehaviours, writer);
}

// Gives null without a factory, whereas `Parse` falls back to a pooled object.
Ref<NetworkVelderEntity> NetworkVelderEntityParser::CreateObject(int objId, std::uint8_t objType) {
    return _factory ? _factory(objId, objType) : nullptr;
}

Ref<NetworkVelderEntity> NetworkVelderEntityParser::Parse(IReader& reader) {
    const int id = reader.ReadInt32();
    const std::uint8_t type = reader.ReadByte();
    Ref<NetworkVelderEntity> obj;
    if (_factory) {
        obj = _factory(id, type);
        obj->SetContext(_context);
    } else {
        // Created as a replicated object, so `Init` throws for a received id below 1. The
        // placement follows from the stream.
        obj = _context->Pool()->Get<NetworkVelderEntity>()->Init(_context, id, false, nullptr, type, false, 0);
    }
    obj->Transform->Copy(*TransformShortParser::Instance.Parse(reader));
    if (!reader.ReadBoolean()) {
        return obj;
    }
    const auto received = _behaviourParser->Parse(reader);
    for (const auto& b : received->Behaviours()) {
        if (b) {
            // The owner is set while the values are still in the received container, before they
            // are copied into the object.
            b->SetVelderEntity(obj);
        }
    }
    obj->TypedBehaviours->Copy(*received);
    // What was copied is in the object now; the received behaviours go back to the pool.
    received->Dispose();
    return obj;
}

Ref<NetworkVelderEntity> NetworkVelderEntityParser::Parse(const Item& obj, IReader& reader, Bitset* dirty) {
    if (Bitset::NullOrGet(dirty)) {
        IO::DiffReadParserExtensions::Parse(TransformShortParser::Instance, obj->Transform, reader);
    }
    // The flag is read first in the condition, so it leaves the stream whether or not there is an
    // object.
    if (reader.ReadBoolean() && obj) {
        IO::DiffReadParserExtensions::Parse(*_behaviourParser, obj->TypedBehaviours, reader);
    }
    return obj;
}

} // namespace Tessaro::Multiplayer

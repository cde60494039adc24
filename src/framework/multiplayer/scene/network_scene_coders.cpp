/*
 * Defines the wire form of a scene, with the writer and the parser as mirror images. The whole
 * form is a count, the objects and then the scene behaviours; the difference is three counted
 * sections, for added, kept and removed objects, followed by the behaviours' difference. Nothing
 * in the stream marks where a section begins, so both sides must go through the same fields in the
 * same order, and a change to one needs the same change in the other. The work on single objects
 * and behaviours is left to their own coders.
 */
#include "framework/multiplayer/scene/network_scene_coders.h"

#include "framework/multiplayer/scene/network_scene_context.h"

namespace Tessaro::Multiplayer {

using IO::Bitset;
using IO::IReader;
using IO::IWriter;
using Velder::Ref;

namespace {

using EntityList = std::vector<Ref<NetworkVelderEntity>>;

// The width has to match the `ReadInt32` calls in the parser.
void WriteCount(IWriter& writer, std::size_t count) {
    writer.Write(static_cast<std::int32_t>(count));
}

} // namespace

// `context` has been moved from by the time the default serializer is made, so that one is built
// from the member `_context`, which is declared earlier and already set.
NetworkSceneSerializer::NetworkSceneSerializer(Ref<NetworkSceneContext> context,
                                               Ref<NetworkVelderEntitySerializer> objectSerializer)
    : _context(std::move(context)),
      _objectSerializer(objectSerializer ? std::move(objectSerializer)
                                         : Velder::Make<NetworkVelderEntitySerializer>(_context)) {}

void NetworkSceneSerializer::Serialize(const Item& newScene, IWriter& writer) {
    WriteCount(writer, newScene->SyncObjects.size());
    for (const auto& entry : newScene->SyncObjects) {
        _objectSerializer->Serialize(entry.second, writer);
    }
    _behaviourSerializer->Serialize(newScene->TypedBehaviours, writer);
}

void NetworkSceneSerializer::Serialize(const Item& newScene, const Item& oldScene, IWriter& writer, Bitset*) {
    EntityList added;
    std::vector<std::pair<Ref<NetworkVelderEntity>, Ref<NetworkVelderEntity>>> kept;
    std::vector<int> removed;
    // Sorts the ids into three groups. With old ids {1, 2} and new ids {2, 3}, object 3 is added,
    // 2 is kept and 1 is removed, so the stream holds 1, object 3, 1, id 2 with its difference, 1,
    // id 1, and then the behaviours.
    for (const auto& [id, obj] : newScene->SyncObjects) {
        if (const auto old = oldScene->FindObject(id)) {
            kept.emplace_back(obj, old);
        } else {
            added.push_back(obj);
        }
    }
    for (const auto& entry : oldScene->SyncObjects) {
        // Scans the kept list for each old id, so the cost grows with the product of the two
        // sizes.
        if (std::ranges::none_of(kept, [&](const auto& pair) { return pair.first->Id == entry.first; })) {
            removed.push_back(entry.first);
        }
    }

    WriteCount(writer, added.size());
    for (const auto& obj : added) {
        _objectSerializer->Serialize(obj, writer);
    }
    WriteCount(writer, kept.size());
    for (const auto& [newObj, oldObj] : kept) {
        // The id goes ahead of the difference because the parser must find the target object
        // before it can read into it.
        writer.Write(static_cast<std::int32_t>(newObj->Id));
        IO::DiffWriteSerializerExtensions::Serialize(*_objectSerializer, newObj, oldObj, writer);
    }
    WriteCount(writer, removed.size());
    for (const int id : removed) {
        writer.Write(static_cast<std::int32_t>(id));
    }
    _behaviourSerializer->Serialize(newScene->TypedBehaviours, oldScene->TypedBehaviours, writer, nullptr);
}

// The default object parser calls back into this instance through a bound `CreateObject`, so it
// must not be used after this parser is gone.
NetworkSceneParser::NetworkSceneParser(Ref<NetworkSceneContext> context, Ref<NetworkVelderEntityParser> objectParser,
                                       const BehaviourExceptionHandler& handleException)
    : _context(std::move(context)),
      _behaviourParser(Velder::Make<NetworkBehaviourContainerParser<INetworkSceneBehaviour>>(handleException)),
      _objectParser(objectParser
                        ? std::move(objectParser)
                        : Velder::Make<NetworkVelderEntityParser>(
                              _context, NetworkVelderEntityFactoryDelegate(this, &NetworkSceneParser::CreateObject),
                              handleException)) {}

Ref<NetworkVelderEntity> NetworkSceneParser::CreateObject(int objId, std::uint8_t objType) {
    return _context->Pool()->Get<NetworkVelderEntity>()->Init(_context, objId, false, nullptr, objType, false, 0);
}

Ref<NetworkScene> NetworkSceneParser::CreateScene() {
    return Velder::Make<NetworkScene>(_context);
}

Ref<NetworkScene> NetworkSceneParser::Parse(IReader& reader) {
    const auto scene = CreateScene();
    // A zero or negative count reads no objects.
    for (int count = reader.ReadInt32(); count > 0; --count) {
        scene->AddObject(_objectParser->Parse(reader));
    }
    scene->SetContext(_context);
    const auto received = _behaviourParser->Parse(reader);
    // The behaviours are copied into the scene's own container instead of replacing it, because
    // the scene's observer was set up on that container; the received one is then only a carrier
    // and is disposed.
    scene->TypedBehaviours->Copy(*received);
    received->Dispose();
    return scene;
}

Ref<NetworkScene> NetworkSceneParser::Parse(const Item& scene, IReader& reader, Bitset*) {
    for (int count = reader.ReadInt32(); count > 0; --count) {
        const auto obj = _objectParser->Parse(reader);
        // `AddObject` throws on a held id, so the old object has to go first. For an unknown id
        // the removal does nothing.
        scene->RemoveObject(obj->Id);
        scene->AddObject(obj);
    }
    for (int count = reader.ReadInt32(); count > 0; --count) {
        const int id = reader.ReadInt32();
        if (const auto target = scene->FindObject(id)) {
            IO::DiffReadParserExtensions::Parse(*_objectParser, target, reader);
            continue;
        }
        // A scratch object takes in the difference of an object that this scene does not hold.
        const auto scratch = CreateObject(1, 0);
        // No length is written with a difference, so reading it is the only way past it; skipping
        // it would make the next id or count start in the wrong place. The scratch object never
        // joins the scene, so its id 1 cannot clash with a real one.
        IO::DiffReadParserExtensions::Parse(*_objectParser, scratch, reader);
        scratch->Dispose();
    }
    for (int count = reader.ReadInt32(); count > 0; --count) {
        // An id that the scene does not hold is ignored.
        scene->RemoveObject(reader.ReadInt32());
    }
    IO::DiffReadParserExtensions::Parse(*_behaviourParser, scene->TypedBehaviours, reader);
    scene->SetContext(_context);
    return scene;
}

} // namespace Tessaro::Multiplayer

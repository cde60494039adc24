#pragma once

#include "framework/multiplayer/entities/network_velder_entity_coders.h"
#include "framework/multiplayer/scene/network_scene.h"

namespace Tessaro::Multiplayer {

/// Writes a scene whole, or as the difference from a state that the receiver holds: the objects added, the objects
/// kept with their own differences, the ids removed, and the difference of the scene behaviours. Local objects are
/// never written.
class NetworkSceneSerializer final : public Velder::Object, public IO::IDiffWriteSerializer<Velder::Ref<NetworkScene>> {
public:
    using Item = Velder::Ref<NetworkScene>;
    using IDiffWriteSerializer::Serialize;

    /// Without an object serializer, one of its own is made.
    NetworkSceneSerializer(Velder::Ref<NetworkSceneContext> context,
                           Velder::Ref<NetworkVelderEntitySerializer> objectSerializer = nullptr);

    const Velder::Ref<NetworkSceneContext>& Context() const { return _context; }

    template <class T>
    void RegisterSceneBehaviour(std::uint8_t type, Velder::Ref<IO::IDiffWriteSerializer<Velder::Ref<T>>> serializer) {
        _behaviourSerializer->Register<T>(type, std::move(serializer));
    }

    template <class T>
    void RegisterObjectBehaviour(std::uint8_t type, Velder::Ref<IO::IDiffWriteSerializer<Velder::Ref<T>>> serializer) {
        _objectSerializer->RegisterBehaviour<T>(type, std::move(serializer));
    }

    void Compare(const Item&, const Item&, IO::Bitset&) override {}
    void Serialize(const Item& newScene, IO::IWriter& writer) override;
    void Serialize(const Item& newScene, const Item& oldScene, IO::IWriter& writer, IO::Bitset* dirty) override;

private:
    Velder::Ref<NetworkSceneContext> _context;
    Velder::Ref<NetworkBehaviourContainerSerializer<INetworkSceneBehaviour>> _behaviourSerializer =
        Velder::Make<NetworkBehaviourContainerSerializer<INetworkSceneBehaviour>>();
    Velder::Ref<NetworkVelderEntitySerializer> _objectSerializer;
};

/// Reads what `NetworkSceneSerializer` writes; a difference is applied to the given scene in place. An added object
/// whose id the scene holds replaces it, and differences for ids the scene lacks are read and dropped.
class NetworkSceneParser final : public Velder::Object, public IO::IDiffReadParser<Velder::Ref<NetworkScene>> {
public:
    using Item = Velder::Ref<NetworkScene>;
    using IDiffReadParser::Parse;

    /// Without an object parser, one of its own is made that creates objects with `CreateObject`.
    NetworkSceneParser(Velder::Ref<NetworkSceneContext> context, Velder::Ref<NetworkVelderEntityParser> objectParser,
                       const BehaviourExceptionHandler& handleException);

    const Velder::Ref<NetworkSceneContext>& Context() const { return _context; }

    template <class T>
    void RegisterSceneBehaviour(std::uint8_t type, Velder::Ref<IO::IDiffReadParser<Velder::Ref<T>>> parser) {
        _behaviourParser->Register<T>(type, std::move(parser));
    }

    template <class T>
    void RegisterObjectBehaviour(std::uint8_t type, Velder::Ref<IO::IDiffReadParser<Velder::Ref<T>>> parser) {
        _objectParser->RegisterBehaviour<T>(type, std::move(parser));
    }

    /// A plain object from the context's pool.
    Velder::Ref<NetworkVelderEntity> CreateObject(int objId, std::uint8_t objType);
    Item CreateScene();

    int GetDirtyBitsSize(const Item&) override { return 0; }
    Item Parse(IO::IReader& reader) override;
    Item Parse(const Item& scene, IO::IReader& reader, IO::Bitset* dirty) override;

private:
    Velder::Ref<NetworkSceneContext> _context;
    Velder::Ref<NetworkBehaviourContainerParser<INetworkSceneBehaviour>> _behaviourParser;
    Velder::Ref<NetworkVelderEntityParser> _objectParser;
};

} // namespace Tessaro::Multiplayer

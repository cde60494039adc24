#pragma once

#include "framework/multiplayer/behaviours/network_behaviour_container_coders.h"
#include "framework/multiplayer/entities/network_velder_entity.h"

namespace Tessaro::Multiplayer {

/// Makes the game's object for an id and kind that arrived on the wire.
using NetworkVelderEntityFactoryDelegate =
    Velder::Delegate<Velder::Ref<NetworkVelderEntity>(int objId, std::uint8_t objType)>;

/// Writes an object whole (id, kind, transform in short floats, behaviours), or as a difference whose one flag says
/// whether the transform moved beyond the tolerance.
class NetworkVelderEntitySerializer final : public Velder::Object,
                                            public IO::IDiffWriteSerializer<Velder::Ref<NetworkVelderEntity>> {
public:
    using Item = Velder::Ref<NetworkVelderEntity>;
    using IDiffWriteSerializer::Serialize;

    explicit NetworkVelderEntitySerializer(Velder::Ref<NetworkSceneContext> context) : _context(std::move(context)) {}

    const Velder::Ref<NetworkSceneContext>& Context() const { return _context; }

    template <class T>
    void RegisterBehaviour(std::uint8_t type, Velder::Ref<IO::IDiffWriteSerializer<Velder::Ref<T>>> serializer) {
        _behaviourSerializer->Register<T>(type, std::move(serializer));
    }

    void Serialize(const Item& newObj, IO::IWriter& writer) override;
    void Compare(const Item& newObj, const Item& oldObj, IO::Bitset& dirty) override;
    void Serialize(const Item& newObj, const Item& oldObj, IO::IWriter& writer, IO::Bitset* dirty) override;

private:
    Velder::Ref<NetworkSceneContext> _context;
    Velder::Ref<NetworkBehaviourContainerSerializer<INetworkBehaviour>> _behaviourSerializer =
        Velder::Make<NetworkBehaviourContainerSerializer<INetworkBehaviour>>();
};

/// Reads what `NetworkVelderEntitySerializer` writes. A difference is applied to the given object in place.
class NetworkVelderEntityParser final : public Velder::Object,
                                        public IO::IDiffReadParser<Velder::Ref<NetworkVelderEntity>> {
public:
    using Item = Velder::Ref<NetworkVelderEntity>;
    using IDiffReadParser::Parse;

    /// Without a factory, plain pooled objects are made.
    NetworkVelderEntityParser(Velder::Ref<NetworkSceneContext> context, NetworkVelderEntityFactoryDelegate factory,
                              BehaviourExceptionHandler handleException)
        : _context(std::move(context)),
          _factory(std::move(factory)),
          _behaviourParser(
              Velder::Make<NetworkBehaviourContainerParser<INetworkBehaviour>>(std::move(handleException))) {}

    const Velder::Ref<NetworkSceneContext>& Context() const { return _context; }

    template <class T>
    void RegisterBehaviour(std::uint8_t type, Velder::Ref<IO::IDiffReadParser<Velder::Ref<T>>> parser) {
        _behaviourParser->Register<T>(type, std::move(parser));
    }

    Item CreateObject(int objId, std::uint8_t objType);

    Item Parse(IO::IReader& reader) override;
    Item Parse(const Item& obj, IO::IReader& reader, IO::Bitset* dirty) override;
    int GetDirtyBitsSize(const Item&) override { return 1; }

private:
    Velder::Ref<NetworkSceneContext> _context;
    NetworkVelderEntityFactoryDelegate _factory;
    Velder::Ref<NetworkBehaviourContainerParser<INetworkBehaviour>> _behaviourParser;
};

} // namespace Tessaro::Multiplayer

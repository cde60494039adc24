#pragma once

#include "framework/multiplayer/controllers/network_scene_controller.h"
#include "framework/multiplayer/scene/network_scene_coders.h"

#include <map>

namespace Tessaro::Multiplayer {

/// A client's view of the server's scene. The server copy is exactly what the server sent; the client scene, which
/// the game shows, takes the server state after every update, keeps the client's local objects, and then applies
/// again the client's actions that the server has not yet confirmed, so that they take effect at once.
class NetworkClientSceneController : public NetworkSceneController<NetworkVelderEntity>,
                                     public Network::INetworkClientDelegate,
                                     public Network::INetworkMessageReceiver,
                                     public Utils::IDeltaUpdateable<>,
                                     public INetworkSceneController {
public:
    /// Without a restart the controller has no scenes and no transport until `Restart` is called.
    NetworkClientSceneController(const Velder::Ref<Network::INetworkClient>& client,
                                 Velder::Ref<NetworkSceneContext> context, bool restart = true);

    /// Rebuilds the scenes around the client; prototypes, actions and parsers are registered again afterwards.
    virtual void Restart(const Velder::Ref<Network::INetworkClient>& client);

    Velder::Ref<NetworkScene> Scene() const override { return _clientScene; }
    const Velder::Ref<NetworkScene>& ServerScene() const { return _scene; }
    float ServerTimestamp() const { return _serverTimestamp; }
    const Velder::Ref<Network::INetworkClient>& Client() const { return _client; }

    Velder::Ref<Network::INetworkMessage> CreateMessage(const Network::NetworkMessageData& data) override;
    void RegisterReceiver(const Velder::Ref<Network::INetworkMessageReceiver>& receiver) { _receiver = receiver; }

    template <class B>
    void RegisterObjectParser(std::uint8_t type, Velder::Ref<IO::IDiffReadParser<Velder::Ref<B>>> parser) {
        _parser->RegisterObjectBehaviour<B>(type, std::move(parser));
    }
    template <class B>
    void RegisterSceneParser(std::uint8_t type, Velder::Ref<IO::IDiffReadParser<Velder::Ref<B>>> parser) {
        _parser->RegisterSceneBehaviour<B>(type, std::move(parser));
    }

    void Pause(bool value) { _stop = value; }
    void Resume() { _stop = false; }
    void Update(float dt) override;

    /// Client objects are always local: the server never learns of them.
    Velder::Ref<NetworkVelderEntity> Instantiate(std::uint8_t objType, const Velder::Ref<Transform>& trans);
    Velder::Ref<NetworkVelderEntity> InstantiateLocal(std::uint8_t objType,
                                                      const Velder::Ref<Transform>& trans) override {
        return Instantiate(objType, trans);
    }
    void DestroyObject(int id) override { NetworkSceneController::DestroyObject(id); }

    /// Applies the action at once, numbers it, holds it until the server confirms it, and sends it.
    void ApplyAction(const Velder::Ref<Velder::Object>& action) override;
    void ApplyActionSync(const Velder::Ref<Velder::Object>& action) override;
    void ApplyActionLocal(const Velder::Ref<Velder::Object>& action) override;

    void OnActionFromServer(int lastServerAction);
    /// Forgets the action of that number and the ones before it.
    void RemoveOldPendingActions(int fromAction);
    void ApplyAllPendingActions();

    /// The server copy, or with `PredictionEquals` the client scene, against another scene.
    bool Equals(const Velder::Ref<NetworkScene>& scene) const;
    bool PredictionEquals(const Velder::Ref<NetworkScene>& scene) const;
    void ServerUpdateObjectBehaviours() { ServerUpdated.Raise(); }

    void OnObjectAddedToScene(Velder::Ref<NetworkVelderEntity> go);
    void OnObjectRemovedFromScene(Velder::Ref<NetworkVelderEntity> go);
    void CopyNetworkVelderEntity(const Velder::Ref<NetworkVelderEntity>& serverGo,
                                 const Velder::Ref<NetworkVelderEntity>& clientGo);
    void NewNetworkVelderEntity(const Velder::Ref<NetworkVelderEntity>& serverGo,
                                const Velder::Ref<NetworkVelderEntity>& clientGo);

    void OnClientRegistered(Network::INetworkClient&) override {}
    void OnClientConnected() override;
    void OnClientDisconnected() override {}
    void OnMessageReceived(const Network::NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error& err) override { OnError(err); }
    void OnMessageReceived(const Network::NetworkMessageData& data, IO::IReader& reader) override;
    /// Transport errors change nothing here.
    virtual void OnError(const Base::Error&) {}

    void UpdatePendingLogic() override;
    void Dispose() override;

    /// Reaches the scene parser at the next restart.
    Velder::Event<const BehaviourParseException&> HandleException;
    Velder::Event<> ServerUpdated;
    /// Scene updates are ignored whole while this is false.
    bool ReceiveUpdateSceneEvents = true;

private:
    void ReceiveSceneUpdate(const Network::NetworkMessageData& data, IO::IReader& reader);
    void DropReplacedObjects();
    /// The client's objects share their behaviours with the server copy's. Before the client's own applications
    /// change them, the values last received are kept, and put back before the next update is read, so that the
    /// server copy stays what the server sent and predicted actions apply on top of it once.
    void KeepReceivedValues();
    void RestoreReceivedValues();
    void ReportParseException(const BehaviourParseException& e);

    Velder::Ref<Network::INetworkClient> _client;
    Velder::Ref<NetworkScene> _scene;
    Velder::Ref<NetworkScene> _clientScene;
    Velder::Ref<Network::INetworkMessageReceiver> _receiver;
    Velder::Ref<NetworkSceneParser> _parser;
    std::map<int, Velder::Ref<Velder::Object>> _pendingActions;
    int _lastAppliedAction = 0;
    float _serverTimestamp = 0;
    bool _stop = true;
    bool _willDestroyScene = false;
    std::vector<Velder::Callback<const BehaviourParseException&>> _parseHandlers;
    /// A changeable behaviour, where it was held, and a copy of its value as last received.
    struct ReceivedValue {
        Velder::Ref<INetworkBehaviourContainer> Holder;
        Velder::Ref<Velder::Object> Behaviour;
        Velder::Ref<IO::ICopyable> Saved;
    };
    std::vector<ReceivedValue> _receivedValues;
    bool _receivedValuesKept = false;
};

/// For hosts that build the game object of a match on a client controller.
class INetworkClientGameFactory {
public:
    virtual ~INetworkClientGameFactory() = default;
    virtual Velder::Ref<Velder::Object> Create(const Velder::Ref<NetworkClientSceneController>& ctrl,
                                               const std::map<std::string, std::string>& config) = 0;
};

} // namespace Tessaro::Multiplayer

#pragma once

#include "framework/backend/metrics/http_server_event_tracker.h"
#include "framework/core/time/game_time.h"
#include "framework/multiplayer/controllers/network_scene_controller.h"
#include "framework/multiplayer/controllers/network_server_sync_controller.h"

namespace Tessaro::IO {
class IFileManager;
}

namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Tessaro::Network {
class IMatchmakingServer;
}

namespace Tessaro::Multiplayer {

/// Settings of a server scene controller. Only the first and the last are read here; the rest are for the host.
struct NetworkServerConfig {
    static constexpr std::uint8_t DefaultMaxPlayers = 6;
    static constexpr int DefaultMetricSendInterval = 10000;
    static constexpr bool DefaultUsePluginHttpClient = false;

    std::uint8_t MaxPlayers = DefaultMaxPlayers;
    int MetricSendInterval = DefaultMetricSendInterval;
    bool UsePluginHttpClient = DefaultUsePluginHttpClient;
    std::function<std::string()> GetBackendUrlCallback;
    std::string MetricEnvironment;
    /// Each client's updates then say how many of its actions the server has applied.
    bool EnablePrediction = false;
};

/// Runs the authoritative replicated scene on the server: steps it, lets the sync loop send its differences, sends
/// a newcomer the whole scene, applies the actions that clients send and counts them for the clients' prediction, and
/// keeps recent copies of the scene to tell what a client was looking at.
class NetworkServerSceneController final : public NetworkSceneController<NetworkVelderEntity>,
                                           public Network::INetworkServerDelegate,
                                           public Network::INetworkMessageReceiver,
                                           public Utils::IDeltaUpdateable<>,
                                           public INetworkSceneController,
                                           public ServerEvents::IServerEventTracker {
public:
    static constexpr int DefaultBufferSize = 0;
    using ValidatePassword = std::function<bool(const std::string& password)>;

    /// Without a clock the controller keeps and advances its own.
    NetworkServerSceneController(const Velder::Ref<Network::INetworkServer>& server,
                                 Velder::Ref<NetworkSceneContext> context,
                                 Velder::Ref<Utils::IGameTime> gameTime = nullptr);

    /// Rebuilds everything around the server; prototypes, actions and serializers are registered again afterwards.
    void Restart(const Velder::Ref<Network::INetworkServer>& server);

    Velder::Ref<NetworkScene> Scene() const override { return _scene; }
    /// The transport, which its host starts and, when it holds messages back, updates.
    const Velder::Ref<Network::INetworkServer>& NetworkServer() const { return _server; }
    std::uint8_t MaxPlayers() const { return ServerConfig.MaxPlayers; }
    bool Full() const { return ClientCount() >= ServerConfig.MaxPlayers; }
    int ClientCount() const { return _clientCount; }
    int PlayerCount() const { return _clientCount; }
    bool Running() const { return _server && _server->Running() && !Paused; }
    const Velder::Ref<NetworkServerSyncController>& SyncController() const { return _syncController; }
    const Velder::Ref<Utils::IGameTime>& GameTime() const { return _gameTimeSource; }

    Velder::Ref<Network::INetworkMessage> CreateMessage(const Network::NetworkMessageData& data) override;
    /// For the messages that are neither acknowledgements nor actions.
    void RegisterReceiver(const Velder::Ref<Network::INetworkMessageReceiver>& receiver) { _receiver = receiver; }

    template <class B>
    void RegisterObjectSerializer(std::uint8_t type, Velder::Ref<IO::IDiffWriteSerializer<Velder::Ref<B>>> serializer) {
        _serializer->RegisterObjectBehaviour<B>(type, std::move(serializer));
    }
    template <class B>
    void RegisterSceneSerializer(std::uint8_t type, Velder::Ref<IO::IDiffWriteSerializer<Velder::Ref<B>>> serializer) {
        _serializer->RegisterSceneBehaviour<B>(type, std::move(serializer));
    }

    void Update(float dt) override;
    void UpdateScene(float dt);

    /// The object enters the scene with the next step.
    Velder::Ref<NetworkVelderEntity> Instantiate(std::uint8_t objType, const Velder::Ref<Transform>& trans, bool local,
                                                 int syncGroup);
    Velder::Ref<NetworkVelderEntity> InstantiateLocal(std::uint8_t objType,
                                                      const Velder::Ref<Transform>& trans) override;
    void Destroy(int id) { DestroyObject(id); }
    void DestroyObject(int id) override { NetworkSceneController::DestroyObject(id); }

    /// A synced action goes out with the next scene update; another at once, by itself.
    void ApplyAction(const NetworkServerSceneActionData& data, const Velder::Ref<Velder::Object>& evnt);
    void ApplyAction(const Velder::Ref<Velder::Object>& evnt) override { ApplyAction({}, evnt); }
    void ApplyActionSync(const Velder::Ref<Velder::Object>& evnt) override { ApplyAction({}, evnt); }
    void ApplyActionLocal(const Velder::Ref<Velder::Object>& evnt) override;

    /// The kept scene of a time on the scene clock, or none; the live scene when none are kept.
    Velder::Ref<NetworkScene> GetSceneForTimestamp(float ts) const;
    Velder::Ref<NetworkScene> FindSceneMemento(std::uint8_t clientId) const;
    void OnGameStarted() { GameStarted.Raise(); }

    void OnServerStarted() override;
    void OnServerStopped() override;
    void OnClientConnected(std::uint8_t clientId) override;
    void OnClientDisconnected(std::uint8_t clientId) override;
    void OnMessageReceived(const Network::NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error&) override {}
    void OnMessageReceived(const Network::NetworkMessageData& data, IO::IReader& reader) override;

    void UpdatePendingLogic() override;
    void Dispose() override;

    NetworkServerConfig ServerConfig;
    /// How many scene copies are kept; none by default.
    int BufferSize = DefaultBufferSize;
    /// Asked after every step; true pauses the controller.
    std::function<bool()> HasMatchFinished;
    bool Paused = false;
    /// For the game code that runs on the server; the controller calls none of these.
    ValidatePassword ValidateCheatPassword;
    /// Also hears of each message from a client that could not be read, which is dropped.
    std::function<void(const std::exception&)> ExceptionHandled;
    Velder::Event<std::uint8_t> ClientConnected;
    Velder::Event<std::uint8_t> ClientDisconnected;
    Velder::Event<> GameStarted;

private:
    void ReceiveMessage(const Network::NetworkMessageData& data, IO::IReader& reader);
    void ReportUnreadable(const std::exception& e) const;
    void OnObjectRemovedFromScene(Velder::Ref<NetworkVelderEntity> go);
    void SendWholeScene(std::uint8_t clientId);
    Velder::Ref<ClientData> FindClient(std::uint8_t clientId) const;

    Velder::Ref<Network::INetworkServer> _server;
    Velder::Ref<NetworkScene> _scene;
    Velder::Ref<NetworkScene> _prevScene;
    std::vector<Velder::Ref<NetworkScene>> _oldScenes;
    Velder::Ref<NetworkScene> _emptyScene;
    Velder::Ref<Network::INetworkMessageReceiver> _receiver;
    Velder::Ref<NetworkSceneSerializer> _serializer;
    float _timestamp = 0;
    float _actionTimestampThreshold = 0;
    std::shared_ptr<ClientDataMap> _clientData;
    std::shared_ptr<std::vector<ActionInfo>> _pendingActions;
    Velder::Ref<NetworkServerSyncController> _syncController;
    int _clientCount = 0;
    Velder::Ref<Utils::IGameTime> _gameTimeSource;
    Velder::Ref<Utils::GameTime> _gameTime;
};

/// For hosts that reach a match's server scene controller.
class INetworkServerSceneControllerProvider {
public:
    virtual ~INetworkServerSceneControllerProvider() = default;
    virtual Velder::Ref<NetworkServerSceneController> NetworkServerSceneController() const = 0;
};

/// For hosts that build the game object of a match on a server.
class INetworkServerGameFactory {
public:
    virtual ~INetworkServerGameFactory() = default;
    virtual Velder::Ref<Velder::Object> Create(const Velder::Ref<Network::INetworkServer>& networkServer,
                                               const Velder::Ref<IO::IFileManager>& fileManager,
                                               const Velder::Ref<Network::IMatchmakingServer>& matchmakingServer,
                                               const Velder::Ref<Utils::IUpdateScheduler>& updateScheduler,
                                               const std::map<std::string, std::string>& config) = 0;
};

} // namespace Tessaro::Multiplayer

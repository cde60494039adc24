#pragma once

#include "engine/scene/velder_behaviour.h"
#include "framework/core/dependency/installer.h"
#include "framework/network/network_interfaces.h"
#include "framework/network/rooms/orvex_network_config.h"
#include "host/rooms/orvex_client.h"

namespace Tessaro::IO {
class MemoryStream;
class SystemBinaryWriter;
} // namespace Tessaro::IO

namespace Velder {
class Transform;
}

namespace Tessaro::Network {

/// Event codes from 199 on belong to the transport and the service.
namespace OrvexMsgType {

inline constexpr std::uint8_t Fail = 199;
inline constexpr std::uint8_t Lowest = 199;

} // namespace OrvexMsgType

/// Told of what happens between one side and the room service.
class IOrvexNetworkDelegate {
public:
    virtual ~IOrvexNetworkDelegate() = default;
    virtual void OnCreatedRoom() = 0;
    virtual void OnOrvexCustomRoomPropertiesChanged(const Host::OrvexProperties& changed) = 0;
    virtual void OnAutoReconnected() = 0;
    virtual void OnConnectingError(Host::OrvexDisconnectCause cause) = 0;
    virtual void OnTryReconnect(int attempt, Host::OrvexDisconnectCause cause) = 0;
};

class OrvexNetworkBase;

/// One room event: the payload is written here and raised by its sender on `Send`, which may be repeated.
class OrvexNetworkMessage final : public Velder::Object, public INetworkMessage {
public:
    /// Raises "Message type is too big." for a type of 199 or more.
    OrvexNetworkMessage(const NetworkMessageData& data, const Velder::Ref<OrvexNetworkBase>& sender);

    Velder::Ref<IO::IWriter> Writer() override;
    void Send() override;

private:
    NetworkMessageData _data;
    Velder::Ref<IO::MemoryStream> _stream;
    Velder::Ref<IO::SystemBinaryWriter> _writer;
    Velder::Weak<OrvexNetworkBase> _sender;
};

/// What the room-service client and server share: connecting to the service, entering its lobby and a room,
/// reconnecting, reporting failures and dispatching room events. A scene component, so that the engine's frame and
/// its routines drive it; it uses the process's service client unless given another.
class OrvexNetworkBase : public Velder::VelderBehaviour, public Host::IOrvexCallbacks {
public:
    enum class ConnState { Disconnected = 0, Connecting = 1, Connected = 2, Disconnecting = 3 };
    enum class ReconnectionOrigin { FromFailedConnectAttempt = 0, FromFailedRunningConnection = 1 };
    enum ErrorType {
        ConnectionError = 0,
        ConnectionLostError = 1,
        CreateRoomError = 2,
        JoinRoomError = 3,
        CustomAuthError = 4
    };

    void Init(const Velder::Ref<OrvexNetworkConfig>& config) { Config = config; }
    /// Before connecting; tests hold several.
    void UseServiceClient(const Velder::Ref<Host::OrvexClient>& client);
    Host::OrvexClient& ServiceClient();

    void AddOrvexDelegate(const Velder::Ref<IOrvexNetworkDelegate>& dlg);
    void RemoveOrvexDelegate(const Velder::Ref<IOrvexNetworkDelegate>& dlg);

    virtual void Dispose();
    virtual void DoConnect();
    void DoDisconnect();
    virtual Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& info);
    virtual void SendNetworkMessage(const NetworkMessageData& info, std::span<const std::uint8_t> data) = 0;

    ConnState State() const { return _state; }
    bool Reconnecting() const { return _reconnecting; }

    Velder::Ref<OrvexNetworkConfig> Config;

protected:
    virtual bool IsRecoverableDisconnectCause(Host::OrvexDisconnectCause cause) const = 0;
    virtual void OnNetworkError(const Base::Error& err) = 0;
    virtual void OnMessageReceived(const NetworkMessageData& header, IO::IReader& reader) = 0;
    virtual void OnConnected() = 0;
    virtual void OnDisconnected();
    virtual void ProcessOnEventReceived(std::uint8_t code, std::span<const std::uint8_t> content,
                                        std::int32_t sender) = 0;

    void SetState(ConnState state) { _state = state; }
    /// The joined-room step, also for a side that pairs with a local partner without the service.
    void OnJoinedRoom() override;
    /// The actor number of the room's server player, 0 when there is none.
    std::int32_t ServerActor();
    void NotifyOrvexDelegates(const std::function<void(IOrvexNetworkDelegate&)>& call);
    /// Null until the first use; a const query does not create one.
    const Velder::Ref<Host::OrvexClient>& ServiceClientIfAny() const { return _client; }

    /// A message from a partner in this process. It is heard in this side's next frame, as a room event would be:
    /// never inside the partner's send, so an answer cannot overtake the send that asked for it.
    void HandOver(const NetworkMessageData& header, std::span<const std::uint8_t> data);

    void Update() override;
    void OnDestroy() override;

    // What the service client reports.
    void OnConnectedToMaster() override;
    void OnJoinedLobby() override;
    void OnOrvexRandomJoinFailed(const std::vector<std::string>& codeAndMsg) override;
    void OnCreatedRoom() override;
    void OnLeftRoom() override;
    void OnDisconnectedFromOrvex() override;
    void OnOrvexCustomRoomPropertiesChanged(const Host::OrvexProperties& changed) override;
    void OnFailedToConnectToOrvex(Host::OrvexDisconnectCause cause) override;
    void OnConnectionFail(Host::OrvexDisconnectCause cause) override;
    void OnOrvexJoinRoomFailed(const std::vector<std::string>& codeAndMsg) override;
    void OnOrvexCreateRoomFailed(const std::vector<std::string>& codeAndMsg) override;
    void OnCustomAuthenticationFailed(const std::string& debugMessage) override;

private:
    void JoinOrCreateRoom();
    void OnEventReceived(std::uint8_t code, std::span<const std::uint8_t> content, std::int32_t sender);
    void Subscribe();
    void Unsubscribe();
    void StartReconnection(ReconnectionOrigin origin, Host::OrvexDisconnectCause cause);
    void StopReconnection();
    Velder::Routine ReconnectCoroutine(Host::OrvexDisconnectCause cause);
    void Report(ErrorType type, const std::string& message);
    void HearHandedOver();

    struct HandedOver {
        NetworkMessageData header;
        std::vector<std::uint8_t> payload;
    };

    Velder::Ref<Host::OrvexClient> _client;
    ConnState _state = ConnState::Disconnected;
    bool _reconnecting = false;
    int _reconnectAttempts = 0;
    ReconnectionOrigin _reconnectionOrigin = ReconnectionOrigin::FromFailedConnectAttempt;
    Velder::RoutineHandle _reconnection;
    std::vector<Velder::Ref<IOrvexNetworkDelegate>> _orvexDelegates;
    int _eventSubscription = 0;
    std::vector<HandedOver> _handedOver;
};

class OrvexNetworkServer;

/// A client of the room-service transport: every message goes to the room's server player.
class OrvexNetworkClient final : public OrvexNetworkBase, public INetworkClient {
public:
    void Connect() override { DoConnect(); }
    void Disconnect() override { DoDisconnect(); }
    bool Connected() const override { return State() == ConnState::Connected; }
    std::uint8_t ClientId() const override;
    void AddDelegate(const Velder::Ref<INetworkClientDelegate>& dlg) override;
    void RemoveDelegate(const Velder::Ref<INetworkClientDelegate>& dlg) override;
    void RegisterReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) override { _receiver = receiver; }
    int GetDelay(int networkTimestamp) const override;
    bool LatencySupported() const override { return true; }
    int Latency() const override;
    Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return OrvexNetworkBase::CreateMessage(data);
    }
    void Dispose() override { OrvexNetworkBase::Dispose(); }
    void DoConnect() override;
    void SendNetworkMessage(const NetworkMessageData& info, std::span<const std::uint8_t> data) override;

    std::string Region() const;
    std::uint64_t TotalDownloadedBytes() const;
    std::uint64_t TotalUploadedBytes() const;
    bool HasLocalOrvexServer() const;

    Velder::Weak<OrvexNetworkServer> LocalOrvexServer;
    std::string BackendEnv;

protected:
    bool IsRecoverableDisconnectCause(Host::OrvexDisconnectCause cause) const override;
    void OnNetworkError(const Base::Error& err) override;
    void OnMessageReceived(const NetworkMessageData& header, IO::IReader& reader) override;
    void OnConnected() override;
    void OnDisconnected() override;
    void ProcessOnEventReceived(std::uint8_t code, std::span<const std::uint8_t> content, std::int32_t sender) override;

private:
    friend class OrvexNetworkServer;
    std::vector<Velder::Ref<INetworkClientDelegate>> _delegates;
    Velder::Ref<INetworkMessageReceiver> _receiver;
};

/// `INetworkServer::Start` for a server that is a scene component, where a `Start` of its own would also be the
/// engine's hook before the first update: the server would then start itself a frame after it was added, asked or not.
class ComponentNetworkServer : public INetworkServer {
public:
    void Start() final { StartServer(); }

protected:
    virtual void StartServer() = 0;
};

/// The server of the room-service transport: the player that claims the room's property "server".
class OrvexNetworkServer final : public OrvexNetworkBase, public ComponentNetworkServer {
public:
    static constexpr const char* ServerIdRoomProperty = "server";

    using ComponentNetworkServer::Start;
    void Stop() override { DoDisconnect(); }
    bool Running() const override { return State() == ConnState::Connected; }
    /// The room's name; empty outside a room.
    std::string Id() const override;
    std::uint8_t ClientId() const;
    /// The actor number stored under the room's "server" property, 0 without one.
    std::int32_t OrvexPlayerId();
    void Fail(const Base::Error& err) override;
    void AddDelegate(const Velder::Ref<INetworkServerDelegate>& dlg) override;
    void RemoveDelegate(const Velder::Ref<INetworkServerDelegate>& dlg) override;
    void RegisterReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) override { _receiver = receiver; }
    int GetTimestamp() const override;
    bool LatencySupported() const override { return true; }
    Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return OrvexNetworkBase::CreateMessage(data);
    }
    void Dispose() override { OrvexNetworkBase::Dispose(); }
    void DoConnect() override;
    void SendNetworkMessage(const NetworkMessageData& info, std::span<const std::uint8_t> data) override;

    bool HasLocalOrvexClient() const;
    void OnOrvexPlayerConnected(const Host::OrvexPlayer& player) override;
    void OnOrvexPlayerDisconnected(const Host::OrvexPlayer& player) override;

    Velder::Weak<OrvexNetworkClient> LocalOrvexClient;

protected:
    void StartServer() override { DoConnect(); }
    bool IsRecoverableDisconnectCause(Host::OrvexDisconnectCause /*cause*/) const override { return false; }
    void OnNetworkError(const Base::Error& err) override;
    void OnMessageReceived(const NetworkMessageData& header, IO::IReader& reader) override;
    void OnConnected() override;
    void OnDisconnected() override;
    void ProcessOnEventReceived(std::uint8_t code, std::span<const std::uint8_t> content, std::int32_t sender) override;

private:
    friend class OrvexNetworkClient;
    bool SetServerPlayer();

    std::vector<Velder::Ref<INetworkServerDelegate>> _delegates;
    Velder::Ref<INetworkMessageReceiver> _receiver;
};

/// Hands out the one client component on its scene object, adding it the first time.
class OrvexNetworkClientFactory final : public BaseNetworkClientFactory<OrvexNetworkClient> {
public:
    OrvexNetworkClientFactory(Velder::Ref<OrvexNetworkConfig> config, Velder::Ref<Velder::Transform> transform,
                              std::vector<Velder::Ref<INetworkClientDelegate>> delegates = {})
        : BaseNetworkClientFactory(std::move(delegates)),
          _config(std::move(config)),
          _transform(std::move(transform)) {}

protected:
    Velder::Ref<OrvexNetworkClient> DoCreate() override;

private:
    Velder::Ref<OrvexNetworkConfig> _config;
    Velder::Ref<Velder::Transform> _transform;
};

/// Hands out the one server component on its scene object, adding it the first time.
class OrvexNetworkServerFactory final : public BaseNetworkServerFactory<OrvexNetworkServer> {
public:
    OrvexNetworkServerFactory(Velder::Ref<OrvexNetworkConfig> config, Velder::Ref<Velder::Transform> transform,
                              std::vector<Velder::Ref<INetworkServerDelegate>> delegates = {})
        : BaseNetworkServerFactory(std::move(delegates)),
          _config(std::move(config)),
          _transform(std::move(transform)) {}

protected:
    Velder::Ref<OrvexNetworkServer> DoCreate() override;

private:
    Velder::Ref<OrvexNetworkConfig> _config;
    Velder::Ref<Velder::Transform> _transform;
};

/// Binds the room-service transport's factories, which share one configuration.
class OrvexNetworkInstaller final : public Dependency::SubInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        Velder::Ref<OrvexNetworkConfig> Config = Velder::Make<OrvexNetworkConfig>();
    };

    static void Describe(Velder::TypeBuilder<OrvexNetworkInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;

private:
    Velder::Ref<OrvexNetworkServerFactory> CreateOrvexServerFactory(Dependency::IResolutionContainer& container);
    Velder::Ref<OrvexNetworkClientFactory> CreateOrvexClientFactory(Dependency::IResolutionContainer& container);
};

} // namespace Tessaro::Network

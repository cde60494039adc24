#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/core/scheduling/updateable.h"
#include "framework/network/network_delegate_list.h"
#include "host/udp/reliable_udp_endpoint.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Tessaro::IO {
class MemoryStream;
}

namespace Tessaro::Network {

/// Decodes the datagrams of one connection: a type byte, then the payload.
class UdpSocketMessageReader final : public Velder::Object {
public:
    using Handler = std::function<void(const NetworkMessageData&, IO::IReader&)>;

    explicit UdpSocketMessageReader(std::uint8_t clientId = 0) : _clientId(clientId) {}

    std::uint8_t ClientId() const { return _clientId; }
    std::uint8_t Type() const { return _type; }
    /// Each datagram on its own; one without even a type byte is dropped.
    void Receive(std::span<const std::uint8_t> data);

    Handler MessageReceived;

private:
    std::uint8_t _clientId;
    std::uint8_t _type = 0;
};

/// One datagram, sent to each of its connections on `Send`.
class UdpSocketNetworkMessage final : public Velder::Object, public INetworkMessage {
public:
    UdpSocketNetworkMessage(const NetworkMessageData& data, std::weak_ptr<Host::ReliableUdpEndpoint> endpoint,
                            std::vector<Host::UdpPeerId> peers);

    Velder::Ref<IO::IWriter> Writer() override;
    void Send() override;

private:
    NetworkMessageData _data;
    Velder::Ref<IO::MemoryStream> _memStream;
    Velder::Ref<IO::IWriter> _writer;
    /// Shared with the side that made the message, which may be disposed first.
    std::weak_ptr<Host::ReliableUdpEndpoint> _endpoint;
    std::vector<Host::UdpPeerId> _peers;
};

/// Connects to one UDP server that shares its connection key.
class UdpSocketNetworkClient final : public Velder::Object,
                                     public INetworkClient,
                                     public Utils::IUpdateable,
                                     public Host::ReliableUdpEndpoint::IListener {
public:
    explicit UdpSocketNetworkClient(Velder::Ref<Utils::IUpdateScheduler> scheduler,
                                    std::string connectionKey = "MossyHarborSignal", int updateTime = 10);

    std::uint8_t ClientId() const override;
    bool Connected() const override { return _connected; }
    void Connect() override;
    void Disconnect() override;
    void AddDelegate(const Velder::Ref<INetworkClientDelegate>& dlg) override;
    void RemoveDelegate(const Velder::Ref<INetworkClientDelegate>& dlg) override;
    void RegisterReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) override { _receiver = receiver; }
    int GetDelay(int /*networkTimestamp*/) const override { return 0; }
    bool LatencySupported() const override { return false; }
    int Latency() const override { return -1; }
    void Dispose() override;
    /// Without a connection the message goes nowhere.
    Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;
    void Update() override;

    void OnPeerConnected(Host::UdpPeerId peer) override;
    void OnPeerDisconnected(Host::UdpPeerId peer) override;
    void OnNetworkError(int code, const std::string& message) override;
    void OnNetworkReceive(Host::UdpPeerId peer, std::span<const std::uint8_t> data) override;

    std::string ServerAddress = "127.0.0.1";
    int ServerPort = 8888;

private:
    void OnServerMessageReceived(const NetworkMessageData& data, IO::IReader& reader);

    ClientDelegateList _delegates;
    Velder::Ref<INetworkMessageReceiver> _receiver;
    /// The scheduler holds this while it is scheduled; holding the scheduler in turn would keep both alive.
    Velder::Weak<Utils::IUpdateScheduler> _scheduler;
    Velder::Ref<UdpSocketMessageReader> _socketMessageReader = Velder::Make<UdpSocketMessageReader>(0);
    std::shared_ptr<Host::ReliableUdpEndpoint> _client;
    Host::UdpPeerId _peer = 0;
    bool _connected = false;
};

/// Accepts up to a peer limit of clients that share its connection key, numbering them from 1.
class UdpSocketNetworkServer final : public Velder::Object,
                                     public INetworkServer,
                                     public Utils::IUpdateable,
                                     public Host::ReliableUdpEndpoint::IListener {
public:
    static constexpr const char* DefaultAddress = "127.0.0.1";
    static constexpr int DefaultPort = 8888;
    static constexpr int DefaultPeerLimit = 100;
    static constexpr const char* DefaultConnectionKey = "MossyHarborSignal";
    static constexpr int DefaultUpdateTime = 10;

    struct ClientData {
        Host::UdpPeerId Client = 0;
        std::uint8_t Id = 0;
        Velder::Ref<UdpSocketMessageReader> Reader;
    };

    explicit UdpSocketNetworkServer(Velder::Ref<Utils::IUpdateScheduler> updateScheduler,
                                    int peerLimit = DefaultPeerLimit, std::string connectionKey = DefaultConnectionKey,
                                    int updateTime = DefaultUpdateTime);

    bool Running() const override { return _running; }
    std::string Id() const override { return {}; }
    /// A port that cannot be listened on is reported to the delegates, and the server stays stopped.
    void Start() override;
    void Stop() override;
    void Fail(const Base::Error& err) override;
    void AddDelegate(const Velder::Ref<INetworkServerDelegate>& dlg) override;
    void RemoveDelegate(const Velder::Ref<INetworkServerDelegate>& dlg) override;
    void RegisterReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) override { _receiver = receiver; }
    /// Whole seconds: this transport shares no clock with its clients.
    int GetTimestamp() const override;
    bool LatencySupported() const override { return false; }
    void Dispose() override;
    Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;
    void Update() override;

    void OnPeerConnected(Host::UdpPeerId peer) override;
    void OnPeerDisconnected(Host::UdpPeerId peer) override;
    void OnNetworkError(int code, const std::string& message) override;
    void OnNetworkReceive(Host::UdpPeerId peer, std::span<const std::uint8_t> data) override;

    /// The port it listens on while running; with `Port` 0, a free one.
    int LocalPort() const { return _server->LocalPort(); }
    const std::vector<ClientData>& Clients() const { return _connectedDataClients; }

    int Port = DefaultPort;
    /// Every local address unless narrowed, as to loopback.
    std::string Address = "0.0.0.0";

private:
    std::optional<std::uint8_t> NextFreeId();
    void OnClientMessageReceived(const NetworkMessageData& data, IO::IReader& reader);

    Velder::Ref<INetworkMessageReceiver> _receiver;
    ServerDelegateList _delegates;
    /// The scheduler holds this while it is scheduled; holding the scheduler in turn would keep both alive.
    Velder::Weak<Utils::IUpdateScheduler> _updateScheduler;
    std::vector<ClientData> _connectedDataClients;
    std::shared_ptr<Host::ReliableUdpEndpoint> _server;
    std::uint8_t _nextClientID = 1;
    bool _running = false;
};

/// The settings of `UdpSocketNetworkInstaller`.
struct UdpSocketNetworkConfig {
    static void Describe(Velder::TypeBuilder<UdpSocketNetworkConfig>& type);

    std::string ServerAddress = "127.0.0.1";
    int ServerPort = 8888;
    int PeerLimit = 100;
    /// Client and server must be given the same key.
    std::string ConnectionKey = "MossyHarborSignal";
    int UpdateTime = 10;
};

class UdpSocketNetworkClientFactory final
    : public ScheduledNetworkClientFactory<UdpSocketNetworkClient, UdpSocketNetworkConfig> {
public:
    using ScheduledNetworkClientFactory::ScheduledNetworkClientFactory;

protected:
    Velder::Ref<UdpSocketNetworkClient> DoCreate() override;
};

class UdpSocketNetworkServerFactory final
    : public ScheduledNetworkServerFactory<UdpSocketNetworkServer, UdpSocketNetworkConfig> {
public:
    using ScheduledNetworkServerFactory::ScheduledNetworkServerFactory;

protected:
    Velder::Ref<UdpSocketNetworkServer> DoCreate() override;
};

/// Binds the UDP transport's factories.
class UdpSocketNetworkInstaller final : public Dependency::SubInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        UdpSocketNetworkConfig Config;
    };

    static void Describe(Velder::TypeBuilder<UdpSocketNetworkInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;
};

} // namespace Tessaro::Network

#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/core/scheduling/updateable.h"
#include "framework/network/network_delegate_list.h"

#include <cstdint>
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

class TcpConnection;

/// How long a peer may leave our writes unread, and how long a frame may be, before the connection is dropped.
struct TcpConnectionLimits {
    static constexpr std::int32_t DefaultMaxMessageLength = 16 * 1024 * 1024;
    static constexpr float DefaultWriteTimeout = 10;

    /// Bytes of payload in one frame.
    std::int32_t MaxMessageLength = DefaultMaxMessageLength;
    /// Seconds that queued outgoing bytes may wait without the peer taking any.
    float WriteTimeout = DefaultWriteTimeout;
};

/// Assembles the frames of one connection (a type byte, a little-endian 32-bit length, the payload) from bytes in
/// whatever pieces they arrive, and hands each frame on with a reader that covers exactly its payload.
class TcpSocketMessageReader final : public Velder::Object {
public:
    using Handler = std::function<void(const NetworkMessageData&, IO::IReader&)>;

    explicit TcpSocketMessageReader(std::uint8_t clientId = 0,
                                    std::int32_t maxMessageLength = TcpConnectionLimits::DefaultMaxMessageLength)
        : _clientId(clientId), _maxMessageLength(maxMessageLength) {}

    std::uint8_t ClientId() const { return _clientId; }
    std::uint8_t Type() const { return _type; }
    std::int32_t Length() const { return _length; }

    /// Takes the next bytes of the stream; false once a frame has announced a negative or too large length, after
    /// which the stream cannot be followed and the connection must go. When a receiver raises, the bytes behind its
    /// frame wait for the next call, so that the frames after it still arrive whole.
    bool Receive(std::span<const std::uint8_t> bytes);

    Handler MessageReceived;

private:
    void Deliver();

    std::uint8_t _clientId;
    std::int32_t _maxMessageLength;
    std::uint8_t _type = 0;
    std::int32_t _length = -1;
    std::uint8_t _header[5] = {};
    std::size_t _headerFilled = 0;
    std::vector<std::uint8_t> _payload;
    /// What has come in and, up to `_taken`, been read into the frame.
    std::vector<std::uint8_t> _pending;
    std::size_t _taken = 0;
    bool _broken = false;
};

/// One outgoing frame, written to each of its connections on `Send`.
class TcpSocketNetworkMessage final : public Velder::Object, public INetworkMessage {
public:
    TcpSocketNetworkMessage(const NetworkMessageData& data, std::vector<std::shared_ptr<TcpConnection>> targets);

    Velder::Ref<IO::IWriter> Writer() override;
    void Send() override;

private:
    NetworkMessageData _data;
    Velder::Ref<IO::MemoryStream> _memStream;
    Velder::Ref<IO::IWriter> _writer;
    std::vector<std::shared_ptr<TcpConnection>> _netStreams;
};

/// Connects to one TCP server. Everything happens in `Update`, on the scheduler's thread.
class TcpSocketNetworkClient final : public Velder::Object, public INetworkClient, public Utils::IUpdateable {
public:
    explicit TcpSocketNetworkClient(Velder::Ref<Utils::IUpdateScheduler> scheduler,
                                    std::string serverAddr = "127.0.0.1", int serverPort = 8888);
    ~TcpSocketNetworkClient() override;

    std::uint8_t ClientId() const override;
    bool Connected() const override { return _connected; }
    /// Blocks until the connection stands or fails; a failure raises to the caller.
    void Connect() override;
    void Disconnect() override;
    void AddDelegate(const Velder::Ref<INetworkClientDelegate>& dlg) override;
    void RemoveDelegate(const Velder::Ref<INetworkClientDelegate>& dlg) override;
    void RegisterReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) override { _receiver = receiver; }
    int GetDelay(int /*networkTimestamp*/) const override { return 0; }
    bool LatencySupported() const override { return false; }
    int Latency() const override { return -1; }
    void Dispose() override;
    /// Before `Connect` the message goes nowhere.
    Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;
    void Update() override;

    TcpConnectionLimits Limits;

private:
    void ConnectClient();
    void ReceiveServerMessages();
    void DisconnectClient();
    void OnDisconnected();
    void OnServerMessageReceived(const NetworkMessageData& data, IO::IReader& reader);

    ClientDelegateList _delegates;
    Velder::Ref<INetworkMessageReceiver> _receiver;
    /// The scheduler holds this while it is scheduled; holding the scheduler in turn would keep both alive.
    Velder::Weak<Utils::IUpdateScheduler> _scheduler;
    std::shared_ptr<TcpConnection> _connection;
    Velder::Ref<TcpSocketMessageReader> _socketMessageReader;
    std::string _serverAddress;
    int _serverPort;
    bool _connecting = false;
    bool _connected = false;
};

/// Listens on an address and port and serves every client that connects, numbering them from 1.
class TcpSocketNetworkServer final : public Velder::Object, public INetworkServer, public Utils::IUpdateable {
public:
    static constexpr const char* DefaultAddress = "127.0.0.1";
    static constexpr int DefaultPort = 8888;

    struct ClientData {
        std::shared_ptr<TcpConnection> TcpClient;
        std::uint8_t Id = 0;
        Velder::Ref<TcpSocketMessageReader> Reader;
    };

    /// The address must be numeric. Port 0 takes a free port at each start; see `LocalPort`.
    explicit TcpSocketNetworkServer(Velder::Ref<Utils::IUpdateScheduler> updateScheduler,
                                    std::string serverAddr = DefaultAddress, int port = DefaultPort);
    ~TcpSocketNetworkServer() override;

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

    /// The port it listens on while running.
    int LocalPort() const;
    const std::vector<ClientData>& Clients() const { return _connectedDataClients; }

    TcpConnectionLimits Limits;

private:
    struct Listener;

    void ConnectClients();
    void DisconnectClients();
    void ReceiveClientData();
    /// Ids are bytes: 0 means none, and an id stays taken while its client is connected.
    std::optional<std::uint8_t> NextFreeId();
    void OnClientMessageReceived(const NetworkMessageData& data, IO::IReader& reader);

    Velder::Ref<INetworkMessageReceiver> _receiver;
    ServerDelegateList _delegates;
    /// The scheduler holds this while it is scheduled; holding the scheduler in turn would keep both alive.
    Velder::Weak<Utils::IUpdateScheduler> _updateScheduler;
    std::unique_ptr<Listener> _listener;
    std::vector<ClientData> _connectedDataClients;
    std::uint8_t _nextClientID = 1;
    bool _running = false;
};

/// The settings of `TcpSocketNetworkInstaller`.
struct TcpSocketNetworkConfig {
    static void Describe(Velder::TypeBuilder<TcpSocketNetworkConfig>& type);

    std::string ServerAddress = "127.0.0.1";
    int ServerPort = 8888;
};

class TcpSocketNetworkClientFactory final
    : public ScheduledNetworkClientFactory<TcpSocketNetworkClient, TcpSocketNetworkConfig> {
public:
    using ScheduledNetworkClientFactory::ScheduledNetworkClientFactory;

protected:
    Velder::Ref<TcpSocketNetworkClient> DoCreate() override;
};

class TcpSocketNetworkServerFactory final
    : public ScheduledNetworkServerFactory<TcpSocketNetworkServer, TcpSocketNetworkConfig> {
public:
    using ScheduledNetworkServerFactory::ScheduledNetworkServerFactory;

protected:
    Velder::Ref<TcpSocketNetworkServer> DoCreate() override;
};

/// Binds the TCP transport's factories.
class TcpSocketNetworkInstaller final : public Dependency::SubInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        TcpSocketNetworkConfig Config;
    };

    static void Describe(Velder::TypeBuilder<TcpSocketNetworkInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;
};

} // namespace Tessaro::Network

/*
 * Declares the decorators that count traffic and latency around a network client or server,
 * together with the factories and the installer that put them in place. A decorator implements the
 * same interface as the transport it wraps and is at the same time that transport's receiver and
 * delegate, so traffic passes through it in both directions. The shared base holds the two byte
 * counters and the application's receiver; the client adds the latency samples, the server the
 * list of connected clients. Messages are wrapped as well, and report their size back to the base
 * when they are sent.
 */
#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/core/scheduling/updateable.h"
#include "framework/data/binary/writer.h"
#include "framework/data/records/network_shareable.h"
#include "framework/network/network_interfaces.h"

#include <vector>

namespace Tessaro::Network {

// Declared ahead because NetworkStatsMessage refers to it before its definition.
class NetworkStatsBase;

/// Passes every write on and estimates the payload's size.
class NetworkStatsWriter final : public Velder::Object, public IO::IWriter {
public:
    explicit NetworkStatsWriter(Velder::Ref<IO::IWriter> writer) : _writer(std::move(writer)) {}

    // Bytes counted since this writer was made; each message has a writer of its own, so this is
    // the size of one payload.
    int DataLength() const { return _dataLength; }

    using IWriter::Write;
    void Write(bool value) override { Put(value, 1); }
    void Write(std::uint8_t value) override { Put(value, 1); }
    void Write(std::int8_t value) override { Put(value, 1); }
    void Write(char16_t value) override { Put(value, 2); }
    void Write(std::int16_t value) override { Put(value, 2); }
    void Write(std::uint16_t value) override { Put(value, 2); }
    void Write(std::int32_t value) override { Put(value, 4); }
    void Write(std::uint32_t value) override { Put(value, 4); }
    void Write(std::int64_t value) override { Put(value, 8); }
    void Write(std::uint64_t value) override { Put(value, 8); }
    void Write(float value) override { Put(value, 4); }
    void Write(double value) override { Put(value, 8); }
    /// Counted as its UTF-16 form behind a length.
    void Write(std::string_view value) override;
    // Only the part of the buffer that exists past the offset is counted, with four more bytes for
    // a length.
    void Write(std::span<const std::uint8_t> buffer, int offset, int count) override;
    // Counted as two bytes, half of a plain float.
    void WriteShortFloat(float value) override;

private:
    template <class T>
    void Put(T value, int size) {
        // Forwarded with its own type, so that the same overload is chosen on the real writer. It
        // is counted afterwards, so a write that throws adds nothing.
        _writer->Write(value);
        _dataLength += size;
    }

    Velder::Ref<IO::IWriter> _writer;
    int _dataLength = 0;
};

/// A wrapped transport's message whose size is counted once it is sent.
class NetworkStatsMessage final : public Velder::Object, public INetworkMessage {
public:
    // Puts a counting writer in front of the real message's writer; the payload itself is stored
    // only in the real message.
    NetworkStatsMessage(Velder::Ref<NetworkStatsBase> stats, Velder::Ref<INetworkMessage> realMsg);

    // The counting writer: bytes written to the real message's writer directly would not be
    // counted.
    Velder::Ref<IO::IWriter> Writer() override { return _writer; }
    void Send() override;

private:
    // Must stay declared before _realMsg: members are initialised in this order, and the
    // constructor asks realMsg for its writer before it moves realMsg away.
    Velder::Ref<NetworkStatsWriter> _writer;
    // A strong reference, so the counters exist for as long as a message that may still be sent.
    Velder::Ref<NetworkStatsBase> _stats;
    Velder::Ref<INetworkMessage> _realMsg;
};

/// Counts the bytes that pass through a wrapped transport.
class NetworkStatsBase : public Velder::Object, public INetworkMessageReceiver {
public:
    // The client reads a message of this type as a four-byte time stamp, so other messages need a
    // different type.
    static constexpr std::uint8_t LatencyMessageType = 99;

    /// The server's time when it sent the message.
    class NetworkLatencyMessage final : public IO::INetworkShareable {
    public:
        // The default serves the receiving side, which makes an empty message and fills it with
        // Deserialize.
        explicit NetworkLatencyMessage(int timestamp = 0) : _timestamp(timestamp) {}
        int Timestamp() const { return _timestamp; }
        // Written as exactly 32 bits, which Deserialize reads back with ReadInt32.
        void Serialize(IO::IWriter& writer) const override { writer.Write(std::int32_t{_timestamp}); }
        void Deserialize(IO::IReader& reader) override;

    private:
        int _timestamp;
    };

    // A total of bytes since the last restart, not a rate: messages of 100 and 50 bytes give 150,
    // however far apart they came.
    int DownloadBandwith() const { return _downloadBandwidth; }
    // Also a total. It holds estimated payload sizes, and a message sent once to three clients
    // counts once.
    int UploadBandwith() const { return _uploadBandwidth; }

    void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) override;
    // Called by NetworkStatsMessage after the real message has been sent.
    void OnMessageSent(int dataLength) { _uploadBandwidth += dataLength; }
    // Virtual so that the client can drop its latency samples along with the counters.
    virtual void RestartStats();

protected:
    explicit NetworkStatsBase(Velder::Ref<INetworkMessageSender> sender) : _sender(std::move(sender)) {}

    Velder::Ref<INetworkMessage> CreateStatsMessage(const NetworkMessageData& data);
    // Null is allowed: messages are then counted but handed to nobody.
    void SetReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) { _receiver = receiver; }
    // Counts, then calls the receiver. The client and server overrides call this first and notify
    // their delegates afterwards.
    virtual void ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader);

private:
    Velder::Ref<INetworkMessageSender> _sender;
    Velder::Ref<INetworkMessageReceiver> _receiver;
    int _uploadBandwidth = 0;
    int _downloadBandwidth = 0;
};

/// Collects latency samples: the transport's own measure when it has one, else the delay of the server's stamps.
class NetworkStatsClient final : public NetworkStatsBase,
                                 public INetworkClient,
                                 public INetworkClientDelegate,
                                 public Utils::IUpdateable {
public:
    // Registers with the transport at once, and starts polling if it measures latency.
    NetworkStatsClient(Velder::Ref<INetworkClient> client, Velder::Ref<Utils::IUpdateScheduler> scheduler);

    /// Seconds between samples of the transport's own latency.
    int PingInterval = 10;

    /// -1 without samples.
    int LowestLatency() const { return _latencies.empty() ? -1 : _latencies.front(); }
    // The samples are ascending, so the last one is the largest; -1 without samples.
    int HighestLatency() const { return _latencies.empty() ? -1 : _latencies.back(); }
    // The mean, cut to a whole number, or -1 without samples.
    int AverageLatency() const;
    // A view of the live list, which changes with later samples and is emptied by RestartStats and
    // Dispose.
    const std::vector<int>& Latencies() const { return _latencies; }

    std::uint8_t ClientId() const override { return _client->ClientId(); }
    bool Connected() const override { return _client->Connected(); }
    void Connect() override;
    void Disconnect() override;
    void AddDelegate(const Velder::Ref<INetworkClientDelegate>& dlg) override;
    void RemoveDelegate(const Velder::Ref<INetworkClientDelegate>& dlg) override;
    // Kept here and not passed to the transport, whose receiver is this object; passing it on
    // would bypass the counting.
    void RegisterReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) override { SetReceiver(receiver); }
    int GetDelay(int networkTimestamp) const override { return _client->GetDelay(networkTimestamp); }
    bool LatencySupported() const override { return _client->LatencySupported(); }
    int Latency() const override { return _client->Latency(); }
    void Dispose() override;
    Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return CreateStatsMessage(data);
    }

    // Runs at the ping interval, and only when the transport measures latency, as Schedule is
    // called only then.
    void Update() override { AddSample(_client->Latency()); }
    // The payload path from the transport: takes a latency sample where the message is a stamp,
    // then counts and forwards.
    void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) override;
    void RestartStats() override;

    // Nothing to pass on: AddDelegate tells each delegate itself, naming this wrapper as the
    // client.
    void OnClientRegistered(INetworkClient& /*client*/) override {}
    void OnClientConnected() override;
    void OnClientDisconnected() override;
    // Left empty because ReceiveMessage already notifies the delegates; doing it here too would
    // tell them twice.
    void OnMessageReceived(const NetworkMessageData& /*data*/) override {}
    void OnNetworkError(const Base::Error& err) override;

protected:
    void ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) override;

private:
    void AddSample(int latency);
    void Schedule();

    Velder::Ref<INetworkClient> _client;
    /// The scheduler holds this while it is scheduled; holding the scheduler in turn would keep both alive.
    Velder::Weak<Utils::IUpdateScheduler> _scheduler;
    std::vector<Velder::Ref<INetworkClientDelegate>> _delegates;
    /// Ascending.
    std::vector<int> _latencies;
};

/// Stamps a latency message to its clients at an interval when the transport does not measure latency itself.
class NetworkStatsServer final : public NetworkStatsBase,
                                 public INetworkServer,
                                 public INetworkServerDelegate,
                                 public Utils::IUpdateable {
public:
    static constexpr int DefaultSendStatusMessageInterval = 10;

    NetworkStatsServer(Velder::Ref<INetworkServer> server, Velder::Ref<Utils::IUpdateScheduler> scheduler);

    /// Seconds between latency messages.
    int SendStatusMessageInterval = DefaultSendStatusMessageInterval;
    // The wrapped server, for callers that need what this interface does not offer. Messages
    // created through it directly are not counted.
    const Velder::Ref<INetworkServer>& Server() const { return _server; }

    bool Running() const override { return _server->Running(); }
    std::string Id() const override { return _server->Id(); }
    void Start() override;
    void Stop() override;
    void Fail(const Base::Error& err) override { _server->Fail(err); }
    // Makes no callback on registration, unlike the client's AddDelegate.
    void AddDelegate(const Velder::Ref<INetworkServerDelegate>& dlg) override { _delegates.push_back(dlg); }
    void RemoveDelegate(const Velder::Ref<INetworkServerDelegate>& dlg) override;
    void RegisterReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) override { SetReceiver(receiver); }
    int GetTimestamp() const override { return _server->GetTimestamp(); }
    bool LatencySupported() const override { return _server->LatencySupported(); }
    void Dispose() override;
    Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return CreateStatsMessage(data);
    }

    // Sends one stamped message addressed to the connected clients.
    void Update() override;

    using NetworkStatsBase::OnMessageReceived;
    void OnServerStarted() override;
    void OnServerStopped() override;
    void OnClientConnected(std::uint8_t clientId) override;
    void OnClientDisconnected(std::uint8_t clientId) override;
    // Empty for the same reason as in the client: the delegates are told by ReceiveMessage.
    void OnMessageReceived(const NetworkMessageData& /*data*/) override {}
    void OnNetworkError(const Base::Error& err) override;

protected:
    void ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) override;

private:
    Velder::Ref<INetworkServer> _server;
    std::vector<Velder::Ref<INetworkServerDelegate>> _delegates;
    // Ids in the order of connection, kept up to date by the connect and disconnect callbacks.
    std::vector<std::uint8_t> _clients;
    /// The scheduler holds this while it is scheduled; holding the scheduler in turn would keep both alive.
    Velder::Weak<Utils::IUpdateScheduler> _scheduler;
};

/// Decorates whatever transport factories are bound with the statistics decorator.
class NetworkStatsInstaller final : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        // False leaves the bound factories untouched.
        bool Rebind = true;
        /// Seconds.
        int PingInterval = 10;
    };

    static void Describe(Velder::TypeBuilder<NetworkStatsInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;
};

// Lets the inner factory make the transport's client and wraps the result, so callers get
// statistics without asking for them.
class NetworkStatsClientFactory final : public BaseNetworkClientFactory<NetworkStatsClient> {
public:
    NetworkStatsClientFactory(Velder::Ref<INetworkClientFactory> clientFactory,
                              NetworkStatsInstaller::SettingsData settings,
                              Velder::Ref<Utils::IUpdateScheduler> updateScheduler)
        : _clientFactory(std::move(clientFactory)), _settings(settings), _updateScheduler(std::move(updateScheduler)) {}

protected:
    Velder::Ref<NetworkStatsClient> DoCreate() override;

private:
    Velder::Ref<INetworkClientFactory> _clientFactory;
    NetworkStatsInstaller::SettingsData _settings;
    // Held strongly here, while the clients made from it keep only a weak reference.
    Velder::Ref<Utils::IUpdateScheduler> _updateScheduler;
};

// The server's counterpart. It takes no settings, so its servers keep the default interval unless
// a caller changes it.
class NetworkStatsServerFactory final : public BaseNetworkServerFactory<NetworkStatsServer> {
public:
    NetworkStatsServerFactory(Velder::Ref<INetworkServerFactory> serverFactory,
                              Velder::Ref<Utils::IUpdateScheduler> updateScheduler)
        : _serverFactory(std::move(serverFactory)), _updateScheduler(std::move(updateScheduler)) {}

protected:
    Velder::Ref<NetworkStatsServer> DoCreate() override;

private:
    Velder::Ref<INetworkServerFactory> _serverFactory;
    Velder::Ref<Utils::IUpdateScheduler> _updateScheduler;
};

} // namespace Tessaro::Network

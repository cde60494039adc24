#pragma once

#include "framework/core/scheduling/updateable.h"
#include "framework/network/local/local_network.h"

#include <deque>
#include <vector>

namespace Tessaro::IO {
class MemoryStream;
}

namespace Tessaro::Network {

/// Takes messages that were written into memory.
class IMemoryNetworkMessageReceiver {
public:
    virtual ~IMemoryNetworkMessageReceiver() = default;
    virtual void OnMessageSent(const NetworkMessageData& data, std::vector<std::uint8_t> body) = 0;
};

/// A message written into memory and handed to its receiver on `Send`.
class MemoryNetworkMessage final : public Velder::Object, public INetworkMessage {
public:
    MemoryNetworkMessage(const NetworkMessageData& data, Velder::Ref<IMemoryNetworkMessageReceiver> receiver);

    Velder::Ref<IO::IWriter> Writer() override;
    void Send() override;

private:
    Velder::Ref<IMemoryNetworkMessageReceiver> _receiver;
    NetworkMessageData _data;
    Velder::Ref<IO::MemoryStream> _stream;
    Velder::Ref<IO::IWriter> _writer;
};

/// Holds the messages of a wrapped transport for a random time around an average, and while a direction is blocked.
/// Reliable messages keep their order; unreliable ones may overtake.
class SimulateNetworkBase : public Velder::Object,
                            public INetworkMessageReceiver,
                            public IMemoryNetworkMessageReceiver,
                            public Utils::IDeltaUpdateable<> {
public:
    struct MessageInfo {
        /// When it is due, on the decorator's clock.
        float Timestamp = 0;
        NetworkMessageData Data;
        std::vector<std::uint8_t> Body;
    };

    /// Average delays and the half-width of their uniform spread, in seconds.
    float ReceptionDelay = 0;
    float ReceptionDelayVariance = 0;
    float EmissionDelay = 0;
    float EmissionDelayVariance = 0;

    bool BlockReception() const { return _blockReception; }
    void SetBlockReception(bool block);
    bool BlockEmission() const { return _blockEmission; }
    void SetBlockEmission(bool block);
    /// A new draw on every call.
    float RandomReceptionDelay() const;
    float RandomEmissionDelay() const;

    void OnMessageSent(const NetworkMessageData& data, std::vector<std::uint8_t> body) override;
    void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) override;
    void Update(float dt) override;
    /// Send or deliver the head of a queue, whatever its due time.
    bool SendNextMessage();
    bool ReceiveNextMessage();
    void ClearSimulationData();

    std::size_t PendingSent() const { return _sentMessages.size(); }
    std::size_t PendingReceived() const { return _receivedMessages.size(); }

protected:
    SimulateNetworkBase(Velder::Ref<INetworkMessageSender> sender, Velder::Ref<Utils::IUpdateScheduler> scheduler);

    /// Straight through while emission is open; otherwise into memory, to be held.
    Velder::Ref<INetworkMessage> CreateSimulatedMessage(const NetworkMessageData& data);
    void SetReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) { _receiver = receiver; }
    virtual void ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader);
    virtual void DisposeSimulation();

private:
    static float GetRandom(float mean, float vari);
    void UpdatePendingMessages();

    bool _blockReception = false;
    bool _blockEmission = false;
    std::deque<MessageInfo> _receivedMessages;
    std::deque<MessageInfo> _sentMessages;
    Velder::Ref<INetworkMessageSender> _sender;
    Velder::Ref<INetworkMessageReceiver> _receiver;
    /// The scheduler holds this while it is scheduled; holding the scheduler in turn would keep both alive.
    Velder::Weak<Utils::IUpdateScheduler> _scheduler;
    float _timestamp = 0;
    float _lastReliableEmissionTimestamp = 0;
    float _lastReliableReceptionTimestamp = 0;
};

class SimulateNetworkClient final : public SimulateNetworkBase, public INetworkClient, public INetworkClientDelegate {
public:
    SimulateNetworkClient(Velder::Ref<INetworkClient> client, Velder::Ref<Utils::IUpdateScheduler> scheduler = nullptr);
    /// Over a new in-process client of this server.
    SimulateNetworkClient(const Velder::Ref<LocalNetworkServer>& server,
                          Velder::Ref<Utils::IUpdateScheduler> scheduler = nullptr);

    std::uint8_t ClientId() const override { return _client->ClientId(); }
    bool Connected() const override { return _client->Connected(); }
    void Connect() override;
    void Disconnect() override;
    void AddDelegate(const Velder::Ref<INetworkClientDelegate>& dlg) override;
    void RemoveDelegate(const Velder::Ref<INetworkClientDelegate>& dlg) override;
    void RegisterReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) override { SetReceiver(receiver); }
    int GetDelay(int networkTimestamp) const override { return _client->GetDelay(networkTimestamp); }
    bool LatencySupported() const override { return _client->LatencySupported(); }
    int Latency() const override { return _client->Latency(); }
    /// Leaves the wrapped client open, but no longer its receiver or delegate: it would otherwise keep this one alive.
    void Dispose() override {
        DisposeSimulation();
        _client->RegisterReceiver(nullptr);
        _client->RemoveDelegate(Velder::Ref<INetworkClientDelegate>(this));
    }
    Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return CreateSimulatedMessage(data);
    }

    using SimulateNetworkBase::OnMessageReceived;
    void OnClientRegistered(INetworkClient& /*client*/) override {}
    void OnClientConnected() override;
    void OnClientDisconnected() override;
    void OnMessageReceived(const NetworkMessageData& /*data*/) override {}
    void OnNetworkError(const Base::Error& err) override;

protected:
    void ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) override;

private:
    Velder::Ref<INetworkClient> _client;
    std::vector<Velder::Ref<INetworkClientDelegate>> _delegates;
};

/// Has no scheduler: its clock moves only when its owner calls `Update`.
class SimulateNetworkServer final : public SimulateNetworkBase, public INetworkServer, public INetworkServerDelegate {
public:
    explicit SimulateNetworkServer(Velder::Ref<INetworkServer> server);

    bool Running() const override { return _server->Running(); }
    std::string Id() const override { return _server->Id(); }
    void Start() override;
    void Stop() override;
    void Fail(const Base::Error& err) override { _server->Fail(err); }
    void AddDelegate(const Velder::Ref<INetworkServerDelegate>& dlg) override { _delegates.push_back(dlg); }
    void RemoveDelegate(const Velder::Ref<INetworkServerDelegate>& dlg) override;
    void RegisterReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) override { SetReceiver(receiver); }
    int GetTimestamp() const override { return _server->GetTimestamp(); }
    bool LatencySupported() const override { return _server->LatencySupported(); }
    void Dispose() override { DisposeSimulation(); }
    Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return CreateSimulatedMessage(data);
    }

    using SimulateNetworkBase::OnMessageReceived;
    void OnServerStarted() override;
    void OnServerStopped() override;
    void OnClientConnected(std::uint8_t clientId) override;
    void OnClientDisconnected(std::uint8_t clientId) override;
    void OnMessageReceived(const NetworkMessageData& /*data*/) override {}
    void OnNetworkError(const Base::Error& err) override;

protected:
    void ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) override;
    void DisposeSimulation() override;

private:
    Velder::Ref<INetworkServer> _server;
    std::vector<Velder::Ref<INetworkServerDelegate>> _delegates;
};

} // namespace Tessaro::Network

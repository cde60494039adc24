/*
 * Declares a transport that stays inside one process, plus a bridge that joins it to a network
 * server. A client is handed its server on construction, obtains an id byte from it while
 * connecting, and from then on each side creates messages that the other reads through `Receive`.
 * The bridge offers the same server interface as the purely local server, so in-process clients
 * can use either one. The factories at the end tie the parts together by sharing a single local
 * server.
 */
#pragma once

#include "framework/network/network_interfaces.h"

#include <utility>
#include <vector>

namespace Tessaro::IO {
class MemoryStream;
class SystemBinaryWriter;
} // namespace Tessaro::IO

namespace Tessaro::Network {

// Server and client refer to each other: the server interface takes clients as arguments while a
// client holds its server, so one of them has to be declared ahead.
class LocalNetworkClient;

/// A message that is handed over in memory.
class ILocalNetworkMessage : public INetworkMessage {
public:
    /// A fresh reader at the payload's start; also sets the header's `MessageLength`.
    virtual Velder::Ref<IO::IReader> Receive() = 0;
    // The reference points into the message itself, so it must not be used after the message is
    // gone.
    virtual const NetworkMessageData& Data() const = 0;
};

/// A server that in-process clients connect to.
class ILocalNetworkServer : public INetworkServer {
public:
    // Returns the id byte the client is to use. It is a separate step before `OnClientConnected`,
    // so the client can have its id by the time the connection is announced.
    virtual std::uint8_t OnClientConnecting(const Velder::Ref<LocalNetworkClient>& client) = 0;
    virtual void OnClientConnected(const Velder::Ref<LocalNetworkClient>& client) = 0;
    virtual void OnClientDisconnected(const Velder::Ref<LocalNetworkClient>& client) = 0;
    // `origin` travels beside the message because the message interface has no way to ask who sent
    // it. The message comes as a plain reference, so the callee gets no share in its ownership.
    virtual void OnLocalMessageReceived(const Velder::Ref<LocalNetworkClient>& origin, ILocalNetworkMessage& msg) = 0;
    // Unlike `CreateMessage`, the result can be read back as well as sent, which the bridge's
    // message relies on in its own `Receive`.
    virtual Velder::Ref<ILocalNetworkMessage> CreateLocalMessage(const NetworkMessageData& data) = 0;
};

// Carries a message in either direction; the constructor decides which. One is given the receiving
// clients, the other the sending client together with the server that is to receive it.
class LocalNetworkMessage final : public Velder::Object, public ILocalNetworkMessage {
public:
    /// A server's message to these clients.
    LocalNetworkMessage(const NetworkMessageData& data, std::vector<Velder::Ref<LocalNetworkClient>> clients);
    /// A client's message to its server.
    LocalNetworkMessage(const NetworkMessageData& data, Velder::Ref<LocalNetworkClient> origin,
                        Velder::Ref<ILocalNetworkServer> server);

    Velder::Ref<IO::IWriter> Writer() override;
    // The receiving side runs before this returns, on the sender's call stack, so its callbacks
    // may send, connect or disconnect while the send is still in progress.
    void Send() override;
    // With several clients each needs its own reader: a shared one would stand at the end of the
    // payload once the first client had read it.
    Velder::Ref<IO::IReader> Receive() override;
    const NetworkMessageData& Data() const override { return _data; }

private:
    void Init(const NetworkMessageData& data);

    Velder::Ref<IO::SystemBinaryWriter> _writer;
    // Held by value, so the length set by `Receive` goes into this message's header. The id list
    // inside is a reference, though, and a copied header shares it with the one it was copied
    // from.
    NetworkMessageData _data;
    Velder::Ref<ILocalNetworkServer> _server;
    std::vector<Velder::Ref<LocalNetworkClient>> _clients;
    Velder::Ref<LocalNetworkClient> _origin;
    Velder::Ref<IO::MemoryStream> _stream;
};

/// Runs a server and its clients in one process; every message is delivered within its `Send`.
class LocalNetworkServer final : public Velder::Object, public ILocalNetworkServer {
public:
    LocalNetworkServer();

    bool Running() const override { return _running; }
    std::string Id() const override { return _id; }
    void SetId(std::string id) { _id = std::move(id); }
    void Start() override;
    void Stop() override;
    void Fail(const Base::Error& err) override;
    void AddDelegate(const Velder::Ref<INetworkServerDelegate>& dlg) override;
    void RemoveDelegate(const Velder::Ref<INetworkServerDelegate>& dlg) override;
    // There is one receiver at a time: registering another replaces it, and null clears it.
    // Delegates, by contrast, are kept in a list.
    void RegisterReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) override { _receiver = receiver; }
    int GetTimestamp() const override;
    bool LatencySupported() const override { return false; }
    void Dispose() override;

    Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;
    Velder::Ref<ILocalNetworkMessage> CreateLocalMessage(const NetworkMessageData& data) override;
    std::uint8_t OnClientConnecting(const Velder::Ref<LocalNetworkClient>& client) override;
    void OnClientConnected(const Velder::Ref<LocalNetworkClient>& client) override;
    void OnClientDisconnected(const Velder::Ref<LocalNetworkClient>& client) override;
    void OnLocalMessageReceived(const Velder::Ref<LocalNetworkClient>& origin, ILocalNetworkMessage& msg) override;

private:
    // The iterator points into `_clients`, so it must not be used after a client has been added to
    // or erased from that list.
    std::vector<std::pair<Velder::Ref<LocalNetworkClient>, std::uint8_t>>::iterator
    Find(const LocalNetworkClient* client);
    // Returns the clients without their ids, as a copy that holds references. A callback can then
    // change `_clients` during a delivery without disturbing the loop or destroying a client still
    // to be served.
    std::vector<Velder::Ref<LocalNetworkClient>> ClientSnapshot() const;

    std::vector<Velder::Ref<INetworkServerDelegate>> _delegates;
    /// Every client that asked for an id and has not disconnected since, in the order they asked.
    std::vector<std::pair<Velder::Ref<LocalNetworkClient>, std::uint8_t>> _clients;
    Velder::Ref<INetworkMessageReceiver> _receiver;
    bool _running = false;
    std::string _id;
};

class LocalNetworkClient final : public Velder::Object, public INetworkClient {
public:
    // Only stores the server. The client has no connection until `Connect` is called.
    explicit LocalNetworkClient(Velder::Ref<ILocalNetworkServer> server) : _server(std::move(server)) {}

    std::uint8_t ClientId() const override { return _clientId; }
    bool Connected() const override { return _connected; }
    void Connect() override;
    void Disconnect() override;
    void AddDelegate(const Velder::Ref<INetworkClientDelegate>& dlg) override;
    void RemoveDelegate(const Velder::Ref<INetworkClientDelegate>& dlg) override;
    void RegisterReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) override { _receiver = receiver; }
    // A message arrives within its `Send`, so there is no transit time to work out and the
    // timestamp is ignored.
    int GetDelay(int /*networkTimestamp*/) const override { return 0; }
    bool LatencySupported() const override { return false; }
    // Goes with `LatencySupported` being false; a negative value cannot be mistaken for a measured
    // latency of zero.
    int Latency() const override { return -1; }
    void Dispose() override;
    Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;

    // Needs no origin argument, as a client has just one server.
    void OnLocalMessageReceived(ILocalNetworkMessage& msg);
    /// For hosts: the transport itself never calls these two.
    void OnServerStarted();
    void OnServerStopped();
    void OnServerFailed(const Base::Error& err);

private:
    Velder::Ref<INetworkMessageReceiver> _receiver;
    std::vector<Velder::Ref<INetworkClientDelegate>> _delegates;
    // A strong reference, as is the server's entry for this client. The two keep each other alive
    // until that entry is dropped on disconnect.
    Velder::Ref<ILocalNetworkServer> _server;
    // Starts at 0, so ask `Connected` rather than the id whether there is a connection.
    std::uint8_t _clientId = 0;
    bool _connected = false;
};

/// One message written once and sent both to a network server's clients and to the in-process ones.
class LocalBridgeNetworkMessage final : public Velder::Object, public ILocalNetworkMessage {
public:
    // The servers are taken by reference and not stored; what stays is the message belonging to
    // each side.
    LocalBridgeNetworkMessage(const NetworkMessageData& data, INetworkServer& netServer,
                              ILocalNetworkServer& localServer);

    Velder::Ref<IO::IWriter> Writer() override { return _writer; }
    void Send() override;
    // Reading goes through the local half, because the network half is held as a plain
    // `INetworkMessage`, which is only known here for writing and sending.
    Velder::Ref<IO::IReader> Receive() override { return _localMessage->Receive(); }
    const NetworkMessageData& Data() const override { return _data; }

private:
    // Payload goes in through this one writer. Writing to one of the two inner messages directly
    // would leave their contents different.
    Velder::Ref<IO::IWriter> _writer;
    NetworkMessageData _data;
    Velder::Ref<INetworkMessage> _netMessage;
    Velder::Ref<ILocalNetworkMessage> _localMessage;
};

/// Serves remote clients through a network server and in-process clients through a local one, as one server.
/// The two number their clients independently.
class LocalBridgeNetworkServer final : public Velder::Object, public ILocalNetworkServer {
public:
    // The network server must be set: `Running`, `Id` and the timing calls use it without a check.
    LocalBridgeNetworkServer(Velder::Ref<INetworkServer> netServer, Velder::Ref<ILocalNetworkServer> localServer)
        : _netServer(std::move(netServer)), _localServer(std::move(localServer)) {}

    // The network server alone decides whether the bridge counts as running; the local server's
    // state is not asked.
    bool Running() const override { return _netServer->Running(); }
    std::string Id() const override { return _netServer->Id(); }
    void Start() override;
    void Stop() override;
    void Fail(const Base::Error& err) override;
    void AddDelegate(const Velder::Ref<INetworkServerDelegate>& dlg) override;
    void RemoveDelegate(const Velder::Ref<INetworkServerDelegate>& dlg) override;
    void RegisterReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) override;
    // Timestamps follow the network server's clock. In-process clients are unaffected, since their
    // `GetDelay` ignores the timestamp.
    int GetTimestamp() const override { return _netServer->GetTimestamp(); }
    bool LatencySupported() const override { return _netServer->LatencySupported(); }
    void Dispose() override;

    Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;
    Velder::Ref<ILocalNetworkMessage> CreateLocalMessage(const NetworkMessageData& data) override;
    // Because the two sides number their clients separately, the same byte may stand for a remote
    // client and for an in-process one.
    std::uint8_t OnClientConnecting(const Velder::Ref<LocalNetworkClient>& client) override;
    void OnClientConnected(const Velder::Ref<LocalNetworkClient>& client) override;
    void OnClientDisconnected(const Velder::Ref<LocalNetworkClient>& client) override;
    void OnLocalMessageReceived(const Velder::Ref<LocalNetworkClient>& origin, ILocalNetworkMessage& msg) override;

private:
    Velder::Ref<INetworkServer> _netServer;
    Velder::Ref<ILocalNetworkServer> _localServer;
};

/// Always hands out the same server.
class LocalNetworkServerFactory final : public BaseNetworkServerFactory<LocalNetworkServer> {
protected:
    // Sharing one server is what lets clients from `LocalNetworkClientFactory` meet the server
    // that the host obtained from this factory.
    Velder::Ref<LocalNetworkServer> DoCreate() override;

private:
    Velder::Ref<LocalNetworkServer> _server;
};

// Takes the server for its clients from the server factory, so both must be built around the same
// factory object to end up connected to each other.
class LocalNetworkClientFactory final : public BaseNetworkClientFactory<LocalNetworkClient> {
public:
    explicit LocalNetworkClientFactory(Velder::Ref<LocalNetworkServerFactory> serverFactory)
        : _serverFactory(std::move(serverFactory)) {}

protected:
    Velder::Ref<LocalNetworkClient> DoCreate() override;

private:
    Velder::Ref<LocalNetworkServerFactory> _serverFactory;
};

class LocalBridgeNetworkServerFactory final : public BaseNetworkServerFactory<LocalBridgeNetworkServer> {
public:
    // The local factory is typed as a general one, yet the bridge needs an `ILocalNetworkServer`,
    // so what it makes has to implement that interface too.
    LocalBridgeNetworkServerFactory(Velder::Ref<INetworkServerFactory> networkServerFactory,
                                    Velder::Ref<INetworkServerFactory> localNetworkServerFactory,
                                    std::vector<Velder::Ref<INetworkServerDelegate>> delegates = {})
        : BaseNetworkServerFactory(std::move(delegates)),
          _orvexNetworkServerFactory(std::move(networkServerFactory)),
          _localNetworkServerFactory(std::move(localNetworkServerFactory)) {}

protected:
    Velder::Ref<LocalBridgeNetworkServer> DoCreate() override;

private:
    Velder::Ref<INetworkServerFactory> _orvexNetworkServerFactory;
    Velder::Ref<INetworkServerFactory> _localNetworkServerFactory;
};

} // namespace Tessaro::Network

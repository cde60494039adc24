/*
 * Exercises the in-process server and clients through journals of the callbacks they make. Each
 * recorder can be a delegate, which logs connection events and message headers, and a receiver,
 * which logs payloads; tests then compare whole journals, so the order of calls matters as much as
 * their content. Calls take effect before they return, which is why no test waits. The later tests
 * cover id exhaustion, changes made from inside callbacks, and a bridge that joins two servers
 * into one.
 */
#include "engine/core/exception.h"
#include "framework/core/time/time_utils.h"
#include "framework/network/local/local_network.h"
#include "network_recorder.h"

#include <gtest/gtest.h>

using namespace Tessaro::Network;
using Testing::NetworkRecorder;
using Testing::Send;
using Velder::Make;
using Velder::Ref;
using Journal = std::vector<std::string>;

namespace {

class LocalNetwork : public ::testing::Test {
protected:
    LocalNetwork() {
        // The same recorder is registered in both roles, so a received message leaves two entries:
        // "message" from the receiver, then "header" from the delegate.
        _server->AddDelegate(_serverLog);
        _server->RegisterReceiver(_serverLog);
    }
    // A server and its clients hold each other until they are disposed.
    ~LocalNetwork() override {
        for (const Ref<LocalNetworkClient>& client : _clients) {
            client->Dispose();
        }
        _server->Dispose();
    }

    // Makes an unconnected client with its own recorder. Logs and clients are appended together,
    // so _logs[0] belongs to the first client made here, whatever id it is given later.
    Ref<LocalNetworkClient> NewClient(const std::string& name) {
        auto client = Make<LocalNetworkClientFactory>(_factory)->CreateTyped();
        auto log = Make<NetworkRecorder>(name);
        client->AddDelegate(log);
        client->RegisterReceiver(log);
        // Throws away the "registered" entry that adding the delegate has just written, so
        // journals start empty.
        log->Take();
        _logs.push_back(log);
        _clients.push_back(client);
        return client;
    }

    // Taking a journal also empties it; the results are dropped on purpose.
    void ClearLogs() {
        for (const auto& log : _logs) {
            log->Take();
        }
        _serverLog->Take();
    }

    Ref<LocalNetworkServerFactory> _factory = Make<LocalNetworkServerFactory>();
    // Built from _factory, so it must be declared after it.
    Ref<LocalNetworkServer> _server = _factory->CreateTyped();
    Ref<NetworkRecorder> _serverLog = Make<NetworkRecorder>("server");
    std::vector<Ref<NetworkRecorder>> _logs;
    std::vector<Ref<LocalNetworkClient>> _clients;
};

TEST_F(LocalNetwork, TheFactoryHandsOutOneServerWithAFreshId) {
    // The factory keeps its server: asking again returns the same one, while a server made
    // directly has an id of its own.
    EXPECT_EQ(_factory->Create(), Ref<INetworkServer>(_server));
    EXPECT_EQ(_server->Id().size(), 36u);
    EXPECT_NE(Make<LocalNetworkServer>()->Id(), _server->Id());
}

TEST_F(LocalNetwork, ClientsTakeTheLowestFreeIdAndAreAnnounced) {
    _server->Start();
    EXPECT_EQ(_serverLog->Take(), Journal{"server started"});
    const auto a = NewClient("a");
    const auto b = NewClient("b");
    const auto c = NewClient("c");
    a->Connect();
    b->Connect();
    c->Connect();
    EXPECT_EQ((std::vector{a->ClientId(), b->ClientId(), c->ClientId()}), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(_logs[0]->Take(), Journal{"a connected"});
    EXPECT_EQ(_serverLog->Take(), (Journal{"server connected 1", "server connected 2", "server connected 3"}));

    ClearLogs();
    b->Disconnect();
    // Id 0 stands for an unconnected client; real ids start at 1.
    EXPECT_EQ(b->ClientId(), 0);
    EXPECT_FALSE(b->Connected());
    EXPECT_EQ(_logs[1]->Take(), Journal{"b disconnected"});
    const auto d = NewClient("d");
    d->Connect();
    // Ids 1 and 3 are still in use, so the newcomer gets the freed 2, not 4.
    EXPECT_EQ(d->ClientId(), 2);

    // A delegate added to a connected client hears of it at once.
    const auto late = Make<NetworkRecorder>("late");
    d->AddDelegate(late);
    EXPECT_EQ(late->Take(), (Journal{"late registered", "late connected"}));
}

TEST_F(LocalNetwork, AClientThatAskedWhileStoppedConnectsUnderANewIdAtStart) {
    const auto a = NewClient("a");
    a->Connect();
    EXPECT_FALSE(a->Connected());
    // An id is assigned even though the server is stopped, so a non-zero id alone does not mean
    // connected.
    EXPECT_EQ(a->ClientId(), 1);
    _server->Start();
    EXPECT_TRUE(a->Connected());
    // At start the waiting client gets a new id while still holding 1, so the lowest free one is
    // 2.
    EXPECT_EQ(a->ClientId(), 2);
    EXPECT_EQ(_serverLog->Take(), (Journal{"server started", "server connected 2"}));
    const auto b = NewClient("b");
    b->Connect();
    // Id 1 was released once the first client had moved to 2, so it is free again.
    EXPECT_EQ(b->ClientId(), 1);
}

TEST_F(LocalNetwork, ServerMessagesReachTheListedClientsOrEveryConnectedOne) {
    _server->Start();
    const auto a = NewClient("a");
    const auto b = NewClient("b");
    const auto c = NewClient("c");
    a->Connect();
    b->Connect();
    c->Connect();
    ClearLogs();

    Send(*_server, 5, {7}, NetworkMessageData::Ids({3}));
    EXPECT_TRUE(_logs[0]->Take().empty());
    EXPECT_EQ(_logs[2]->Take(), (Journal{"c message 5:7,", "c header 5"}));

    // A default-constructed list and an explicitly empty one both mean a broadcast. Each client
    // then logs two entries, the message and its header.
    for (ClientIdList everyone : {ClientIdList(), NetworkMessageData::Ids({})}) {
        Send(*_server, 6, {1, 2}, everyone);
        for (const auto& log : _logs) {
            EXPECT_EQ(log->Take().size(), 2u);
        }
    }

    // Nobody hears a stopped server.
    _server->Stop();
    Send(*_server, 6, {1});
    EXPECT_EQ(_logs[0]->Take(), Journal{"a disconnected"});
    EXPECT_EQ(_logs[2]->Take(), Journal{"c disconnected"});
}

TEST_F(LocalNetwork, TheServerSeesTheSenderAndTheLengthItWasGiven) {
    _server->Start();
    const auto a = NewClient("a");
    const auto b = NewClient("b");
    a->Connect();
    b->Connect();
    _serverLog->Take();

    // The id list a client passes is not used for routing: the server sees the sender's own id 2
    // in place of 77.
    Send(*b, 4, {9, 8}, NetworkMessageData::Ids({77}));
    EXPECT_EQ(_serverLog->Take(), (Journal{"server message 4 [2;]:9,8,", "server header 4 [2;]"}));

    // A message made while unconnected goes nowhere, even once the client connects.
    const auto c = NewClient("c");
    const auto early = c->CreateMessage({});
    c->Connect();
    early->Send();
    EXPECT_TRUE(_serverLog->Take() == Journal{"server connected 3"});
}

TEST_F(LocalNetwork, ClientDelegatesSeeThePayloadLengthOnceTheReceiverTookIt) {
    // Plays both roles in one object. The two OnMessageReceived overloads differ only in the
    // reader argument, which the receiver gets and the delegate does not.
    struct Lengths final : Velder::Object, INetworkClientDelegate, INetworkMessageReceiver {
        void OnClientRegistered(INetworkClient&) override {}
        void OnClientConnected() override {}
        void OnClientDisconnected() override {}
        void OnMessageReceived(const NetworkMessageData& data) override { seen.push_back(data.MessageLength); }
        void OnNetworkError(const Tessaro::Base::Error&) override {}
        void OnMessageReceived(const NetworkMessageData& data, Tessaro::IO::IReader&) override {
            seen.push_back(data.MessageLength);
        }
        std::vector<int> seen;
    };
    _server->Start();
    const auto client = NewClient("a");
    const auto lengths = Make<Lengths>();
    client->AddDelegate(lengths);
    client->RegisterReceiver(lengths);
    client->Connect();
    Send(*_server, 1, {1, 2, 3});
    // The receiver runs first and sees a length of 0; the delegate runs afterwards and sees the
    // three payload bytes.
    EXPECT_EQ(lengths->seen, (std::vector<int>{0, 3}));
}

TEST_F(LocalNetwork, FailTellsEveryClientThenStops) {
    _server->Start();
    const auto a = NewClient("a");
    const auto b = NewClient("b");
    a->Connect();
    b->Connect();
    ClearLogs();
    _server->Fail(Tessaro::Base::Error("boom"));
    EXPECT_EQ(_logs[0]->Take(), (Journal{"a error boom", "a disconnected"}));
    EXPECT_EQ(_logs[1]->Take(), (Journal{"b error boom", "b disconnected"}));
    // The server's own delegate is told of the disconnections and the stop, but gets no error
    // entry.
    EXPECT_EQ(_serverLog->Take(), (Journal{"server disconnected 1", "server disconnected 2", "server stopped"}));
    EXPECT_FALSE(_server->Running());
}

TEST_F(LocalNetwork, TheTwoHundredAndFiftyFifthClientIsRefused) {
    _server->Start();
    std::vector<Ref<LocalNetworkClient>> clients;
    // Uses up ids 1 to 254, after which Connect throws.
    for (int i = 0; i < 254; ++i) {
        clients.push_back(Make<LocalNetworkClient>(_server));
        clients.back()->Connect();
    }
    const auto extra = Make<LocalNetworkClient>(_server);
    EXPECT_THROW(extra->Connect(), Velder::InvalidOperationException);
    EXPECT_FALSE(extra->Connected());
    // Ids start at 1, so the client at index 100 holds id 101. Freeing it lets the refused client
    // connect on a second try.
    clients[100]->Disconnect();
    extra->Connect();
    EXPECT_EQ(extra->ClientId(), 101);
}

/// Disconnects another client and sends from inside the callbacks that delivery makes.
class Meddler final : public Velder::Object, public INetworkServerDelegate, public INetworkMessageReceiver {
public:
    void OnServerStarted() override {}
    void OnServerStopped() override {}
    void OnClientConnected(std::uint8_t id) override {
        // Reacts to id 1 only, so a single connection triggers the nested send. The id is the
        // payload, not the recipient; no recipients are listed, so it is a broadcast.
        if (id == 1 && server) {
            Send(*server, 8, {id});
        }
    }
    void OnClientDisconnected(std::uint8_t) override {}
    void OnMessageReceived(const NetworkMessageData&) override {}
    void OnNetworkError(const Tessaro::Base::Error&) override {}
    void OnMessageReceived(const NetworkMessageData&, Tessaro::IO::IReader&) override {
        // Does nothing until a test sets a victim. The server must be set by then too, since it is
        // used without a check.
        if (victim) {
            victim->Disconnect();
            server->RemoveDelegate(Ref<INetworkServerDelegate>(this));
        }
    }
    Ref<INetworkServer> server;
    Ref<LocalNetworkClient> victim;
};

TEST_F(LocalNetwork, CallbacksMayChangeClientsAndDelegatesMidDelivery) {
    const auto meddler = Make<Meddler>();
    meddler->server = _server;
    _server->AddDelegate(meddler);
    const auto a = NewClient("a");
    const auto b = NewClient("b");
    a->Connect();
    b->Connect();
    // Start connects both; the first connection makes the server send while it walks its clients.
    _server->Start();
    // While stopped, the clients held 1 and 2. At start the first moves to 3 and frees 1, which
    // the second then takes.
    EXPECT_EQ(a->ClientId(), 3);
    EXPECT_EQ(b->ClientId(), 1);
    // The client logs its connection before the message that the server's delegate sends in
    // response to it.
    EXPECT_EQ(_logs[1]->Take(), (Journal{"b connected", "b message 8:1,", "b header 8"}));

    meddler->victim = a;
    // This replaces the fixture's recorder as the receiver, so no "server message" entry appears
    // below. The recorder remains a delegate.
    _server->RegisterReceiver(meddler);
    _serverLog->Take();
    Send(*b, 2, {});
    EXPECT_FALSE(a->Connected());
    // The disconnection is logged in the middle of delivery, and the header still reaches the
    // remaining delegate although another one has just removed itself.
    EXPECT_EQ(_serverLog->Take(), (Journal{"server disconnected 3", "server header 2 [1;]"}));
    _server->Stop();
    EXPECT_FALSE(b->Connected());
    // Drops the references back to the server and the client, so that this object does not keep
    // them alive.
    meddler->server = nullptr;
    meddler->victim = nullptr;
}

TEST_F(LocalNetwork, ABridgeServesNetworkAndInProcessClientsAsOneServer) {
    const auto netFactory = Make<LocalNetworkServerFactory>();
    const auto netServer = netFactory->CreateTyped();
    const auto bridgeLog = Make<NetworkRecorder>("bridge");
    // The network side's factory comes first and the in-process side's second.
    const auto bridge =
        Make<LocalBridgeNetworkServerFactory>(netFactory, _factory, std::vector<Ref<INetworkServerDelegate>>{bridgeLog})
            ->CreateTyped();
    bridge->RegisterReceiver(bridgeLog);
    bridge->Start();
    EXPECT_TRUE(netServer->Running());
    EXPECT_TRUE(_server->Running());
    // The bridge has no id of its own; it reports that of the network side.
    EXPECT_EQ(bridge->Id(), netServer->Id());

    const auto remote = Make<LocalNetworkClient>(netServer);
    const auto remoteLog = Make<NetworkRecorder>("remote");
    // Registered as a receiver only, so this journal gets messages but no header entries.
    remote->RegisterReceiver(remoteLog);
    remote->Connect();
    const auto local = NewClient("local");
    local->Connect();
    ClearLogs();
    // Both servers report through the bridge, hence two starts. Each numbers its own clients, so
    // both clients are number 1.
    EXPECT_EQ(bridgeLog->Take(),
              (Journal{"bridge started", "bridge started", "bridge connected 1", "bridge connected 1"}));

    // Id 1 exists on both sides, so a message for it reaches both clients.
    Send(*bridge, 3, {5, 6}, NetworkMessageData::Ids({1}));
    EXPECT_EQ(remoteLog->Take(), Journal{"remote message 3:5,6,"});
    EXPECT_EQ(_logs[0]->Take(), (Journal{"local message 3:5,6,", "local header 3"}));
    Send(*remote, 4, {1});
    Send(*local, 4, {2});
    // Both senders appear as 1: the id alone does not tell which side a message came from.
    EXPECT_EQ(bridgeLog->Take(), (Journal{"bridge message 4 [1;]:1,", "bridge header 4 [1;]",
                                          "bridge message 4 [1;]:2,", "bridge header 4 [1;]"}));

    // Disposing the bridge takes both servers down, which disconnects the clients on either side.
    bridge->Dispose();
    EXPECT_FALSE(remote->Connected());
    EXPECT_FALSE(local->Connected());

    // The second factory must make an in-process server.
    struct Plain final : BaseNetworkServerFactory<INetworkServer> {
        Ref<INetworkServer> DoCreate() override { return nullptr; }
    };
    EXPECT_THROW(Make<LocalBridgeNetworkServerFactory>(netFactory, Make<Plain>())->Create(),
                 Velder::InvalidCastException);
}

// A host may pass the server's start and stop on to a client itself; the server's clock is Unix time in milliseconds.
TEST_F(LocalNetwork, AHostCanPassTheServersStartAndStopToAClient) {
    const auto a = NewClient("a");
    _server->Start();
    // Connects the client without a call to Connect. The repeated call below changes nothing, as
    // the single journal entry shows.
    a->OnServerStarted();
    EXPECT_TRUE(a->Connected());
    a->OnServerStarted();
    EXPECT_EQ(_logs[0]->Take(), Journal{"a connected"});
    a->OnServerStopped();
    a->OnServerStopped();
    EXPECT_FALSE(a->Connected());
    EXPECT_EQ(_logs[0]->Take(), Journal{"a disconnected"});
    // The stop passed on by hand affects that client only, not the server.
    EXPECT_TRUE(_server->Running());

    const auto now = static_cast<std::uint32_t>(Tessaro::Utils::TimeUtils::TimestampMilliseconds());
    // Unsigned subtraction stays right when the 32-bit clock wraps: 5 - 4294967290 gives 11. The
    // reference time must be read first, or a small negative difference would turn into a huge
    // number.
    EXPECT_LE(static_cast<std::uint32_t>(_server->GetTimestamp()) - now, 1000u);
}

} // namespace

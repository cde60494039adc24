#include "engine/core/exception.h"
#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"
#include "host/udp/reliable_udp_endpoint.h"
#include "network_recorder.h"
#include "transport_kits.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <numeric>
#include <sys/socket.h>
#include <unistd.h>

using namespace Tessaro::Network;
using Testing::NetworkRecorder;
using Testing::UdpKit;
using Velder::Make;
using Velder::Ref;
using Journal = std::vector<std::string>;

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

/// Stands between one client and the server on loopback and loses every third datagram in each direction.
class LossyRelay {
public:
    explicit LossyRelay(int serverPort) : _server(Loopback(serverPort)) {
        _fd = socket(AF_INET, SOCK_DGRAM, 0);
        const sockaddr_in any = Loopback(0);
        bind(_fd, reinterpret_cast<const sockaddr*>(&any), sizeof(any));
        sockaddr_in bound{};
        socklen_t length = sizeof(bound);
        getsockname(_fd, reinterpret_cast<sockaddr*>(&bound), &length);
        _port = ntohs(bound.sin_port);
    }
    ~LossyRelay() { close(_fd); }

    int Port() const { return _port; }
    int Dropped() const { return _dropped; }

    void Pump() {
        std::uint8_t buffer[65536];
        while (true) {
            sockaddr_in from{};
            socklen_t length = sizeof(from);
            const ssize_t n =
                recvfrom(_fd, buffer, sizeof(buffer), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
            if (n < 0) {
                return;
            }
            const bool fromServer = from.sin_port == _server.sin_port;
            if (!fromServer) {
                _client = from;
            }
            int& count = fromServer ? _fromServer : _fromClient;
            if (++count % 3 == 0) {
                ++_dropped;
                continue;
            }
            const sockaddr_in& to = fromServer ? _client : _server;
            sendto(_fd, buffer, static_cast<std::size_t>(n), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
        }
    }

private:
    int _fd = -1;
    int _port = 0;
    sockaddr_in _server;
    sockaddr_in _client{};
    int _fromServer = 0;
    int _fromClient = 0;
    int _dropped = 0;
};

/// Whether one end of reliable UDP has been connected and disconnected.
class EndpointEvents final : public Host::ReliableUdpEndpoint::IListener {
public:
    void OnPeerConnected(Host::UdpPeerId /*peer*/) override { connected = true; }
    void OnPeerDisconnected(Host::UdpPeerId /*peer*/) override { disconnected = true; }
    void OnNetworkError(int /*code*/, const std::string& message) override { ADD_FAILURE() << message; }
    void OnNetworkReceive(Host::UdpPeerId /*peer*/, std::span<const std::uint8_t> /*data*/) override {}

    bool connected = false;
    bool disconnected = false;
};

/// The least time in which the library lets a silent connection time out.
constexpr std::chrono::milliseconds TimeOutAtTheEarliest(ENET_PEER_TIMEOUT_MINIMUM);

/// Records the numbers that arrive as the payload of type 1 messages.
class Numbers final : public Velder::Object, public INetworkMessageReceiver {
public:
    void OnMessageReceived(const NetworkMessageData& data, Tessaro::IO::IReader& reader) override {
        if (data.MessageType == 1) {
            values.push_back(reader.ReadInt32());
            EXPECT_TRUE(reader.Finished());
        }
    }
    std::vector<int> values;
};

class UdpSocket : public ::testing::Test {
protected:
    explicit UdpSocket(int peerLimit = 100) : _kit(peerLimit) {
        _server = _kit.Udp();
        _server->AddDelegate(_log);
        _server->RegisterReceiver(_log);
        _server->Start();
    }
    ~UdpSocket() override {
        for (const auto& client : _clients) {
            client->Dispose();
        }
        _server->Dispose();
    }

    Ref<UdpSocketNetworkClient> Client(const std::string& key, const std::string& name, int port = 0) {
        auto client = _kit.NewClient(key, port);
        auto log = Make<NetworkRecorder>(name);
        client->AddDelegate(log);
        client->RegisterReceiver(log);
        _clients.push_back(client);
        _clientLogs[name] = log;
        return client;
    }

    /// Steps the relay with the transports until the client is connected through it.
    [[nodiscard]] bool ConnectThrough(LossyRelay& relay, UdpSocketNetworkClient& client) {
        client.Connect();
        return _kit.StepUntil(
            [&] {
                relay.Pump();
                return client.Connected();
            },
            30);
    }

    UdpKit _kit;
    Ref<UdpSocketNetworkServer> _server;
    Ref<NetworkRecorder> _log = Make<NetworkRecorder>("server");
    std::vector<Ref<UdpSocketNetworkClient>> _clients;
    std::map<std::string, Ref<NetworkRecorder>> _clientLogs;
};

TEST_F(UdpSocket, ThroughALossyRelayReliableMessagesArriveCompleteAndInOrder) {
    LossyRelay relay(_server->LocalPort());
    const auto client = Client("key", "client", relay.Port());
    const auto fromServer = Make<Numbers>();
    const auto atServer = Make<Numbers>();
    client->RegisterReceiver(fromServer);
    _server->RegisterReceiver(atServer);
    ASSERT_TRUE(ConnectThrough(relay, *client));

    constexpr int Count = 150;
    for (int i = 0; i < Count; ++i) {
        for (INetworkMessageSender* sender :
             {static_cast<INetworkMessageSender*>(client.Get()), static_cast<INetworkMessageSender*>(_server.Get())}) {
            const auto message = sender->CreateMessage(NetworkMessageData{1});
            message->Writer()->Write(std::int32_t{i});
            message->Send();
        }
    }
    ASSERT_TRUE(_kit.StepUntil(
        [&] {
            relay.Pump();
            return fromServer->values.size() >= Count && atServer->values.size() >= Count;
        },
        60));
    std::vector<int> expected(Count);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(fromServer->values, expected);
    EXPECT_EQ(atServer->values, expected);
    EXPECT_GT(relay.Dropped(), 50);
}

TEST_F(UdpSocket, ThroughALossyRelayOnlyMessagesMarkedUnreliableAreLost) {
    LossyRelay relay(_server->LocalPort());
    const auto client = Client("key", "client", relay.Port());
    const auto atServer = Make<Numbers>();
    _server->RegisterReceiver(atServer);
    ASSERT_TRUE(ConnectThrough(relay, *client));

    // One a step, so that each goes out in a datagram of its own; the last one is reliable.
    constexpr int Count = 60;
    for (int i = 0; i <= Count; ++i) {
        const auto message = client->CreateMessage(NetworkMessageData{1, i < Count});
        message->Writer()->Write(std::int32_t{i});
        message->Send();
        _kit.Step();
        relay.Pump();
    }
    ASSERT_TRUE(_kit.StepUntil(
        [&] {
            relay.Pump();
            return std::ranges::find(atServer->values, Count) != atServer->values.end();
        },
        30));
    EXPECT_LT(atServer->values.size(), static_cast<std::size_t>(Count)) << "none of the lost ones came again";
    EXPECT_GT(atServer->values.size(), static_cast<std::size_t>(Count / 3));
}

TEST_F(UdpSocket, APeerWithAnotherKeyIsNeverAnnounced) {
    const auto stranger = Client("other", "stranger");
    stranger->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_clientLogs["stranger"], "stranger disconnected"); }));
    EXPECT_TRUE(Has(_clientLogs["stranger"], "stranger error The server does not accept this connection key."));
    EXPECT_FALSE(Has(_clientLogs["stranger"], "stranger connected"));
    EXPECT_FALSE(stranger->Connected());
    EXPECT_EQ(_log->Take(), Journal{"server started"});
    EXPECT_TRUE(_server->Clients().empty());
}

class SmallUdpServer : public UdpSocket {
protected:
    SmallUdpServer() : UdpSocket(1) {}
};

TEST_F(SmallUdpServer, APeerOverTheLimitIsTurnedAwayAndNeverAnnounced) {
    const auto first = Client("key", "first");
    first->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] { return first->Connected(); }));
    const auto second = Client("key", "second");
    second->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_clientLogs["second"], "second disconnected"); }));
    EXPECT_TRUE(Has(_clientLogs["second"], "second error The server is full."));
    EXPECT_EQ(_log->Take(), (Journal{"server started", "server connected 1"}));

    // Once the first has gone, there is room again; ids are not reused while the server lives.
    first->Disconnect();
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_log, "server disconnected 1"); }));
    const auto third = Client("key", "third");
    third->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_log, "server connected 2"); }));
}

TEST_F(UdpSocket, ForeignBytesCostNobodyAnything) {
    const auto client = Client("key", "client");
    client->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] { return client->Connected(); }));

    // Garbage, a cut-off copy of a real connection request and an oversized datagram, from a bare socket.
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in server = Loopback(_server->LocalPort());
    std::vector<std::vector<std::uint8_t>> junk{
        {0xFF, 0xFF, 0x82, 0x00, 0x01}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, std::vector<std::uint8_t>(60000, 0xAB)};
    for (int i = 0; i < 50; ++i) {
        std::vector<std::uint8_t> noise(static_cast<std::size_t>(1 + i * 7));
        for (std::size_t j = 0; j < noise.size(); ++j) {
            noise[j] = static_cast<std::uint8_t>(j * 31 + i);
        }
        junk.push_back(noise);
    }
    for (const auto& datagram : junk) {
        sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&server), sizeof(server));
    }
    close(fd);

    NetworkMessageSenderExtensions::SendMessage(*client, NetworkMessageData{3}, std::vector<std::uint8_t>{1});
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_log, "server message 3 [1;]:1,"); }));
    EXPECT_EQ(_server->Clients().size(), 1u);
    EXPECT_TRUE(client->Connected());
    for (const auto& line : _log->Journal()) {
        EXPECT_EQ(line.find("server connected 2"), std::string::npos);
    }
}

TEST_F(UdpSocket, WhatTheServerSentBeforeStoppingStillArrives) {
    const auto client = Client("key", "client");
    client->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] { return client->Connected(); }));
    _clientLogs["client"]->Take();
    NetworkMessageSenderExtensions::SendMessage(*_server, NetworkMessageData{7}, std::vector<std::uint8_t>{1, 2});
    // Unreliable messages go too, though without a promise.
    NetworkMessageSenderExtensions::SendMessage(*_server, NetworkMessageData{8, true}, std::vector<std::uint8_t>{3});
    _server->Stop();
    // The goodbye waits until the client has taken what was sent; the client is told, sooner than it could have
    // timed out.
    const auto stopped = std::chrono::steady_clock::now();
    ASSERT_TRUE(_kit.StepUntil([&] { return !client->Connected(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, TimeOutAtTheEarliest);
    const Journal journal = _clientLogs["client"]->Take();
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0], "client header 7");
    EXPECT_EQ(journal[1], "client message 7:1,2,");
    EXPECT_EQ(journal.back(), "client disconnected");

    // A stopped server can start again on a fresh list, and the client can connect again.
    _server->Port = 0;
    _server->Start();
    client->ServerPort = _server->LocalPort();
    client->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] { return client->Connected(); }));
    EXPECT_EQ(_server->Clients().size(), 1u);
    EXPECT_EQ(_server->Clients()[0].Id, 2);
}

TEST(ReliableUdpEndpoint, APeerTooBusyToAnswerTheGoodbyeInTimeIsStillToldAtOnce) {
    EndpointEvents atServer;
    EndpointEvents atClient;
    Host::ReliableUdpEndpoint server(atServer, "key", 2);
    Host::ReliableUdpEndpoint client(atClient, "key");
    ASSERT_TRUE(server.Start(0, "127.0.0.1"));
    ASSERT_NE(client.Connect("127.0.0.1", server.LocalPort()), 0u);
    ASSERT_TRUE(Testing::StepUntil(
        [&] {
            server.PollEvents();
            client.PollEvents();
        },
        [&] { return atServer.connected && atClient.connected; }, 10));

    // The goodbye waits for the message to be acknowledged, and the client looks at nothing meanwhile.
    server.Send(server.FirstPeer(), std::vector<std::uint8_t>{7}, true);
    server.Stop();
    ASSERT_TRUE(Testing::StepUntil([&] { server.PollEvents(); }, [&] { return !server.Busy(); }, 10));
    EXPECT_FALSE(atClient.disconnected);
    // The first time it looks, the end is there; by its time-out it would take seconds.
    client.PollEvents();
    EXPECT_TRUE(atClient.disconnected);
}

TEST_F(UdpSocket, AServerThatCannotBeNamedIsReportedAsAnErrorAndADisconnection) {
    const auto lost = Client("key", "lost");
    lost->ServerPort = 0;
    lost->Connect();
    const Journal journal = _clientLogs["lost"]->Take();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[1].rfind("lost error Cannot find 127.0.0.1:0", 0), 0u) << journal[1];
    EXPECT_EQ(journal[2], "lost disconnected");
    EXPECT_FALSE(lost->Connected());
    EXPECT_THROW((void)lost->ClientId(), Velder::NotSupportedException);
}

TEST_F(UdpSocket, AServerThatCannotListenSaysSoAndStaysStopped) {
    const auto second = Make<UdpSocketNetworkServer>(_kit.scheduler, 10, "key", 0);
    const auto log = Make<NetworkRecorder>("second");
    second->AddDelegate(log);
    second->Port = _server->LocalPort();
    second->Address = "127.0.0.1";
    second->Start();
    EXPECT_FALSE(second->Running());
    const Journal journal = log->Take();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].rfind("second error Cannot listen on 127.0.0.1:", 0), 0u) << journal[0];
    second->Dispose();
}

TEST_F(UdpSocket, DisposingEitherEndTellsTheOtherAtOnce) {
    const auto leaving = Client("key", "leaving");
    const auto staying = Client("key", "staying");
    leaving->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] { return leaving->Connected(); }));
    staying->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] { return staying->Connected(); }));
    // Sooner than either could have timed out.
    const double timeOut = std::chrono::duration<double>(TimeOutAtTheEarliest).count();
    leaving->Dispose();
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_log, "server disconnected 1"); }, timeOut));
    _server->Dispose();
    ASSERT_TRUE(_kit.StepUntil([&] { return !staying->Connected(); }, timeOut));
    EXPECT_TRUE(Has(_clientLogs["staying"], "staying disconnected"));
}

} // namespace

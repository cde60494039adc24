#include "framework/network/local/local_network.h"
#include "framework/network/matches/multi_match_controller.h"
#include "network_recorder.h"

#include <gtest/gtest.h>

using namespace Tessaro::Network;
using Testing::NetworkRecorder;
using Velder::Make;
using Velder::Ref;
using Journal = std::vector<std::string>;

namespace {

constexpr std::uint8_t ConnectType = 50;

/// Makes a recording match for each id, and keeps the senders so that tests can speak as a match.
class RecordingMatches final : public Velder::Object, public INetworkMatchDelegateFactory {
public:
    explicit RecordingMatches(Ref<NetworkRecorder> log) : _log(std::move(log)) {}

    Ref<INetworkServerDelegate> Create(const std::string& matchId, const Ref<INetworkMessageSender>& sender) override {
        _log->Journal().push_back("create " + matchId);
        senders[matchId] = sender;
        auto match = Make<NetworkRecorder>(matchId);
        matches[matchId] = match;
        // The match is told of its start before any client joins; a message to everyone must then go nowhere.
        NetworkMessageSenderExtensions::SendMessage(*sender, std::vector<std::uint8_t>{0xEE});
        return match;
    }

    std::map<std::string, Ref<INetworkMessageSender>> senders;
    std::map<std::string, Ref<NetworkRecorder>> matches;

private:
    Ref<NetworkRecorder> _log;
};

/// One match that, told of a leaving client, writes down whom a message to everyone would then reach.
class FarewellMatch final : public Velder::Object, public INetworkMatchDelegateFactory, public INetworkServerDelegate {
public:
    Ref<INetworkServerDelegate> Create(const std::string& /*matchId*/,
                                       const Ref<INetworkMessageSender>& sender) override {
        _sender = sender;
        return Ref<INetworkServerDelegate>(this);
    }
    void OnClientDisconnected(std::uint8_t /*clientId*/) override {
        const ClientIdList everyone = NetworkMessageData::Ids({});
        _sender->CreateMessage(NetworkMessageData{7, false, everyone});
        reached.push_back(*everyone);
    }
    void OnServerStarted() override {}
    void OnServerStopped() override {}
    void OnClientConnected(std::uint8_t /*clientId*/) override {}
    void OnMessageReceived(const NetworkMessageData& /*data*/) override {}
    void OnNetworkError(const Tessaro::Base::Error& /*err*/) override {}

    std::vector<std::vector<std::uint8_t>> reached;

private:
    Ref<INetworkMessageSender> _sender;
};

class MultiMatch : public ::testing::Test {
protected:
    MultiMatch() {
        _server->Start();
        for (int i = 0; i < 4; ++i) {
            auto client = Make<LocalNetworkClient>(_server);
            auto log = Make<NetworkRecorder>("c" + std::to_string(i + 1));
            client->RegisterReceiver(log);
            client->Connect();
            _clients.push_back(client);
            _clientLogs.push_back(log);
        }
    }
    ~MultiMatch() override {
        _controller->Dispose();
        for (const auto& client : _clients) {
            client->Dispose();
        }
        _server->Dispose();
    }

    void Join(int client, const std::string& matchId) {
        NetworkMessageSenderExtensions::SendMessage(*_clients[client - 1], NetworkMessageData{ConnectType},
                                                    MatchConnectMessage(matchId));
    }
    void Say(int client, std::uint8_t type) {
        NetworkMessageSenderExtensions::SendMessage(*_clients[client - 1], NetworkMessageData{type},
                                                    std::vector<std::uint8_t>{static_cast<std::uint8_t>(client)});
    }
    void MatchSays(const std::string& matchId, ClientIdList ids) {
        NetworkMessageSenderExtensions::SendMessage(
            *_factory->senders.at(matchId), NetworkMessageData{7, false, std::move(ids)}, std::vector<std::uint8_t>{9});
    }
    Journal Received() {
        Journal all;
        for (const auto& log : _clientLogs) {
            for (auto& line : log->Take()) {
                all.push_back(std::move(line));
            }
        }
        return all;
    }
    Journal Match(const std::string& matchId) { return _factory->matches.at(matchId)->Take(); }

    Ref<LocalNetworkServer> _server = Make<LocalNetworkServer>();
    Ref<NetworkRecorder> _log = Make<NetworkRecorder>();
    Ref<RecordingMatches> _factory = Make<RecordingMatches>(_log);
    Ref<MultiMatchController> _controller = Make<MultiMatchController>(_server, _factory, ConnectType);
    std::vector<Ref<LocalNetworkClient>> _clients;
    std::vector<Ref<NetworkRecorder>> _clientLogs;
};

TEST_F(MultiMatch, ConnectMessagesCreateMatchesOnceAndRouteEachClientToItsOwn) {
    Join(1, "m1");
    Join(2, "m1");
    Join(3, "m2");
    EXPECT_EQ(_log->Take(), (Journal{"create m1", "create m2"}));
    EXPECT_EQ(Match("m1"), (Journal{"m1 started", "m1 connected 1", "m1 connected 2"}));
    EXPECT_EQ(Match("m2"), (Journal{"m2 started", "m2 connected 3"}));
    // The starting matches' messages to everyone reached nobody.
    EXPECT_EQ(Received(), Journal{});

    Say(2, 8);
    Say(3, 9);
    // Client 4 is in no match: its message is dropped. The connect type never reaches a match's receiver.
    Say(4, 8);
    EXPECT_EQ(Match("m1"), (Journal{"m1 header 8 [2;]", "m1 message 8 [2;]:2,"}));
    EXPECT_EQ(Match("m2"), (Journal{"m2 header 9 [3;]", "m2 message 9 [3;]:3,"}));
}

TEST_F(MultiMatch, AMatchSendsToItsOwnClientsUnlessItNamesOthers) {
    Join(1, "m1");
    Join(2, "m1");
    Join(3, "m2");
    MatchSays("m1", nullptr);
    EXPECT_EQ(Received(), (Journal{"c1 message 7:9,", "c2 message 7:9,"}));

    // An empty list is filled in place with the match's clients.
    const ClientIdList empty = NetworkMessageData::Ids({});
    MatchSays("m2", empty);
    EXPECT_EQ(*empty, std::vector<std::uint8_t>{3});
    EXPECT_EQ(Received(), (Journal{"c3 message 7:9,"}));

    MatchSays("m1", NetworkMessageData::Ids({3}));
    EXPECT_EQ(Received(), (Journal{"c3 message 7:9,"}));
}

TEST_F(MultiMatch, TheLastClientLeavingEndsTheMatchAndANewJoinMakesItAgain) {
    Join(1, "m1");
    Join(2, "m1");
    Match("m1");
    _clients[0]->Disconnect();
    EXPECT_EQ(Match("m1"), (Journal{"m1 disconnected 1"}));
    const auto first = _factory->matches.at("m1");
    _clients[1]->Disconnect();
    EXPECT_EQ(first->Take(), (Journal{"m1 disconnected 2", "m1 stopped"}));
    EXPECT_TRUE(_controller->Matches().empty());

    // The ended match's sender reaches nobody, though its clients' ids are handed out again.
    _clients[0]->Connect();
    MatchSays("m1", nullptr);
    EXPECT_EQ(Received(), Journal{});

    _log->Take();
    Join(1, "m1");
    EXPECT_EQ(_log->Take(), (Journal{"create m1"}));
    EXPECT_NE(_factory->matches.at("m1"), first);
}

TEST_F(MultiMatch, AMatchStillCountsTheLeavingClientWhileItHearsOfIt) {
    const auto farewells = Make<FarewellMatch>();
    _controller->Dispose();
    _controller = Make<MultiMatchController>(_server, farewells, ConnectType);
    Join(1, "m1");
    Join(2, "m1");
    _clients[0]->Disconnect();
    _clients[1]->Disconnect();
    EXPECT_EQ(farewells->reached, (std::vector<std::vector<std::uint8_t>>{{1, 2}, {2}}));
}

TEST_F(MultiMatch, AClientThatJoinedTwiceLeavesEveryMatchItJoined) {
    Join(1, "m1");
    Join(2, "m1");
    Join(1, "m1");
    Join(1, "m2");
    EXPECT_EQ(Match("m1"), (Journal{"m1 started", "m1 connected 1", "m1 connected 2", "m1 connected 1"}));
    // Its messages go to the earliest match that holds it.
    Say(1, 8);
    EXPECT_EQ(Match("m1"), (Journal{"m1 header 8 [1;]", "m1 message 8 [1;]:1,"}));
    EXPECT_EQ(Match("m2"), (Journal{"m2 started", "m2 connected 1"}));

    _clients[0]->Disconnect();
    EXPECT_EQ(Match("m1"), (Journal{"m1 disconnected 1", "m1 disconnected 1"}));
    EXPECT_EQ(Match("m2"), (Journal{"m2 disconnected 1", "m2 stopped"}));
    ASSERT_EQ(_controller->Matches().size(), 1u);
    EXPECT_EQ(_controller->Matches()[0]->ClientIds, std::vector<std::uint8_t>{2});

    // The id, handed to a new connection, belongs to no match until it says which.
    _clients[0]->Connect();
    Say(1, 8);
    EXPECT_EQ(Match("m1"), Journal{});
}

TEST_F(MultiMatch, ErrorsReachEveryMatchAndStoppingOrDisposingEndsThemAll) {
    Join(1, "m1");
    Join(3, "m2");
    Match("m1");
    Match("m2");
    // The in-process server tells its clients of a failure, not its delegates; other transports tell delegates.
    _controller->OnNetworkError(Tessaro::Base::Error("lost"));
    EXPECT_EQ(Match("m1"), (Journal{"m1 error lost"}));
    EXPECT_EQ(Match("m2"), (Journal{"m2 error lost"}));
    // Stopping tells the matches, then disconnects clients that belong to no match any more.
    _server->Stop();
    EXPECT_EQ(Match("m1"), (Journal{"m1 stopped"}));
    EXPECT_EQ(Match("m2"), (Journal{"m2 stopped"}));
    EXPECT_TRUE(_controller->Matches().empty());

    _server->Start();
    for (const auto& client : _clients) {
        client->Connect();
    }
    Join(1, "m3");
    Match("m3");
    _controller->Dispose();
    EXPECT_EQ(Match("m3"), (Journal{"m3 stopped"}));
    // Once disposed the controller hears nothing more.
    Join(2, "m4");
    EXPECT_FALSE(_factory->matches.contains("m4"));
}

} // namespace

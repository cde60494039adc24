/*
 * Plays matches between a lockstep match server and its clients inside one process. MatchRig owns
 * the transport, the server and the players; a player is a transport client, an engine and the
 * network client that joins the two. Messages arrive within the call that sends them, so a test
 * can check the effect on the next line, while match time moves when Play updates the server and
 * then the engines. Small doubles replace the matchmaking service, a slow transport and message
 * receivers where a test needs to script or record them.
 */
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/json/json_attr_serializer.h"
#include "framework/lockstep/lockstep_client.h"
#include "framework/lockstep/lockstep_config.h"
#include "framework/lockstep/lockstep_messages.h"
#include "framework/lockstep/lockstep_network_client.h"
#include "framework/lockstep/lockstep_network_server.h"
#include "framework/lockstep/lockstep_server.h"
#include "framework/lockstep/match/tiny_game.h"
#include "framework/network/local/local_network.h"
#include "support/written.h"

#include <deque>
#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Attributes;
using namespace Tessaro::Lockstep;
using Tessaro::Network::NetworkMessageData;
using Testing::TinyCommand;

namespace {

/// Writes down the types of the messages a raw client receives.
class Inbox final : public Object, public Network::INetworkMessageReceiver {
public:
    void OnMessageReceived(const NetworkMessageData& data, IO::IReader& /*reader*/) override {
        // The body stays unread, as the tests compare message types alone.
        types.push_back(data.MessageType);
    }
    std::vector<std::uint8_t> types;
};

/// Writes down the connection changes a player is told of.
class StatusInbox final : public Object, public Network::INetworkMessageReceiver {
public:
    void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) override {
        if (data.MessageType == LockstepMsgType::ClientConnectionStatus) {
            ClientChangedConnectionStatusMessage message;
            message.Deserialize(reader);
            changes.emplace_back(message.CliendId, message.Connected);
        }
    }
    // A pair holds the connection id, not the seat number, and whether that connection came (true)
    // or went (false).
    std::vector<std::pair<int, bool>> changes;
};

/// A matchmaking service whose last exchanges are given: it answers with the match information it holds.
class ScriptedMatchmaking final : public Object, public Matchmaking::IMatchmakingServer {
public:
    bool Enabled() const override { return true; }
    std::string Version() const override { return {}; }
    void SetVersion(const std::string& /*version*/) override {}
    Ref<AttrDic> ClientsVersions() const override { return nullptr; }
    void SetClientsVersions(const Ref<AttrDic>& given) override { versions = given; }
    Ref<Network::HttpRequest> InfoRequest() const override { return request; }
    Ref<Network::HttpRequest> NotifyRequest() const override { return nullptr; }
    Ref<Network::HttpResponse> InfoResponse() const override { return response; }
    Ref<Network::HttpResponse> NotifyResponse() const override { return nullptr; }
    // Holds one delegate: a second registration replaces the first, and removal clears it
    // whichever delegate is named.
    void AddDelegate(const Ref<Matchmaking::IMatchmakingServerDelegate>& dlg) override { delegate = dlg; }
    void RemoveDelegate(const Ref<Matchmaking::IMatchmakingServerDelegate>& /*dlg*/) override { delegate = nullptr; }
    // Ignores the ids and counts the call. With answerAtOnce the delegate is called back inside
    // this call; otherwise the server is left waiting until a test calls Answer, which it may do
    // more than once.
    void LoadInfo(const std::string& /*matchId*/, const std::vector<std::string>& /*playerIds*/) override {
        ++asked;
        if (answerAtOnce) {
            Answer();
        }
    }
    // Needs a registered delegate, so a match server must have been made with this service first.
    // The text goes out as plain bytes without a terminating zero.
    void Answer() { delegate->OnMatchInfoReceived(std::vector<std::uint8_t>(info.begin(), info.end())); }
    void NotifyResults(const std::string& /*matchId*/, const Ref<AttrDic>& /*results*/,
                       const Ref<AttrDic>& /*customData*/) override {}

    std::string info = "{}";
    bool answerAtOnce = true;
    int asked = 0;
    Ref<AttrDic> versions;
    Ref<Network::HttpRequest> request;
    Ref<Network::HttpResponse> response;
    Ref<Matchmaking::IMatchmakingServerDelegate> delegate;
};

/// An in-process client whose messages were all stamped by the server 40 ms ago.
class DelayedClient final : public Object, public Network::INetworkClient {
public:
    explicit DelayedClient(Ref<Network::ILocalNetworkServer> server)
        : _client(Make<Network::LocalNetworkClient>(std::move(server))) {}

    std::uint8_t ClientId() const override { return _client->ClientId(); }
    bool Connected() const override { return _client->Connected(); }
    void Connect() override { _client->Connect(); }
    void Disconnect() override { _client->Disconnect(); }
    void AddDelegate(const Ref<Network::INetworkClientDelegate>& dlg) override { _client->AddDelegate(dlg); }
    void RemoveDelegate(const Ref<Network::INetworkClientDelegate>& dlg) override { _client->RemoveDelegate(dlg); }
    void RegisterReceiver(const Ref<Network::INetworkMessageReceiver>& receiver) override {
        _client->RegisterReceiver(receiver);
    }
    // Answers by itself instead of asking the wrapped client. The fixed 40 makes the expected
    // start time exact, and the recorded stamp shows which timestamp the client asked about.
    int GetDelay(int networkTimestamp) const override {
        stamps.push_back(networkTimestamp);
        return 40;
    }
    bool LatencySupported() const override { return false; }
    int Latency() const override { return -1; }
    void Dispose() override { _client->Dispose(); }
    Ref<Network::INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return _client->CreateMessage(data);
    }

    // Mutable because GetDelay is const and still has to record its argument.
    mutable std::vector<int> stamps;

private:
    Ref<Network::LocalNetworkClient> _client;
};

struct Player {
    Ref<Network::LocalNetworkClient> transport;
    Ref<LockstepClient> engine;
    Ref<LockstepNetworkClient> network;
    // Empty until the server's end message arrives, so an empty value shows that the player was
    // not told of the end.
    Ref<Attr> end;
    int readySent = 0;
};

/// A match server over the in-process transport, with players whose engines run on the server's clock.
class MatchRig : public Object {
public:
    MatchRig() {
        // These callbacks are set on the server made with the rig. A test that replaces the server
        // has to set the ones it needs again.
        server->SendLog = [this](const Ref<ServerEvents::Log>& log, bool) { logs.push_back(log->Message); };
        server->SendTrack = [this](const std::string& name, const Ref<AttrDic>& data, Base::ErrorDelegate) {
            tracks.emplace_back(name, data);
        };
        local->Start();
    }

    ~MatchRig() override {
        // Clients go first, then the server, and last the transport that they share, so nothing is
        // disposed while something above it still uses it.
        for (Player& player : players) {
            player.network->Dispose();
            player.transport->Dispose();
        }
        for (const auto& raw : raws) {
            raw->Dispose();
        }
        server->Dispose();
        local->Dispose();
        // The time offset is shared by the whole process. Without this reset, a test that shifts
        // it would hand a shifted clock to the next one.
        Tessaro::Utils::TimeUtils::SetOffset({});
    }

    // Builds a player and, unless told otherwise, connects it and declares it ready. Delivery is
    // immediate, so the match may already be running on return. Joining again under a known token
    // adds a new Player entry for the same seat.
    Player& Join(const std::string& token, bool connect = true) {
        Player& player = players.emplace_back();
        player.transport = Make<Network::LocalNetworkClient>(local);
        player.engine = Make<LockstepClient>();
        const auto factory = Make<LockstepCommandFactory>();
        // The factory turns command bytes back into TinyCommand. The engine gets no logic for it
        // here.
        factory->Register<TinyCommand>(TinyCommand::Code);
        player.network = Make<LockstepNetworkClient>(player.transport, player.engine, factory);
        player.network->PlayerId = token;
        const std::size_t index = players.size() - 1;
        player.network->EndReceived.Add(this, [this, index](const Ref<Attr>& end) { players[index].end = end; });
        player.network->PlayerReadySent.Add(this, [this, index] { ++players[index].readySent; });
        if (connect) {
            player.transport->Connect();
            player.network->SendPlayerReady();
        }
        return player;
    }

    /// A client that speaks the protocol by hand.
    Ref<Network::LocalNetworkClient> Raw(const Ref<Inbox>& inbox = Make<Inbox>()) {
        const auto raw = Make<Network::LocalNetworkClient>(local);
        // The receiver is registered before connecting, so messages sent on connection reach it
        // too. The rig keeps the client for disposal, which lets a test ignore the returned
        // reference.
        raw->RegisterReceiver(inbox);
        raw->Connect();
        raws.push_back(raw);
        return raw;
    }

    static void Send(Network::INetworkMessageSender& sender, std::uint8_t type, const IO::INetworkShareable& body) {
        Network::NetworkMessageSenderExtensions::SendMessage(sender, NetworkMessageData{type, false, nullptr, 0}, body);
    }

    // Advances in slices of 50, so a length that is no multiple of 50 is rounded up. Within a
    // slice the server goes first, and the turns it closes have reached the engines by the time
    // they update.
    void Play(int milliseconds) {
        for (int ms = 0; ms < milliseconds; ms += 50) {
            server->Update(50);
            server->CheckMatchEndTimeout();
            for (Player& player : players) {
                player.engine->Update(50);
            }
        }
    }

    void Finish(Player& player, int score) { player.network->SendPlayerFinish(AttrDic::Of({{"score", score}})); }

    // Compares the whole message behind the prefix, not a part of it.
    bool Logged(const std::string& text) const { return std::ranges::find(logs, "Lockstep: " + text) != logs.end(); }

    // Must be declared before the server, whose initializer uses it.
    Ref<Network::LocalNetworkServer> local = Make<Network::LocalNetworkServer>();
    Ref<LockstepNetworkServer> server = Make<LockstepNetworkServer>(local, nullptr, nullptr);
    // A deque keeps references to its elements valid when it grows at the end. The tests hold the
    // reference that Join returns across later joins, and a vector could move the players away
    // from under it.
    std::deque<Player> players;
    std::vector<Ref<Network::LocalNetworkClient>> raws;
    std::vector<std::string> logs;
    std::vector<std::pair<std::string, Ref<AttrDic>>> tracks;
};

// The rig is a base of its own so that a test can also create further rigs, with separate
// transports and servers.
class MatchServer : public ::testing::Test, public MatchRig {};

TEST_F(MatchServer, ReadinessWaitsForTheSetupAndTheMatchForEveryPlayer) {
    Player& first = Join("a", false);
    // Readiness declared before there is a connection is remembered. It goes out when the server's
    // setup message arrives, which happens inside Connect, so the count goes from 0 to 1 without a
    // second request.
    first.network->SendPlayerReady();
    EXPECT_EQ(first.readySent, 0);
    first.transport->Connect();
    EXPECT_EQ(first.readySent, 1);
    EXPECT_FALSE(server->Running());
    EXPECT_EQ(server->ReadyPlayerCount(), 1);

    Join("b");
    EXPECT_TRUE(server->Running());
    EXPECT_TRUE(first.engine->Running());
    // The players start at -3000 and the server at -2000. The server thus runs 1000 ahead and can
    // close and send turns before the players need them.
    EXPECT_EQ(first.engine->UpdateTime(), -3000);
    EXPECT_EQ(server->UpdateTime(), -2000);
    EXPECT_EQ(server->PlayerIds(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(tracks.at(0).first, "multiplayer.lockstep.match_start");

    // A third player is a late join: it starts behind and is sent every turn so far.
    Play(4000);
    Player& late = Join("c");
    EXPECT_EQ(late.network->PlayerNumber(), 2);
    EXPECT_TRUE(late.engine->Recovering());
    EXPECT_EQ(late.engine->LastConfirmedTurnNumber(), server->CurrentTurnNumber());
    // After 4000 the first player stands at 1000 and the server at 2000. The late engine's clock
    // is set level with the first player's, while the turns behind that time still have to be
    // simulated.
    EXPECT_EQ(late.engine->UpdateTime(), first.engine->UpdateTime());
}

TEST_F(MatchServer, ASecondSetupSendsNoSecondReadinessAndAFinishBeforeTheStartSendsNothing) {
    Player& first = Join("a");
    ASSERT_EQ(first.readySent, 1);
    const ClientSetupMessage setup;
    auto reader = Testing::ReaderOf(Testing::Written([&](IO::IWriter& writer) { setup.Serialize(writer); }));
    // Feeds a second setup straight to the client, as if the server had sent it. Readiness was
    // already sent on this connection and must not go out again.
    first.network->OnMessageReceived(NetworkMessageData{LockstepMsgType::ClientSetup, false, nullptr, 0}, reader);
    EXPECT_EQ(first.readySent, 1);
    EXPECT_EQ(server->ReadyPlayerCount(), 1);

    int finishes = 0;
    first.network->PlayerFinishSent.Add(this, [&finishes](const Ref<Attr>&) { ++finishes; });
    // One ready player does not start a match, so this finish is dropped rather than kept for
    // later: after the start the count is 1, not 2.
    Finish(first, 3);
    EXPECT_EQ(finishes, 0);
    Join("b");
    Finish(first, 3);
    EXPECT_EQ(finishes, 1);
}

TEST_F(MatchServer, AStartIsPutForwardByTheTimeItsMessageTookToArrive) {
    const auto engine = Make<LockstepClient>();
    const auto transport = Make<DelayedClient>(local);
    const auto client = Make<LockstepNetworkClient>(transport, engine, Make<LockstepCommandFactory>());
    client->PlayerId = "me";
    int scheduled = 0;
    client->StartScheduled.Add(this, [&](int start) { scheduled = start; });
    // The start names server timestamp 1234 and time -3000. The transport reports the message as
    // 40 old, so the client begins at -3000 + 40 = -2960, level with those who got it sooner. Its
    // token is first in the list, hence player number 0.
    const ClientStartMessage start(1234, -3000, {"me"});
    auto reader = Testing::ReaderOf(Testing::Written([&](IO::IWriter& writer) { start.Serialize(writer); }));
    client->OnMessageReceived(NetworkMessageData{LockstepMsgType::ClientStart, false, nullptr, 0}, reader);
    EXPECT_EQ(transport->stamps, std::vector<int>{1234});
    EXPECT_EQ(scheduled, -2960);
    EXPECT_EQ(engine->UpdateTime(), -2960);
    EXPECT_EQ(client->PlayerNumber(), 0);
    client->Dispose();
    transport->Dispose();
}

TEST_F(MatchServer, AClientTakesItsNumberFromTheStartAndHandsOnWhatItDoesNotConsume) {
    const auto engine = Make<LockstepClient>();
    const auto transport = Make<Network::LocalNetworkClient>(local);
    const auto client = Make<LockstepNetworkClient>(transport, engine, Make<LockstepCommandFactory>());
    const auto inbox = Make<Inbox>();
    client->RegisterReceiver(inbox);
    client->PlayerId = "me";
    int scheduled = 0;
    client->StartScheduled.Add(this, [&](int start) { scheduled = start; });
    // Hands a message to the client without any connection: the body is written out and read back
    // through a reader, as it would be after a real transfer.
    const auto deliver = [&](std::uint8_t type, const IO::INetworkShareable& body) {
        auto reader = Testing::ReaderOf(Testing::Written([&](IO::IWriter& writer) { body.Serialize(writer); }));
        client->OnMessageReceived(NetworkMessageData{type, false, nullptr, 0}, reader);
    };
    // The player number is the position of the client's own token in the list: "me" comes second,
    // so it is 1.
    deliver(LockstepMsgType::ClientStart, ClientStartMessage(0, -3000, {"x", "me"}));
    EXPECT_EQ(client->PlayerNumber(), 1);
    EXPECT_EQ(scheduled, -3000);
    // The network client has no use for a readiness message and passes it to the registered
    // receiver. The start before it was consumed, so it is missing from the inbox.
    deliver(LockstepMsgType::PlayerReady, PlayerReadyMessage("y", 0, ""));
    EXPECT_EQ(inbox->types, std::vector<std::uint8_t>{LockstepMsgType::PlayerReady});

    // A message that does not read is reported, and the client goes on.
    std::vector<std::string> errors;
    client->ErrorProduced.Add(this, [&](const Base::Error& error) { errors.push_back(error.Msg); });
    IO::SystemBinaryReader garbage(std::vector<std::uint8_t>{9, 9});
    // The read error ends in ErrorProduced instead of leaving this call, and no half-read turn
    // counts as confirmed.
    client->OnMessageReceived(NetworkMessageData{LockstepMsgType::Turn, false, nullptr, 0}, garbage);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(engine->LastConfirmedTurnNumber(), 0);
    client->Dispose();
    transport->Dispose();
}

TEST_F(MatchServer, AReadinessAtATurnTheServerHasNotReachedIsRefused) {
    const auto raw = Raw();
    // The match has not begun, so the server stands at turn 0 and refuses both a turn far below
    // and one above it. The refusal does not cost the client its connection: the same one is
    // seated with turn 0 afterwards.
    for (const int turn : {-1'000'000'000, 5}) {
        Send(*raw, LockstepMsgType::PlayerReady, PlayerReadyMessage("mallory", turn, ""));
    }
    EXPECT_TRUE(server->Clients().empty());
    EXPECT_TRUE(Logged("Refused a player's readiness at an impossible turn"));
    Send(*raw, LockstepMsgType::PlayerReady, PlayerReadyMessage("mallory", 0, ""));
    EXPECT_EQ(server->Clients().size(), 1u);
}

TEST_F(MatchServer, ASeatThatLostItsConnectionDoesNotAnswerForTheNextClientWithItsId) {
    Player& first = Join("a");
    Join("b");
    Play(2500);
    const std::uint8_t id = first.transport->ClientId();
    first.transport->Disconnect();
    const auto stranger = Raw();
    // The test depends on the transport giving out a freed id again. The drop has set the seat's
    // own id to 0, so the finish that comes in under the old id matches no seat and leaves no
    // result.
    ASSERT_EQ(stranger->ClientId(), id);
    Send(*stranger, LockstepMsgType::PlayerFinish, AttrMessage(AttrDic::Of({{"score", 1}})));
    EXPECT_EQ(server->PlayerResults.size(), 0u);
    EXPECT_EQ(server->FindClientByPlayerId("a")->ClientId, 0);

    // The player comes back under its token and keeps its number.
    first.transport->Connect();
    // The token finds the seat again, so the player gets its old number 0 rather than a third
    // seat.
    first.network->SendPlayerReady();
    EXPECT_EQ(first.network->PlayerNumber(), 0);
    EXPECT_TRUE(server->FindClientByPlayerId("a")->Ready);
}

TEST_F(MatchServer, TheOthersHearOfEveryDropAndOfAReturnUnderTheIdItPlaysUnderNow) {
    Player& first = Join("a");
    Player& second = Join("b");
    const auto inbox = Make<StatusInbox>();
    // The receiver hangs on the second player's network client, which hands on the status messages
    // that the server sends to the others.
    second.network->RegisterReceiver(inbox);
    Play(2500);
    const int oldId = first.transport->ClientId();
    first.transport->Disconnect();
    // Another client takes the id meanwhile, so the player returns under a new one.
    Raw();
    const auto comeBack = [&] {
        first.transport->Connect();
        first.network->SendPlayerReady();
        return static_cast<int>(first.transport->ClientId());
    };
    const int secondId = comeBack();
    first.transport->Disconnect();
    const int thirdId = comeBack();
    // If the old id had come back, the list below could not show which of the ids the announcement
    // carries.
    ASSERT_NE(thirdId, oldId);
    // The seat was made by a readiness message, so its return is announced at its third one.
    EXPECT_EQ(inbox->changes, (std::vector<std::pair<int, bool>>{{oldId, false}, {secondId, false}, {thirdId, true}}));
}

TEST_F(MatchServer, APlayerBackOnANewConnectionBeforeTheOldOneDroppedStartsThere) {
    Player& first = Join("a");
    Join("b");
    Play(2500);
    // The same player on a second device, or on a new network while its old connection still looks open.
    Player& again = Join("a");
    EXPECT_TRUE(again.engine->Running());
    EXPECT_EQ(again.engine->LastConfirmedTurnNumber(), server->CurrentTurnNumber());
    EXPECT_EQ(server->FindClientByPlayerId("a")->ClientId, again.transport->ClientId());
    // The old connection then drops, which no longer concerns the seat.
    first.transport->Disconnect();
    EXPECT_TRUE(server->FindClientByPlayerId("a")->Ready);
    // Asking again on the same connection changes nothing.
    const int confirmed = again.engine->LastConfirmedTurnNumber();
    again.network->SendPlayerReady();
    EXPECT_EQ(again.engine->LastConfirmedTurnNumber(), confirmed);
}

TEST_F(MatchServer, AFinishedPlayerWhoLeavesDoesNotEndTheMatchOfOneWhoStillPlays) {
    Player& first = Join("a");
    Player& second = Join("b");
    Play(2500);
    Finish(first, 3);
    EXPECT_TRUE(server->Running());
    // The result of a is already in, so the server waits for b alone. The departure changes
    // nothing, and b's finish then completes the results.
    first.transport->Disconnect();
    EXPECT_TRUE(server->Running());
    Finish(second, 4);
    EXPECT_FALSE(server->Running());
    EXPECT_EQ(second.end->AsDic()->GetValue("score")->ToInt(), 4);
    // It left before the end, so it heard nothing of it.
    EXPECT_FALSE(first.end);
}

TEST_F(MatchServer, TheLastUnfinishedPlayerLeavingEndsTheMatch) {
    Player& first = Join("a");
    Player& second = Join("b");
    Play(2500);
    Finish(first, 3);
    // No result will come from b any more. The server settles for the one it has, ends the match
    // inside this call and tells a, who is still connected.
    second.transport->Disconnect();
    EXPECT_FALSE(server->Running());
    EXPECT_EQ(first.end->AsDic()->GetValue("score")->ToInt(), 3);
}

TEST_F(MatchServer, AnEarlyEndThatTheGameRefusesWaitsForTheOthersOrForTheTimeOut) {
    bool over = false;
    // The game keeps answering that the match is not over, so a single player's finish cannot end
    // it and the time-out has to.
    server->HasMatchEnded = [&] { return over; };
    Player& first = Join("a");
    Join("b");
    Play(2500);
    Finish(first, 3);
    EXPECT_TRUE(Logged("Player said that match ended but game says it had not."));
    Play(500);
    EXPECT_TRUE(server->Running());
    // Resending is ignored; the game's own view is asked again when the host says so.
    Finish(first, 9);
    // Moves the process clock by 11 seconds instead of waiting. The deadline is measured on that
    // clock and not in match time, so one update finds it passed.
    Tessaro::Utils::TimeUtils::SetOffset(Tessaro::Utils::TimeSpan::FromSeconds(11));
    server->Update();
    EXPECT_FALSE(server->Running());
    EXPECT_TRUE(Logged("Timed Out After Player Said Game Was Over"));
    EXPECT_EQ(first.end->AsDic()->GetValue("score")->ToInt(), 3);
}

TEST_F(MatchServer, CorrectionsOfTheResultsAreTrackedAsSuch) {
    struct Case {
        std::function<void(LockstepNetworkServer::PlayerResultsMap&)> correct;
        const char* name;
    };
    // The players send scores 3 and 4. Left alone they give match_end; a 4 raised to 40 gives
    // match_corrected.
    const Case cases[] = {
        {[](auto&) {}, "multiplayer.lockstep.match_end"},
        {[](auto& results) { results.At(1)->AsDic()->SetValue("score", 40); }, "multiplayer.lockstep.match_corrected"},
        // The first result gone: the walk stops there and sees no correction.
        {[](auto& results) {
             // The map goes by player number, so removing entry 0 does not shift the rest: At(1)
             // is still the second player.
             results.Remove(0);
             results.At(1)->AsDic()->SetValue("score", 40);
         },
         "multiplayer.lockstep.match_end"},
    };
    for (const Case& test : cases) {
        // A match ends once, so each case gets a rig of its own, with its own results and tracks.
        MatchRig fresh;
        // The handler runs before the closing track is sent and gets the results by reference, so
        // what it changes here is what the server compares with the results it was sent.
        fresh.server->MatchFinished.Add(&fresh, [&](LockstepNetworkServer::PlayerResultsMap& results,
                                                    const Ref<AttrDic>&) { test.correct(results); });
        Player& first = fresh.Join("a");
        Player& second = fresh.Join("b");
        fresh.Play(2500);
        fresh.Finish(first, 3);
        fresh.Finish(second, 4);
        const auto& [name, data] = fresh.tracks.back();
        EXPECT_EQ(name, test.name);
        EXPECT_EQ(data->ContainsKey("match_result_corrected"), std::string(test.name).ends_with("corrected"));
        // The results are keyed by the digest of the token; the token itself must not turn up as a
        // key.
        EXPECT_TRUE(data->Get("match_result")->AsDic()->ContainsKey(PlayerTokenDigest("b")));
        EXPECT_FALSE(data->Get("match_result")->AsDic()->ContainsKey("b"));
    }
}

TEST_F(MatchServer, TheMatchInformationGivesTheSeatsTheirAccountIds) {
    // Both players have a token entry, but only the first has data with an account id. The second
    // seat therefore keeps the id 0.
    const auto service = Make<Matchmaking::EmptyMatchmakingServer>(
        R"({"player1_token":"t1","player_1":{"id":42},"player2_token":"t2"})");
    // The rig's server leaves the transport before another is put on it. The log callback belonged
    // to the old server and has to be set again.
    server->Dispose();
    server = Make<LockstepNetworkServer>(local, service, nullptr);
    server->SendLog = [this](const Ref<ServerEvents::Log>& log, bool) { logs.push_back(log->Message); };
    std::vector<std::uint8_t> started;
    server->MatchStarted.Add(this, [&](const std::vector<std::uint8_t>& info) { started = info; });
    Player& first = Join("t1");
    Player& second = Join("t2");
    EXPECT_TRUE(server->Running());
    EXPECT_FALSE(started.empty());
    EXPECT_EQ(server->FindClientByPlayerId("t1")->PlayerId, 42);
    EXPECT_EQ(server->FindClientByPlayerId("t2")->PlayerId, 0);
    Play(2500);
    // The placeholder service confirms no results, so no player hears the end.
    Finish(first, 1);
    Finish(second, 2);
    EXPECT_FALSE(server->Running());
    EXPECT_TRUE(Logged("Player Result or Custom Data is Empty!"));
    EXPECT_FALSE(first.end);
}

TEST_F(MatchServer, LogsOfTheMatchmakingExchangeNameTheSeatsByDigest) {
    const std::string first = "first-secret-token";
    const std::string second = "second-secret-token";
    const auto service = Make<ScriptedMatchmaking>();
    // The service seats only the first player.
    service->info = R"({"player1_token":")" + first + R"("})";
    service->request = Make<Network::HttpRequest>("http://matchmaking/info");
    // The request body holds both tokens and the response body the first, so whichever body the
    // server logs has tokens in it to be replaced.
    service->request->SetBody(R"({"players":[")" + first + R"(",")" + second + R"("]})");
    service->response = Make<Network::HttpResponse>(500);
    service->response->OriginalBody.assign(service->info.begin(), service->info.end());
    server->Dispose();
    server = Make<LockstepNetworkServer>(local, service, nullptr);
    std::vector<std::string> logged;
    server->SendLog = [&](const Ref<ServerEvents::Log>& log, bool) {
        logged.push_back(log->Message + " " + JsonAttrSerializer().SerializeString(log->Context));
    };
    server->ErrorProduced.Add(this, [](const Base::Error&) {});
    Join(first);
    // The second readiness makes the server ask the service, which answers within the same call.
    // The complaint about the missing token is therefore logged before OnError adds its own entry.
    Join(second);
    server->OnError(Base::Error("no answer"));
    // The callback writes to a local vector by reference, while the rig disposes the server after
    // this test body has ended. Anything logged then would reach a vector that is gone.
    server->SendLog = nullptr;

    std::string text;
    for (const std::string& log : logged) {
        text += log + "\n";
    }
    EXPECT_NE(text.find("Match Info response has no Player Token"), std::string::npos);
    EXPECT_NE(text.find("Match End Notification Error"), std::string::npos);
    // Looking for the digest as well as for the absence of the token makes sure that the log still
    // tells the players apart, and did not merely drop them.
    for (const std::string& token : {first, second}) {
        EXPECT_EQ(text.find(token), std::string::npos) << text;
        EXPECT_NE(text.find(PlayerTokenDigest(token)), std::string::npos) << text;
    }
}

TEST_F(MatchServer, TheLogOfAFailedExchangeSpellsOutTheRequestsParametersPlayerByPlayer) {
    const auto service = Make<ScriptedMatchmaking>();
    service->answerAtOnce = false;
    service->request = Make<Network::HttpRequest>("http://matchmaking/results");
    // Nested parameters become dotted keys. Players are numbered, so p becomes players0 and q
    // becomes players1. Here duration and modified keep their names, and the other entries become
    // numbered flags: for p, won is flags0 and left is flags1; for q, late is flags0.
    service->request->SetQueryParams(JsonAttrParser()
                                         .ParseString(R"({"match_id":"m1","players":{
                                             "p":{"duration":5,"won":true,"modified":7,"left":false},
                                             "q":{"late":1}},"modified":9})")
                                         ->AsDic());
    service->response = Make<Network::HttpResponse>(500);
    server->Dispose();
    server = Make<LockstepNetworkServer>(local, service, nullptr);
    Ref<AttrDic> context;
    server->SendLog = [&](const Ref<ServerEvents::Log>& log, bool) {
        if (log->Message.ends_with("Match End Notification Error")) {
            context = log->Context;
        }
    };
    server->ErrorProduced.Add(this, [](const Base::Error&) {});
    server->OnError(Base::Error("no answer"));
    server->SendLog = nullptr;

    ASSERT_TRUE(context);
    const std::pair<const char*, const char*> expected[] = {
        {"queryParams.match_id", "m1"},
        {"queryParams.players0.duration", "5"},
        {"queryParams.players0.flags0", "True"},
        {"queryParams.players0.modified", "7"},
        {"queryParams.players0.flags1", "False"},
        {"queryParams.players1.flags0", "1"},
        {"queryParams.modified", "9"},
    };
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(context->ContainsKey(key)) << key << " in " << JsonAttrSerializer().SerializeString(context);
        EXPECT_EQ(context->GetValue(key)->ToString(), value) << key;
    }
    // The flag count starts anew for q, which has one flag.
    EXPECT_FALSE(context->ContainsKey("queryParams.players1.flags1"));
}

TEST_F(MatchServer, AMatchThatAskedTheServiceTwiceStartsOnce) {
    const auto service = Make<ScriptedMatchmaking>();
    service->answerAtOnce = false;
    server->Dispose();
    server = Make<LockstepNetworkServer>(local, service, nullptr);
    server->SendLog = [this](const Ref<ServerEvents::Log>& log, bool) { logs.push_back(log->Message); };
    Player& first = Join("a");
    Join("b");
    // A player drops and returns while the service has not answered, and so the service is asked again.
    first.transport->Disconnect();
    first.transport->Connect();
    first.network->SendPlayerReady();
    // The match was complete twice, first when b joined and again when a came back, and the server
    // asked both times.
    ASSERT_EQ(service->asked, 2);

    // The first answer starts the server at -2000, and the 500 played bring it to -1500. A second
    // start would throw it back to -2000. It stays where it is instead, with the player 1000
    // behind at -2500.
    service->Answer();
    Play(500);
    const int time = server->UpdateTime();
    service->Answer();
    EXPECT_EQ(server->UpdateTime(), time);
    EXPECT_EQ(std::ranges::count(logs, "Lockstep: Starting Lockstep Server"), 1);
    EXPECT_EQ(first.engine->UpdateTime(), time - 1000);
}

TEST_F(MatchServer, TheServiceIsAskedWithTheSeatsVersionsOnlyWhenTheMatchHasAnId) {
    for (const std::string id : {"match-7", ""}) {
        const auto service = Make<ScriptedMatchmaking>();
        // Holding the answer back keeps a match that has asked from starting, so Running tells the
        // two cases apart.
        service->answerAtOnce = false;
        server->Dispose();
        // The id is set after the old server is disposed and before the new one is made, so the
        // new one finds it from the beginning.
        local->SetId(id);
        server = Make<LockstepNetworkServer>(local, service, nullptr);
        const auto raw = Raw();
        Send(*raw, LockstepMsgType::PlayerReady, PlayerReadyMessage("a", 0, "1.2"));
        Send(*Raw(), LockstepMsgType::PlayerReady, PlayerReadyMessage("b", 0, ""));
        if (id.empty()) {
            // Without an id the service is passed over, and two ready players start the match
            // directly.
            EXPECT_EQ(service->asked, 0);
            EXPECT_TRUE(server->Running());
        } else {
            EXPECT_EQ(service->asked, 1);
            EXPECT_FALSE(server->Running());
            ASSERT_TRUE(service->versions);
            EXPECT_EQ(service->versions->Count(), 1);
            EXPECT_EQ(service->versions->GetValue("a")->ToString(), "1.2");
        }
    }
}

TEST_F(MatchServer, ACommandIsStampedWithTheSendersSeatWhateverNumberItCarries) {
    Join("a");
    const auto raw = Raw();
    Send(*raw, LockstepMsgType::PlayerReady, PlayerReadyMessage("b", 0, ""));
    ASSERT_TRUE(server->Running());
    // The server goes from -2000 to 100, so the match is under way when the command comes in. The
    // next 200 close the turn that takes it.
    Play(2100);
    ServerCommandData command;
    command.Id = 77;
    // Claims the seat of a, although the sender joined second and sits in seat 1. The server puts
    // in its own number, so the turns hold a single command stamped 1.
    command.PlayerNumber = 0;
    command.Command = {TinyCommand::Code, 1, 0, 0, 0};
    Send(*raw, LockstepMsgType::Command, command);
    Play(200);
    std::vector<int> stamped;
    for (const auto& turn : server->GetLockstepTurnsEnumerator()) {
        for (const auto& sent : turn->Commands()) {
            stamped.push_back(sent->PlayerNumber);
        }
    }
    EXPECT_EQ(stamped, std::vector<int>{1});
}

TEST_F(MatchServer, ErrorsReachTheGameWithTheirCodes) {
    std::vector<std::string> errors;
    server->ErrorProduced.Add(this, [&](const Base::Error& error) { errors.push_back(error.ToString()); });
    // The outer code tells the source, 301 for matchmaking and 302 for the network. The inner
    // error follows as text, with its own code in front where it was given one, as the 5 shows.
    server->OnError(Base::Error("lost", "why"));
    server->OnNetworkError(Base::Error(5, "down"));
    EXPECT_EQ(errors, (std::vector<std::string>{"301: Matchmaking: lost: why", "302: Network: 5: down"}));
}

TEST_F(MatchServer, ACommandThatFailsOnTheServersOwnEnginePointsAtItsSender) {
    // This engine plays along inside the server. Its logic throws on the command, and the server
    // reports the failure with the seat of the sender, 1 for b, under its own code 300.
    const auto referee = Make<LockstepClient>();
    const auto factory = Make<LockstepCommandFactory>();
    factory->Register<TinyCommand>(TinyCommand::Code);
    referee->RegisterCommandLogic<TinyCommand>(Callback<const Ref<TinyCommand>&>::Unowned(
        [](const Ref<TinyCommand>&) { throw std::runtime_error("bad move"); }));
    server->RegisterLocalClient(referee, factory);
    std::vector<std::string> failures;
    server->CommandFailed.Add(this, [&](const Base::Error& error, std::uint8_t player) {
        failures.push_back(std::to_string(player) + " " + std::to_string(error.Code) + " " + error.Msg);
    });
    Join("a");
    Player& second = Join("b");
    // Brings the server to 1500 and b to 500, so the match is on for both when the command is
    // issued. The 2000 that follow leave time for it to be closed into a turn and played by the
    // server's engine.
    Play(3500);
    second.engine->AddPendingCommand(Make<TinyCommand>(1));
    Play(2000);
    EXPECT_EQ(failures, std::vector<std::string>{"1 300 Command failed: bad move"});

    // Nobody listening: the server fails.
    server->CommandFailed.Clear();
    second.engine->AddPendingCommand(Make<TinyCommand>(1));
    Play(2000);
    // The failure shows on the transport, which has stopped running.
    EXPECT_FALSE(local->Running());
    server->UnregisterLocalClient();
}

TEST_F(MatchServer, AfterAStalledServerItsOwnEngineStillPlaysEveryTurnBeforeTheMatchEnds) {
    const auto referee = Make<LockstepClient>();
    server->RegisterLocalClient(referee, Make<LockstepCommandFactory>());
    int refereeTurns = 0;
    referee->TurnApplied.Add(this, [&](const Ref<ClientTurnData>&, int) { ++refereeTurns; });
    Player& first = Join("a");
    Player& second = Join("b");
    int playerTurns = 0;
    first.engine->TurnApplied.Add(this, [&](const Ref<ClientTurnData>&, int) { ++playerTurns; });
    Play(4000);
    // The server stalls while the players play out the turns they were sent, and their results come in first.
    first.engine->Update(800);
    second.engine->Update(800);
    ASSERT_GT(playerTurns, refereeTurns);
    // The number of turns closed before the results come in. The server's engine must have applied
    // exactly that many when the match ends, or it would judge on an older state than the players
    // reached.
    const int closed = server->ServerLockstep()->CurrentTurnNumber();
    Finish(first, 3);
    Finish(second, 4);
    EXPECT_FALSE(server->Running());
    EXPECT_EQ(refereeTurns, closed);
    EXPECT_FALSE(referee->Running());
    server->UnregisterLocalClient();
}

TEST_F(MatchServer, OnlyReadySeatsActAndAFinishedPlayerStaysFinished) {
    const auto raw = Raw();
    ServerCommandData command;
    command.Command = {TinyCommand::Code, 1, 0, 0, 0};
    // The sender has no seat, so the command is dropped; the turns checked below must be empty.
    Send(*raw, LockstepMsgType::Command, command);
    Player& first = Join("a");
    Join("b");
    Play(2500);
    // -2000 plus 2500 puts the server at 500, which makes five closed turns of 100.
    EXPECT_EQ(server->ServerLockstep()->GetTurnsEnumerator(0).size(), 5u);
    for (const auto& turn : server->ServerLockstep()->GetTurnsEnumerator(0)) {
        EXPECT_EQ(turn->CommandCount(), 0);
    }
    Finish(first, 1);
    first.transport->Disconnect();
    first.transport->Connect();
    // The token still finds the seat, but its result is already in, so the return does not make it
    // ready again.
    first.network->SendPlayerReady();
    EXPECT_FALSE(server->FindClientByPlayerId("a")->Ready);
}

TEST_F(MatchServer, TheLocalSeatTakesTheNextNumberAmongThePlayers) {
    server->RegisterLocalClient(Make<LockstepClient>(), Make<LockstepCommandFactory>());
    // Two joins would otherwise start the match. With three seats it waits for the local one,
    // which is ready last and so gets number 2 after 0 and 1.
    server->ServerConfig->MaxPlayers = 3;
    Join("a");
    Join("b");
    server->LocalPlayerReady("referee");
    EXPECT_EQ(server->PlayerIds(), (std::vector<std::string>{"a", "b", "referee"}));
    EXPECT_EQ(server->LocalPlayerNumber(), 2);
    EXPECT_TRUE(server->Running());
    server->UnregisterLocalClient();
}

} // namespace

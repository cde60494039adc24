#include "engine/core/application.h"
#include "framework/data/attributes/attr.h"
#include "framework/lockstep/lockstep_client.h"
#include "framework/lockstep/lockstep_messages.h"
#include "framework/lockstep/lockstep_network_client.h"
#include "framework/lockstep/lockstep_network_server.h"
#include "framework/lockstep/lockstep_replay.h"
#include "framework/lockstep/match/local_matchmaking_service.h"
#include "framework/lockstep/match/recording_event_tracker.h"
#include "framework/lockstep/match/tiny_game.h"
#include "framework/lockstep/match/tiny_match_host.h"
#include "framework/lockstep/match/tiny_replay.h"
#include "framework/network/local/local_network.h"
#include "framework/network/simulated/simulate_network.h"
#include "support/engine_test.h"
#include "support/json.h"
#include "support/program_output.h"
#include "support/written.h"

#include <cstdio>
#include <fmt/core.h>
#include <random>
#include <sstream>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Attributes;
using namespace Tessaro::Lockstep;

namespace Testing {
namespace {

class LockstepMatch : public EngineTest {
protected:
    LockstepMatch() { UseAssets("framework/lockstep/assets"); }

    Ref<TinyMatchHost> Host(TinyMatchHost::Options options) {
        _host = Make<TinyMatchHost>(std::move(options));
        return _host;
    }

    /// Every player and the referee reached the same state, and each player got exactly one end.
    void ExpectOneStateAndOneEndEach(const TinyMatchHost& host) {
        ASSERT_FALSE(host.Players.empty());
        const std::uint64_t hash = host.Referee->FinishHash();
        EXPECT_TRUE(host.Referee->Finished());
        for (const Ref<TinyPlayer>& player : host.Players) {
            EXPECT_TRUE(player->Game->Finished());
            EXPECT_EQ(player->Game->FinishHash(), hash);
            EXPECT_EQ(player->Ends, 1);
            ASSERT_TRUE(player->End);
            EXPECT_EQ(player->End->AsDic()->GetValue("hash")->ToString(), fmt::format("{:016x}", hash));
        }
    }

    ~LockstepMatch() override {
        if (_host) {
            _host->Dispose();
        }
    }

    Ref<TinyMatchHost> _host;
};

TEST_F(LockstepMatch, TwoPlayersPlayRandomCommandsToOneStateAndEachGetsItsEnd) {
    const auto host = Host({.FinishTurn = 300});
    const auto first = host->Join();
    const auto second = host->Join();
    ASSERT_TRUE(host->RunUntil([&] { return host->AllEnded(); }, 60));

    ExpectOneStateAndOneEndEach(*host);
    EXPECT_GT(first->Game->CommandsApplied(), 50);
    EXPECT_EQ(first->Network->PlayerNumber(), 0);
    EXPECT_EQ(second->Network->PlayerNumber(), 1);
    // A player learns its own token and no other.
    EXPECT_EQ(first->Network->PlayerIds().at(0), first->Network->PlayerId);
    EXPECT_NE(first->Network->PlayerIds().at(1), second->Network->PlayerId);
    EXPECT_EQ(second->Network->PlayerIds().at(1), second->Network->PlayerId);

    const std::vector<std::string> tracked = first->Tracker->Names();
    for (const char* name : {"log_battle_start_lockstep", "log_battle_end_lag_info", "log_battle_end_bandwidth_info",
                             "log_battle_end_buffer_info", "log_battle_end_disconects"}) {
        EXPECT_NE(std::ranges::find(tracked, name), tracked.end()) << name;
    }
    // Tracking and logs name the players without their tokens.
    for (const auto& event : first->Tracker->Events) {
        EXPECT_EQ(event.Data->GetValue("user_id")->ToString(), PlayerTokenDigest(first->Network->PlayerId));
    }
    const auto& serverEvents = host->ServerTracker->Names();
    EXPECT_EQ(serverEvents,
              (std::vector<std::string>{"multiplayer.lockstep.match_start", "multiplayer.lockstep.match_end"}));
    const std::string ended = JsonText(host->ServerTracker->Events.back().Data);
    EXPECT_EQ(ended.find(first->Network->PlayerId), std::string::npos);
    EXPECT_NE(ended.find(PlayerTokenDigest(first->Network->PlayerId)), std::string::npos);
}

TEST_F(LockstepMatch, AReplayFileReproducesTheFinalStateInAFreshProcess) {
    const auto host = Host({.FinishTurn = 200, .Seed = 7});
    const auto player = host->Join();
    host->Join();
    ASSERT_TRUE(host->RunUntil([&] { return host->AllEnded(); }, 60));
    ASSERT_GT(player->Recording->CommandCount(), 0);

    const std::string file = DataDirectory() + "/match.replay";
    SaveReplay(*player, file);
    const std::string printed =
        RunCommand(Application::InstallDirectory() + "/bin/lockstep-match-host --turns 200 --replay " + file).printed;
    EXPECT_EQ(printed, fmt::format("hash {:016x}\n", player->Game->FinishHash()));
    // A replay that stops early does not reach the state.
    EXPECT_EQ(ReplayHash(file, 200), player->Game->FinishHash());
    EXPECT_NE(ReplayHash(file, 150), player->Game->FinishHash());
}

TEST_F(LockstepMatch, AServerAndTwoClientProcessesOverTcpEndWithOneStateAndAnEndEach) {
    const std::string side = Application::InstallDirectory() + "/bin/lockstep-match-host --turns 40 ";
    std::FILE* server = popen((side + "--serve 0").c_str(), "r");
    ASSERT_TRUE(server);
    char line[256] = {};
    ASSERT_TRUE(std::fgets(line, sizeof line, server));
    const std::string port = std::string(line).substr(5, std::string(line).find('\n') - 5);
    ASSERT_FALSE(port.empty()) << line;
    const std::string players =
        RunCommand("(" + side + "--join " + port + " --seed 2 & " + side + "--join " + port + " --seed 3 & wait)")
            .printed;
    std::string printed = players;
    while (std::fgets(line, sizeof line, server)) {
        printed += line;
    }
    EXPECT_EQ(pclose(server), 0);

    std::vector<std::string> hashes;
    std::vector<std::string> ends;
    std::istringstream lines(printed);
    for (std::string text; std::getline(lines, text);) {
        (text.starts_with("hash ") ? hashes : ends).push_back(text);
    }
    ASSERT_EQ(hashes.size(), 3u) << printed;
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(hashes[1], hashes[2]);
    ASSERT_EQ(ends.size(), 2u) << printed;
    EXPECT_NE(ends[0].find(hashes[0].substr(5)), std::string::npos);
}

/// A player leaves at `leaveTurn` and returns after `away` seconds, against a server that batches empty turns.
void PlayThroughAReconnection(LockstepMatch& test, TinyMatchHost& host, float away) {
    const auto stayer = host.Join();
    const auto leaver = host.Join();
    ASSERT_TRUE(host.RunUntil([&] { return leaver->Lockstep->CurrentTurnNumber() >= 60; }, 30));
    const std::uint8_t number = leaver->Network->PlayerNumber();
    leaver->Disconnect();
    host.RunUntil([] { return false; }, away);
    leaver->Connect();
    ASSERT_TRUE(host.RunUntil([&] { return host.AllEnded(); }, 90));
    EXPECT_EQ(leaver->Network->PlayerNumber(), number);
    EXPECT_EQ(stayer->Network->PlayerNumber(), 1 - number);
    (void)test;
}

TEST_F(LockstepMatch, APlayerWhoReconnectsAtOnceKeepsItsSeatAndItsStateConverges) {
    const auto host = Host({.ServerInstallers = "Installers/TinyBatchingServer", .FinishTurn = 300});
    PlayThroughAReconnection(*this, *host, 0);
    ExpectOneStateAndOneEndEach(*host);
}

TEST_F(LockstepMatch, APlayerWhoStalledBeforeReconnectingCatchesUpToTheSameState) {
    const auto host = Host({.ServerInstallers = "Installers/TinyBatchingServer", .FinishTurn = 300});
    PlayThroughAReconnection(*this, *host, 4);
    ExpectOneStateAndOneEndEach(*host);
    const Ref<TinyPlayer> leaver = host->Players.at(1);
    EXPECT_GT(leaver->Lockstep->Disconnects, 0);
    // The other player heard of it.
    EXPECT_NE(std::ranges::find(host->ServerLogs, "Lockstep: Client Disconnected"), host->ServerLogs.end());
}

TEST_F(LockstepMatch, MatchmakingSeatsThePlayersAndACorrectedResultReachesTheServiceAndThePlayers) {
    const auto host = Host({.Matchmaking = true, .FinishTurn = 200});
    host->Judge = [](LockstepNetworkServer::PlayerResultsMap& results, const Ref<AttrDic>& customData) {
        results.At(1)->AsDic()->SetValue("bonus", 5);
        customData->SetValue("duration", 20);
    };
    const auto first = host->Join();
    const auto second = host->Join();
    ASSERT_TRUE(host->RunUntil([&] { return host->AllEnded(); }, 60));

    const auto& seats = host->Service->Matches().at(0).Seats;
    EXPECT_EQ(first->Network->PlayerId, seats.at(0).Token);
    EXPECT_EQ(first->Network->MatchId, host->Server->MatchId());
    EXPECT_EQ(host->Server->FindClientByPlayerId(seats.at(1).Token)->PlayerId, seats.at(1).AccountId);

    ASSERT_EQ(host->Service->Notifications().size(), 1u);
    const auto& notified = host->Service->Notifications().front();
    EXPECT_EQ(notified.Results->Get(seats.at(1).Token)->AsDic()->GetValue("bonus")->ToInt(), 5);
    EXPECT_FALSE(notified.Results->Get(seats.at(0).Token)->AsDic()->ContainsKey("bonus"));
    EXPECT_EQ(notified.CustomData->GetValue("duration")->ToInt(), 20);
    EXPECT_EQ(second->End->AsDic()->GetValue("bonus")->ToInt(), 5);
    EXPECT_EQ(first->Ends, 1);
    EXPECT_EQ(host->ServerTracker->Names().back(), "multiplayer.lockstep.match_corrected");
    EXPECT_TRUE(host->ServerTracker->Events.back().Data->ContainsKey("match_result_corrected"));
}

TEST_F(LockstepMatch, EightPlayersOnASlowInterruptedNetworkPlayTenThousandTurnsToOneState) {
    const auto host = Host({.ServerInstallers = "Installers/TinyCrowdServer",
                            .ClientInstallers = "Installers/TinyCrowdClient",
                            .Players = 8,
                            .FinishTurn = 10000,
                            .CommandChance = 0.05});
    for (int i = 0; i < 8; ++i) {
        host->Join();
    }
    // Now and then a player's connection stops passing messages for a while, as on a network that loses packets
    // and sends them again.
    std::mt19937 random(3);
    std::vector<float> blockedFor(8, 0);
    const float dt = 0.05f;
    const bool ended = host->RunUntil(
        [&] {
            for (std::size_t i = 0; i < host->Players.size(); ++i) {
                const auto network = host->Players[i]->SimulatedNetwork();
                if (blockedFor[i] > 0 && (blockedFor[i] -= dt) <= 0) {
                    network->SetBlockReception(false);
                    network->SetBlockEmission(false);
                } else if (blockedFor[i] <= 0 && random() % 400 == 0) {
                    blockedFor[i] = 0.2f + static_cast<float>(random() % 10) / 10;
                    network->SetBlockReception(true);
                    network->SetBlockEmission(random() % 2 == 0);
                }
            }
            return host->AllEnded();
        },
        10000 * 0.1f + 120, dt);
    ASSERT_TRUE(ended);
    ExpectOneStateAndOneEndEach(*host);
    // The server paces its turns by the wall clock and the players by the frames, so on a busy machine it runs ahead
    // and a player's buffer can outlast a short block: some player, not a given one, has had to wait.
    EXPECT_TRUE(std::ranges::any_of(host->Players,
                                    [](const Ref<TinyPlayer>& player) { return player->Lockstep->Disconnects > 0; }));
}

TEST_F(LockstepMatch, GarbageFromOneClientEndsNoOtherPlayersMatch) {
    const auto host = Host({.FinishTurn = 300});
    host->Join();
    host->Join();
    ASSERT_TRUE(host->RunUntil([&] { return host->Server->Running(); }, 10));

    const auto vandal = Make<Network::LocalNetworkClient>(host->Transport()->CreateTyped());
    vandal->Connect();
    std::mt19937 random(5);
    const auto send = [&](std::uint8_t type, const std::vector<std::uint8_t>& body) {
        Network::NetworkMessageSenderExtensions::SendMessage(*vandal, {type, false, nullptr, 0}, body);
    };
    const auto noise = [&](std::size_t length) {
        std::vector<std::uint8_t> bytes(length);
        for (auto& byte : bytes) {
            byte = static_cast<std::uint8_t>(random());
        }
        return bytes;
    };
    const auto ready =
        Testing::Written([](IO::IWriter& writer) { PlayerReadyMessage("vandal", 0, "").Serialize(writer); });
    int frames = 0;
    const bool ended = host->RunUntil(
        [&] {
            if (++frames == 20) {
                send(LockstepMsgType::PlayerReady, ready);
            }
            if (frames < 4000) {
                send(static_cast<std::uint8_t>(random() % 12), noise(random() % 40));
                // A command record whose length is right but whose content is not a command.
                std::vector<std::uint8_t> command = noise(5);
                const std::uint32_t length = random() % 12;
                for (int shift = 0; shift < 32; shift += 8) {
                    command.push_back(static_cast<std::uint8_t>(length >> shift));
                }
                const auto payload = noise(length);
                command.insert(command.end(), payload.begin(), payload.end());
                send(LockstepMsgType::Command, command);
            }
            // A ready seat that never reports holds up the end until it leaves.
            if (host->Players.front()->Game->Finished() && host->Players.back()->Game->Finished() &&
                vandal->Connected()) {
                vandal->Disconnect();
            }
            return host->AllEnded();
        },
        120);
    ASSERT_TRUE(ended);
    ExpectOneStateAndOneEndEach(*host);
    EXPECT_FALSE(host->CommandFailures.empty());
    EXPECT_NE(std::ranges::find(host->ServerLogs, "Lockstep: Unreadable message"), host->ServerLogs.end());
    vandal->Dispose();
}

} // namespace
} // namespace Testing

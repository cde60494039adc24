/*
 * Drives a lockstep server with a hand-moved millisecond clock and compares what it announces, and
 * when. The fixture subscribes to `TurnReady` at once, while a test opts in to the batches of
 * empty turns through `ListenToBatches`, since having that listener changes how empty turns are
 * reported. Both listeners write to one log, so the order between batches and turns with commands
 * is checked too. With the default step, a turn closes every 100 milliseconds.
 */
#include "framework/backend/metrics/http_server_event_tracker.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/lockstep/lockstep_client.h"
#include "framework/lockstep/lockstep_config.h"
#include "framework/lockstep/lockstep_server.h"

#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro::Lockstep;

namespace {

/// An accumulator whose announcements are written down as "t<commands>@<clock>" and "e<count>@<clock>".
class LockstepTurns : public ::testing::Test, public Object {
protected:
    LockstepTurns() {
        server->TurnReady.Add(this, [this](const Ref<ServerTurnData>& turn) {
            // An empty turn can arrive as a null reference, which is logged as "t0". The clock is
            // read at the announcement, so turns closed by one long update share the same time.
            log.push_back("t" + std::to_string(turn ? turn->CommandCount() : 0) + "@" +
                          std::to_string(server->UpdateTime()));
        });
    }

    // Must be called before the clock moves in tests that expect "e" entries; otherwise the empty
    // turns show up as "t0".
    void ListenToBatches() {
        server->EmptyTurnsReady.Add(this, [this](int count) {
            log.push_back("e" + std::to_string(count) + "@" + std::to_string(server->UpdateTime()));
        });
    }

    Ref<ServerCommandData> Command() {
        const auto command = Make<ServerCommandData>();
        command->Command = {1, 0, 0, 0, 0};
        return command;
    }

    Ref<LockstepServer> server = Make<LockstepServer>();
    std::vector<std::string> log;
};

TEST_F(LockstepTurns, TheFirstTurnClosesOneStepAfterTheClockPassesZero) {
    ListenToBatches();
    // The commands added at clock -2000 and -50 are not kept: the history stays empty and the
    // first turn, closed at 100, has no commands.
    server->Start(-2000);
    server->AddCommand(Command());
    server->Update(1950);
    server->AddCommand(Command());
    EXPECT_EQ(server->GetTurnsEnumerator(0).size(), 0u);
    server->Update(149);
    EXPECT_TRUE(log.empty());
    server->Update(1);
    EXPECT_EQ(log, std::vector<std::string>{"e1@100"});
    EXPECT_EQ(server->CurrentTurnNumber(), 1);

    // A command at clock 250 joins the turn of key 2, relayed at 300.
    server->Update(150);
    server->AddCommand(Command());
    server->Update(49);
    server->Update(1);
    EXPECT_EQ(log, (std::vector<std::string>{"e1@100", "e1@250", "t1@300"}));
}

TEST_F(LockstepTurns, AStoppedTurnServerIsLetGoWithItsScheduler) {
    auto scheduler = Make<Tessaro::Utils::UpdateScheduler>();
    auto scheduled = Make<LockstepServer>(scheduler);
    scheduled->Start(0);
    scheduler->Update(0.05f, 0.05f);
    scheduled->Stop();
    // A weak reference does not keep the server alive. If stopping left the server and the
    // scheduler holding each other, it would still be set after both strong references are
    // dropped.
    const Weak<LockstepServer> stopped = scheduled;
    scheduled = nullptr;
    scheduler = nullptr;
    EXPECT_FALSE(stopped);
}

TEST_F(LockstepTurns, EmptyTurnsGoOutInBatchesAndAPartialBatchBeforeATurnWithCommands) {
    ListenToBatches();
    server->Config->MaxSkippedEmptyTurns = 5;
    server->Start(0);
    // Ten empty turns close within this one update and leave as two full batches of five.
    server->Update(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"e5@1000", "e5@1000"}));
    log.clear();
    // Two empty turns wait here, short of a batch. The command then closes its turn at 1300, and
    // the two must go out first so that a receiver counts turns in the right order.
    server->Update(200);
    server->AddCommand(Command());
    server->Update(100);
    EXPECT_EQ(log, (std::vector<std::string>{"e2@1300", "t1@1300"}));
    log.clear();
    server->Update(100);
    // One empty turn is pending at 1400; flushing sends it without waiting for four more.
    server->FlushPendingEmptyTurns();
    EXPECT_EQ(log, (std::vector<std::string>{"e1@1400"}));
}

TEST_F(LockstepTurns, WithoutABatchListenerEachEmptyTurnIsAnAbsentTurn) {
    server->Start(0);
    server->Update(300);
    EXPECT_EQ(log, (std::vector<std::string>{"t0@300", "t0@300", "t0@300"}));
}

TEST_F(LockstepTurns, TheHistoryFillsTheGapsWithEmptyTurns) {
    server->Start(0);
    server->Update(500);
    server->AddCommand(Command());
    server->Update(500);
    std::vector<int> counts;
    // Ten turns have closed, keys 0 to 9. The command came at clock 500 and so lies in key 5, the
    // third entry when reading from key 3.
    for (const Ref<ServerTurnData>& turn : server->GetTurnsEnumerator(3)) {
        counts.push_back(turn->CommandCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 1, 0, 0, 0, 0}));
}

TEST_F(LockstepTurns, CommandsBeyondAFullTurnGoIntoTheNext) {
    server->Start(0);
    for (int i = 0; i < 300; ++i) {
        server->AddCommand(Command());
    }
    // Two turns close: the first takes 255 commands, the most a turn holds, and the other 45
    // follow in the second.
    server->Update(200);
    EXPECT_EQ(log, (std::vector<std::string>{"t255@200", "t45@200"}));
}

TEST_F(LockstepTurns, ASlowTurnOfTheLocalClientIsCountedAndAveraged) {
    const auto client = Make<LockstepClient>();
    server->RegisterLocalClient(client, Ref<LockstepCommandFactory>(Make<LockstepCommandFactory>()));
    EXPECT_EQ(client->Config, server->Config);
    std::vector<std::string> metrics;
    // The lambda refers to a local vector while the server belongs to the fixture, so the server
    // is stopped and disposed before the test body ends.
    server->SendMetric = [&](const Ref<Tessaro::ServerEvents::Metric>& metric) {
        metrics.push_back(metric->Stat + "=" + std::to_string(metric->Value));
    };
    // Of the two reported times only 120 counts as exceeding; the average is (120 + 40) / 2 = 80.
    client->TurnApplied.Raise(ClientTurnData::Empty(), 120);
    client->TurnApplied.Raise(ClientTurnData::Empty(), 40);
    server->MetricSendInterval = 100;
    server->Start(0);
    // The update goes one millisecond past the send interval of 100, so both metrics are sent
    // once.
    server->Update(101);
    EXPECT_EQ(metrics, (std::vector<std::string>{"multiplayer.lockstep.turn_processing_time_exceed=1",
                                                 "multiplayer.lockstep.turn_processing_time=80"}));
    EXPECT_TRUE(client->ExternalUpdate());
    server->Stop();
    EXPECT_FALSE(client->ExternalUpdate());
    server->Dispose();
}

} // namespace

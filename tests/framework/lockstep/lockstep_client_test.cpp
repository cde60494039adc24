/*
 * Checks the lockstep engine alone, with no server: its clock, the turns it applies, the commands
 * it runs and the states it reports. The fixture subscribes to the engine's events and keeps a
 * journal of steps, turn sizes and command values, which the tests compare after moving the clock
 * by hand through Update. With no listener on CommandAdded the engine fills and confirms its own
 * turns; with one it waits for turns handed in from outside. Times are in milliseconds, and by
 * default a step takes 10 and a turn 100.
 */
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/lockstep/lockstep_client.h"
#include "framework/lockstep/lockstep_config.h"
#include "framework/lockstep/lockstep_messages.h"
#include "framework/lockstep/match/tiny_game.h"

#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro::Lockstep;
using Testing::TinyCommand;

namespace {

/// An engine with a journal of what it told the game.
class LockstepEngine : public ::testing::Test, public Object {
protected:
    // The member initializers below run before this body, so the engine already exists when the
    // handlers are added.
    LockstepEngine() {
        client->Simulate.Add(this, [this](int) { ++steps; });
        client->TurnApplied.Add(
            this, [this](const Ref<ClientTurnData>& turn, int) { turns.push_back(turn->CommandCount()); });
        client->RegisterCommandLogic<TinyCommand>(Callback<const Ref<TinyCommand>&, std::uint8_t>::Unowned(
            [this](const Ref<TinyCommand>& command, std::uint8_t) {
                // A negative value plays the part of a failing move: the exception leaves before
                // the value is journaled, and its text comes back through CommandFailed.
                if (command->Value < 0) {
                    throw std::runtime_error("negative");
                }
                values.push_back(command->Value);
            }));
    }

    /// Network play: someone listens for the commands it issues.
    void PlayOverANetwork() {
        // The subscription itself switches the mode, so the tests make it before Start; from then
        // on turns have to be confirmed through AddConfirmedTurn or AddConfirmedEmptyTurns.
        client->CommandAdded.Add(this, [this](const Ref<ClientCommandData>& command) { sent.push_back(command); });
    }

    // Builds a turn as a server would confirm it, one command per value in the given order. The
    // commands carry no finish logic and belong to player 0.
    Ref<ClientTurnData> Turn(std::vector<int> commandValues) {
        const auto turn = Make<ClientTurnData>();
        for (const int value : commandValues) {
            turn->AddCommand(Make<ClientCommandData>(Make<TinyCommand>(value), nullptr, 0));
        }
        return turn;
    }

    Ref<LockstepClient> client = Make<LockstepClient>();
    int steps = 0;
    std::vector<int> turns;
    std::vector<int> values;
    std::vector<Ref<ClientCommandData>> sent;
};

TEST_F(LockstepEngine, LocalPlayRunsTenStepsAndThenTheTurnOfEachHundredMilliseconds) {
    client->Start(0);
    client->Update(100);
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(turns, std::vector<int>{0});
    EXPECT_EQ(client->CurrentTurnNumber(), 1);

    // An own command lands ten turns on, one second of clock later.
    client->AddPendingCommand(Make<TinyCommand>(5));
    // The command was added at 100, after turn 1. Clock 1100 brings turn 11 and still nothing;
    // clock 1200 brings turn 12, which carries it.
    client->Update(1000);
    EXPECT_TRUE(values.empty());
    client->Update(100);
    EXPECT_EQ(values, std::vector<int>{5});
    EXPECT_EQ(client->CurrentTurnNumber(), 12);
}

TEST_F(LockstepEngine, BeforeTheMatchBeginsNothingIsSimulatedAndCommandsOnlyFinish) {
    int started = 0;
    client->SimulationStarted.Add(this, [&] { ++started; });
    int finished = 0;
    const auto finish = Callback<>::Unowned([&] { ++finished; });
    // A command refused for lack of a running match gives back an empty reference, yet its finish
    // callback runs at once, so a caller waiting for it is not left hanging.
    EXPECT_FALSE(client->AddPendingCommand(Make<TinyCommand>(1), finish));
    EXPECT_EQ(finished, 1);

    client->Start(-3000);
    // A start of -3000 is a countdown: 2990 leaves the clock at -10, still before the match. The
    // next 10 reaches 0, and the one after completes the first step.
    client->Update(2990);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(client->AddPendingCommand(Make<TinyCommand>(1), finish));
    EXPECT_EQ(finished, 2);
    client->Update(10);
    client->Update(10);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(steps, 1);
}

TEST_F(LockstepEngine, OverANetworkItWaitsForTheNextTurnUnlessEmptyTurnsMayBeSkipped) {
    PlayOverANetwork();
    client->Start(0);
    // Turn 1 is due at 100 but not confirmed, so the ten steps before it run and the simulation
    // halts there. The clock still goes on to 150, which becomes the disconnect time.
    client->Update(150);
    EXPECT_EQ(steps, 10);
    EXPECT_FALSE(client->Connected());
    EXPECT_EQ(client->Disconnects, 1);
    EXPECT_EQ(client->DisconnectTime, 150);
    // A null turn counts as a confirmed turn without commands. The clock is already past 100, so
    // an update of 0 is enough to apply it and reconnect.
    client->AddConfirmedTurn(nullptr);
    client->Update(0);
    EXPECT_TRUE(client->Connected());
    EXPECT_EQ(client->CurrentTurnNumber(), 1);

    const auto batching = Make<LockstepClient>();
    batching->CommandAdded.Add(this, [](const Ref<ClientCommandData>&) {});
    batching->Config->MaxSkippedEmptyTurns = 3;
    batching->Start(0);
    batching->AddConfirmedTurn(nullptr);
    // At 250 turn 2 is overdue and unconfirmed. It lies within the three empty turns that may be
    // skipped, so no disconnect is counted and the turn number stays at 1.
    batching->Update(250);
    EXPECT_TRUE(batching->Connected());
    EXPECT_EQ(batching->CurrentTurnNumber(), 1);
    EXPECT_EQ(batching->Disconnects, 0);
}

TEST_F(LockstepEngine, ALimitOfStepsPerUpdateLeavesItRecoveringAndTheSpeedFactorScalesTime) {
    client->ClientConfig->MaxSimulationStepsPerFrame = 5;
    client->Start(0);
    int changes = 0;
    client->StateChanged.Add(this, [&] { ++changes; });
    // The 200 would take 20 steps. With the limit at 5 this update stops after 6, and the other 14
    // are left for later, hence the recovering state.
    client->Update(200);
    EXPECT_EQ(steps, 6);
    EXPECT_TRUE(client->Recovering());
    // Once where the limit is hit, once more at the end of the update, which began normal.
    EXPECT_EQ(changes, 2);

    const auto fast = Make<LockstepClient>();
    fast->ClientConfig->SpeedFactor = 1.5f;
    fast->Start(0);
    // 5 times 1.5 is 7.5, which the clock takes as 8 because it counts whole milliseconds.
    fast->Update(5);
    EXPECT_EQ(fast->UpdateTime(), 8);

    const auto broken = Make<LockstepClient>();
    broken->Config->SimulationStepDuration = 0;
    broken->Start(0);
    // The clock moves before the step length is examined, so the failed update still leaves it at
    // 10.
    EXPECT_THROW(broken->Update(10), InvalidOperationException);
    EXPECT_EQ(broken->UpdateTime(), 10);
}

TEST_F(LockstepEngine, ConfirmationsAreNumberedByArrivalAndTimedAndTheirBufferKept) {
    PlayOverANetwork();
    client->Start(1000);
    client->AddConfirmedTurn(Turn({1}));
    // The clock goes from 1000 to 1300 between two confirmations, which gives the reception
    // duration of 300. Arrival alone numbers them: 1 for the first turn, 2 for the empty one, 3
    // for the null.
    client->Update(300);
    client->AddConfirmedEmptyTurns(EmptyTurnsMessage(1));
    EXPECT_EQ(client->TurnReceptionDuration(), 300);
    client->AddConfirmedTurn(nullptr);
    EXPECT_EQ(client->LastConfirmedTurnNumber(), 3);
    EXPECT_EQ(client->LowestTurnBuffer(), 1);
    EXPECT_EQ(client->HighestTurnBuffer(), 2);
    EXPECT_EQ(client->AverageTurnBuffer(), 1);

    // The own record, with its finish logic, stands in for the server's copy when the turn comes.
    LockstepCommandFactory factory;
    factory.Register<TinyCommand>(TinyCommand::Code);
    int finished = 0;
    const auto own = client->AddPendingCommand(Make<TinyCommand>(7), Callback<>::Unowned([&] { ++finished; }));
    ASSERT_EQ(sent.size(), 1u);
    const auto echoed = Make<ClientTurnData>();
    // The trip through the server's form and back yields a copy with the same id, by which the
    // engine finds its own pending record.
    echoed->AddCommand(own->ToServer(factory)->ToClient(factory));
    client->AddConfirmedTurn(echoed);
    // Turns 2 and 3 are empty and turn 4 carries the 7. The clock is long past their due times, so
    // one update plays them together.
    client->Update(100);
    EXPECT_EQ(values, (std::vector<int>{1, 7}));
    EXPECT_EQ(finished, 1);

    // Another player's command that happens to draw the same id is that player's, not ours.
    const auto mine = client->AddPendingCommand(Make<TinyCommand>(8), Callback<>::Unowned([&] { ++finished; }));
    const auto theirs = Make<ClientCommandData>(Make<TinyCommand>(9), nullptr, 1);
    // Forces the ids to collide. Turn 5 then plays the 9 of player 1, while the own 8 has neither
    // run nor finished, so the count stays at 1.
    theirs->Id = mine->Id;
    client->AddConfirmedTurn(Make<ClientTurnData>(std::vector<Ref<ClientCommandData>>{theirs}));
    client->Update(100);
    EXPECT_EQ(values, (std::vector<int>{1, 7, 9}));
    EXPECT_EQ(finished, 1);
}

TEST_F(LockstepEngine, AFailingCommandIsReportedTheOthersStillRunAndTheTurnComesAgainEmpty) {
    PlayOverANetwork();
    std::vector<std::string> failures;
    client->CommandFailed.Add(
        this, [&](const Tessaro::Base::Error& error, const Ref<ClientCommandData>&) { failures.push_back(error.Msg); });
    client->Start(0);
    client->AddConfirmedTurn(Turn({-1, 4}));
    client->AddConfirmedTurn(nullptr);
    // The failing turn is journaled with its 2 commands but does not advance the turn number. The
    // update of 0 applies turn 1 again with 0 commands, so -1 is not retried and 4 does not run
    // twice.
    client->Update(100);
    EXPECT_EQ(failures, std::vector<std::string>{"negative"});
    EXPECT_EQ(values, std::vector<int>{4});
    EXPECT_EQ(client->CurrentTurnNumber(), 0);
    client->Update(0);
    EXPECT_EQ(turns, (std::vector<int>{2, 0}));
    EXPECT_EQ(client->CurrentTurnNumber(), 1);
}

TEST_F(LockstepEngine, LocalCommandsBeyondAFullTurnWaitForTheNext) {
    client->Start(0);
    for (int i = 0; i < 300; ++i) {
        client->AddPendingCommand(Make<TinyCommand>(i));
    }
    // Commands added at 0 land in the turn at 1100. It holds 255 of the 300, and the next takes
    // the remaining 45, so none is lost.
    client->Update(1000);
    client->Update(100);
    EXPECT_EQ(turns.back(), 255);
    client->Update(100);
    EXPECT_EQ(turns.back(), 45);
    EXPECT_EQ(values.size(), 300u);
}

/// Typed finish logic, which hears its own command.
class FinishedValues final : public Object, public ILockstepCommandLogic<TinyCommand> {
public:
    void Apply(const Ref<TinyCommand>& data, std::uint8_t /*playerNum*/) override { values.push_back(data->Value); }

    std::vector<int> values;
};

TEST_F(LockstepEngine, TheSchedulerDrivesItUntilItsOwnerTakesOverAndEachStartSaysWhetherItIsLate) {
    const auto scheduler = Make<Tessaro::Utils::UpdateScheduler>();
    const auto driven = Make<LockstepClient>(scheduler);
    const Ref<Tessaro::Utils::IDeltaUpdateable<int>> asUpdateable = driven;
    // On the game's clock, which the test steps, rather than the wall clock.
    driven->ClientConfig->RealTimeUpdate = false;
    std::vector<std::string> journal;
    driven->StateChanged.Add(this, [&] {
        journal.push_back(driven->CurrentState() == LockstepClient::State::Normal ? "normal" : "not normal");
    });
    driven->StartScheduled.Add(this, [&](bool late) { journal.push_back(late ? "late start" : "start"); });
    EXPECT_FALSE(driven->Connected());
    EXPECT_FALSE(scheduler->Contains(asUpdateable));

    driven->Start(0);
    // Start announces the state before the schedule, and a start at 0 does not count as late.
    EXPECT_EQ(journal, (std::vector<std::string>{"normal", "start"}));
    EXPECT_TRUE(scheduler->Contains(asUpdateable));
    // Three frames of 0.05 seconds make 150 milliseconds on the engine's clock.
    for (int frame = 0; frame < 3; ++frame) {
        scheduler->Update(0.05f, 0.05f);
    }
    EXPECT_EQ(driven->UpdateTime(), 150);
    // External updating takes the engine off the scheduler, so its clock is not moved from two
    // sides. Clearing it puts the still running engine back.
    driven->SetExternalUpdate(true);
    EXPECT_FALSE(scheduler->Contains(asUpdateable));
    driven->SetExternalUpdate(false);
    EXPECT_TRUE(scheduler->Contains(asUpdateable));

    // Stopping is not announced, and a later start is a late one.
    journal.clear();
    driven->Stop();
    EXPECT_FALSE(driven->Connected());
    EXPECT_FALSE(scheduler->Contains(asUpdateable));
    // The match is already 500 old at this start, so the engine has turns to catch up on and
    // begins in recovery.
    driven->Start(500);
    EXPECT_EQ(journal, (std::vector<std::string>{"not normal", "late start"}));
    EXPECT_TRUE(driven->Recovering());

    // Finishing plays what is due and stops; typed finish logic hears its own command.
    const auto finished = Make<FinishedValues>();
    // This engine is not the fixture's and needs its own logic for the command. An empty one will
    // do, as the finish logic records the value.
    driven->RegisterCommandLogic<TinyCommand>(Callback<>::Unowned([] {}));
    driven->AddPendingCommand(Make<TinyCommand>(3), Ref<ILockstepCommandLogic<TinyCommand>>(finished));
    driven->Update(2000);
    EXPECT_EQ(finished->values, std::vector<int>{3});
    driven->Finish();
    EXPECT_FALSE(driven->Running());
    EXPECT_FALSE(scheduler->Contains(asUpdateable));
}

// The scheduler keeps what it drives until its next frame; the engine must not keep the scheduler in turn, or a
// scheduler that ends first would leave both alive.
TEST_F(LockstepEngine, AStoppedEngineIsLetGoAtTheSchedulersNextFrameOrWithTheScheduler) {
    for (const bool schedulerRunsOn : {true, false}) {
        auto scheduler = Make<Tessaro::Utils::UpdateScheduler>();
        auto engine = Make<LockstepClient>(scheduler);
        engine->ClientConfig->RealTimeUpdate = false;
        engine->Start(0);
        scheduler->Update(0.05f, 0.05f);
        engine->Finish();
        // The weak reference watches the engine without keeping it alive. Once the local reference
        // is dropped, the scheduler's is the one left.
        const Weak<LockstepClient> stopped = engine;
        engine = nullptr;
        if (schedulerRunsOn) {
            EXPECT_TRUE(stopped) << "kept until the scheduler's next frame";
            scheduler->Update(0.05f, 0.05f);
        } else {
            scheduler = nullptr;
        }
        EXPECT_FALSE(stopped) << schedulerRunsOn;
    }
}

TEST_F(LockstepEngine, GeneratorsFollowTheSeedAndStartAgainAfterAStop) {
    client->GameParams->RandomSeed = 99;
    // Successive generators differ although the seed is fixed, so the engine counts on between
    // calls; Stop sets that back and the first value returns.
    const std::uint32_t first = client->CreateRandomGenerator().Next();
    const std::uint32_t second = client->CreateRandomGenerator().Next();
    EXPECT_NE(first, second);
    client->Stop();
    EXPECT_EQ(client->CreateRandomGenerator().Next(), first);
}

} // namespace

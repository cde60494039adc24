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
    LockstepEngine() {
        client->Simulate.Add(this, [this](int) { ++steps; });
        client->TurnApplied.Add(
            this, [this](const Ref<ClientTurnData>& turn, int) { turns.push_back(turn->CommandCount()); });
        client->RegisterCommandLogic<TinyCommand>(Callback<const Ref<TinyCommand>&, std::uint8_t>::Unowned(
            [this](const Ref<TinyCommand>& command, std::uint8_t) {
                if (command->Value < 0) {
                    throw std::runtime_error("negative");
                }
                values.push_back(command->Value);
            }));
    }

    /// Network play: someone listens for the commands it issues.
    void PlayOverANetwork() {
        client->CommandAdded.Add(this, [this](const Ref<ClientCommandData>& command) { sent.push_back(command); });
    }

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
    EXPECT_FALSE(client->AddPendingCommand(Make<TinyCommand>(1), finish));
    EXPECT_EQ(finished, 1);

    client->Start(-3000);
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
    client->Update(150);
    EXPECT_EQ(steps, 10);
    EXPECT_FALSE(client->Connected());
    EXPECT_EQ(client->Disconnects, 1);
    EXPECT_EQ(client->DisconnectTime, 150);
    client->AddConfirmedTurn(nullptr);
    client->Update(0);
    EXPECT_TRUE(client->Connected());
    EXPECT_EQ(client->CurrentTurnNumber(), 1);

    const auto batching = Make<LockstepClient>();
    batching->CommandAdded.Add(this, [](const Ref<ClientCommandData>&) {});
    batching->Config->MaxSkippedEmptyTurns = 3;
    batching->Start(0);
    batching->AddConfirmedTurn(nullptr);
    batching->Update(250);
    EXPECT_TRUE(batching->Connected());
    EXPECT_EQ(batching->CurrentTurnNumber(), 1);
    EXPECT_EQ(batching->Disconnects, 0);
}

TEST_F(LockstepEngine, ALimitOfStepsPerUpdateLeavesItRecoveringAndTheSpeedFactorScalesTime) {
    client->ClientConfig->MaxSimulationStepsPerFrame = 5;
    client->Start(0);
    client->Update(200);
    EXPECT_EQ(steps, 6);
    EXPECT_TRUE(client->Recovering());

    const auto fast = Make<LockstepClient>();
    fast->ClientConfig->SpeedFactor = 1.5f;
    fast->Start(0);
    fast->Update(5);
    EXPECT_EQ(fast->UpdateTime(), 8);

    const auto broken = Make<LockstepClient>();
    broken->Config->SimulationStepDuration = 0;
    broken->Start(0);
    EXPECT_THROW(broken->Update(10), InvalidOperationException);
    EXPECT_EQ(broken->UpdateTime(), 10);
}

TEST_F(LockstepEngine, ConfirmationsAreNumberedByArrivalAndTimedAndTheirBufferKept) {
    PlayOverANetwork();
    client->Start(1000);
    client->AddConfirmedTurn(Turn({1}));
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
    echoed->AddCommand(own->ToServer(factory)->ToClient(factory));
    client->AddConfirmedTurn(echoed);
    client->Update(100);
    EXPECT_EQ(values, (std::vector<int>{1, 7}));
    EXPECT_EQ(finished, 1);

    // Another player's command that happens to draw the same id is that player's, not ours.
    const auto mine = client->AddPendingCommand(Make<TinyCommand>(8), Callback<>::Unowned([&] { ++finished; }));
    const auto theirs = Make<ClientCommandData>(Make<TinyCommand>(9), nullptr, 1);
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
    client->Update(1000);
    client->Update(100);
    EXPECT_EQ(turns.back(), 255);
    client->Update(100);
    EXPECT_EQ(turns.back(), 45);
    EXPECT_EQ(values.size(), 300u);
}

TEST_F(LockstepEngine, GeneratorsFollowTheSeedAndStartAgainAfterAStop) {
    client->GameParams->RandomSeed = 99;
    const std::uint32_t first = client->CreateRandomGenerator().Next();
    const std::uint32_t second = client->CreateRandomGenerator().Next();
    EXPECT_NE(first, second);
    client->Stop();
    EXPECT_EQ(client->CreateRandomGenerator().Next(), first);
}

} // namespace

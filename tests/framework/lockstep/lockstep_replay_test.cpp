/*
 * Builds lockstep recordings by hand, from a live client and from a byte stream, and checks that
 * the commands come back in the turns they were recorded in. The fixture shares a client, a
 * command factory and `applied`, a list of turn numbers filled by the client's command logic as
 * playback or live play runs. A replay is prepared first, with `Replay`, and only then is the
 * client started and moved on with `Update` in milliseconds.
 */
#include "engine/core/exception.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/lockstep/lockstep_client.h"
#include "framework/lockstep/lockstep_config.h"
#include "framework/lockstep/lockstep_replay.h"
#include "framework/lockstep/match/tiny_game.h"
#include "support/written.h"

#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Lockstep;
using Testing::TinyCommand;

namespace {

class LockstepRecording : public ::testing::Test, public Object {
protected:
    LockstepRecording() {
        factory->Register<TinyCommand>(TinyCommand::Code);
        // `CurrentTurnNumber` still counts the turns before the one being applied, hence the plus
        // one. A command recorded under key 2 is therefore noted as 3.
        client->RegisterCommandLogic<TinyCommand>(Callback<const Ref<TinyCommand>&>::Unowned(
            [this](const Ref<TinyCommand>& command) { applied.push_back(client->CurrentTurnNumber() + 1); }));
    }

    static Ref<ClientTurnData> Turn(int value) {
        return Make<ClientTurnData>(
            std::vector<Ref<ClientCommandData>>{Make<ClientCommandData>(Make<TinyCommand>(value), nullptr, 0)});
    }

    static Testing::Bytes Stream(const LockstepReplay& replay) {
        return Testing::Written([&](IO::IWriter& writer) { replay.Serialize(writer); });
    }

    Ref<LockstepClient> client = Make<LockstepClient>();
    Ref<LockstepCommandFactory> factory = Make<LockstepCommandFactory>();
    std::vector<int> applied;
};

TEST_F(LockstepRecording, TurnsPlayBackAtTheNumbersTheyWereRecordedAt) {
    const auto replay = Make<LockstepReplay>(client, factory);
    // Key 5 is added before key 2, and a further command then joins the existing turn 5, which
    // makes three commands in two turns.
    replay->AddTurn(5, Turn(2));
    replay->AddTurn(2, Turn(1));
    replay->AddCommand(5, Make<ClientCommandData>(Make<TinyCommand>(3), nullptr, 1));
    EXPECT_EQ(replay->CommandCount(), 3);
    EXPECT_TRUE(Stream(*replay).empty());

    const auto ordered = Make<LockstepReplay>(client, factory);
    ordered->AddTurn(2, Turn(1));
    ordered->AddTurn(5, Turn(2));
    std::vector<int> counts;
    for (const auto& turn : ordered->GetTurnsEnumerator()) {
        counts.push_back(turn->CommandCount());
    }
    // Keys start at zero, and the enumerator fills missing ones with empty turns: keys 2 and 5
    // hold a command, keys 0, 1, 3 and 4 hold none.
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 1, 0, 0, 1}));
    client->Stop();
    ordered->Replay();
    client->Start(0);
    client->Update(1000);
    EXPECT_EQ(applied, (std::vector<int>{3, 6}));
}

TEST_F(LockstepRecording, ARecordingWrittenToAStreamReplaysWithItsTimingAndSeed) {
    const auto recording = Make<LockstepReplay>(client, factory);
    recording->Record();
    // The second call must not record everything twice, or the two commands below would be counted
    // as four.
    recording->Record();
    // Timing and seed are given distinctive values here so that the second client can only have
    // got them from the stream.
    client->Config->CommandStepDuration = 50;
    client->GameParams->RandomSeed = 1234;
    client->Start(0);
    client->AddPendingCommand(Make<TinyCommand>(1));
    client->Update(2000);
    client->AddPendingCommand(Make<TinyCommand>(2));
    client->Update(2000);
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(recording->CommandCount(), 2);
    const std::vector<std::uint8_t> bytes = Stream(*recording);
    // Sixteen bytes come before the turns, then 19 for each of the two, 54 in all. The closing 5
    // of each turn is the command itself: its code byte and a 32-bit value.
    EXPECT_EQ(bytes.size(), 4u + 4 + 4 + 4 + 2 * (4 + 1 + 9 + 5));

    const auto fresh = Make<LockstepClient>();
    std::vector<int> replayed;
    fresh->RegisterCommandLogic<TinyCommand>(Callback<const Ref<TinyCommand>&>::Unowned(
        [&](const Ref<TinyCommand>&) { replayed.push_back(fresh->CurrentTurnNumber() + 1); }));
    const auto playback = Make<LockstepReplay>(fresh, factory);
    IO::SystemBinaryReader reader(bytes);
    playback->Deserialize(reader);
    playback->Replay();
    EXPECT_EQ(fresh->Config->CommandStepDuration, 50);
    EXPECT_EQ(fresh->GameParams->RandomSeed, 1234u);
    fresh->Start(0);
    // One update of 4000 covers the same span as the two of 2000 during recording, so the turn
    // numbers must match although the steps of the clock differ.
    fresh->Update(4000);
    EXPECT_EQ(replayed, applied);
    recording->Dispose();

    // A recording of commands that the factory does not know is refused as it is read.
    const auto unknown = Make<LockstepReplay>(fresh, Make<LockstepCommandFactory>());
    // The first reader has been read to its end, so the same bytes need a new one.
    IO::SystemBinaryReader again(bytes);
    try {
        unknown->Deserialize(again);
        ADD_FAILURE() << "read";
    } catch (const InvalidOperationException& failure) {
        EXPECT_STREQ(failure.what(), "Command type '1' not registered!");
    }

    // A stream without turns leaves the timing and the seed.
    const auto empty = Make<LockstepReplay>(fresh, factory);
    // These are just the 16 leading bytes, with a turn count of zero at the end.
    IO::SystemBinaryReader none(std::vector<std::uint8_t>{100, 0, 0, 0, 10, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0});
    empty->Deserialize(none);
    empty->Replay();
    EXPECT_EQ(fresh->Config->CommandStepDuration, 100);
    EXPECT_EQ(fresh->GameParams->RandomSeed, 7u);
}

} // namespace

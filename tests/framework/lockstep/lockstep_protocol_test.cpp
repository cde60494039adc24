/*
 * Pins the wire format of the lockstep messages and command records byte by byte, along with the
 * text forms of the configurations and the exceptions raised for bad input. Messages go through
 * Written and ReadBack, which need nothing but a writer or a reader. Command records also need a
 * LockstepCommandFactory, which maps command classes to one-byte codes, so those tests call
 * Testing::Written with a lambda that passes the factory along. Factories are local to their
 * tests, and a code has to be registered before a record that uses it can be written or decoded.
 */
#include "engine/core/exception.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/lockstep/lockstep_command.h"
#include "framework/lockstep/lockstep_config.h"
#include "framework/lockstep/lockstep_messages.h"
#include "framework/lockstep/match/tiny_game.h"
#include "support/written.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Attributes;
using namespace Tessaro::Lockstep;
using Testing::Bytes;
using Testing::TinyCommand;

namespace {

Bytes Written(const IO::INetworkShareable& shareable) {
    return Testing::Written([&](IO::IWriter& writer) { shareable.Serialize(writer); });
}

// T must be default constructible, since Deserialize fills an existing object. Exceptions from
// Deserialize pass straight through, which the EXPECT_THROW checks rely on. Bytes left over after
// the message go unnoticed here; a test that cares has to ask the reader itself.
template <class T>
T ReadBack(const Bytes& bytes) {
    T message;
    IO::SystemBinaryReader reader(bytes);
    message.Deserialize(reader);
    return message;
}

/// A command with no payload of its own, and one derived from it.
class PingCommand : public Object, public ILockstepCommand {
public:
    Ref<ILockstepCommand> Clone() const override { return Make<PingCommand>(); }
    void Serialize(IO::IWriter&) const override {}
    void Deserialize(IO::IReader&) override {}
};
// Inherits the empty payload, so nothing but its class tells it apart from its base. That makes it
// a probe for how the factory treats a class that was never registered itself.
class LoudPingCommand final : public PingCommand {
public:
    Ref<ILockstepCommand> Clone() const override { return Make<LoudPingCommand>(); }
};

TEST(LockstepProtocol, MessagesKeepTheirLayoutAndReadBack) {
    // A message without data is a bare zero length, and it reads back as null rather than as an
    // empty dictionary.
    EXPECT_EQ(Written(AttrMessage()), (Bytes{0, 0, 0, 0}));
    EXPECT_FALSE(ReadBack<AttrMessage>(Bytes{0, 0, 0, 0}).Data);
    const Bytes result = Written(AttrMessage(AttrDic::Of({{"hash", "ab"}})));
    // The length is four bytes, low byte first, and counts the text alone: {"hash":"ab"} is 13
    // characters.
    EXPECT_EQ(result, (Bytes{13, 0, 0, 0, '{', '"', 'h', 'a', 's', 'h', '"', ':', '"', 'a', 'b', '"', '}'}));
    EXPECT_EQ(ReadBack<AttrMessage>(result).Data->AsDic()->GetValue("hash")->ToString(), "ab");

    const auto config = Make<LockstepConfig>();
    config->CommandStepDuration = 50;
    config->MaxSkippedEmptyTurns = 5;
    const Bytes setup = Written(ClientSetupMessage(config, Make<LockstepGameParams>(0x01020304u)));
    // Three four-byte values: the command step 50, the simulation step left at its default of 10,
    // then the seed with its low byte first. MaxSkippedEmptyTurns is not sent, so the 5 set above
    // comes back as 0.
    EXPECT_EQ(setup, (Bytes{50, 0, 0, 0, 10, 0, 0, 0, 4, 3, 2, 1}));
    const auto read = ReadBack<ClientSetupMessage>(setup);
    EXPECT_EQ(read.Config->CommandStepDuration, 50);
    EXPECT_EQ(read.Config->MaxSkippedEmptyTurns, 0);
    EXPECT_EQ(read.GameParams->RandomSeed, 0x01020304u);

    const auto start = ReadBack<ClientStartMessage>(Written(ClientStartMessage(7, -3000, {"a", ""})));
    EXPECT_EQ(start.ServerTimestamp, 7);
    EXPECT_EQ(start.StartTime, -3000);
    EXPECT_EQ(start.PlayerIds, (std::vector<std::string>{"a", ""}));
    // The count travels as one byte, so 257 keeps only its low eight bits: 257 - 256 = 1.
    EXPECT_EQ(Written(EmptyTurnsMessage(257)), Bytes{1});
    EXPECT_EQ(Written(ClientChangedConnectionStatusMessage(3, true)), (Bytes{3, 1}));
    // Timestamp, start time and number of players take four bytes apiece, with -2 in two's
    // complement. The names follow, each behind a one-byte length here, so the empty name is a
    // single 0.
    EXPECT_EQ(Written(ClientStartMessage(7, -2, {"a", ""})),
              (Bytes{7, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 1, 'a', 0}));
    EXPECT_EQ(Written(PlayerReadyMessage("t", 3, "v2")), (Bytes{1, 't', 3, 0, 0, 0, 2, 'v', '2'}));
    // The byte is read as unsigned: 200 stays 200 and does not turn into -56.
    EXPECT_EQ(ReadBack<EmptyTurnsMessage>(Bytes{200}).EmptyTurns, 200);
    const auto status = ReadBack<ClientChangedConnectionStatusMessage>(Bytes{4, 0});
    EXPECT_EQ(status.CliendId, 4);
    EXPECT_FALSE(status.Connected);
    // The result message nobody sends keeps the layout of the one that is sent.
    EXPECT_EQ(Written(PlayerFinishedMessage(AttrDic::Of({{"hash", "ab"}}))), result);
    EXPECT_EQ(ReadBack<PlayerFinishedMessage>(result).Result->AsDic()->GetValue("hash")->ToString(), "ab");
    EXPECT_FALSE(ReadBack<PlayerFinishedMessage>(Bytes{0, 0, 0, 0}).Result);
    const auto ready = ReadBack<PlayerReadyMessage>(Written(PlayerReadyMessage("tok", 12, "1.0")));
    EXPECT_EQ(ready.PlayerId, "tok");
    EXPECT_EQ(ready.CurrentTurn, 12);
    EXPECT_EQ(ready.Version, "1.0");
}

TEST(LockstepProtocol, CountsAndLengthsThatTheBytesCannotHoldAreRefusedBeforeAnythingIsRead) {
    // Two billion player names in a message of a dozen bytes.
    const Bytes names{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x94, 0x35, 0x77};
    // The first eight bytes are the timestamp and start time. The last four are the count,
    // 0x77359400 or 2,000,000,000, with no bytes left behind it.
    EXPECT_THROW(ReadBack<ClientStartMessage>(names), FormatException);
    EXPECT_THROW(ReadBack<AttrMessage>(Bytes{100, 0, 0, 0, '{', '}'}), FormatException);
    EXPECT_THROW(ReadBack<AttrMessage>(Bytes{0xFF, 0xFF, 0xFF, 0xFF}), FormatException);
    // This length is honest, as two bytes do follow, so the failure comes from the malformed text.
    // Hence the check accepts the general Exception and not just FormatException.
    EXPECT_THROW(ReadBack<AttrMessage>(Bytes{2, 0, 0, 0, '{', '?'}), Exception);
}

TEST(LockstepProtocol, ConfigurationsDescribeThemselves) {
    const LockstepConfig config;
    EXPECT_EQ(config.ToString(), "[LockstepConfig\nSimulationStepDuration:10\nCommandStepDuration:100]");
    // The attribute form holds the skipped-turns setting that the text form above leaves out.
    EXPECT_EQ(config.ToAttr()->GetValue("max_skipped_empty_turns")->ToInt(), 0);
    const LockstepServerConfig server;
    EXPECT_EQ(server.ToString(),
              "[LockstepServerConfig\nMaxPlayers:2\nClientStartDelay:3000\nClientSimulationDelay:1000\n]");
    // Comparing vectors fixes the order of the keys as well as their names. The last key has no
    // counterpart in the text form.
    EXPECT_EQ(server.ToAttr()->Keys(),
              (std::vector<std::string>{"max_players", "client_start_delay", "client_simulation_delay",
                                        "finish_on_client_disconnection"}));
    EXPECT_EQ(LockstepClientConfig().ToString(), "[LockstepClientConfig\nLocalSimulationDelay:1000\n"
                                                 "MaxSimulationStepsPerFrame:0\nSpeedFactor:1\n"
                                                 "TurnReceptionDurationAverageSize:10]");
}

TEST(LockstepCommands, RecordsCarryTheFactorysCodeBehindTheirLength) {
    LockstepCommandFactory factory;
    factory.Register<PingCommand>(7);
    factory.Register<TinyCommand>(TinyCommand::Code);

    // Only PingCommand is registered, under 7, so writing this command has to fall back on the
    // code of its base.
    const auto ping = Make<ClientCommandData>(Make<LoudPingCommand>(), nullptr, 3);
    // A record starts with a four-byte id, which the check below skips because its value is not
    // fixed here. Then come the player, 3, the four-byte length, 1, and the code, 7.
    const Bytes record = Testing::Written([&](IO::IWriter& writer) { ping->Serialize(factory, writer); });
    // A command without a payload still has its code: L is 1.
    EXPECT_EQ(Bytes(record.begin() + 4, record.end()), (Bytes{3, 1, 0, 0, 0, 7}));
    const Ref<ClientCommandData> back = ping->ToServer(factory)->ToClient(factory);
    EXPECT_EQ(back->Id, ping->Id);
    // Equality goes by id, so this holds even though the two records now carry commands of
    // different classes.
    EXPECT_EQ(*back, *ping);
    EXPECT_EQ(back->PlayerNum(), 3);
    // A derived class goes under the code of its base, and comes back as the base.
    EXPECT_TRUE(back->Command().Is<PingCommand>());
    EXPECT_FALSE(back->Command().Is<LoudPingCommand>());
    // So it does when the base is registered by its prototype alone.
    LockstepCommandFactory byPrototype;
    // The static type is the bare interface, so the factory can learn the class to register only
    // from the object itself.
    const Ref<ILockstepCommand> prototype = Make<PingCommand>();
    byPrototype.Register(9, prototype);
    const Bytes derived = Testing::Written([&](IO::IWriter& writer) { byPrototype.Write(writer, LoudPingCommand()); });
    EXPECT_EQ(derived, Bytes{9});

    // A missing command becomes an empty byte string on the server side, and that decodes to null
    // again.
    const auto none = Make<ClientCommandData>(nullptr, nullptr, 0);
    const Ref<ClientCommandData> noneBack = none->ToServer(factory)->ToClient(factory);
    EXPECT_FALSE(noneBack->Command());
    EXPECT_TRUE(none->ToServer(factory)->Command.empty());

    // A code registered again takes the new prototype.
    factory.Register<TinyCommand>(7);
    // Code 7 belonged to PingCommand until now. Create answers an unknown code with null, whereas
    // Read throws for one.
    EXPECT_TRUE(factory.Create(7).Is<TinyCommand>());
    EXPECT_FALSE(factory.Create(99));

    LockstepCommandFactory empty;
    // The exception is caught inside the lambda so that Testing::Written still returns its bytes.
    // Their absence proves that the factory looks up the code before it writes anything.
    const Bytes unwritten = Testing::Written(
        [&](IO::IWriter& writer) { EXPECT_THROW(empty.Write(writer, TinyCommand(1)), InvalidOperationException); });
    EXPECT_TRUE(unwritten.empty());
}

TEST(LockstepCommands, ARecordThatDoesNotDecodeSpoilsOnlyItselfAndFailsWhenApplied) {
    LockstepCommandFactory factory;
    factory.Register<TinyCommand>(TinyCommand::Code);
    const auto good = Make<ClientCommandData>(Make<TinyCommand>(42), nullptr, 1);
    // Builds a turn by hand: a one-byte record count, then per record the id, the player, the
    // length and the command bytes, of which the first is the code.
    const Bytes turn = Testing::Written([&](IO::IWriter& writer) {
        writer.Write(std::uint8_t{3});
        // A record whose command is shorter than its code's reader takes.
        writer.Write(std::uint32_t{1});
        writer.Write(std::uint8_t{0});
        // The length covers the code and one payload byte, which is too few for a TinyCommand.
        writer.Write(std::int32_t{2});
        writer.Write(TinyCommand::Code);
        writer.Write(std::uint8_t{9});
        // One of a code nobody registered.
        writer.Write(std::uint32_t{2});
        writer.Write(std::uint8_t{0});
        writer.Write(std::int32_t{1});
        writer.Write(std::uint8_t{200});
        good->Serialize(factory, writer);
    });
    ClientTurnData read;
    IO::SystemBinaryReader reader(turn);
    read.Deserialize(factory, reader);
    ASSERT_EQ(read.CommandCount(), 3);
    // The lengths let the reader step over both undecodable records, so the third still starts at
    // the right byte and nothing is left at the end.
    EXPECT_TRUE(reader.Finished());
    EXPECT_FALSE(read.Commands()[0]->Command());
    EXPECT_NE(read.Commands()[1]->DecodeError().find("not registered"), std::string::npos);
    EXPECT_EQ(read.Commands()[2]->Command().As<TinyCommand>()->Value, 42);

    struct Count final : Object, ILockstepCommandLogic<> {
        void Apply(const Ref<ILockstepCommand>&, std::uint8_t) override { ++applied; }
        int applied = 0;
    } logic;
    // A record that failed to decode still reads without error; the failure surfaces here, when it
    // is applied.
    EXPECT_THROW(read.Commands()[1]->Apply(CommandType::Of<TinyCommand>(), logic), NullReferenceException);
    EXPECT_TRUE(read.Commands()[2]->Apply(CommandType::Of<TinyCommand>(), logic));
    // A class that does not match is reported as false, without an exception and without calling
    // the logic. The count of 1 below therefore comes from the one successful call.
    EXPECT_FALSE(read.Commands()[2]->Apply(CommandType::Of<PingCommand>(), logic));
    EXPECT_EQ(logic.applied, 1);

    // A length beyond the record is refused outright.
    const Bytes cut{1, 0, 0, 0, 0, 50, 0, 0, 0, 1};
    // After the id and the player the length claims 50 bytes, but one remains. Unlike an unknown
    // code, this leaves no way to find the next record, so the read itself throws.
    IO::SystemBinaryReader cutReader(cut);
    EXPECT_THROW(ServerCommandData().Deserialize(cutReader), FormatException);
}

TEST(LockstepCommands, RecordsAreTheSameCommandByIdAndTypedLogicHearsOnlyItsOwnClass) {
    const auto first = Make<ClientCommandData>(Make<TinyCommand>(1), nullptr, 2);
    auto second = Make<ClientCommandData>(Make<PingCommand>(), nullptr, 2);
    EXPECT_FALSE(*first == *second);
    // Giving both the same id makes them equal, although one holds a TinyCommand and the other a
    // PingCommand.
    second->Id = first->Id;
    EXPECT_TRUE(*first == *second);
    EXPECT_TRUE(ClientCommandData::Compare(*first, *second));
    EXPECT_EQ(first->ToString(),
              "[ClientCommandData:" + std::to_string(first->Id) + " 2 " + first->Command()->ToString() + "]");

    std::vector<int> heard;
    // The lambda writes to heard by reference, so heard has to outlive the logic.
    LockstepCommandLogic<TinyCommand> logic(Callback<const Ref<TinyCommand>&, std::uint8_t>::Unowned(
        [&](const Ref<TinyCommand>& command, std::uint8_t player) { heard.push_back(command->Value * 10 + player); }));
    // The ping and the null are dropped silently. Only the TinyCommand arrives, recorded as 4 * 10
    // + 2 = 42.
    logic.Apply(Make<PingCommand>(), 2);
    logic.Apply(Make<TinyCommand>(4), 2);
    logic.Apply(nullptr, 2);
    EXPECT_EQ(heard, std::vector<int>{42});

    // The errors name what is missing.
    LockstepCommandFactory factory;
    const Bytes unknown{200};
    IO::SystemBinaryReader reader(unknown);
    EXPECT_THAT([&] { factory.Read(reader); }, testing::ThrowsMessage<InvalidOperationException>(
                                                   testing::StrEq("Command type '200' not registered!")));
    // The class name is matched as a substring, so the message may spell it with its namespace or
    // other decoration.
    EXPECT_THAT([&] { Testing::Written([&](IO::IWriter& writer) { factory.Write(writer, PingCommand()); }); },
                testing::ThrowsMessage<InvalidOperationException>(
                    testing::AllOf(testing::StartsWith("Command type '"), testing::HasSubstr("PingCommand"),
                                   testing::EndsWith("' not registered!"))));
}

TEST(LockstepCommands, ATurnCarriesAtMostTwoHundredFiftyFiveCommands) {
    ServerTurnData turn;
    // One more than a one-byte count can express. Adding does not enforce the limit; writing the
    // turn does.
    for (int i = 0; i < 256; ++i) {
        turn.AddCommand(Make<ServerCommandData>());
    }
    // A null command is ignored, so 257 calls leave 256 commands.
    turn.AddCommand(nullptr);
    EXPECT_EQ(turn.CommandCount(), 256);
    EXPECT_THROW(Written(turn), InvalidOperationException);
    // Reading a server turn this way is unsupported as such: even a turn with a count of zero
    // throws.
    EXPECT_THROW(ReadBack<ServerTurnData>(Bytes{0}), NotSupportedException);
    EXPECT_EQ(turn.ToString(), "[ServerTurnData:256]");
}

} // namespace

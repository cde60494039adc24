/*
 * Turns lockstep commands into bytes and back, and groups them by turn in two forms: live objects
 * for the client, opaque bytes for the server. LockstepCommandFactory links one-byte codes to
 * prototypes, and it must hold a command's class before that command can be encoded or decoded.
 * Client and server records share one layout of id, player, length and bytes, so converting a
 * record means writing it in one form and reading it in the other. A turn is a one-byte count
 * followed by its records.
 */
#include "framework/lockstep/lockstep_command.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type.h"
#include "framework/core/random/random_utils.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/binary/system_binary_writer.h"
#include "framework/data/streams/memory_stream.h"
#include "framework/lockstep/lockstep_messages.h"

#include <fmt/core.h>

using namespace Velder;

namespace Tessaro::Lockstep {

namespace {

// Used for error texts and the default ToString. Outside the engine's types the name comes from
// typeid, so its spelling depends on the compiler and must not be stored or compared.
std::string TypeName(const ILockstepCommand& command) {
    if (const auto* object = dynamic_cast<const Object*>(&command)) {
        return object->GetType().Name();
    }
    return typeid(command).name();
}

/// Writes a record and reads it back in the other form.
template <class Result, class Write, class Read>
Result RoundTrip(Write write, Read read) {
    const auto stream = Make<IO::MemoryStream>();
    IO::SystemBinaryWriter writer(stream);
    write(writer);
    // Writing leaves the position at the end of the stream; without the rewind the reader would
    // find no data.
    stream->SetPosition(0);
    IO::SystemBinaryReader reader(stream);
    return read(reader);
}

} // namespace

std::string ILockstepCommand::ToString() const {
    return TypeName(*this);
}

// The result does not refer to `command` itself, so the instance may go away once this returns.
CommandType CommandType::OfInstance(const ILockstepCommand& command) {
    const std::type_index id = typeid(command);
    // The engine's types know their bases, so commands derived from the prototype's class match too.
    if (const auto* object = dynamic_cast<const Object*>(&command)) {
        const Type& type = object->GetType();
        // The type is captured by reference, so the predicate relies on the type object outliving
        // it.
        return {id, [&type](const ILockstepCommand& other) {
                    const auto* instance = dynamic_cast<const Object*>(&other);
                    return instance != nullptr && instance->GetType().IsA(type);
                }};
    }
    // Without engine type information only the exact run-time class matches, not the classes
    // derived from it.
    return {id, [id](const ILockstepCommand& other) { return std::type_index(typeid(other)) == id; }};
}

// The prototype may be null here; Create then returns none for the code and Read raises.
void LockstepCommandFactory::Register(const CommandType& type, std::uint8_t typeId,
                                      const Ref<ILockstepCommand>& prototype) {
    _prototypes.Set(typeId, {type, prototype});
}

// The prototype is dereferenced to find its class, so it must not be null.
void LockstepCommandFactory::Register(std::uint8_t typeId, const Ref<ILockstepCommand>& prototype) {
    Register(CommandType::OfInstance(*prototype), typeId, prototype);
}

// Cloning keeps the prototype unchanged: Read deserializes into the clone, and the next command of
// this code starts from the same state.
Ref<ILockstepCommand> LockstepCommandFactory::Create(std::uint8_t type) const {
    const Entry* entry = _prototypes.Find(type);
    return entry && entry->Prototype ? entry->Prototype->Clone() : nullptr;
}

// The first match in the map's order wins, so a base class that comes earlier also claims commands
// of its derived classes. The code is written only after a match, which leaves the writer
// untouched when this raises.
void LockstepCommandFactory::Write(IO::IWriter& writer, const ILockstepCommand& cmd) const {
    for (const auto& [code, entry] : _prototypes) {
        if (entry.Type.IsInstance(cmd)) {
            writer.Write(code);
            cmd.Serialize(writer);
            return;
        }
    }
    throw InvalidOperationException("Command type '" + TypeName(cmd) + "' not registered!");
}

// An unknown code raises after one byte, because the length of the command's own form is not known
// here. ClientCommandData copes with that by handing over a reader limited to one command.
Ref<ILockstepCommand> LockstepCommandFactory::Read(IO::IReader& reader) const {
    const std::uint8_t code = reader.ReadByte();
    Ref<ILockstepCommand> command = Create(code);
    if (!command) {
        throw InvalidOperationException("Command type '" + std::to_string(code) + "' not registered!");
    }
    command->Deserialize(reader);
    return command;
}

// The id is written with the record, so a copy that went through ToServer and ToClient still
// compares equal to this one. The finish logic is not written, and such a copy has none.
ClientCommandData::ClientCommandData(Ref<ILockstepCommand> cmd, Ref<ILockstepCommandLogic<>> finish,
                                     std::uint8_t playerNum)
    : Id(Utils::RandomUtils::GenerateUint()),
      _command(std::move(cmd)),
      _finish(std::move(finish)),
      _playerNum(playerNum) {}

void ClientCommandData::Serialize(const LockstepCommandFactory& factory, IO::IWriter& writer) const {
    writer.Write(Id);
    writer.Write(_playerNum);
    if (!_command) {
        // Zero is free to mean "no command", since an encoded command has at least its code byte.
        writer.Write(std::int32_t{0});
        return;
    }
    // The length goes before the bytes but is known only after encoding, hence the separate
    // stream. A command whose own form takes 5 bytes is encoded as 1 + 5, so 6 is written as the
    // length.
    const auto stream = Make<IO::MemoryStream>();
    IO::SystemBinaryWriter encoded(stream);
    factory.Write(encoded, *_command);
    writer.Write(static_cast<std::int32_t>(stream->Length()));
    writer.Write(stream->GetBuffer(), 0, static_cast<int>(stream->Length()));
}

void ClientCommandData::Deserialize(const LockstepCommandFactory& factory, IO::IReader& reader) {
    Id = reader.ReadUInt32();
    _playerNum = reader.ReadByte();
    const int length = LockstepReading::ReadCount(reader, 1);
    // Both fields are reset before the early return, so a record object that is read into again
    // keeps neither the old command nor the old error.
    _command = nullptr;
    _decodeError.clear();
    if (length == 0) {
        return;
    }
    // The command's bytes leave the outer reader before decoding starts. Whatever happens below,
    // that reader already stands at the next record.
    IO::SystemBinaryReader encoded(LockstepReading::ReadExactly(reader, length));
    try {
        _command = factory.Read(encoded);
    } catch (const std::exception& failure) {
        // Kept as text rather than raised, so the remaining records of the turn can still be read.
        // Apply raises it later.
        _decodeError = failure.what();
    }
}

// False means that the command is of another class and the logic did not run. The missing command
// is checked first, because IsInstance needs an object to look at.
bool ClientCommandData::Apply(const CommandType& type, ILockstepCommandLogic<>& logic) const {
    if (!_command) {
        throw NullReferenceException(_decodeError.empty() ? "The command record carries no command." : _decodeError);
    }
    if (!type.IsInstance(*_command)) {
        return false;
    }
    logic.Apply(_command, _playerNum);
    return true;
}

// The logic is kept after the call, so calling this twice runs it twice.
void ClientCommandData::Finish() const {
    if (_finish) {
        _finish->Apply(_command, _playerNum);
    }
}

// Raises when the command's class is not registered with the factory. A record without a command
// becomes one with empty bytes.
Ref<ServerCommandData> ClientCommandData::ToServer(const LockstepCommandFactory& factory) const {
    return RoundTrip<Ref<ServerCommandData>>([&](IO::IWriter& writer) { Serialize(factory, writer); },
                                             [](IO::IReader& reader) {
                                                 const auto record = Make<ServerCommandData>();
                                                 record->Deserialize(reader);
                                                 return record;
                                             });
}

std::string ClientCommandData::ToString() const {
    return fmt::format("[ClientCommandData:{0} {1} {2}]", Id, _playerNum, _command ? _command->ToString() : "");
}

// Order and widths must stay in step with ClientCommandData, whose Deserialize reads what is
// written here and the other way round.
void ServerCommandData::Serialize(IO::IWriter& writer) const {
    writer.Write(Id);
    writer.Write(PlayerNumber);
    writer.Write(static_cast<std::int32_t>(Command.size()));
    writer.Write(Command, 0, static_cast<int>(Command.size()));
}

void ServerCommandData::Deserialize(IO::IReader& reader) {
    Id = reader.ReadUInt32();
    PlayerNumber = reader.ReadByte();
    Command = LockstepReading::ReadExactly(reader, LockstepReading::ReadCount(reader, 1));
}

// A command that does not decode does not raise here; the returned record has no command and gives
// the reason in DecodeError.
Ref<ClientCommandData> ServerCommandData::ToClient(const LockstepCommandFactory& factory) const {
    return RoundTrip<Ref<ClientCommandData>>([&](IO::IWriter& writer) { Serialize(writer); },
                                             [&](IO::IReader& reader) {
                                                 const auto record = Make<ClientCommandData>();
                                                 record->Deserialize(factory, reader);
                                                 return record;
                                             });
}

std::string ServerCommandData::ToString() const {
    return fmt::format("[ServerCommandData:{0} {1}]", Id, PlayerNumber);
}

namespace {

void WriteCount(IO::IWriter& writer, int count) {
    // Checked before the cast: 256 would become 0, and the reader would take the turn for an empty
    // one and its records for whatever follows.
    if (count > ServerTurnData::MaxCommands) {
        throw InvalidOperationException("A turn carries at most 255 commands.");
    }
    writer.Write(static_cast<std::uint8_t>(count));
}

} // namespace

// One instance is created on the first call and shared from then on. The reference is const but
// the turn behind it is not, so AddCommand or Clear on it would show for every holder.
const Ref<ClientTurnData>& ClientTurnData::Empty() {
    static const Ref<ClientTurnData> empty = Make<ClientTurnData>();
    return empty;
}

void ClientTurnData::Serialize(const LockstepCommandFactory& factory, IO::IWriter& writer) const {
    WriteCount(writer, CommandCount());
    for (const Ref<ClientCommandData>& command : _commands) {
        command->Serialize(factory, writer);
    }
}

// Replaces the commands held so far. If a read raises midway, the records read before it stay in
// the turn.
void ClientTurnData::Deserialize(const LockstepCommandFactory& factory, IO::IReader& reader) {
    _commands.clear();
    for (int left = reader.ReadByte(); left > 0; --left) {
        const auto command = Make<ClientCommandData>();
        command->Deserialize(factory, reader);
        _commands.push_back(command);
    }
}

Ref<ServerTurnData> ClientTurnData::ToServer(const LockstepCommandFactory& factory) const {
    const auto turn = Make<ServerTurnData>();
    for (const Ref<ClientCommandData>& command : _commands) {
        // Nulls are skipped, so the result can count fewer commands than this turn; the order of
        // the others is kept.
        if (command) {
            turn->AddCommand(command->ToServer(factory));
        }
    }
    return turn;
}

std::string ClientTurnData::ToString() const {
    return fmt::format("[ClientTurnData:{0}]", CommandCount());
}

const Ref<ServerTurnData>& ServerTurnData::Empty() {
    static const Ref<ServerTurnData> empty = Make<ServerTurnData>();
    return empty;
}

void ServerTurnData::AddCommand(const Ref<ServerCommandData>& command) {
    if (command) {
        _commands.push_back(command);
    }
}

void ServerTurnData::Serialize(IO::IWriter& writer) const {
    WriteCount(writer, CommandCount());
    for (const Ref<ServerCommandData>& command : _commands) {
        command->Serialize(writer);
    }
}

// Records are read into temporaries only to move the reader past the turn. An empty turn raises as
// well, and the commands held here stay as they were.
void ServerTurnData::Deserialize(IO::IReader& reader) {
    for (int left = reader.ReadByte(); left > 0; --left) {
        ServerCommandData().Deserialize(reader);
    }
    throw NotSupportedException("A server turn is not read back; clients read turns in their own form.");
}

Ref<ClientTurnData> ServerTurnData::ToClient(const LockstepCommandFactory& factory) const {
    const auto turn = Make<ClientTurnData>();
    for (const Ref<ServerCommandData>& command : _commands) {
        // ClientTurnData::AddCommand stores a null as it is, so the check has to be made here.
        if (command) {
            turn->AddCommand(command->ToClient(factory));
        }
    }
    return turn;
}

std::string ServerTurnData::ToString() const {
    return fmt::format("[ServerTurnData:{0}]", CommandCount());
}

} // namespace Tessaro::Lockstep

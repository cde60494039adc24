/*
 * Turns the bodies of the lockstep messages into bytes and back, and holds the bounds checks that
 * reading leans on. Each Serialize and its Deserialize handle the same fields in the same order,
 * since nothing in the stream names or delimits a field. Attribute trees pass through WriteAttr
 * and ReadAttr, which put a 32-bit length in front of the JSON. Lengths and counts that do not fit
 * surface as exceptions, which the caller of Deserialize has to catch.
 */
#include "framework/lockstep/lockstep_messages.h"

#include "engine/core/exception.h"
#include "framework/core/hashing/cryptography_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/binary/writer.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/json/json_attr_serializer.h"
#include "framework/lockstep/lockstep_config.h"

#include <limits>

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Lockstep {

namespace LockstepReading {

// Only a SystemBinaryReader can tell its length here. For another reader the result is the largest
// size, so the checks below let every non-negative count through.
std::size_t Remaining(const IO::IReader& reader) {
    if (const auto* bounded = dynamic_cast<const IO::SystemBinaryReader*>(&reader)) {
        return bounded->Remaining();
    }
    return std::numeric_limits<std::size_t>::max();
}

int ReadCount(IO::IReader& reader, std::size_t minItemSize) {
    const int count = reader.ReadInt32();
    if (count < 0) {
        throw FormatException("A record cannot hold " + std::to_string(count) + " items.");
    }
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 10 bytes
    // left and items of 4 bytes, 10 / 4 gives 2, so a count of 3 is refused. A minItemSize of 0
    // skips the check and with it a division by zero.
    if (minItemSize > 0 && static_cast<std::size_t>(count) > Remaining(reader) / minItemSize) {
        throw FormatException("A record announces " + std::to_string(count) + " items but is shorter.");
    }
    return count;
}

std::vector<std::uint8_t> ReadExactly(IO::IReader& reader, int count) {
    if (count < 0 || static_cast<std::size_t>(count) > Remaining(reader)) {
        throw FormatException("A record announces " + std::to_string(count) + " bytes but is shorter.");
    }
    std::vector<std::uint8_t> bytes = reader.ReadBytes(count);
    // Catches a short read from a reader whose remaining size is unknown, as the check above
    // cannot.
    if (std::ssize(bytes) != count) {
        throw EndOfStreamException("The stream ends inside a record.");
    }
    return bytes;
}

} // namespace LockstepReading

std::string PlayerTokenDigest(const std::string& token) {
    std::string digest = Utils::CryptographyUtils::GetHashSha256(token);
    // Dashes go before the cut, so that all 16 characters kept come from the hash itself.
    std::erase(digest, '-');
    return digest.substr(0, 16);
}

namespace {

void WriteAttr(IO::IWriter& writer, const Ref<Attr>& data) {
    if (!data) {
        writer.Write(std::int32_t{0});
        return;
    }
    const std::string json = JsonAttrSerializer().SerializeString(data);
    writer.Write(static_cast<std::int32_t>(json.size()));
    writer.Write(std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()), 0,
                 static_cast<int>(json.size()));
}

Ref<Attr> ReadAttr(IO::IReader& reader) {
    const int length = LockstepReading::ReadCount(reader, 1);
    if (length == 0) {
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes = LockstepReading::ReadExactly(reader, length);
    // The view does not own the bytes, so the vector has to outlive the parsing.
    return JsonAttrParser().ParseString(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace

void EmptyTurnsMessage::Serialize(IO::IWriter& writer) const {
    // One byte holds a run of up to 255 turns. A run of 300 would arrive as 300 - 256 = 44, so
    // senders have to stay within that range.
    writer.Write(static_cast<std::uint8_t>(EmptyTurns));
}

void EmptyTurnsMessage::Deserialize(IO::IReader& reader) {
    EmptyTurns = reader.ReadByte();
}

// Neither record is null after construction, which Serialize and Deserialize rely on. Records
// passed in are shared, not copied, so Deserialize overwrites the caller's own objects.
ClientSetupMessage::ClientSetupMessage(Ref<LockstepConfig> config, Ref<LockstepGameParams> gameParams)
    : Config(config ? std::move(config) : Make<LockstepConfig>()),
      GameParams(gameParams ? std::move(gameParams) : Make<LockstepGameParams>()) {}

void ClientSetupMessage::Serialize(IO::IWriter& writer) const {
    Config->Serialize(writer);
    GameParams->Serialize(writer);
}

void ClientSetupMessage::Deserialize(IO::IReader& reader) {
    Config->Deserialize(reader);
    GameParams->Deserialize(reader);
}

void PlayerReadyMessage::Serialize(IO::IWriter& writer) const {
    writer.Write(PlayerId);
    writer.Write(std::int32_t{CurrentTurn});
    writer.Write(Version);
}

void PlayerReadyMessage::Deserialize(IO::IReader& reader) {
    PlayerId = reader.ReadString();
    CurrentTurn = reader.ReadInt32();
    Version = reader.ReadString();
}

void ClientStartMessage::Serialize(IO::IWriter& writer) const {
    writer.Write(std::int32_t{ServerTimestamp});
    writer.Write(std::int32_t{StartTime});
    writer.Write(static_cast<std::int32_t>(PlayerIds.size()));
    for (const std::string& id : PlayerIds) {
        writer.Write(id);
    }
}

void ClientStartMessage::Deserialize(IO::IReader& reader) {
    ServerTimestamp = reader.ReadInt32();
    StartTime = reader.ReadInt32();
    // Reading into a message that already holds ids replaces the list instead of adding to it.
    PlayerIds.clear();
    // Each text takes at least the byte of its length.
    for (int left = LockstepReading::ReadCount(reader, 1); left > 0; --left) {
        PlayerIds.push_back(reader.ReadString());
    }
}

void AttrMessage::Serialize(IO::IWriter& writer) const {
    WriteAttr(writer, Data);
}

void AttrMessage::Deserialize(IO::IReader& reader) {
    Data = ReadAttr(reader);
}

void PlayerFinishedMessage::Serialize(IO::IWriter& writer) const {
    WriteAttr(writer, Result);
}

void PlayerFinishedMessage::Deserialize(IO::IReader& reader) {
    Result = ReadAttr(reader);
}

void ClientChangedConnectionStatusMessage::Serialize(IO::IWriter& writer) const {
    writer.Write(CliendId);
    writer.Write(Connected);
}

void ClientChangedConnectionStatusMessage::Deserialize(IO::IReader& reader) {
    CliendId = reader.ReadByte();
    Connected = reader.ReadBoolean();
}

} // namespace Tessaro::Lockstep

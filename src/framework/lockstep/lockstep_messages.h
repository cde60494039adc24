#pragma once

#include "framework/data/records/network_shareable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tessaro::Attributes {
class Attr;
}

namespace Tessaro::Lockstep {

class LockstepConfig;
class LockstepGameParams;

/// The message types of the lockstep protocol. Others go to the receiver that the game registers.
namespace LockstepMsgType {
inline constexpr std::uint8_t Command = 2;
inline constexpr std::uint8_t Turn = 3;
inline constexpr std::uint8_t EmptyTurns = 4;
inline constexpr std::uint8_t ClientSetup = 5;
inline constexpr std::uint8_t PlayerReady = 6;
inline constexpr std::uint8_t ClientStart = 7;
inline constexpr std::uint8_t PlayerFinish = 8;
inline constexpr std::uint8_t ClientEnd = 9;
inline constexpr std::uint8_t ClientConnectionStatus = 10;
} // namespace LockstepMsgType

/// Reads that a peer cannot turn against the reader: lengths and counts are checked against the bytes that are left,
/// and a record that does not fit raises `FormatException` before anything is allocated for it.
namespace LockstepReading {
/// The bytes left in the reader, or the largest size when it cannot tell.
std::size_t Remaining(const IO::IReader& reader);
/// A count or length of items that take at least `minItemSize` bytes each.
int ReadCount(IO::IReader& reader, std::size_t minItemSize);
/// Exactly `count` bytes.
std::vector<std::uint8_t> ReadExactly(IO::IReader& reader, int count);
} // namespace LockstepReading

/// What logs and tracking name a player by: the seat token itself is a secret that lets its holder play the seat.
std::string PlayerTokenDigest(const std::string& token);

/// A run of turns without commands.
struct EmptyTurnsMessage final : IO::INetworkShareable {
    EmptyTurnsMessage() = default;
    explicit EmptyTurnsMessage(int emptyTurns) : EmptyTurns(emptyTurns) {}

    /// Only the low byte travels.
    int EmptyTurns = 0;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
};

/// The match's timing and seed, sent to a client as it connects.
struct ClientSetupMessage final : IO::INetworkShareable {
    /// Missing records are replaced by defaults, and the params by a fresh seed.
    explicit ClientSetupMessage(Velder::Ref<LockstepConfig> config = nullptr,
                                Velder::Ref<LockstepGameParams> gameParams = nullptr);

    Velder::Ref<LockstepConfig> Config;
    Velder::Ref<LockstepGameParams> GameParams;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
};

struct PlayerReadyMessage final : IO::INetworkShareable {
    PlayerReadyMessage() = default;
    PlayerReadyMessage(std::string playerId, int currentTurn, std::string version)
        : PlayerId(std::move(playerId)), CurrentTurn(currentTurn), Version(std::move(version)) {}

    /// The seat token.
    std::string PlayerId;
    /// The last turn the client holds, so that the server sends it those after it.
    int CurrentTurn = 0;
    std::string Version;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
};

struct ClientStartMessage final : IO::INetworkShareable {
    ClientStartMessage() = default;
    ClientStartMessage(int serverTimestamp, int startTime, std::vector<std::string> playerIds)
        : ServerTimestamp(serverTimestamp), StartTime(startTime), PlayerIds(std::move(playerIds)) {}

    /// The server's network time at sending.
    int ServerTimestamp = 0;
    /// The lockstep time that the client's clock shows at `ServerTimestamp`.
    int StartTime = 0;
    /// Entry n names player number n.
    std::vector<std::string> PlayerIds;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
};

/// An attribute tree as JSON behind its length; no tree is length 0.
struct AttrMessage final : IO::INetworkShareable {
    AttrMessage() = default;
    explicit AttrMessage(Velder::Ref<Attributes::Attr> data) : Data(std::move(data)) {}

    Velder::Ref<Attributes::Attr> Data;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
};

/// The same layout as `AttrMessage`.
struct PlayerFinishedMessage final : IO::INetworkShareable {
    PlayerFinishedMessage() = default;
    explicit PlayerFinishedMessage(Velder::Ref<Attributes::Attr> result) : Result(std::move(result)) {}

    Velder::Ref<Attributes::Attr> Result;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
};

struct ClientChangedConnectionStatusMessage final : IO::INetworkShareable {
    ClientChangedConnectionStatusMessage() = default;
    ClientChangedConnectionStatusMessage(std::uint8_t clientId, bool connected)
        : CliendId(clientId), Connected(connected) {}

    /// The transport id of the player whose connection changed.
    std::uint8_t CliendId = 0;
    bool Connected = false;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
};

} // namespace Tessaro::Lockstep

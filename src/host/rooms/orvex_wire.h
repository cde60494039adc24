#pragma once

#include "host/rooms/orvex_client.h"

#include <bit>
#include <stdexcept>

/// The client's side of the room service's wire form: one operation per packet, a code byte and then its fields,
/// little-endian, texts and byte arrays behind their lengths.
namespace Host::OrvexWire {

enum Op : std::uint8_t {
    Authenticate = 1,
    JoinLobby = 2,
    JoinRandomRoom = 3,
    CreateRoom = 4,
    JoinRoom = 5,
    LeaveRoom = 6,
    SetRoomProperties = 7,
    RaiseEvent = 8,
    Ping = 9,

    Authenticated = 101,
    AuthFailed = 102,
    JoinedLobby = 103,
    Joined = 104,
    OperationFailed = 105,
    PlayerEntered = 106,
    PlayerLeft = 107,
    PropertiesChanged = 108,
    Event = 109,
    Pong = 110,
    LeftRoom = 111,
};

/// Raised for a packet that does not hold what its code promises.
class Malformed final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Writer {
public:
    explicit Writer(Op op) { U8(op); }
    Writer& U8(std::uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    Writer& I32(std::int32_t value) { return Little(static_cast<std::uint32_t>(value), 4); }
    Writer& I64(std::int64_t value) { return Little(static_cast<std::uint64_t>(value), 8); }
    Writer& Text(std::string_view text);
    Writer& Bytes(std::span<const std::uint8_t> data);
    Writer& Properties(const OrvexProperties& properties);
    Writer& Texts(const std::vector<std::string>& texts);
    Writer& Options(const std::optional<OrvexRoomOptions>& options);

    std::vector<std::uint8_t> bytes;

private:
    Writer& Little(std::uint64_t value, int size);
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : _data(data) {}
    std::uint8_t U8();
    std::int32_t I32() { return static_cast<std::int32_t>(Little(4)); }
    std::int64_t I64() { return static_cast<std::int64_t>(Little(8)); }
    std::string Text();
    std::vector<std::uint8_t> Bytes();
    OrvexProperties Properties();
    bool AtEnd() const { return _position == _data.size(); }

private:
    std::uint64_t Little(int size);
    std::span<const std::uint8_t> Take(std::size_t count);

    std::span<const std::uint8_t> _data;
    std::size_t _position = 0;
};

} // namespace Host::OrvexWire

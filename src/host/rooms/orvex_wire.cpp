/*
 * Turns operations into the bytes of a packet and back. Writer appends each field to one growing
 * array and returns itself, so calls chain in wire order; Reader walks a view of received bytes
 * with a position that moves only in Take. Nothing in a packet names its fields, so reading has to
 * follow exactly the order of writing. Texts and arrays come back as copies, but the viewed packet
 * has to outlive the Reader.
 */
#include "host/rooms/orvex_wire.h"

namespace Host::OrvexWire {

namespace {

// The byte before each property value. Writing and reading both depend on these numbers, so a
// changed one makes packets from the other side unreadable.
enum ValueKind : std::uint8_t { Null = 0, Bool = 1, Int32 = 2, Int64 = 3, Double = 4, String = 5 };

} // namespace

Writer& Writer::Little(std::uint64_t value, int size) {
    // Lowest byte first, whatever the machine's own order: 258 in four bytes becomes 2, 1, 0, 0.
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    return *this;
}

Writer& Writer::Text(std::string_view text) {
    I32(static_cast<std::int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
}

Writer& Writer::Bytes(std::span<const std::uint8_t> data) {
    I32(static_cast<std::int32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return *this;
}

Writer& Writer::Properties(const OrvexProperties& properties) {
    // The count goes first because no end mark follows the last pair. An empty map is just four
    // zero bytes.
    I32(static_cast<std::int32_t>(properties.size()));
    for (const auto& [key, value] : properties) {
        Text(key);
        std::visit(
            [this](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    U8(Null);
                } else if constexpr (std::is_same_v<T, bool>) {
                    U8(Bool).U8(v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    U8(Int32).I32(v);
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    U8(Int64).I64(v);
                } else if constexpr (std::is_same_v<T, double>) {
                    // The double travels as its bit pattern, so it arrives without rounding.
                    U8(Double).I64(std::bit_cast<std::int64_t>(v));
                } else {
                    U8(String).Text(v);
                }
            },
            value);
    }
    return *this;
}

Writer& Writer::Texts(const std::vector<std::string>& texts) {
    I32(static_cast<std::int32_t>(texts.size()));
    for (const std::string& text : texts) {
        Text(text);
    }
    return *this;
}

Writer& Writer::Options(const std::optional<OrvexRoomOptions>& options) {
    // Absent options are written as the defaults, so the packet has the same fields either way.
    const OrvexRoomOptions o = options.value_or(OrvexRoomOptions{});
    return U8(o.IsVisible)
        .U8(o.IsOpen)
        .U8(o.MaxPlayers)
        .I32(o.PlayerTtl)
        .I32(o.EmptyRoomTtl)
        .U8(o.CleanupCacheOnLeave)
        .U8(o.PublishUserId)
        .Properties(o.CustomRoomProperties)
        .Texts(o.CustomRoomPropertiesForLobby)
        .Texts(o.Plugins);
}

std::span<const std::uint8_t> Reader::Take(std::size_t count) {
    // Compared with what is left, since adding a huge count to the position could wrap around. The
    // position never passes the size, so the subtraction cannot.
    if (count > _data.size() - _position) {
        throw Malformed("The packet ends early.");
    }
    const auto part = _data.subspan(_position, count);
    _position += count;
    return part;
}

std::uint8_t Reader::U8() {
    return Take(1)[0];
}

std::uint64_t Reader::Little(int size) {
    const auto part = Take(static_cast<std::size_t>(size));
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        value |= static_cast<std::uint64_t>(part[static_cast<std::size_t>(i)]) << (8 * i);
    }
    return value;
}

std::string Reader::Text() {
    const std::int32_t size = I32();
    // Tested while still signed: the cast below would turn -1 into an enormous count.
    if (size < 0) {
        throw Malformed("A negative length.");
    }
    const auto part = Take(static_cast<std::size_t>(size));
    return {part.begin(), part.end()};
}

std::vector<std::uint8_t> Reader::Bytes() {
    const std::int32_t size = I32();
    if (size < 0) {
        throw Malformed("A negative length.");
    }
    const auto part = Take(static_cast<std::size_t>(size));
    return {part.begin(), part.end()};
}

OrvexProperties Reader::Properties() {
    const std::int32_t count = I32();
    if (count < 0) {
        throw Malformed("A negative count.");
    }
    OrvexProperties properties;
    // Nothing is reserved from the count, so one that is too large ends in Malformed once the
    // bytes run out. A repeated key keeps its last value.
    for (std::int32_t i = 0; i < count; ++i) {
        std::string key = Text();
        switch (U8()) {
        case Null:
            properties[key] = std::monostate{};
            break;
        case Bool:
            properties[key] = U8() != 0;
            break;
        case Int32:
            properties[key] = I32();
            break;
        case Int64:
            properties[key] = I64();
            break;
        case Double:
            properties[key] = std::bit_cast<double>(I64());
            break;
        case String:
            properties[key] = Text();
            break;
        default:
            throw Malformed("An unknown kind of value.");
        }
    }
    return properties;
}

} // namespace Host::OrvexWire

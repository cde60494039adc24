#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tessaro::Network {

/// Client ids: recipients when a server sends, the sender when a server receives. Shared between copies of a header.
using ClientIdList = std::shared_ptr<std::vector<std::uint8_t>>;

/// The header of every realtime message.
struct NetworkMessageData {
    std::uint8_t MessageType = 0;
    /// The sender allows loss and reordering.
    bool Unreliable = false;
    /// Absent and empty are told apart: a server sends to everyone in both cases, but equality ignores an absent list.
    ClientIdList ClientIds;
    /// The payload length where a transport reports it; senders leave it 0.
    std::int32_t MessageLength = 0;

    static ClientIdList Ids(std::vector<std::uint8_t> ids) {
        return std::make_shared<std::vector<std::uint8_t>>(std::move(ids));
    }

    /// Type and flag always; the ids only when both headers carry a list. Not transitive, and the length never counts.
    bool Equals(const NetworkMessageData& other) const;
    bool operator==(const NetworkMessageData& other) const { return Equals(other); }
    int GetHashCode() const;
    std::string ToString() const;
};

} // namespace Tessaro::Network

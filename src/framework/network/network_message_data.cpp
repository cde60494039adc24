/*
 * Compares, hashes and prints message headers. Equality reads an absent id list as "no statement
 * about ids", so it compares the lists only when both headers have one.
 */
#include "framework/network/network_message_data.h"

#include "framework/core/hashing/cryptography_utils.h"

#include <fmt/format.h>

namespace Tessaro::Network {

bool NetworkMessageData::Equals(const NetworkMessageData& other) const {
    if (MessageType != other.MessageType || Unreliable != other.Unreliable) {
        return false;
    }
    if (ClientIds && other.ClientIds) {
        return *ClientIds == *other.ClientIds;
    }
    // At least one list is absent: a header of type 3 without ids equals one of type 3 for clients
    // {1, 2}.
    return true;
}

int NetworkMessageData::GetHashCode() const {
    int hash = MessageType;
    hash = Utils::CryptographyUtils::HashCombine(hash, Unreliable ? 1 : 0);
    if (ClientIds) {
        for (const std::uint8_t id : *ClientIds) {
            hash = Utils::CryptographyUtils::HashCombine(hash, id);
        }
    }
    return hash;
}

std::string NetworkMessageData::ToString() const {
    std::string text = fmt::format("[NetworkMessageData MessageType={} Unreliable={}", static_cast<int>(MessageType),
                                   Unreliable ? "True" : "False");
    if (ClientIds) {
        for (std::size_t i = 0; i < ClientIds->size(); ++i) {
            // Ids are numbered by position: {1, 4} prints as ClientId0=1 ClientId1=4.
            text += fmt::format(" ClientId{}={}", i, static_cast<int>((*ClientIds)[i]));
        }
    }
    return text + "]";
}

} // namespace Tessaro::Network

/*
 * Gives the low 32 bits of the Unix time as a signed int.
 */
#include "framework/network/network_delegate_list.h"

#include "framework/core/time/time_utils.h"

namespace Tessaro::Network {

int SocketTimestamp() {
    return static_cast<int>(static_cast<std::uint32_t>(Utils::TimeUtils::Timestamp()));
}

} // namespace Tessaro::Network

#pragma once

#include <string>

namespace Tessaro::Hardware {

enum class INetworkInfoStatus { NotReachable, ReachableViaWiFi, ReachableViaWWAN, Unknown };

std::string ToString(INetworkInfoStatus status);

/// How the device is connected.
class INetworkInfo {
public:
    virtual ~INetworkInfo() = default;

    virtual INetworkInfoStatus Connectivity() const = 0;
    /// An absolute URI; empty for a direct connection.
    virtual std::string Proxy() const = 0;
    virtual std::string IpAddress() const = 0;

    std::string ToString() const;
};

} // namespace Tessaro::Hardware

#pragma once

#include <string>

/// How the computer is connected.
namespace Host::Network {

enum class Reachability { NotReachable, CarrierDataNetwork, LocalAreaNetwork };

Reachability CurrentReachability();

/// The URL of the proxy that the environment names for the URL; empty for a direct connection.
std::string ProxyFor(const std::string& url);
/// The proxy for plain HTTP as "host:port"; empty without one.
std::string ProxyAuthority();

/// The first address that the computer's own name resolves to; empty when there is none. Blocks.
std::string OwnAddress();

} // namespace Host::Network

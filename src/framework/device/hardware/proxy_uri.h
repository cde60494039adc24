#pragma once

#include <string>

namespace Tessaro::Hardware {

/// The URI of a proxy that is given as "host" or "host:port"; empty for no proxy.
inline std::string ProxyUri(const std::string& authority) {
    return authority.empty() ? authority : "http://" + authority + "/";
}

} // namespace Tessaro::Hardware

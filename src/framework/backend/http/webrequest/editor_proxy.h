#pragma once

#include <optional>
#include <string>

/// Where a development build looks for a proxy of its own. This one names none.
namespace Tessaro::Network::EditorProxy {

inline constexpr const char* ProxyFilePath = "../.proxy";

inline std::optional<std::string> GetProxy() {
    return std::nullopt;
}

} // namespace Tessaro::Network::EditorProxy

#pragma once

#include <string_view>

namespace Host {

/// Whether the text is a well-formed URI with a scheme and, for HTTP, a host.
bool IsAbsoluteUri(std::string_view text);

} // namespace Host

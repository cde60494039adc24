#pragma once

#include "engine/core/ordered_map.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Tessaro::Network {

using HttpHeaders = Velder::OrderedMap<std::string, std::string>;

inline constexpr const char* SecretMask = "***";

/// Hides the values of session ids and tokens in an address, a form or a JSON text.
std::string MaskSecrets(std::string_view text);
/// A text body with its secrets masked; any other body as its size.
std::string DescribeBody(std::span<const std::uint8_t> body);
/// One "name: value" line per header.
std::string HeaderLines(const HttpHeaders& headers);

} // namespace Tessaro::Network

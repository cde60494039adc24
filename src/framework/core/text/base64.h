#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Standard Base64, with padding.
namespace Tessaro::Utils::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes);
/// Skips white space, and throws `FormatException` for any other text that is not Base64.
std::vector<std::uint8_t> Decode(std::string_view text);

} // namespace Tessaro::Utils::Base64

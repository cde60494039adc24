#pragma once

#include <cstdint>
#include <string>

namespace Tessaro::Utils::Formatters {

inline constexpr const char* oneKFormatStr = "{0:0.00}K";
inline constexpr const char* oneMillionFormatStr = "{0:0.00}M";
/// Amounts up to these are shown whole, and then in thousands.
inline constexpr std::int64_t oneKMinimumValue = 10'000;
inline constexpr std::int64_t oneMMinimumValue = 10'000'000;

/// A short text for an amount that may be large: 9500, 12.35K, 25.00M.
std::string ResourceAmount(std::int64_t amount);

} // namespace Tessaro::Utils::Formatters

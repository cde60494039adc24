#pragma once

#include <cstdint>
#include <string>

namespace Tessaro::Utils::Formatters {

/// A short text for an amount that may be large: 9500, 12.35K, 25.00M.
std::string ResourceAmount(std::int64_t amount);

} // namespace Tessaro::Utils::Formatters

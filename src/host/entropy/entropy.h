#pragma once

#include <cstdint>
#include <optional>

namespace Host {

/// A random integer with which to seed general-purpose generators.
std::int32_t TQVelderUtilsGetRandomInt();

/// Makes `TQVelderUtilsGetRandomInt` a function of the seed, so that a test run repeats. Without a seed it asks the
/// operating system again.
void SetEntropySeed(std::optional<std::uint32_t> seed);

/// Bits from the operating system's secure source, fit for credentials. No seed ever affects them.
std::uint32_t SecureRandomBits();

} // namespace Host

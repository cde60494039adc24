#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Random numbers from the engine's shared generator, which the first call seeds, and the identifiers made of them.
namespace Tessaro::Utils::RandomUtils {

int Range(int minInclusive, int maxExclusive);
float Range(float minInclusive, float maxInclusive);
std::uint32_t GenerateUint();

/// Seeds the engine's generator from the wall clock, in whole seconds. A run with a fixed seed mixes it in, so that
/// another seed changes what follows and the same one repeats it.
void SeedFromClock();
/// The fixed seed that a test run was started with; none for a player. A steady seed leaves the clock out: each
/// seeding from it takes the number of seedings before it in place of the second, so that what follows no longer
/// hangs on how long the run took to come to it.
void SetFixedSeed(std::optional<std::uint32_t> seed, bool steady = false);

/// A version 4 UUID: with hyphens in the format "D", without them in "N".
std::string GetUuid(std::string_view format = "D");

/// The creation second above 31 random bits.
std::uint64_t GenerateUserId();
/// The device's secret credential, laid out like a UUID. Its digits come from the system's secure source.
std::string GenerateSecurityToken();
std::string GenerateClientToken();

} // namespace Tessaro::Utils::RandomUtils

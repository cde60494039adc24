/*
 * Seeds the engine's shared generator once from the host's random source, before the first draw
 * made through `Range`. `SeedFromClock` reseeds that same generator, so it changes what later
 * draws return. The security token takes its digits from the host's secure bits instead.
 */
#include "framework/core/random/random_utils.h"

#include "engine/core/exception.h"
#include "engine/core/random.h"
#include "framework/core/time/time_utils.h"
#include "host/entropy/entropy.h"

#include <fmt/core.h>
#include <limits>
#include <utility>

using namespace Velder;

namespace Tessaro::Utils::RandomUtils {
namespace {

std::optional<std::uint32_t> fixedSeed;
bool steadySeed = false;
std::uint64_t seedings = 0;

void Init() {
    static bool initialized = false;
    if (!std::exchange(initialized, true)) {
        Random::Seed(Host::TQVelderUtilsGetRandomInt());
    }
}

} // namespace

int Range(int minInclusive, int maxExclusive) {
    Init();
    return Random::Range(minInclusive, maxExclusive);
}

float Range(float minInclusive, float maxInclusive) {
    Init();
    return Random::Range(minInclusive, maxInclusive);
}

void SeedFromClock() {
    const std::uint64_t moment =
        fixedSeed && steadySeed ? seedings++ : static_cast<std::uint64_t>(TimeUtils::Timestamp());
    // The fixed seed fills the high half, clear of any count or second below 2^32. With the steady
    // seed 5, the first seeding uses 5 * 2^32 and the next one 5 * 2^32 + 1.
    Random::Seed(fixedSeed ? moment ^ static_cast<std::uint64_t>(*fixedSeed) << 32 : moment);
}

void SetFixedSeed(std::optional<std::uint32_t> seed, bool steady) {
    fixedSeed = seed;
    steadySeed = steady;
    // Starts the count again, so that setting the same steady seed repeats the same seedings.
    seedings = 0;
}

std::uint32_t GenerateUint() {
    // Negative draws wrap into the upper half: -1 becomes 0xFFFFFFFF.
    return static_cast<std::uint32_t>(Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string GetUuid(std::string_view format) {
    Init();
    std::string uuid = NewGuid();
    // An empty format counts as "D"; anything else, even a lower-case "n", throws.
    if (format == "N") {
        std::erase(uuid, '-');
    } else if (!format.empty() && format != "D") {
        throw FormatException(fmt::format("Unknown UUID format '{}'.", format));
    }
    return uuid;
}

std::uint64_t GenerateUserId() {
    // Shifting an id right by 31 gives its second back, and ids of a later second are greater.
    return static_cast<std::uint64_t>(TimeUtils::Timestamp()) << 31 | (GenerateUint() & 0x7FFFFFFF);
}

std::string GenerateSecurityToken() {
    Init();
    const std::uint32_t middle = Host::SecureRandomBits();
    // If `middle` is 0xABCD1234, the second and third groups read abcd-4234; its bits 12 to 15 are
    // dropped in favour of the fixed 4.
    return fmt::format("{:08x}-{:04x}-4{:03x}-8000-0000{:08x}", Host::SecureRandomBits(), middle >> 16, middle & 0x0FFF,
                       Host::SecureRandomBits());
}

std::string GenerateClientToken() {
    return GenerateSecurityToken();
}

} // namespace Tessaro::Utils::RandomUtils

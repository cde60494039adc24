/*
 * Draws random integers from a seeded Mersenne Twister while a seed is set, and from the operating
 * system otherwise.
 */
#include "host/entropy/entropy.h"

#include <cerrno>
#include <random>
#include <system_error>
#include <unistd.h>

namespace Host {
namespace {

std::optional<std::mt19937> seededSource;

} // namespace

std::int32_t TQVelderUtilsGetRandomInt() {
    // All 32 bits are kept, so negative numbers occur too.
    return static_cast<std::int32_t>(seededSource ? (*seededSource)() : SecureRandomBits());
}

void SetEntropySeed(std::optional<std::uint32_t> seed) {
    if (seed) {
        // Setting the same seed again restarts its sequence.
        seededSource.emplace(*seed);
    } else {
        seededSource.reset();
    }
}

std::uint32_t SecureRandomBits() {
    std::uint32_t bits = 0;
    if (getentropy(&bits, sizeof bits) != 0) {
        throw std::system_error(errno, std::generic_category(), "The system's random source is not available");
    }
    return bits;
}

} // namespace Host

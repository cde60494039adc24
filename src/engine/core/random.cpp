/*
 * Draws random numbers from two separate 64-bit Mersenne Twisters, one for the game and one for
 * sound choices. Both start from the system's entropy until `Seed` fixes them. GUIDs bypass both.
 */
#include "engine/core/random.h"

#include <fmt/core.h>
#include <random>

namespace Velder {

namespace Random {

namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator(std::random_device{}());
    return generator;
}

std::mt19937_64& SoundGenerator() {
    static std::mt19937_64 generator(std::random_device{}());
    return generator;
}

// The span is taken in 64 bits because `max - min` can overflow an int. An empty or reversed range
// gives `min` without a draw, so the sequence does not advance.
int Below(std::mt19937_64& generator, int min, int max) {
    const std::int64_t span = static_cast<std::int64_t>(max) - min;
    return span <= 0 ? min : static_cast<int>(min + static_cast<std::int64_t>(generator() % span));
}

} // namespace

void Seed(std::uint64_t seed) {
    Generator().seed(seed);
    // Another seed, so that the sounds do not walk the game's sequence in step.
    SoundGenerator().seed(~seed);
}

std::uint32_t Bits() {
    return static_cast<std::uint32_t>(Generator()() >> 32);
}

int Range(int min, int max) {
    return Below(Generator(), min, max);
}

float Range(float min, float max) {
    return min + (max - min) * Value();
}

float Value() {
    // A float holds 24 bits exactly, so the largest draw, 0xFFFFFF, divides to exactly 1.
    return static_cast<float>(Bits() >> 8) / 0xFFFFFF;
}

float Fraction() {
    return static_cast<float>(Bits() >> 8) / 0x1000000;
}

int SoundChoice(int count) {
    return Below(SoundGenerator(), 0, count);
}

} // namespace Random

std::string NewGuid() {
    std::random_device bits;
    // The fixed 4 marks the version, and 0x8000 over 14 random bits sets the variant, so the
    // fourth group begins with 8, 9, a or b.
    return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:04x}{:08x}", bits(), bits() & 0xFFFF, bits() & 0xFFF,
                       0x8000 | (bits() & 0x3FFF), bits() & 0xFFFF, bits());
}

} // namespace Velder

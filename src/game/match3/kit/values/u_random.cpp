/*
 * Steps a linear congruential generator and hashes string keys into it. Next yields either the
 * advanced state or, for a key, the key's code plus the seed; Value scales that into a fraction,
 * on which both Range overloads build. Draws without a key share `_last`, so their order decides
 * their results.
 */
#include "game/match3/kit/values/u_random.h"

#include "engine/core/random.h"
#include "engine/core/text/strings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Ondrel::GameCore {

namespace {

constexpr int m = 325648;
constexpr int c = 270312;
constexpr int a = 123856;

/// The generator's arithmetic wraps like the 32-bit integers of the platform that it was designed on.
int WrapMultiplyAdd(int x) {
    // Unsigned arithmetic wraps by definition, where a signed overflow would be undefined.
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(x) +
                            static_cast<std::uint32_t>(c));
}

int DrawSeed() {
    return Velder::Random::Range(INT_MIN, INT_MAX);
}

} // namespace

URandom& URandom::Main() {
    static URandom main;
    return main;
}

int URandom::GetCode(std::string_view key) {
    std::uint32_t hash = 0;
    // Hashes UTF-16 units, not bytes: "ab" gives 97 * 31 + 98 = 3105.
    for (const char16_t unit : Velder::Strings::ToUtf16(key)) {
        hash = hash * 31 + unit;
    }
    const int rest = static_cast<int>(hash) % 9651348;
    // The narrowing to float rounds the cube and is part of the result; staying in double can
    // change what a key draws.
    const float cube = static_cast<float>(std::pow(static_cast<double>(static_cast<float>(rest)), 3.0));
    return static_cast<int>(std::fmod(static_cast<double>(cube), 7645289.0));
}

URandom::URandom() : URandom(DrawSeed()) {}

int URandom::Next(std::string_view key) {
    if (key.empty()) {
        // The remainder keeps its sign, so the state can be negative; Value takes the absolute
        // value for that reason.
        _last = WrapMultiplyAdd(_last) % m;
        return _last;
    }
    return static_cast<int>(static_cast<std::uint32_t>(GetCode(key)) + static_cast<std::uint32_t>(_seed));
}

float URandom::Value(std::string_view key) {
    const float y = static_cast<float>(WrapMultiplyAdd(Next(key)));
    return std::abs(std::fmod(y, static_cast<float>(m)) / static_cast<float>(m));
}

float URandom::Range(float min, float max, std::string_view key) {
    const float value = Value(key);
    const float lo = std::min(min, max);
    const float hi = std::max(min, max);
    return lo + (hi - lo) * value;
}

int URandom::Range(int min, int max, std::string_view key) {
    const float lo = static_cast<float>(std::min(min, max));
    // Widened before adding 1, so the largest int does not overflow. Range(0, 2) scales to 3, and
    // a value of 0.9 gives floor(2.7) = 2.
    const float hi = static_cast<float>(static_cast<long long>(std::max(min, max)) + 1);
    const float value = Value(key);
    return static_cast<int>(std::floor(lo + (hi - lo) * value));
}

int URandom::Seed(std::string_view key) {
    return WrapMultiplyAdd(Next(key)) % m;
}

} // namespace Ondrel::GameCore

/*
 * Draws by integer arithmetic alone, each draw moving the engine on. Peers therefore have to make
 * the same kinds of draws in the same order to stay in step.
 */
#include "framework/core/random/x_random.h"

#include "engine/core/exception.h"
#include "host/entropy/entropy.h"

namespace Tessaro::Utils {
namespace {

template <class Number>
void RequireRange(Number min, Number max) {
    if (min == max) {
        throw Velder::ArgumentException("Cannot draw from an empty range.");
    }
}

} // namespace

std::uint32_t XRandom::LinearCongruentialEngine::Next() {
    // The constants are 64 bits wide, so the product cannot overflow before the remainder is
    // taken. A state of 1 becomes 48271.
    _previous = static_cast<std::uint32_t>(_previous * _a % _m);
    return _previous;
}

std::int64_t XRandom::LinearCongruentialEngine::Next64() {
    // Drawn in a statement of its own, because the operands of `|` have no fixed order of
    // evaluation.
    const std::int64_t high = Next();
    return high << 32 | Next();
}

std::uint32_t XRandom::GenerateSeed() {
    return Host::TQVelderUtilsGetRandomInt() & 0x7FFFFFFF;
}

std::uint32_t XRandom::Next() {
    return _engine.Next() % LinearCongruentialEngine::Max;
}

std::uint32_t XRandom::Range(std::uint32_t min, std::uint32_t max) {
    RequireRange(min, max);
    // For 10 to 15, a step of 48271 leaves 1 modulo 5 and gives 11.
    return min + _engine.Next() % (max - min);
}

int XRandom::Range(int min, int max) {
    RequireRange(min, max);
    const auto width = static_cast<std::int32_t>(std::int64_t{max} - min);
    return static_cast<int>(min + std::int64_t{_engine.Next()} % width);
}

Host::Fix64 XRandom::Range(Host::Fix64 min, Host::Fix64 max) {
    RequireRange(min, max);
    const auto lowest = static_cast<std::uint64_t>(min.RawValue());
    const auto width = static_cast<std::int64_t>(max.RawValue() - lowest);
    // Works in raw units and moves the engine two steps, not one.
    return Host::Fix64::FromRaw(static_cast<std::int64_t>(lowest + _engine.Next64() % width));
}

} // namespace Tessaro::Utils

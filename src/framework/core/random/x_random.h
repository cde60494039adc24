#pragma once

#include "host/fixed_point/fix64.h"

#include <cstdint>

namespace Tessaro::Utils {

/// A generator whose sequence depends on its seed alone, so that all peers of a match draw the same numbers.
class XRandom {
public:
    /// The minimal standard generator with the multiplier 48271.
    class LinearCongruentialEngine {
    public:
        static constexpr std::uint32_t Min = 0;
        static constexpr std::uint32_t Max = 0x7FFFFFFE;

        explicit LinearCongruentialEngine(std::uint32_t seed) : _previous(seed == 0 ? 1 : seed) {}

        std::uint32_t Next();
        /// Two steps, the first in the high half. Never negative.
        std::int64_t Next64();

    private:
        static constexpr std::uint64_t _a = 48271;
        static constexpr std::uint64_t _m = 0x7FFFFFFF;

        std::uint32_t _previous;
    };

    explicit XRandom(std::uint32_t seed) : _engine(seed) {}

    /// A fresh seed for a match, below 2^31.
    static std::uint32_t GenerateSeed();

    std::uint32_t Next();
    /// From `min` up to but excluding `max`; an empty range throws.
    std::uint32_t Range(std::uint32_t min, std::uint32_t max);
    int Range(int min, int max);
    Host::Fix64 Range(Host::Fix64 min, Host::Fix64 max);

private:
    LinearCongruentialEngine _engine;
};

} // namespace Tessaro::Utils

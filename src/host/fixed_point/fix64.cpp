/*
 * Computes division, roots, trigonometry and text for `Fix64` in 128-bit integers, so that
 * intermediate products keep their full width. Sine and arc tangent first fold the angle or ratio
 * into a small range, sum a series at the finer scale, and round once at the end through
 * `FromFine`.
 */
#include "host/fixed_point/fix64.h"

#include "engine/core/exception.h"

#include <cmath>
#include <fmt/core.h>

namespace Host {
namespace {

using Wide = __int128_t;

// Series are summed with 60 fraction bits, so that their own error vanishes when the result is rounded to 32.
constexpr Wide FineOne = Wide{1} << 60;
constexpr Wide FinePerRaw = FineOne / Fix64::RawOne;
constexpr Wide FinePiOver4 = Fix64::Pi.RawValue() * FinePerRaw / 4;

Wide Magnitude(Wide value) {
    return value < 0 ? -value : value;
}

// Halves go away from zero: -7 / 2 gives -4. The divisor must not be zero.
Wide DivideToNearest(Wide dividend, Wide divisor) {
    const Wide quotient = (Magnitude(dividend) + Magnitude(divisor) / 2) / Magnitude(divisor);
    return (dividend < 0) == (divisor < 0) ? quotient : -quotient;
}

Fix64 FromFine(Wide fine) {
    return Fix64::FromRaw(static_cast<std::int64_t>(DivideToNearest(fine, FinePerRaw)));
}

/// The sine of an angle from 0 to a quarter turn.
Wide FineSine(Wide angle) {
    const Wide square = angle * angle / FineOne;
    Wide sum = 0;
    Wide term = angle;
    for (int power = 1; term != 0; power += 2) {
        sum += term;
        // Steps from x to -x³/6 and on to x⁵/120; the loop ends when a term is cut to zero. Both
        // factors stay below 2^62, so their product fits.
        term = -(term * square / FineOne) / (Wide{power + 1} * (power + 2));
    }
    return sum;
}

// Folds any angle into the first quarter turn: -150° becomes 210°, which is the negated sine of
// 30°, so -0.5.
Fix64 SineOfRaw(Wide raw) {
    const Wide halfTurn = Fix64::Pi.RawValue();
    Wide angle = raw % (2 * halfTurn);
    if (angle < 0) {
        angle += 2 * halfTurn;
    }
    const bool negative = angle >= halfTurn;
    angle %= halfTurn;
    if (angle > halfTurn / 2) {
        angle = halfTurn - angle;
    }
    const Fix64 sine = FromFine(FineSine(angle * FinePerRaw));
    return negative ? -sine : sine;
}

/// The arc tangent of a ratio from 0 to 1.
Wide FineArcTangent(Wide ratio) {
    // Near 1 the series barely converges, so larger ratios are measured from the diagonal.
    const bool fromDiagonal = ratio > FineOne / 2;
    // From tan(a - 45°) = (r - 1) / (r + 1): a ratio of 0.6 becomes -0.25. The start is thus at
    // most 1/2 in size, and each round shrinks the power to a quarter or less.
    Wide power = fromDiagonal ? (ratio - FineOne) * FineOne / (ratio + FineOne) : ratio;
    const Wide square = power * power / FineOne;
    Wide sum = fromDiagonal ? FinePiOver4 : 0;
    for (int exponent = 1; power != 0; exponent += 2) {
        sum += power / exponent;
        power = -(power * square / FineOne);
    }
    return sum;
}

} // namespace

Fix64::Fix64(double value) {
    constexpr double limit = 2147483648.0;
    // Not-a-number fails every comparison and leaves the raw value at 0. Within the limits the
    // scaled value stays inside 64 bits, as `llround` requires.
    if (value >= limit) {
        *this = MaxValue;
    } else if (value <= -limit) {
        *this = MinValue;
    } else if (!std::isnan(value)) {
        _raw = std::llround(value * RawOne);
    }
}

Fix64 operator/(Fix64 a, Fix64 b) {
    if (b._raw == 0) {
        throw Velder::ArgumentException("Attempted to divide by zero.");
    }
    // Scaling the dividend first keeps the 32 fraction bits. `MinValue` / -1 is one step too large
    // and becomes `MaxValue`.
    return Fix64::Saturate(DivideToNearest(Wide{a._raw} * Fix64::RawOne, b._raw));
}

Fix64 Fix64::Sqrt(Fix64 value) {
    if (value._raw < 0) {
        throw Velder::OutOfRangeException("A negative number has no square root.");
    }
    // The root of raw * 2^32 is already the raw result. That product is below 2^95, so the search
    // starts at 2^94, the highest power of four it can contain.
    Wide remainder = Wide{value._raw} * RawOne;
    Wide root = 0;
    for (Wide bit = Wide{1} << 94; bit != 0; bit >>= 2) {
        if (remainder >= root + bit) {
            remainder -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    // A remainder above the root means that the exact root lies more than half a step higher.
    return Saturate(remainder > root ? root + 1 : root);
}

Fix64 Fix64::Sin(Fix64 radians) {
    return SineOfRaw(radians._raw);
}

Fix64 Fix64::Cos(Fix64 radians) {
    // Added in 128 bits, since a saturated sum near `MaxValue` would give a wrong angle.
    return SineOfRaw(Wide{radians._raw} + PiOver2._raw);
}

Fix64 Fix64::Atan2(Fix64 y, Fix64 x) {
    const Wide rise = Magnitude(y._raw);
    const Wide run = Magnitude(x._raw);
    if (rise == 0 && run == 0) {
        return Zero;
    }
    // Dividing the smaller by the larger keeps the ratio within 1 and the divisor above zero. For
    // (-1, 1) the 45° found here becomes 135° below.
    Wide angle =
        rise <= run ? FineArcTangent(rise * FineOne / run) : 2 * FinePiOver4 - FineArcTangent(run * FineOne / rise);
    if (x._raw < 0) {
        angle = 4 * FinePiOver4 - angle;
    }
    return FromFine(y._raw < 0 ? -angle : angle);
}

std::string Fix64::ToString() const {
    constexpr Wide tenDigits = 10'000'000'000;
    const Wide scaled = DivideToNearest(Magnitude(_raw) * tenDigits, RawOne);
    // The sign is written apart, because the whole part of -0.5 is 0 and would lose it.
    std::string text = fmt::format("{}{}.{:010}", _raw < 0 ? "-" : "", static_cast<std::int64_t>(scaled / tenDigits),
                                   static_cast<std::int64_t>(scaled % tenDigits));
    // The point stops the erasing, so "10.0000000000" becomes "10." and then "10".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

} // namespace Host

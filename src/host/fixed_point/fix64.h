#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <string>

namespace Host {

/// A Q31.32 fixed-point number for simulations that must agree bit for bit on every device.
///
/// Arithmetic uses integers only and saturates at the limits. Products are cut towards zero; quotients, roots and
/// trigonometric results are rounded to the nearest value.
class Fix64 {
public:
    static constexpr int FractionBits = 32;
    static constexpr std::int64_t RawOne = std::int64_t{1} << FractionBits;

    static const Fix64 Zero;
    static const Fix64 One;
    static const Fix64 MinValue;
    static const Fix64 MaxValue;
    static const Fix64 Pi;
    static const Fix64 PiOver2;

    constexpr Fix64() = default;
    constexpr Fix64(int value) : _raw(value * RawOne) {}
    /// Rounds to the nearest number and saturates; not-a-number gives zero.
    explicit Fix64(double value);
    explicit Fix64(float value) : Fix64(static_cast<double>(value)) {}

    static constexpr Fix64 FromRaw(std::int64_t raw) {
        Fix64 number;
        number._raw = raw;
        return number;
    }
    constexpr std::int64_t RawValue() const { return _raw; }

    explicit constexpr operator double() const { return static_cast<double>(_raw) / RawOne; }
    explicit constexpr operator float() const { return static_cast<float>(static_cast<double>(*this)); }
    explicit constexpr operator int() const { return static_cast<int>(_raw / RawOne); }

    friend constexpr Fix64 operator+(Fix64 a, Fix64 b) { return Saturate(Wide{a._raw} + b._raw); }
    friend constexpr Fix64 operator-(Fix64 a, Fix64 b) { return Saturate(Wide{a._raw} - b._raw); }
    friend constexpr Fix64 operator*(Fix64 a, Fix64 b) { return Saturate(Wide{a._raw} * b._raw / RawOne); }
    /// Throws when the divisor is zero.
    friend Fix64 operator/(Fix64 a, Fix64 b);
    constexpr Fix64 operator-() const { return Saturate(-Wide{_raw}); }

    constexpr Fix64& operator+=(Fix64 other) { return *this = *this + other; }
    constexpr Fix64& operator-=(Fix64 other) { return *this = *this - other; }
    constexpr Fix64& operator*=(Fix64 other) { return *this = *this * other; }
    Fix64& operator/=(Fix64 other) { return *this = *this / other; }

    friend constexpr auto operator<=>(const Fix64&, const Fix64&) = default;

    static constexpr Fix64 Abs(Fix64 value) { return value._raw < 0 ? -value : value; }
    /// Throws for a negative value.
    static Fix64 Sqrt(Fix64 value);
    static Fix64 Sin(Fix64 radians);
    static Fix64 Cos(Fix64 radians);
    /// The angle of the point (x, y), from -Pi to Pi; zero for the origin.
    static Fix64 Atan2(Fix64 y, Fix64 x);

    /// The decimal form, with at most ten fraction digits and no trailing zeros.
    std::string ToString() const;

private:
    using Wide = __int128_t;

    static constexpr Fix64 Saturate(Wide raw) {
        constexpr Wide lowest = std::numeric_limits<std::int64_t>::min();
        constexpr Wide highest = std::numeric_limits<std::int64_t>::max();
        return FromRaw(static_cast<std::int64_t>(raw < lowest ? lowest : raw > highest ? highest : raw));
    }

    std::int64_t _raw = 0;
};

inline constexpr Fix64 Fix64::Zero = 0;
inline constexpr Fix64 Fix64::One = 1;
inline constexpr Fix64 Fix64::MinValue = FromRaw(std::numeric_limits<std::int64_t>::min());
inline constexpr Fix64 Fix64::MaxValue = FromRaw(std::numeric_limits<std::int64_t>::max());
inline constexpr Fix64 Fix64::Pi = FromRaw(0x3243F6A88);
inline constexpr Fix64 Fix64::PiOver2 = FromRaw(0x1921FB544);

} // namespace Host

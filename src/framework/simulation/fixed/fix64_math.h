#pragma once

#include "host/fixed_point/fix64.h"

namespace Tessaro::FixedMath {

using Fix64 = Host::Fix64;

struct Fix64Matrix;

/// Constants and scalar helpers shared by the fixed-point vector, matrix, quaternion and box.
namespace Fix64Math {

inline constexpr Fix64 Pi = Fix64::Pi;
/// `Pi` divided by 180, as the number type's division gives it.
inline constexpr Fix64 Deg2RadFactor = Fix64::FromRaw(0x477D1A9);
inline constexpr Fix64 PiOver2 = Fix64::PiOver2;
/// One thousandth, as the number type's division gives it.
inline constexpr Fix64 Epsilon = Fix64::FromRaw(0x418937);
inline constexpr Fix64 Half = Fix64::FromRaw(0x80000000);

inline Fix64 Deg2Rad(Fix64 angle) {
    return Deg2RadFactor * angle;
}
inline Fix64 Max(Fix64 val1, Fix64 val2) {
    return val1 > val2 ? val1 : val2;
}
inline Fix64 Min(Fix64 val1, Fix64 val2) {
    return val1 < val2 ? val1 : val2;
}
inline Fix64 Max(Fix64 val1, Fix64 val2, Fix64 val3) {
    const Fix64 larger = Max(val1, val2);
    return larger > val3 ? larger : val3;
}
/// The upper limit applies first, so the lower one wins when the two are crossed.
inline Fix64 Clamp(Fix64 value, Fix64 min, Fix64 max) {
    const Fix64 limited = value > max ? max : value;
    return limited < min ? min : limited;
}
/// The absolute value of every element.
void Absolute(const Fix64Matrix& matrix, Fix64Matrix& result);

/// Folds a number's raw halves into one 32-bit hash.
inline std::int32_t Hash(Fix64 value) {
    const auto raw = static_cast<std::uint64_t>(value.RawValue());
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(raw) ^ static_cast<std::uint32_t>(raw >> 32));
}

} // namespace Fix64Math

} // namespace Tessaro::FixedMath

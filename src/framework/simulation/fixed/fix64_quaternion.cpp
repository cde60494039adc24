/*
 * Builds, combines and prints fixed-point quaternions and uses them to rotate vectors. Angles or a
 * matrix enter through the Create functions, products chain rotations, and RotateVector applies
 * the outcome. The operators and most forms that write to `result` hand their work to the forms
 * that return a value. Sums, differences and scaled quaternions generally lose unit length, so
 * they need Normalize before they rotate anything.
 */
#include "framework/simulation/fixed/fix64_quaternion.h"

#include <fmt/core.h>

namespace Tessaro::FixedMath {
namespace {

/// Rounds to one decimal, halves away from zero, from the raw value itself.
std::string OneDecimal(Fix64 value) {
    using Wide = __int128_t;
    // The wide type leaves room for negating the smallest raw value and for the multiplication by
    // ten.
    const Wide raw = value.RawValue();
    const Wide magnitude = raw < 0 ? -raw : raw;
    // Adding half of one rounds to nearest: 1.26 is 12.6 tenths, becomes 13.1, and is cut to 13,
    // printed as 1.3.
    const Wide tenths = (magnitude * 10 + Fix64::RawOne / 2) / Fix64::RawOne;
    // The sign follows the rounded digits, so −0.04 prints as 0.0 without a minus.
    const bool negative = raw < 0 && tenths != 0;
    return fmt::format("{}{}.{}", negative ? "-" : "", static_cast<std::int64_t>(tenths / 10),
                       static_cast<int>(tenths % 10));
}

} // namespace

// The vector part adds the cross product (a, b, c) and the scalar part subtracts the dot product
// d. The cross product makes the order count: with unit quaternions, RotateVector applies
// quaternion2 first and quaternion1 second.
Fix64Quaternion Fix64Quaternion::Multiply(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2) {
    const Fix64Quaternion& q1 = quaternion1;
    const Fix64Quaternion& q2 = quaternion2;
    const Fix64 a = q1.y * q2.z - q1.z * q2.y;
    const Fix64 b = q1.z * q2.x - q1.x * q2.z;
    const Fix64 c = q1.x * q2.y - q1.y * q2.x;
    const Fix64 d = (q1.x * q2.x + q1.y * q2.y) + q1.z * q2.z;
    return {(q1.x * q2.w + q2.x * q1.w) + a, (q1.y * q2.w + q2.y * q1.w) + b, (q1.z * q2.w + q2.z * q1.w) + c,
            q1.w * q2.w - d};
}

void Fix64Quaternion::Multiply(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2,
                               Fix64Quaternion& result) {
    result = Multiply(quaternion1, quaternion2);
}

Fix64Quaternion Fix64Quaternion::Add(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2) {
    const Fix64Quaternion& a = quaternion1;
    const Fix64Quaternion& b = quaternion2;
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

void Fix64Quaternion::Add(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2,
                          Fix64Quaternion& result) {
    result = Add(quaternion1, quaternion2);
}

Fix64Quaternion Fix64Quaternion::Subtract(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2) {
    const Fix64Quaternion& a = quaternion1;
    const Fix64Quaternion& b = quaternion2;
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

void Fix64Quaternion::Subtract(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2,
                               Fix64Quaternion& result) {
    result = Subtract(quaternion1, quaternion2);
}

Fix64Quaternion Fix64Quaternion::Multiply(const Fix64Quaternion& quaternion1, Fix64 scaleFactor) {
    const Fix64Quaternion& q = quaternion1;
    return {q.x * scaleFactor, q.y * scaleFactor, q.z * scaleFactor, q.w * scaleFactor};
}

void Fix64Quaternion::Multiply(const Fix64Quaternion& quaternion1, Fix64 scaleFactor, Fix64Quaternion& result) {
    result = Multiply(quaternion1, scaleFactor);
}

// For a unit quaternion this is the inverse rotation.
Fix64Quaternion Fix64Quaternion::Conjugate(const Fix64Quaternion& value) {
    return {-value.x, -value.y, -value.z, value.w};
}

void Fix64Quaternion::Normalize() {
    const Fix64 squared = ((x * x + y * y) + z * z) + w * w;
    // Computed before the first write, so a throw here leaves all four components untouched.
    const Fix64 factor = Fix64::One / Fix64::Sqrt(squared);
    x = x * factor;
    y = y * factor;
    z = z * factor;
    w = w * factor;
}

// The product yaw · pitch · roll written out, so a vector is rolled first, then pitched, then
// yawed. A quarter turn of yaw alone gives y = w ≈ 0.707, which carries Forward to Right.
void Fix64Quaternion::CreateFromYawPitchRoll(Fix64 yaw, Fix64 pitch, Fix64 roll, Fix64Quaternion& result) {
    const Fix64 h = Fix64Math::Half;
    const Fix64 sr = Fix64::Sin(roll * h);
    const Fix64 cr = Fix64::Cos(roll * h);
    const Fix64 sp = Fix64::Sin(pitch * h);
    const Fix64 cp = Fix64::Cos(pitch * h);
    const Fix64 sy = Fix64::Sin(yaw * h);
    const Fix64 cy = Fix64::Cos(yaw * h);
    result = {((cy * sp) * cr) + ((sy * cp) * sr), ((sy * cp) * cr) - ((cy * sp) * sr),
              ((cy * cp) * sr) - ((sy * sp) * cr), ((cy * cp) * cr) + ((sy * sp) * sr)};
}

Fix64Quaternion Fix64Quaternion::CreateFromMatrix(const Fix64Matrix& matrix) {
    Fix64Quaternion result;
    CreateFromMatrix(matrix, result);
    return result;
}

void Fix64Quaternion::CreateFromMatrix(const Fix64Matrix& matrix, Fix64Quaternion& result) {
    const Fix64Matrix& m = matrix;
    const Fix64 h = Fix64Math::Half;
    const Fix64 one = Fix64::One;
    const Fix64 trace = (m.M11 + m.M22) + m.M33;
    // The other components are divided by the one found from the root, so the branches avoid a
    // small one. For a rotation, trace + 1 is 4w², and a positive trace means |w| above one half.
    // A quarter turn about z has trace 1, s ≈ 1.414 and z = w ≈ 0.707.
    if (trace > Fix64::Zero) {
        const Fix64 s = Fix64::Sqrt(trace + one);
        const Fix64 k = h / s;
        result = {(m.M23 - m.M32) * k, (m.M31 - m.M13) * k, (m.M12 - m.M21) * k, s * h};
    } else if (m.M11 >= m.M22 && m.M11 >= m.M33) {
        // The largest diagonal element marks the largest vector component, at least one half in
        // size for a rotation that gets here. A half turn about x has the diagonal 1, −1, −1, so s
        // = 2 and x = 1, with w = 0.
        const Fix64 s = Fix64::Sqrt(((one + m.M11) - m.M22) - m.M33);
        const Fix64 k = h / s;
        result = {h * s, (m.M12 + m.M21) * k, (m.M13 + m.M31) * k, (m.M23 - m.M32) * k};
    } else if (m.M22 > m.M33) {
        const Fix64 s = Fix64::Sqrt(((one + m.M22) - m.M11) - m.M33);
        const Fix64 k = h / s;
        result = {(m.M21 + m.M12) * k, h * s, (m.M32 + m.M23) * k, (m.M31 - m.M13) * k};
    } else {
        const Fix64 s = Fix64::Sqrt(((one + m.M33) - m.M11) - m.M22);
        const Fix64 k = h / s;
        result = {(m.M31 + m.M13) * k, (m.M32 + m.M23) * k, h * s, (m.M12 - m.M21) * k};
    }
}

// XOR ignores order, so quaternions with the same components in different places share a hash.
std::int32_t Fix64Quaternion::GetHashCode() const {
    return Fix64Math::Hash(x) ^ Fix64Math::Hash(y) ^ Fix64Math::Hash(z) ^ Fix64Math::Hash(w);
}

std::string Fix64Quaternion::ToString() const {
    return fmt::format("({}, {}, {}, {})", OneDecimal(x), OneDecimal(y), OneDecimal(z), OneDecimal(w));
}

Fix64Quaternion operator*(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2) {
    return Fix64Quaternion::Multiply(quaternion1, quaternion2);
}

Fix64Quaternion operator+(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2) {
    return Fix64Quaternion::Add(quaternion1, quaternion2);
}

Fix64Quaternion operator-(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2) {
    return Fix64Quaternion::Subtract(quaternion1, quaternion2);
}

} // namespace Tessaro::FixedMath

namespace Fix64QuaternionExtension {

using Tessaro::FixedMath::Fix64;
using Tessaro::FixedMath::Fix64Quaternion;
using Tessaro::FixedMath::Fix64Vector;

// For a unit q this equals q · v · conjugate(q), using two cross products instead of two
// quaternion products. Negating all of q gives the same rotation, as the signs cancel in both
// added terms.
Fix64Vector RotateVector(const Fix64Quaternion& q, const Fix64Vector& v) {
    const Fix64Vector u{q.x, q.y, q.z};
    const Fix64Vector t = Fix64Vector::Cross(u, v) * Fix64{2};
    return (v + t * q.w) + Fix64Vector::Cross(u, t);
}

Fix64Vector Forward(const Fix64Quaternion& q) {
    return RotateVector(q, Fix64Vector::Forward);
}

Fix64Vector Up(const Fix64Quaternion& q) {
    return RotateVector(q, Fix64Vector::Up);
}

Fix64Vector Right(const Fix64Quaternion& q) {
    return RotateVector(q, Fix64Vector::Right);
}

} // namespace Fix64QuaternionExtension

#pragma once

#include "framework/simulation/fixed/fix64_matrix.h"

namespace Tessaro::FixedMath {

/// A rotation quaternion of fixed-point numbers: (x, y, z) the vector part and w the scalar part.
///
/// The forms that write to `result` accept a result that is also an input.
struct Fix64Quaternion {
    static const Fix64Quaternion Identity;

    constexpr Fix64Quaternion() = default;
    constexpr Fix64Quaternion(Fix64 x, Fix64 y, Fix64 z, Fix64 w) : x(x), y(y), z(z), w(w) {}

    static Fix64Quaternion Multiply(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2);
    static void Multiply(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2,
                         Fix64Quaternion& result);
    static Fix64Quaternion Add(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2);
    static void Add(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2, Fix64Quaternion& result);
    static Fix64Quaternion Subtract(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2);
    static void Subtract(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2,
                         Fix64Quaternion& result);
    static Fix64Quaternion Multiply(const Fix64Quaternion& quaternion1, Fix64 scaleFactor);
    static void Multiply(const Fix64Quaternion& quaternion1, Fix64 scaleFactor, Fix64Quaternion& result);
    static Fix64Quaternion Conjugate(const Fix64Quaternion& value);
    /// Throws, leaving the quaternion as it was, when it is zero.
    void Normalize();

    /// Yaw turns about y, pitch about x and roll about z.
    static void CreateFromYawPitchRoll(Fix64 yaw, Fix64 pitch, Fix64 roll, Fix64Quaternion& result);
    /// Throws, leaving `result` as it was, when the matrix is far from a rotation.
    static Fix64Quaternion CreateFromMatrix(const Fix64Matrix& matrix);
    static void CreateFromMatrix(const Fix64Matrix& matrix, Fix64Quaternion& result);

    std::int32_t GetHashCode() const;
    /// The four components with one decimal each.
    std::string ToString() const;

    Fix64 x;
    Fix64 y;
    Fix64 z;
    Fix64 w;
};

Fix64Quaternion operator*(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2);
Fix64Quaternion operator+(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2);
Fix64Quaternion operator-(const Fix64Quaternion& quaternion1, const Fix64Quaternion& quaternion2);

inline constexpr Fix64Quaternion Fix64Quaternion::Identity{0, 0, 0, 1};

} // namespace Tessaro::FixedMath

/// Applies a fixed-point rotation to vectors. The quaternion is used as it is: one that is not a unit scales and
/// distorts the result.
namespace Fix64QuaternionExtension {

Tessaro::FixedMath::Fix64Vector RotateVector(const Tessaro::FixedMath::Fix64Quaternion& q,
                                             const Tessaro::FixedMath::Fix64Vector& v);
Tessaro::FixedMath::Fix64Vector Forward(const Tessaro::FixedMath::Fix64Quaternion& q);
Tessaro::FixedMath::Fix64Vector Up(const Tessaro::FixedMath::Fix64Quaternion& q);
Tessaro::FixedMath::Fix64Vector Right(const Tessaro::FixedMath::Fix64Quaternion& q);

} // namespace Fix64QuaternionExtension

#pragma once

#include "framework/simulation/fixed/fix64_vector.h"

namespace Tessaro::FixedMath {

struct Fix64Quaternion;

/// A 3×3 matrix of fixed-point numbers. Vectors are rows multiplied on the left, so the rows of a rotation are the
/// images of the x, y and z axes.
///
/// The forms that write to `result` accept a result that is also an input, except `Transpose`.
struct Fix64Matrix {
    static const Fix64Matrix Zero;
    static const Fix64Matrix Identity;

    constexpr Fix64Matrix() = default;
    constexpr Fix64Matrix(Fix64 m11, Fix64 m12, Fix64 m13, Fix64 m21, Fix64 m22, Fix64 m23, Fix64 m31, Fix64 m32,
                          Fix64 m33)
        : M11(m11), M12(m12), M13(m13), M21(m21), M22(m22), M23(m23), M31(m31), M32(m32), M33(m33) {}

    static Fix64Matrix Multiply(const Fix64Matrix& matrix1, const Fix64Matrix& matrix2);
    static void Multiply(const Fix64Matrix& matrix1, const Fix64Matrix& matrix2, Fix64Matrix& result);
    static Fix64Matrix Add(const Fix64Matrix& matrix1, const Fix64Matrix& matrix2);
    static void Add(const Fix64Matrix& matrix1, const Fix64Matrix& matrix2, Fix64Matrix& result);
    static Fix64Matrix Multiply(const Fix64Matrix& matrix1, Fix64 scaleFactor);
    static void Multiply(const Fix64Matrix& matrix1, Fix64 scaleFactor, Fix64Matrix& result);

    Fix64 Determinant() const;
    Fix64 Trace() const;
    static Fix64Matrix Transpose(const Fix64Matrix& matrix);
    /// Writes element by element, so `result` must not be `matrix`.
    static void Transpose(const Fix64Matrix& matrix, Fix64Matrix& result);
    /// By cofactors scaled by 1024; a singular matrix gives the largest number in every element.
    static Fix64Matrix Inverse(const Fix64Matrix& matrix);
    static void Inverse(const Fix64Matrix& matrix, Fix64Matrix& result);
    /// By the reciprocal of the determinant; throws, leaving `result` as it was, for a singular matrix.
    static void Invert(const Fix64Matrix& matrix, Fix64Matrix& result);

    static Fix64Matrix CreateRotationX(Fix64 radians);
    static void CreateRotationX(Fix64 radians, Fix64Matrix& result);
    static Fix64Matrix CreateRotationY(Fix64 radians);
    static void CreateRotationY(Fix64 radians, Fix64Matrix& result);
    static Fix64Matrix CreateRotationZ(Fix64 radians);
    static void CreateRotationZ(Fix64 radians, Fix64Matrix& result);
    /// The axis is taken as it is, without normalising it.
    static Fix64Matrix CreateFromAxisAngle(const Fix64Vector& axis, Fix64 angle);
    static void CreateFromAxisAngle(const Fix64Vector& axis, Fix64 angle, Fix64Matrix& result);
    /// Rows right, up and forward, looking from `position` at `target`. Throws when the direction is zero or vertical.
    static void LookAt(Fix64Matrix& result, const Fix64Vector& position, const Fix64Vector& target);
    static Fix64Matrix CreateFromLookAt(const Fix64Vector& position, const Fix64Vector& target);
    static Fix64Matrix CreateFromQuaternion(const Fix64Quaternion& quaternion);
    static void CreateFromQuaternion(const Fix64Quaternion& quaternion, Fix64Matrix& result);
    static Fix64Matrix CreateFromYawPitchRoll(Fix64 yaw, Fix64 pitch, Fix64 roll);

    /// The nine raw values in field order, joined by vertical bars.
    std::string ToString() const;

    Fix64 M11;
    Fix64 M12;
    Fix64 M13;
    Fix64 M21;
    Fix64 M22;
    Fix64 M23;
    Fix64 M31;
    Fix64 M32;
    Fix64 M33;

private:
    void LookAt(const Fix64Vector& position, const Fix64Vector& target);
};

Fix64Matrix operator*(const Fix64Matrix& a, const Fix64Matrix& b);
Fix64Matrix operator+(const Fix64Matrix& a, const Fix64Matrix& b);
/// Adds b multiplied by −1, so that an element of b at the smallest number becomes the largest.
Fix64Matrix operator-(const Fix64Matrix& a, const Fix64Matrix& b);
/// The dot products of the vector with the rows: `TransposedTransform`, not `Transform`.
Fix64Vector operator*(const Fix64Vector& value, const Fix64Matrix& matrix);

inline constexpr Fix64Matrix Fix64Matrix::Zero{0, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr Fix64Matrix Fix64Matrix::Identity{1, 0, 0, 0, 1, 0, 0, 0, 1};

} // namespace Tessaro::FixedMath

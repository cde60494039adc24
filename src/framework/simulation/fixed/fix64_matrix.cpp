/*
 * Implements 3x3 matrix algebra in fixed point and builds rotations from angles, axes, view
 * directions and quaternions. The rows of a rotation hold the turned X, Y and Z axes, and every
 * builder here follows that layout. Most forms with a result parameter compute everything before
 * they assign, or share their work with the form that returns a value. Rounding happens in each
 * product, so regrouping factors can change the last bits of a result.
 */
#include "framework/simulation/fixed/fix64_matrix.h"

#include "framework/simulation/fixed/fix64_quaternion.h"

#include <fmt/core.h>

namespace Tessaro::FixedMath {
namespace {

// Scaling the cofactors keeps more fraction bits in small products.
constexpr Fix64 CofactorScale = 1024;

// The factor is applied before the product, where the bits would be lost: 2^-20 times 2^-20 is
// 2^-40, below the 32 fraction bits, but scaled it is 2^-30 and survives. The price is range, as
// an element beyond roughly two million no longer fits once scaled.
Fix64 Scaled(Fix64 a, Fix64 b) {
    return (CofactorScale * a) * b;
}

// Scales once, not once per factor, so the determinant carries the same 1024 as the cofactors and
// the two cancel in the division.
Fix64 Scaled(Fix64 a, Fix64 b, Fix64 c) {
    return ((CofactorScale * a) * b) * c;
}

} // namespace

// Each element is a row of matrix1 times a column of matrix2. As rows hold the turned axes, the
// product of two rotations applies matrix1 first and matrix2 second.
Fix64Matrix Fix64Matrix::Multiply(const Fix64Matrix& matrix1, const Fix64Matrix& matrix2) {
    const Fix64Matrix& a = matrix1;
    const Fix64Matrix& b = matrix2;
    return {(a.M11 * b.M11 + a.M12 * b.M21) + a.M13 * b.M31, (a.M11 * b.M12 + a.M12 * b.M22) + a.M13 * b.M32,
            (a.M11 * b.M13 + a.M12 * b.M23) + a.M13 * b.M33, (a.M21 * b.M11 + a.M22 * b.M21) + a.M23 * b.M31,
            (a.M21 * b.M12 + a.M22 * b.M22) + a.M23 * b.M32, (a.M21 * b.M13 + a.M22 * b.M23) + a.M23 * b.M33,
            (a.M31 * b.M11 + a.M32 * b.M21) + a.M33 * b.M31, (a.M31 * b.M12 + a.M32 * b.M22) + a.M33 * b.M32,
            (a.M31 * b.M13 + a.M32 * b.M23) + a.M33 * b.M33};
}

void Fix64Matrix::Multiply(const Fix64Matrix& matrix1, const Fix64Matrix& matrix2, Fix64Matrix& result) {
    // The product is finished before it is assigned, so result may be matrix1 or matrix2.
    result = Multiply(matrix1, matrix2);
}

Fix64Matrix Fix64Matrix::Add(const Fix64Matrix& matrix1, const Fix64Matrix& matrix2) {
    const Fix64Matrix& a = matrix1;
    const Fix64Matrix& b = matrix2;
    return {a.M11 + b.M11, a.M12 + b.M12, a.M13 + b.M13, a.M21 + b.M21, a.M22 + b.M22,
            a.M23 + b.M23, a.M31 + b.M31, a.M32 + b.M32, a.M33 + b.M33};
}

void Fix64Matrix::Add(const Fix64Matrix& matrix1, const Fix64Matrix& matrix2, Fix64Matrix& result) {
    result = Add(matrix1, matrix2);
}

Fix64Matrix Fix64Matrix::Multiply(const Fix64Matrix& matrix1, Fix64 scaleFactor) {
    const Fix64Matrix& m = matrix1;
    const Fix64 s = scaleFactor;
    return {m.M11 * s, m.M12 * s, m.M13 * s, m.M21 * s, m.M22 * s, m.M23 * s, m.M31 * s, m.M32 * s, m.M33 * s};
}

void Fix64Matrix::Multiply(const Fix64Matrix& matrix1, Fix64 scaleFactor, Fix64Matrix& result) {
    result = Multiply(matrix1, scaleFactor);
}

// Adds the three falling diagonals and subtracts the three rising ones. A diagonal matrix of 2, 3
// and 4 leaves only t1, which is 24.
Fix64 Fix64Matrix::Determinant() const {
    const Fix64 t1 = (M11 * M22) * M33;
    const Fix64 t2 = (M12 * M23) * M31;
    const Fix64 t3 = (M13 * M21) * M32;
    const Fix64 t4 = (M31 * M22) * M13;
    const Fix64 t5 = (M32 * M23) * M11;
    const Fix64 t6 = (M33 * M21) * M12;
    return ((((t1 + t2) + t3) - t4) - t5) - t6;
}

Fix64 Fix64Matrix::Trace() const {
    return (M11 + M22) + M33;
}

Fix64Matrix Fix64Matrix::Transpose(const Fix64Matrix& matrix) {
    Fix64Matrix result;
    Transpose(matrix, result);
    return result;
}

// Writes element by element while still reading, so result must be a different object from matrix:
// M12 is overwritten before M21 is taken from it.
void Fix64Matrix::Transpose(const Fix64Matrix& matrix, Fix64Matrix& result) {
    result.M11 = matrix.M11;
    result.M12 = matrix.M21;
    result.M13 = matrix.M31;
    result.M21 = matrix.M12;
    result.M22 = matrix.M22;
    result.M23 = matrix.M32;
    result.M31 = matrix.M13;
    result.M32 = matrix.M23;
    result.M33 = matrix.M33;
}

Fix64Matrix Fix64Matrix::Inverse(const Fix64Matrix& matrix) {
    Fix64Matrix result;
    Inverse(matrix, result);
    return result;
}

// Divides the transposed cofactors by the determinant, both scaled by 1024. For a diagonal matrix
// of twos, a diagonal cofactor is 4096 and the determinant 8192, which gives 0.5. Result may be
// the input matrix, as nothing is written until all of it has been read.
void Fix64Matrix::Inverse(const Fix64Matrix& matrix, Fix64Matrix& result) {
    const Fix64Matrix& m = matrix;
    const Fix64 det = ((((Scaled(m.M11, m.M22, m.M33) - Scaled(m.M11, m.M23, m.M32)) - Scaled(m.M12, m.M21, m.M33)) +
                        Scaled(m.M12, m.M23, m.M31)) +
                       Scaled(m.M13, m.M21, m.M32)) -
                      Scaled(m.M13, m.M22, m.M31);
    // Already in transposed order, so the division below needs no further transpose.
    const Fix64Matrix cofactors{
        Scaled(m.M22, m.M33) - Scaled(m.M23, m.M32), Scaled(m.M13, m.M32) - Scaled(m.M12, m.M33),
        Scaled(m.M12, m.M23) - Scaled(m.M22, m.M13), Scaled(m.M23, m.M31) - Scaled(m.M33, m.M21),
        Scaled(m.M11, m.M33) - Scaled(m.M31, m.M13), Scaled(m.M13, m.M21) - Scaled(m.M23, m.M11),
        Scaled(m.M21, m.M32) - Scaled(m.M31, m.M22), Scaled(m.M12, m.M31) - Scaled(m.M32, m.M11),
        Scaled(m.M11, m.M22) - Scaled(m.M21, m.M12)};
    // A singular matrix, or one whose scaled determinant rounds to zero, yields the largest number
    // in every element instead of an exception. Callers can recognise the case only by that value.
    if (det == Fix64::Zero) {
        const Fix64 max = Fix64::MaxValue;
        result = {max, max, max, max, max, max, max, max, max};
        return;
    }
    const Fix64Matrix& a = cofactors;
    result = {a.M11 / det, a.M12 / det, a.M13 / det, a.M21 / det, a.M22 / det,
              a.M23 / det, a.M31 / det, a.M32 / det, a.M33 / det};
}

// The same inverse without the scaling: one reciprocal of the determinant multiplies every
// cofactor. For a diagonal matrix of twos it is 1 / 8, and 4 * 0.125 gives 0.5. Expects a
// determinant that is not zero, and small products keep fewer bits than in Inverse.
void Fix64Matrix::Invert(const Fix64Matrix& matrix, Fix64Matrix& result) {
    const Fix64Matrix& m = matrix;
    const Fix64 d = Fix64::One / m.Determinant();
    result = {
        (m.M22 * m.M33 - m.M23 * m.M32) * d, (m.M13 * m.M32 - m.M33 * m.M12) * d, (m.M12 * m.M23 - m.M22 * m.M13) * d,
        (m.M23 * m.M31 - m.M21 * m.M33) * d, (m.M11 * m.M33 - m.M13 * m.M31) * d, (m.M13 * m.M21 - m.M11 * m.M23) * d,
        (m.M21 * m.M32 - m.M22 * m.M31) * d, (m.M12 * m.M31 - m.M11 * m.M32) * d, (m.M11 * m.M22 - m.M12 * m.M21) * d};
}

Fix64Matrix Fix64Matrix::CreateRotationX(Fix64 radians) {
    Fix64Matrix result;
    CreateRotationX(radians, result);
    return result;
}

void Fix64Matrix::CreateRotationX(Fix64 radians, Fix64Matrix& result) {
    const Fix64 c = Fix64::Cos(radians);
    const Fix64 s = Fix64::Sin(radians);
    // A quarter turn has c near 0 and s near 1, so the second row becomes (0, 0, 1): Y turns to Z.
    result = {1, 0, 0, 0, c, s, 0, -s, c};
}

Fix64Matrix Fix64Matrix::CreateRotationY(Fix64 radians) {
    Fix64Matrix result;
    CreateRotationY(radians, result);
    return result;
}

void Fix64Matrix::CreateRotationY(Fix64 radians, Fix64Matrix& result) {
    const Fix64 c = Fix64::Cos(radians);
    const Fix64 s = Fix64::Sin(radians);
    // Here the minus sits in the first row: a quarter turn takes X to -Z and Z to X.
    result = {c, 0, -s, 0, 1, 0, s, 0, c};
}

Fix64Matrix Fix64Matrix::CreateRotationZ(Fix64 radians) {
    Fix64Matrix result;
    CreateRotationZ(radians, result);
    return result;
}

void Fix64Matrix::CreateRotationZ(Fix64 radians, Fix64Matrix& result) {
    const Fix64 c = Fix64::Cos(radians);
    const Fix64 s = Fix64::Sin(radians);
    // A quarter turn takes X to Y and Y to -X.
    result = {c, s, 0, -s, c, 0, 0, 0, 1};
}

Fix64Matrix Fix64Matrix::CreateFromAxisAngle(const Fix64Vector& axis, Fix64 angle) {
    Fix64Matrix result;
    CreateFromAxisAngle(axis, angle, result);
    return result;
}

// Expects an axis of unit length and does not normalize it; another length would distort the
// matrix as well as rotate. The axis (0, 0, 1) gives the same elements as CreateRotationZ.
void Fix64Matrix::CreateFromAxisAngle(const Fix64Vector& axis, Fix64 angle, Fix64Matrix& result) {
    const Fix64 x = axis.x;
    const Fix64 y = axis.y;
    const Fix64 z = axis.z;
    const Fix64 s = Fix64::Sin(angle);
    const Fix64 c = Fix64::Cos(angle);
    const Fix64 xx = x * x;
    const Fix64 yy = y * y;
    const Fix64 zz = z * z;
    const Fix64 xy = x * y;
    const Fix64 xz = x * z;
    const Fix64 yz = y * z;
    const Fix64 one = Fix64::One;
    result = {xx + c * (one - xx),   (xy - c * xy) + s * z, (xz - c * xz) - s * y,
              (xy - c * xy) - s * z, yy + c * (one - yy),   (yz - c * yz) + s * x,
              (xz - c * xz) + s * y, (yz - c * yz) - s * x, zz + c * (one - zz)};
}

// Builds three perpendicular axes and stores them as the rows. The target must differ from the
// position and must not lie along Fix64Vector::Up from it, because the difference or the cross
// product would then be zero and have no direction.
void Fix64Matrix::LookAt(const Fix64Vector& position, const Fix64Vector& target) {
    Fix64Vector forward = target - position;
    forward.Normalize();
    Fix64Vector right = Fix64Vector::Cross(Fix64Vector::Up, forward);
    right.Normalize();
    // Needs no normalizing, being the product of two perpendicular unit vectors.
    const Fix64Vector up = Fix64Vector::Cross(forward, right);
    *this = {right.x, right.y, right.z, up.x, up.y, up.z, forward.x, forward.y, forward.z};
}

void Fix64Matrix::LookAt(Fix64Matrix& result, const Fix64Vector& position, const Fix64Vector& target) {
    result.LookAt(position, target);
}

Fix64Matrix Fix64Matrix::CreateFromLookAt(const Fix64Vector& position, const Fix64Vector& target) {
    Fix64Matrix result;
    result.LookAt(position, target);
    return result;
}

Fix64Matrix Fix64Matrix::CreateFromQuaternion(const Fix64Quaternion& quaternion) {
    Fix64Matrix result;
    CreateFromQuaternion(quaternion, result);
    return result;
}

// Expects a unit quaternion, since the diagonal relies on the squares adding up to one. With z and
// w both near 0.7071, zz and zw are 0.5, so the first row becomes (0, 1, 0), the quarter turn of
// CreateRotationZ.
void Fix64Matrix::CreateFromQuaternion(const Fix64Quaternion& quaternion, Fix64Matrix& result) {
    const Fix64Quaternion& q = quaternion;
    const Fix64 xx = q.x * q.x;
    const Fix64 yy = q.y * q.y;
    const Fix64 zz = q.z * q.z;
    const Fix64 xy = q.x * q.y;
    const Fix64 zw = q.z * q.w;
    const Fix64 zx = q.z * q.x;
    const Fix64 yw = q.y * q.w;
    const Fix64 yz = q.y * q.z;
    const Fix64 xw = q.x * q.w;
    const Fix64 one = Fix64::One;
    const Fix64 two = 2;
    result = {one - two * (yy + zz), two * (xy + zw), two * (zx - yw), two * (xy - zw),      one - two * (zz + xx),
              two * (yz + xw),       two * (zx + yw), two * (yz - xw), one - two * (yy + xx)};
}

Fix64Matrix Fix64Matrix::CreateFromYawPitchRoll(Fix64 yaw, Fix64 pitch, Fix64 roll) {
    Fix64Quaternion quaternion;
    // The order in which the three angles combine is settled by the quaternion, not here.
    Fix64Quaternion::CreateFromYawPitchRoll(yaw, pitch, roll, quaternion);
    return CreateFromQuaternion(quaternion);
}

std::string Fix64Matrix::ToString() const {
    // Prints raw integers row by row, so equal text means equal bits; a one appears as 4294967296.
    return fmt::format("{}|{}|{}|{}|{}|{}|{}|{}|{}", M11.RawValue(), M12.RawValue(), M13.RawValue(), M21.RawValue(),
                       M22.RawValue(), M23.RawValue(), M31.RawValue(), M32.RawValue(), M33.RawValue());
}

Fix64Matrix operator*(const Fix64Matrix& a, const Fix64Matrix& b) {
    return Fix64Matrix::Multiply(a, b);
}

Fix64Matrix operator+(const Fix64Matrix& a, const Fix64Matrix& b) {
    return Fix64Matrix::Add(a, b);
}

Fix64Matrix operator-(const Fix64Matrix& a, const Fix64Matrix& b) {
    // Subtracts by adding b times minus one.
    return Fix64Matrix::Add(a, Fix64Matrix::Multiply(b, -Fix64::One));
}

Fix64Vector operator*(const Fix64Vector& value, const Fix64Matrix& matrix) {
    Fix64Vector result;
    // Uses the transposed product, as Fix64BBox::InverseTransform does; for a rotation this turns
    // the vector the opposite way to Fix64Vector::Transform.
    Fix64Vector::TransposedTransform(value, matrix, result);
    return result;
}

// Gives the box transforms the matrix they apply to half extents. Result may be the same object as
// matrix.
void Fix64Math::Absolute(const Fix64Matrix& matrix, Fix64Matrix& result) {
    const Fix64Matrix& m = matrix;
    result = {Fix64::Abs(m.M11), Fix64::Abs(m.M12), Fix64::Abs(m.M13), Fix64::Abs(m.M21), Fix64::Abs(m.M22),
              Fix64::Abs(m.M23), Fix64::Abs(m.M31), Fix64::Abs(m.M32), Fix64::Abs(m.M33)};
}

} // namespace Tessaro::FixedMath

/*
 * Builds 4x4 transforms and camera projections and applies them to vectors. The matrix-by-vector
 * product is the core: the matrix product runs it once for each column, and the point and vector
 * transforms differ from each other only in the w they feed it. Projections and the inverse are
 * left to glm and carried over with `std::bit_cast`, which relies on `Matrix4` and `glm::mat4`
 * having the same size and column order.
 */
#include "engine/core/maths/matrix.h"

#include "engine/core/maths/maths.h"

#include <bit>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>

namespace Velder {

// Each column is where one rotated axis ends up, so multiplying whole columns scales along the
// object's own axes, before the turn. The rotation must be of unit length. With z = w = 0.7071 the
// first column is (0, 1, 0): +x turns to +y.
Matrix4 Matrix4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale) {
    const auto [x, y, z, w] = rotation;
    return {{Vector4{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0} * scale.x,
             Vector4{2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0} * scale.y,
             Vector4{2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0} * scale.z,
             {translation.x, translation.y, translation.z, 1}}};
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float near, float far) {
    return std::bit_cast<Matrix4>(glm::orthoLH_NO(left, right, bottom, top, near, far));
}

Matrix4 Matrix4::Perspective(float verticalDegrees, float aspect, float near, float far) {
    return std::bit_cast<Matrix4>(glm::perspectiveLH_NO(verticalDegrees * Maths::DegToRad, aspect, near, far));
}

// Only a determinant of exactly zero counts as singular; a nearly singular matrix is still
// inverted, with very large elements.
Matrix4 Matrix4::Inverse() const {
    const auto matrix = std::bit_cast<glm::mat4>(*this);
    return std::bit_cast<Matrix4>(glm::determinant(matrix) == 0 ? glm::mat4(0) : glm::inverse(matrix));
}

// The product applies `other` first, then this matrix.
Matrix4 Matrix4::operator*(const Matrix4& other) const {
    return {{*this * other.columns[0], *this * other.columns[1], *this * other.columns[2], *this * other.columns[3]}};
}

Vector4 Matrix4::operator*(Vector4 v) const {
    const auto& [a, b, c, d] = columns;
    return {a.x * v.x + b.x * v.y + c.x * v.z + d.x * v.w, a.y * v.x + b.y * v.y + c.y * v.z + d.y * v.w,
            a.z * v.x + b.z * v.y + c.z * v.z + d.z * v.w, a.w * v.x + b.w * v.y + c.w * v.z + d.w * v.w};
}

Vector3 Matrix4::TransformPoint(Vector3 point) const {
    const Vector4 result = *this * Vector4{point.x, point.y, point.z, 1};
    return {result.x, result.y, result.z};
}

// With w = 0 the translation column drops out, so directions and offsets turn and scale but do not
// move.
Vector3 Matrix4::TransformVector(Vector3 vector) const {
    const Vector4 result = *this * Vector4{vector.x, vector.y, vector.z, 0};
    return {result.x, result.y, result.z};
}

// Under `Perspective` w equals the depth z, so a point in the camera's own plane has w = 0 and
// yields zero instead of a division by zero.
Vector3 Matrix4::ProjectPoint(Vector3 point) const {
    const Vector4 result = *this * Vector4{point.x, point.y, point.z, 1};
    return result.w == 0 ? Vector3::Zero : Vector3{result.x, result.y, result.z} / result.w;
}

} // namespace Velder

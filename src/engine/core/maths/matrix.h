#pragma once

#include "engine/core/maths/quaternion.h"

namespace Velder {

/// A column-major 4x4 matrix, laid out as OpenGL expects it. The default is the identity.
struct Matrix4 {
    Vector4 columns[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    /// Scales, then rotates, then translates.
    static Matrix4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    /// Projections for a camera that looks along +z, into clip space with depths from -1 to 1.
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float near, float far);
    static Matrix4 Perspective(float verticalDegrees, float aspect, float near, float far);

    /// All zero for a singular matrix.
    Matrix4 Inverse() const;
    Matrix4 operator*(const Matrix4& other) const;
    Vector4 operator*(Vector4 vector) const;
    bool operator==(const Matrix4&) const = default;

    Vector3 Translation() const { return {columns[3].x, columns[3].y, columns[3].z}; }
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 TransformVector(Vector3 vector) const;
    /// With the perspective divide.
    Vector3 ProjectPoint(Vector3 point) const;
};

} // namespace Velder

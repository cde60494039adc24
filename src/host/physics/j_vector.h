#pragma once

#include <cmath>

namespace Host {

/// The physics engine's single-precision vector. A plain value, so that code which only stores or sends positions
/// needs nothing of the engine itself.
struct JVector {
    static JVector Cross(const JVector& a, const JVector& b) {
        return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
    }

    /// The vector divided by its length.
    static JVector Normalize(const JVector& value) {
        const float length = std::sqrt(value.X * value.X + value.Y * value.Y + value.Z * value.Z);
        return {value.X / length, value.Y / length, value.Z / length};
    }

    friend JVector operator+(const JVector& a, const JVector& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
    friend JVector operator-(const JVector& a, const JVector& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
    friend JVector operator*(const JVector& value, float scale) {
        return {value.X * scale, value.Y * scale, value.Z * scale};
    }
    friend JVector operator*(float scale, const JVector& value) { return value * scale; }
    friend bool operator==(const JVector&, const JVector&) = default;

    float X = 0;
    float Y = 0;
    float Z = 0;
};

/// The physics engine's single-precision rotation quaternion: (X, Y, Z) the vector part and W the scalar part.
struct JQuaternion {
    friend bool operator==(const JQuaternion&, const JQuaternion&) = default;

    float X = 0;
    float Y = 0;
    float Z = 0;
    float W = 1;
};

/// The physics engine's single-precision 3×3 matrix, Mij at row i and column j.
struct JMatrix {
    static JMatrix Identity() { return {1, 0, 0, 0, 1, 0, 0, 0, 1}; }

    friend bool operator==(const JMatrix&, const JMatrix&) = default;

    float M11 = 0;
    float M12 = 0;
    float M13 = 0;
    float M21 = 0;
    float M22 = 0;
    float M23 = 0;
    float M31 = 0;
    float M32 = 0;
    float M33 = 0;
};

/// The physics engine's axis-aligned box, from its smallest to its largest corner.
struct JBBox {
    friend bool operator==(const JBBox&, const JBBox&) = default;

    JVector Min;
    JVector Max;
};

/// The three vertex indices of one triangle of a mesh.
struct TriangleVertexIndices {
    friend bool operator==(const TriangleVertexIndices&, const TriangleVertexIndices&) = default;

    int I0 = 0;
    int I1 = 0;
    int I2 = 0;
};

} // namespace Host

#pragma once

namespace Host {

/// The physics engine's single-precision vector. A plain value, so that code which only stores or sends positions
/// needs nothing of the engine itself.
struct JVector {
    static JVector Cross(const JVector& a, const JVector& b) {
        return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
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

} // namespace Host

#pragma once

#include "engine/core/maths/vector.h"

namespace Velder {

/// A rotation. Euler angles are in degrees and turn about z first, then x, then y.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static const Quaternion Identity;

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles);
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// Turns +z to `forward`.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up);
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Slerp(Quaternion from, Quaternion to, float t);
    static Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t);
    static Quaternion Lerp(Quaternion from, Quaternion to, float t);
    static float Dot(Quaternion a, Quaternion b);
    static float Angle(Quaternion a, Quaternion b);

    /// Each angle lies in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Inverse() const;
    Quaternion Normalized() const;

    Quaternion operator*(Quaternion other) const;
    Vector3 operator*(Vector3 point) const;
    bool operator==(const Quaternion& other) const;
};

inline constexpr Quaternion Quaternion::Identity{};

} // namespace Velder

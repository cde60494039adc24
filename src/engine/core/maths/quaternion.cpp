/*
 * Makes, blends, compares and applies rotations held as unit quaternions. The factories mostly
 * funnel into `AngleAxis`, and products, blends and matrix conversions go through glm by way of
 * the small converters at the top. Multiplication applies the right-hand rotation first. A
 * quaternion and its negation are the same rotation, which is why comparisons take the absolute
 * dot product and `Lerp` flips a sign.
 */
#include "engine/core/maths/quaternion.h"

#include "engine/core/maths/maths.h"

#include <glm/gtc/quaternion.hpp>

namespace Velder {

namespace {

// This constructor takes w first, while `Quaternion` stores it last; swapping the order would
// silently give another rotation.
glm::quat ToGlm(Quaternion q) {
    return {q.w, q.x, q.y, q.z};
}

glm::vec3 ToGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}

Quaternion FromGlm(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}

// Up serves unless `unit` lies within about 26 degrees of the y axis, where the cross product
// would shrink towards zero; Forward takes over there.
Vector3 AnyPerpendicular(Vector3 unit) {
    return Vector3::Cross(std::abs(unit.y) < 0.9f ? Vector3::Up : Vector3::Forward, unit).Normalized();
}

float ToDegrees(double radians) {
    const auto degrees = static_cast<float>(glm::degrees(radians));
    // A rounding error below zero must not read as a whole turn.
    return degrees < -1e-4f ? degrees + 360 : std::max(degrees, 0.f);
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::Up) * AngleAxis(x, Vector3::Right) * AngleAxis(z, Vector3::Forward);
}

Quaternion Quaternion::Euler(Vector3 angles) {
    return Euler(angles.x, angles.y, angles.z);
}

// The axis may have any length. One too short to normalize gives no turn at all.
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    if (degrees == 0 || axis == Vector3::Zero) {
        return Identity;
    }
    return FromGlm(glm::angleAxis(degrees * Maths::DegToRad, ToGlm(axis.Normalized())));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    forward = forward.Normalized();
    if (forward == Vector3::Zero) {
        return Identity;
    }
    // Right is perpendicular to both inputs, and the cross product below rebuilds an exact up from
    // it, so `up` need not be perpendicular to `forward`. When the two are parallel no right
    // exists, and the shortest turn from +z is used.
    const Vector3 right = Vector3::Cross(up, forward).Normalized();
    if (right == Vector3::Zero) {
        return FromToRotation(Vector3::Forward, forward);
    }
    return FromGlm(glm::quat_cast(glm::mat3(ToGlm(right), ToGlm(Vector3::Cross(forward, right)), ToGlm(forward))));
}

// Parallel inputs leave no axis. For opposite ones any perpendicular axis gives the half turn; for
// equal ones the angle is 0 and `AngleAxis` returns the identity.
Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    from = from.Normalized();
    const Vector3 axis = Vector3::Cross(from, to.Normalized());
    return AngleAxis(Vector3::Angle(from, to), axis == Vector3::Zero ? AnyPerpendicular(from) : axis);
}

Quaternion Quaternion::Slerp(Quaternion from, Quaternion to, float t) {
    return SlerpUnclamped(from, to, Maths::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion from, Quaternion to, float t) {
    return FromGlm(glm::slerp(ToGlm(from), ToGlm(to), t)).Normalized();
}

// Blends the components and renormalizes, so the turning speed is not quite even as it is with
// `Slerp`. If the dot product is -0.5, `to` is negated first, which keeps the blend on the shorter
// arc.
Quaternion Quaternion::Lerp(Quaternion from, Quaternion to, float t) {
    t = Maths::Clamp01(t);
    return FromGlm(ToGlm(from) * (1 - t) + ToGlm(to) * (t * Maths::Sign(Dot(from, to)))).Normalized();
}

float Quaternion::Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// The dot product is the cosine of half the angle: 0.7071 gives 45 degrees, doubled to 90. The cap
// at 1 keeps a rounding error from making `acos` return NaN.
float Quaternion::Angle(Quaternion a, Quaternion b) {
    return a == b ? 0 : 2 * std::acos(std::min(std::abs(Dot(a, b)), 1.f)) * Maths::RadToDeg;
}

// Reads the angles off the rotation matrix, indexed column first, in double precision because
// `asin` is very sensitive near 1. Pitch comes from `asin`, so it lands in 0 to 90 or 270 to 360.
// `Euler(100, 0, 0)` therefore reads back as about (80, 180, 180), the same rotation in other
// numbers.
Vector3 Quaternion::EulerAngles() const {
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(w, x, y, z)));
    const double sinPitch = -m[2][1];
    if (std::abs(sinPitch) > 0.9999999) {
        // Straight up or down, yaw and roll turn about one axis; all of it goes to yaw.
        return {sinPitch > 0 ? 90.f : 270.f, ToDegrees(std::atan2(-m[0][2], m[0][0])), 0};
    }
    return {ToDegrees(std::asin(sinPitch)), ToDegrees(std::atan2(m[2][0], m[2][2])),
            ToDegrees(std::atan2(m[0][1], m[1][1]))};
}

// The conjugate, which is the inverse only for a unit quaternion.
Quaternion Quaternion::Inverse() const {
    return {-x, -y, -z, w};
}

Quaternion Quaternion::Normalized() const {
    return FromGlm(glm::normalize(ToGlm(*this)));
}

Quaternion Quaternion::operator*(Quaternion other) const {
    return FromGlm(ToGlm(*this) * ToGlm(other));
}

// Gives the same result as multiplying by the quaternion, the point and the conjugate, with just
// two cross products. It needs unit length; otherwise the point is distorted.
Vector3 Quaternion::operator*(Vector3 point) const {
    const Vector3 axis{x, y, z};
    const Vector3 twice = Vector3::Cross(axis, point) * 2;
    return point + twice * w + Vector3::Cross(axis, twice);
}

// Rotations less than about 0.16 degrees apart count as equal, so `Angle` reports 0 for them.
bool Quaternion::operator==(const Quaternion& other) const {
    return std::abs(Dot(*this, other)) > 0.999999f;
}

} // namespace Velder

/*
 * Supplies single-precision vector and quaternion arithmetic and copies values field by field
 * between the physics types and the engine's. The three interpolation functions share one pattern:
 * derive two weights from the amount, blend with Weighted and, except in Slerp, normalise. Each
 * stores its result in one last assignment, so the output may be the same object as an input.
 * Nothing here keeps state.
 */
#include "framework/simulation/physics/physics_value_extensions.h"

#include <cmath>

using Host::JBBox;
using Host::JQuaternion;
using Host::JVector;

namespace JVectorExtensions {

namespace {
constexpr float epsilon = 1e-5f;
}

JVector Normalized(const JVector& v) {
    const float squared = v.X * v.X + v.Y * v.Y + v.Z * v.Z;
    // The test is on the squared length, so the cut falls near a length of 0.00316: (0.003, 0, 0)
    // gives zero, (0.004, 0, 0) gives (1, 0, 0).
    if (squared < epsilon) {
        return {};
    }
    const float length = std::sqrt(squared);
    return {v.X / length, v.Y / length, v.Z / length};
}

JVector ZeroYValue(const JVector& v) {
    return {v.X, 0, v.Z};
}

float DistanceSQ(const JVector& v, const JVector& other) {
    const JVector d = v - other;
    return d.X * d.X + d.Y * d.Y + d.Z * d.Z;
}

float LengthXZ(const JVector& v) {
    return std::sqrt(v.X * v.X + v.Z * v.Z);
}

bool NearlyEquals(const JVector& v, const JVector& other, float sqMagnitudePrecision) {
    // With a precision of 0.01, points 0.05 apart pass, as 0.0025 is below it; a precision of 0
    // rejects even equal points.
    return DistanceSQ(v, other) < sqMagnitudePrecision;
}

JVector ToPhysics(const Velder::Vector3& v) {
    return {v.x, v.y, v.z};
}

Velder::Vector3 ToVelder(const JVector& v) {
    return {v.X, v.Y, v.Z};
}

JVector ToPhysics(const Velder::Vector2& v) {
    return {v.x, v.y, 0};
}

Velder::Vector2 ToVelderVector2(const JVector& v) {
    // Drops Z, so a vector survives the trip there and back only when its Z is 0.
    return {v.X, v.Y};
}

} // namespace JVectorExtensions

namespace JQuaternionExtensions {

Velder::Quaternion ToVelder(const JQuaternion& q) {
    return {q.X, q.Y, q.Z, q.W};
}

} // namespace JQuaternionExtensions

namespace JQuaternionUtils {

namespace {

float Dot(const JQuaternion& a, const JQuaternion& b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z + a.W * b.W;
}

JQuaternion Weighted(const JQuaternion& a, float wa, const JQuaternion& b, float wb) {
    return {wa * a.X + wb * b.X, wa * a.Y + wb * b.Y, wa * a.Z + wb * b.Z, wa * a.W + wb * b.W};
}

JQuaternion Normalised(const JQuaternion& q) {
    const float length = std::sqrt(Dot(q, q));
    return {q.X / length, q.Y / length, q.Z / length, q.W / length};
}

} // namespace

JQuaternion LookRotation(const JVector& forward) {
    const float length = std::sqrt(forward.X * forward.X + forward.Y * forward.Y + forward.Z * forward.Z);
    // Dividing both by the same length leaves the angle unchanged. A forward of (1, 0, 0) gives a
    // yaw of 90 degrees and the quaternion (0, 0.707, 0, 0.707).
    const auto yaw = static_cast<float>(
        std::atan2(static_cast<double>(forward.X / length), static_cast<double>(forward.Z / length)));
    // The yaw-pitch-roll rotation with no pitch and no roll.
    return {0, std::sin(yaw * 0.5f), 0, std::cos(yaw * 0.5f)};
}

JQuaternion& SlerpQuaternion(const JQuaternion& a, const JQuaternion& b, float t, JQuaternion& r) {
    const float theta = acos(Dot(a, b));
    const float w1 = sin((1 - t) * theta) / sin(theta);
    const float w2 = sin(t * theta) / sin(theta);
    r = Normalised(Weighted(a, w1, b, w2));
    return r;
}

void LerpQuaternion(const JQuaternion& quaternion1, const JQuaternion& quaternion2, float amount, JQuaternion& result) {
    // A quaternion and its negative are the same rotation, so a negative dot product flips the
    // second weight to reach the nearer one.
    const float sign = Dot(quaternion1, quaternion2) >= 0 ? 1.0f : -1.0f;
    result = Normalised(Weighted(quaternion1, 1 - amount, quaternion2, sign * amount));
}

void Slerp(const JQuaternion& quaternion1, const JQuaternion& quaternion2, float amount, JQuaternion& result) {
    float d = Dot(quaternion1, quaternion2);
    float sign = 1;
    if (d < 0) {
        d = -d;
        sign = -1;
    }
    float w1 = 0;
    float w2 = 0;
    // Nearly equal inputs bring sin(theta) close to zero, and the linear weights avoid dividing by
    // it. Below this limit theta stays above about 0.0014.
    if (d > 0.999999f) {
        w1 = 1 - amount;
        w2 = sign * amount;
    } else {
        const float theta = acos(d);
        w1 = sin((1 - amount) * theta) / sin(theta);
        w2 = sign * sin(amount * theta) / sin(theta);
    }
    result = Weighted(quaternion1, w1, quaternion2, w2);
}

float acos(float v) {
    // The interpolations above call this one, not the standard function; input outside -1 to 1
    // gives NaN.
    return static_cast<float>(std::acos(static_cast<double>(v)));
}

float sin(float v) {
    return static_cast<float>(std::sin(static_cast<double>(v)));
}

} // namespace JQuaternionUtils

namespace JBBoxExtensions {

float GetDistanceSquaredToPointIgnoreY(const JBBox& box, const JVector& point) {
    const auto gap = [](float value, float min, float max) {
        return value < min ? min - value : value > max ? value - max : 0.0f;
    };
    // A point at x 5, z -4 and a box from 0 to 2 on both axes give gaps of 3 and 4, so 25. Inside
    // the box both gaps are 0.
    const float dx = gap(point.X, box.Min.X, box.Max.X);
    const float dz = gap(point.Z, box.Min.Z, box.Max.Z);
    return dx * dx + dz * dz;
}

} // namespace JBBoxExtensions

namespace PhysicsModelExtensions {

Velder::Vector3 ToVelder(const JVector& v) {
    return {v.X, v.Y, v.Z};
}

Velder::Quaternion ToVelder(const JQuaternion& q) {
    return {q.X, q.Y, q.Z, q.W};
}

JVector ToPhysics(const Velder::Vector3& v) {
    return {v.x, v.y, v.z};
}

JQuaternion ToPhysics(const Velder::Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

} // namespace PhysicsModelExtensions

/*
 * Implements the vector operations that need square roots, trigonometry or the scalar helpers.
 * Several `Vector2` methods convert to `Vector3` with z = 0, run the version there and drop z
 * again, so both types share the same thresholds and edge cases. Lengths are tested before
 * dividing, so zero vectors give defined results.
 */
#include "engine/core/maths/vector.h"

#include "engine/core/maths/maths.h"

#include <algorithm>
#include <cmath>

namespace Velder {

float Vector2::Magnitude() const {
    return std::sqrt(SqrMagnitude());
}

Vector2 Vector2::Normalized() const {
    return Vector3(*this).Normalized().XY();
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).Magnitude();
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    return Vector3::Angle(from, to);
}

Vector2 Vector2::Min(Vector2 a, Vector2 b) {
    return Vector3::Min(a, b).XY();
}

Vector2 Vector2::Max(Vector2 a, Vector2 b) {
    return Vector3::Max(a, b).XY();
}

Vector2 Vector2::Lerp(Vector2 from, Vector2 to, float t) {
    return LerpUnclamped(from, to, Maths::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(Vector2 from, Vector2 to, float t) {
    return from + (to - from) * t;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    return Vector3::MoveTowards(current, target, maxDistance).XY();
}

float Vector3::Magnitude() const {
    return std::sqrt(SqrMagnitude());
}

// Vectors no longer than 1e-5 become exactly zero, so callers can compare the result with `Zero`
// to detect a missing direction.
Vector3 Vector3::Normalized() const {
    const float length = Magnitude();
    return length > 1e-5f ? *this / length : Zero;
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).Magnitude();
}

// The result is unsigned, from 0 to 180, and is 0 when either vector is zero. Rounding can push
// the cosine of parallel vectors just past 1, where `acos` gives NaN, hence the clamp.
float Vector3::Angle(Vector3 from, Vector3 to) {
    const float lengths = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    return lengths < 1e-15f ? 0 : std::acos(Maths::Clamp(Dot(from, to) / lengths, -1.f, 1.f)) * Maths::RadToDeg;
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vector3 Vector3::Lerp(Vector3 from, Vector3 to, float t) {
    return LerpUnclamped(from, to, Maths::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(Vector3 from, Vector3 to, float t) {
    return from + (to - from) * t;
}

// From x = 0 to x = 10 with a maximum of 3 this gives 3. A negative maximum moves away from the
// target, and the test for a zero distance then prevents a division by zero.
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const Vector3 way = target - current;
    const float distance = way.Magnitude();
    return distance <= maxDistance || distance == 0 ? target : current + way / distance * maxDistance;
}

// `onto` may have any length: (3, 4, 0) onto (2, 0, 0) gives (3, 0, 0). A zero `onto` gives zero,
// so `ProjectOnPlane` with a zero normal returns its vector unchanged.
Vector3 Vector3::Project(Vector3 vector, Vector3 onto) {
    const Vector3 axis = onto.Normalized();
    return axis * Dot(vector, axis);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 normal) {
    return vector - Project(vector, normal);
}

} // namespace Velder

/*
 * Does the arithmetic of a replicated placement: comparing, copying and pooling it, steering it
 * towards a point and converting its rotation. Steering runs through MoveLookTowards, which asks
 * IsNear first, then lets LookAt set the rotation and MoveTowards add the step that
 * GetLinearMovementVector works out. Equality allows a tolerance, while hashes and text use the
 * values as they are.
 */
#include "framework/multiplayer/transform/transform.h"

#include "framework/collections/pooling/object_pool.h"
#include "framework/core/hashing/cryptography_utils.h"
#include "framework/simulation/physics/quaternion_extension.h"

#include <cmath>
#include <fmt/core.h>
#include <functional>

namespace Tessaro::Multiplayer {

using Host::JMatrix;
using Host::JQuaternion;
using Host::JVector;
using Utils::CryptographyUtils::HashCombine;

namespace {

/// Below this squared distance a target gives no direction to face.
constexpr float LookAtMinSqr = 1e-4f;

// The bound is strict, and a NaN on either side gives false. With the tolerance of 0.05, 1.00 and
// 1.04 are near, 1.00 and 1.06 are not.
bool Near(float a, float b) {
    return std::fabs(a - b) < Transform::Tolerance;
}

bool Near(const JVector& a, const JVector& b) {
    return Near(a.X, b.X) && Near(a.Y, b.Y) && Near(a.Z, b.Z);
}

bool Near(const JQuaternion& a, const JQuaternion& b) {
    return Near(a.X, b.X) && Near(a.Y, b.Y) && Near(a.Z, b.Z) && Near(a.W, b.W);
}

int HashOf(float value) {
    return static_cast<int>(std::hash<float>()(value));
}

// With atan2(d.X, d.Z) a target along +Z gives yaw 0 and one along +X a quarter turn, the
// quaternion (0, 0.707, 0, 0.707). The height difference is left out, so the facing stays level.
JQuaternion YawTowards(const JVector& from, const JVector& to) {
    const JVector d = to - from;
    return PhysicsValues::CreateFromYawPitchRoll(std::atan2(d.X, d.Z), 0, 0);
}

} // namespace

namespace PhysicsValues {

float SquaredLength(const JVector& value) {
    return value.X * value.X + value.Y * value.Y + value.Z * value.Z;
}

// Multiplies the three half-angle quaternions so that roll acts first, then pitch, then yaw.
// Angles are in radians.
JQuaternion CreateFromYawPitchRoll(float yaw, float pitch, float roll) {
    const float sr = std::sin(roll * 0.5f);
    const float cr = std::cos(roll * 0.5f);
    const float sp = std::sin(pitch * 0.5f);
    const float cp = std::cos(pitch * 0.5f);
    const float sy = std::sin(yaw * 0.5f);
    const float cy = std::cos(yaw * 0.5f);
    return {cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
            cy * cp * cr + sy * sp * sr};
}

std::string ToString(const JVector& value) {
    return fmt::format("({}, {}, {})", value.X, value.Y, value.Z);
}

std::string ToString(const JQuaternion& value) {
    return fmt::format("({}, {}, {}, {})", value.X, value.Y, value.Z, value.W);
}

int GetHashCode(const JVector& value) {
    return HashOf(value.X) ^ HashOf(value.Y) ^ HashOf(value.Z);
}

int GetHashCode(const JQuaternion& value) {
    return HashOf(value.X) ^ HashOf(value.Y) ^ HashOf(value.Z) ^ HashOf(value.W);
}

// The quaternion must have unit length, since the diagonal relies on the four squares adding up to
// 1. Its negation gives the same matrix, as the entries are built from products of two components.
JMatrix ToMatrix(const JQuaternion& q) {
    const float xx = q.X * q.X;
    const float yy = q.Y * q.Y;
    const float zz = q.Z * q.Z;
    const float xy = q.X * q.Y;
    const float xz = q.X * q.Z;
    const float yz = q.Y * q.Z;
    const float wx = q.W * q.X;
    const float wy = q.W * q.Y;
    const float wz = q.W * q.Z;
    return {1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy), 2 * (xy + wz),    1 - 2 * (xx + zz),
            2 * (yz - wx),     2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)};
}

JQuaternion FromMatrix(const JMatrix& m) {
    // From the largest of the four candidates, so that no division comes near zero.
    const float trace = m.M11 + m.M22 + m.M33;
    // Here W exceeds one half, and s is four times W. The identity has trace 3, so s is 4 and W is
    // 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1) * 2;
        return {(m.M32 - m.M23) / s, (m.M13 - m.M31) / s, (m.M21 - m.M12) / s, s / 4};
    }
    // X is the largest of X, Y and Z here. A half turn about x has the diagonal (1, -1, -1) and
    // trace -1, so s is 4 and X is 1.
    if (m.M11 > m.M22 && m.M11 > m.M33) {
        const float s = std::sqrt(1 + m.M11 - m.M22 - m.M33) * 2;
        return {s / 4, (m.M12 + m.M21) / s, (m.M13 + m.M31) / s, (m.M32 - m.M23) / s};
    }
    if (m.M22 > m.M33) {
        const float s = std::sqrt(1 + m.M22 - m.M11 - m.M33) * 2;
        return {(m.M12 + m.M21) / s, s / 4, (m.M23 + m.M32) / s, (m.M13 - m.M31) / s};
    }
    const float s = std::sqrt(1 + m.M33 - m.M11 - m.M22) * 2;
    return {(m.M13 + m.M31) / s, (m.M23 + m.M32) / s, s / 4, (m.M21 - m.M12) / s};
}

} // namespace PhysicsValues

bool Transform::Compare(const Transform* a, const Transform* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return Near(a->Position, b->Position) && Near(a->Rotation, b->Rotation) && Near(a->Scale, b->Scale);
}

void Transform::Copy(const ICopyable& other) {
    const auto* source = dynamic_cast<const Transform*>(&other);
    if (source == nullptr) {
        throw Velder::NullReferenceException("A transform can copy only another transform.");
    }
    Position = source->Position;
    Rotation = source->Rotation;
    Scale = source->Scale;
}

Velder::Ref<Velder::Object> Transform::Clone(const Velder::Ref<Pooling::ObjectPool>& pool) const {
    return Cloned(pool);
}

Velder::Ref<Transform> Transform::Cloned(const Velder::Ref<Pooling::ObjectPool>& pool) const {
    const auto copy = pool ? pool->Get<Transform>() : Velder::Make<Transform>();
    // Copy overwrites all three fields, so values left in a pooled instance do not matter.
    copy->Copy(*this);
    return copy;
}

void Transform::Reset() {
    Position = {};
    Rotation = {};
    Scale = {1, 1, 1};
}

JVector Transform::GetLinearMovementVector(const JVector& targetPos, float speed, float dt) const {
    JVector d = targetPos - Position;
    const float lengthSqr = PhysicsValues::SquaredLength(d);
    float step = speed * dt;
    // A step that would reach the target is cut to the remaining distance. With speed 10 and dt
    // 0.5 the step is 5: a target 3 away gives 9 <= 25 and a move of 3, one 10 away a move of 5.
    if (lengthSqr <= step * step) {
        step = std::sqrt(lengthSqr);
    }
    // A zero vector has no direction to normalize; it stays zero, and so does the result.
    if (lengthSqr > 0) {
        d = JVector::Normalize(d);
    }
    return d * step;
}

void Transform::MoveTowards(const JVector& targetPos, float speed, float dt) {
    Position = Position + GetLinearMovementVector(targetPos, speed, dt);
}

void Transform::LookAt(const JVector& targetPos) {
    if (PhysicsValues::SquaredLength(targetPos - Position) <= LookAtMinSqr) {
        return;
    }
    Rotation = YawTowards(Position, targetPos);
}

bool Transform::MoveLookTowards(const JVector& targetPos, float speed, float dt, float deltaSqr) {
    if (IsNear(targetPos, deltaSqr)) {
        return false;
    }
    // Facing comes before moving: a step that lands on the target would leave LookAt no direction.
    LookAt(targetPos);
    MoveTowards(targetPos, speed, dt);
    return true;
}

bool Transform::IsNear(const JVector& pos, float deltaSqr) const {
    // With positive scales the largest one decides. A distance of 2 and a scale of (1, 1, 2) give
    // (4, 4, 8), which is not within a deltaSqr of 5.
    const JVector scaled = Scale * PhysicsValues::SquaredLength(pos - Position);
    return scaled.X <= deltaSqr && scaled.Y <= deltaSqr && scaled.Z <= deltaSqr;
}

JVector Transform::Forward() const {
    return QuaternionExtension::Forward(Rotation);
}

int Transform::GetHashCode() const {
    return HashCombine(HashCombine(PhysicsValues::GetHashCode(Position), PhysicsValues::GetHashCode(Rotation)),
                       PhysicsValues::GetHashCode(Scale));
}

std::string Transform::ToString() const {
    return "[Transform: Position=" + PhysicsValues::ToString(Position) +
           ", Rotation=" + PhysicsValues::ToString(Rotation) + ", Scale=" + PhysicsValues::ToString(Scale) + "]";
}

namespace TransformExtension {

JVector Forward(const Transform& t) {
    return QuaternionExtension::Forward(t.Rotation);
}

JVector Right(const Transform& t) {
    return QuaternionExtension::Right(t.Rotation);
}

JVector Up(const Transform& t) {
    return QuaternionExtension::Up(t.Rotation);
}

void LookAt(Transform& t, const JVector& targetPos) {
    // For a target at the position itself atan2(0, 0) is 0, so the rotation becomes yaw 0 rather
    // than staying as it was.
    t.Rotation = YawTowards(t.Position, targetPos);
}

} // namespace TransformExtension

} // namespace Tessaro::Multiplayer

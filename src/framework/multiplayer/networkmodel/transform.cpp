/*
 * Moves, turns, compares and serializes a fixed-point placement. MoveLookTowards combines the
 * other steps: IsNear decides whether to stop, LookAt sets the heading, and MoveTowards adds the
 * vector from GetLinearMovementVector. Distances are compared as squares throughout, and
 * thresholds are built by dividing whole numbers in fixed point, so no floating-point value
 * enters. The serializer and the parser must keep the same field order.
 */
#include "framework/multiplayer/networkmodel/transform.h"

#include "framework/collections/pooling/object_pool.h"
#include "framework/core/hashing/cryptography_utils.h"
#include "framework/simulation/fixed/fix64_coders.h"

namespace Tessaro::NetworkModel {

using FixedMath::Fix64;
using FixedMath::Fix64Quaternion;
using FixedMath::Fix64Vector;
using Utils::CryptographyUtils::HashCombine;

TransformSerializer TransformSerializer::Instance;
TransformParser TransformParser::Instance;

namespace {

Fix64 LookAtMinSqr() {
    return Fix64(1) / Fix64(10000);
}

// Since 0 selects the default, it cannot be used to ask for an exact match.
Fix64 OrDefault(Fix64 deltaSqr, int denominator) {
    return deltaSqr == Fix64::Zero ? Fix64(1) / Fix64(denominator) : deltaSqr;
}

void FaceHorizontally(Transform& transform, const Fix64Vector& d) {
    // Yaw is measured from the z axis: an offset along +z gives 0, one along +x a quarter turn.
    // Pitch and roll are zero, so any earlier tilt is lost.
    Fix64Quaternion::CreateFromYawPitchRoll(Fix64::Atan2(d.x, d.z), Fix64::Zero, Fix64::Zero, transform.Rotation);
}

} // namespace

void Transform::Copy(const ICopyable& other) {
    if (const auto* source = dynamic_cast<const Transform*>(&other)) {
        Position = source->Position;
        Rotation = source->Rotation;
        Scale = source->Scale;
    }
}

Velder::Ref<Velder::Object> Transform::Clone(const Velder::Ref<Pooling::ObjectPool>& pool) const {
    return Cloned(pool);
}

Velder::Ref<Transform> Transform::Cloned(const Velder::Ref<Pooling::ObjectPool>& pool) const {
    const auto copy = pool ? pool->Get<Transform>() : Velder::Make<Transform>();
    // An instance from the pool may hold old values; Copy overwrites all three fields.
    copy->Copy(*this);
    return copy;
}

void Transform::Reset() {
    Position = Fix64Vector::Zero;
    Rotation = Fix64Quaternion::Identity;
    Scale = Fix64Vector::One;
}

Fix64Vector Transform::GetLinearMovementVector(const Fix64Vector& targetPos, Fix64 speed, Fix64 dt) const {
    Fix64Vector d = targetPos - Position;
    const Fix64 s = d.SqrMagnitude();
    const Fix64 step = speed * dt;
    // With speed 2 and dt 0.5 the step is 1. A target 3 away has s = 9, above 1, so the move is 1
    // long; one 0.5 away has s = 0.25, so the move is its exact distance and lands on it.
    const Fix64 length = s <= step * step ? Fix64::Sqrt(s) : step;
    // At the target itself the vector is zero and has no direction to normalize; the result is
    // then zero.
    if (s > Fix64::Zero) {
        d.Normalize();
    }
    return d * length;
}

void Transform::MoveTowards(const Fix64Vector& targetPos, Fix64 speed, Fix64 dt) {
    Position = Position + GetLinearMovementVector(targetPos, speed, dt);
}

void Transform::LookAt(const Fix64Vector& targetPos) {
    const Fix64Vector d = targetPos - Position;
    if (d.SqrMagnitude() <= LookAtMinSqr()) {
        return;
    }
    FaceHorizontally(*this, d);
}

bool Transform::MoveLookTowards(const Fix64Vector& targetPos, Fix64 speed, Fix64 dt, Fix64 deltaSqr) {
    // The default is filled in here, so the value that reaches IsNear is not 0 and its own larger
    // default does not apply.
    if (IsNear(targetPos, OrDefault(deltaSqr, 100))) {
        return false;
    }
    // Turning comes before moving, because a step that lands on the target would leave no
    // direction to face. That last step still returns true; the next call returns false.
    LookAt(targetPos);
    MoveTowards(targetPos, speed, dt);
    return true;
}

bool Transform::IsNear(const Fix64Vector& pos, Fix64 deltaSqr) const {
    const Fix64 limit = OrDefault(deltaSqr, 10);
    const Fix64 s = (pos - Position).SqrMagnitude();
    // A larger scale shrinks the range. With a limit of 0.1 and s = 0.04, a scale of 2 gives 0.08
    // and is near, while a scale of 3 gives 0.12 and is not.
    return Scale.x * s <= limit && Scale.y * s <= limit && Scale.z * s <= limit;
}

Fix64Vector Transform::Forward() const {
    return Fix64QuaternionExtension::Forward(Rotation);
}

int Transform::GetHashCode() const {
    return HashCombine(HashCombine(Position.GetHashCode(), Rotation.GetHashCode()), Scale.GetHashCode());
}

std::string Transform::ToString() const {
    return "[Transform: Position=" + Position.ToString() + ", Rotation=" + Rotation.ToString() +
           ", Scale=" + Scale.ToString() + "]";
}

namespace TransformExtension {

Fix64Vector Forward(const Transform& transform) {
    return Fix64QuaternionExtension::Forward(transform.Rotation);
}

Fix64Vector Right(const Transform& transform) {
    return Fix64QuaternionExtension::Right(transform.Rotation);
}

void LookAt(Transform& transform, const Fix64Vector& targetPos) {
    FaceHorizontally(transform, targetPos - transform.Position);
}

} // namespace TransformExtension

// Three, four and three values of 8 bytes each make up the 80 bytes. Parse reads them in this
// order, so a change here needs the same change there.
void TransformSerializer::Serialize(const Velder::Ref<Transform>& newObj, IO::IWriter& writer) {
    FixedMath::Fix64VectorSerializer::Instance.Serialize(newObj->Position, writer);
    FixedMath::Fix64QuaternionSerializer::Instance.Serialize(newObj->Rotation, writer);
    FixedMath::Fix64VectorSerializer::Instance.Serialize(newObj->Scale, writer);
}

Velder::Ref<Transform> TransformParser::Parse(IO::IReader& reader) {
    const auto transform = Velder::Make<Transform>();
    transform->Position = FixedMath::Fix64VectorParser::Instance.Parse(reader);
    transform->Rotation = FixedMath::Fix64QuaternionParser::Instance.Parse(reader);
    transform->Scale = FixedMath::Fix64VectorParser::Instance.Parse(reader);
    return transform;
}

} // namespace Tessaro::NetworkModel

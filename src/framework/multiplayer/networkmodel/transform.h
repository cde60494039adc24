#pragma once

#include "framework/core/disposable.h"
#include "framework/data/records/copyable.h"
#include "framework/data/records/read_parser.h"
#include "framework/data/records/write_serializer.h"
#include "framework/simulation/fixed/fix64_quaternion.h"

namespace Tessaro::NetworkModel {

/// Where an object of the fixed-point scene stands. Every step is fixed-point arithmetic in one order, so that the
/// same inputs move and turn it identically on every machine.
class Transform final : public Velder::Object, public IO::ICopyable, public IO::IPoolCloneable, public IDisposable {
public:
    using Fix64 = FixedMath::Fix64;
    using Fix64Vector = FixedMath::Fix64Vector;
    using Fix64Quaternion = FixedMath::Fix64Quaternion;

    Transform() = default;
    explicit Transform(Fix64Vector position, Fix64Quaternion rotation = Fix64Quaternion::Identity,
                       Fix64Vector scale = Fix64Vector::One)
        : Position(position), Rotation(rotation), Scale(scale) {}

    /// A new instance each time.
    static Velder::Ref<Transform> Identity() { return Velder::Make<Transform>(); }

    /// By the raw values.
    friend bool operator==(const Transform& a, const Transform& b) {
        return a.Position == b.Position && a.Rotation.x == b.Rotation.x && a.Rotation.y == b.Rotation.y &&
               a.Rotation.z == b.Rotation.z && a.Rotation.w == b.Rotation.w && a.Scale == b.Scale;
    }
    bool Equals(const Transform& other) const { return *this == other; }

    /// Does nothing for anything but a transform.
    void Copy(const ICopyable& other) override;
    Velder::Ref<Velder::Object> Clone(const Velder::Ref<Pooling::ObjectPool>& pool) const override;
    Velder::Ref<Transform> Cloned(const Velder::Ref<Pooling::ObjectPool>& pool = nullptr) const;
    void Reset();
    void Dispose() override { Reset(); }

    /// One step towards the target, never past it.
    Fix64Vector GetLinearMovementVector(const Fix64Vector& targetPos, Fix64 speed, Fix64 dt) const;
    void MoveTowards(const Fix64Vector& targetPos, Fix64 speed, Fix64 dt);
    /// Turns about the vertical axis; a target within a hundredth changes nothing.
    void LookAt(const Fix64Vector& targetPos);
    /// False, without moving, once near the target; a `deltaSqr` of 0 stands for a hundredth.
    bool MoveLookTowards(const Fix64Vector& targetPos, Fix64 speed, Fix64 dt, Fix64 deltaSqr);
    /// The squared distance, scaled by each axis of `Scale`, is within `deltaSqr` on all three; a `deltaSqr` of 0
    /// stands for a tenth.
    bool IsNear(const Fix64Vector& pos, Fix64 deltaSqr) const;
    Fix64Vector Forward() const;

    int GetHashCode() const;
    std::string ToString() const;

    Fix64Vector Position = Fix64Vector::Zero;
    Fix64Quaternion Rotation = Fix64Quaternion::Identity;
    Fix64Vector Scale = Fix64Vector::One;
};

namespace TransformExtension {

Transform::Fix64Vector Forward(const Transform& transform);
Transform::Fix64Vector Right(const Transform& transform);
/// As `Transform::LookAt`, without the minimum distance.
void LookAt(Transform& transform, const Transform::Fix64Vector& targetPos);

} // namespace TransformExtension

/// Position, rotation and scale as raw fixed-point values: 80 bytes.
class TransformSerializer final : public IO::IWriteSerializer<Velder::Ref<Transform>> {
public:
    static TransformSerializer Instance;

    void Serialize(const Velder::Ref<Transform>& newObj, IO::IWriter& writer) override;
};

class TransformParser final : public IO::IReadParser<Velder::Ref<Transform>> {
public:
    static TransformParser Instance;

    Velder::Ref<Transform> Parse(IO::IReader& reader) override;
};

} // namespace Tessaro::NetworkModel

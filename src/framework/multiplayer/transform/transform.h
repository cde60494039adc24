#pragma once

#include "framework/core/disposable.h"
#include "framework/data/records/copyable.h"
#include "host/physics/j_vector.h"

#include <string>

namespace Tessaro::Multiplayer {

/// Where a replicated object stands, in the physics engine's floats, with the steering that server-side behaviours
/// use. Each holder owns its own instance and copies values into it; instances go through the scene's pool.
class Transform final : public Velder::Object, public IO::ICopyable, public IO::IPoolCloneable, public IDisposable {
public:
    /// Components that differ by less than this count as equal, so that such moves are not sent.
    static constexpr float Tolerance = 0.05f;

    Transform() = default;
    explicit Transform(Host::JVector position, Host::JQuaternion rotation = {}, Host::JVector scale = {1, 1, 1})
        : Position(position), Rotation(rotation), Scale(scale) {}

    /// A new instance each time.
    static Velder::Ref<Transform> Identity() { return Velder::Make<Transform>(); }

    /// Within the tolerance on every component; two absent transforms are equal.
    static bool Compare(const Transform* a, const Transform* b);
    bool Equals(const Transform& other) const { return Compare(this, &other); }
    friend bool operator==(const Transform& a, const Transform& b) { return Compare(&a, &b); }

    /// Throws `NullReferenceException` for anything but a transform.
    void Copy(const ICopyable& other) override;
    Velder::Ref<Velder::Object> Clone(const Velder::Ref<Pooling::ObjectPool>& pool) const override;
    /// Without a pool the copy is newly made.
    Velder::Ref<Transform> Cloned(const Velder::Ref<Pooling::ObjectPool>& pool = nullptr) const;
    void Reset();
    /// Only resets: the holder gives the instance back to its pool.
    void Dispose() override { Reset(); }

    /// One step towards the target, never past it.
    Host::JVector GetLinearMovementVector(const Host::JVector& targetPos, float speed, float dt) const;
    void MoveTowards(const Host::JVector& targetPos, float speed, float dt);
    /// Turns about the vertical axis; a target almost at the position changes nothing.
    void LookAt(const Host::JVector& targetPos);
    /// False, without moving, once near the target.
    bool MoveLookTowards(const Host::JVector& targetPos, float speed, float dt, float deltaSqr);
    /// The squared distance, scaled by each axis of `Scale`, is within `deltaSqr` on all three.
    bool IsNear(const Host::JVector& pos, float deltaSqr) const;
    Host::JVector Forward() const;

    /// From the exact values, so transforms that compare equal may hash apart.
    int GetHashCode() const;
    std::string ToString() const;

    Host::JVector Position;
    Host::JQuaternion Rotation;
    Host::JVector Scale{1, 1, 1};
};

/// The rotation's axes, and facing a target without the guard of `Transform::LookAt`.
namespace TransformExtension {

Host::JVector Forward(const Transform& t);
Host::JVector Right(const Transform& t);
Host::JVector Up(const Transform& t);
void LookAt(Transform& t, const Host::JVector& targetPos);

} // namespace TransformExtension

/// Text and arithmetic of the physics values that the scene needs.
namespace PhysicsValues {

float SquaredLength(const Host::JVector& value);
/// Yaw about y, pitch about x and roll about z.
Host::JQuaternion CreateFromYawPitchRoll(float yaw, float pitch, float roll);
std::string ToString(const Host::JVector& value);
std::string ToString(const Host::JQuaternion& value);
int GetHashCode(const Host::JVector& value);
int GetHashCode(const Host::JQuaternion& value);
/// The rotation as the orientation matrix of the physics engine's bodies, which turns column vectors.
Host::JMatrix ToMatrix(const Host::JQuaternion& q);
/// The rotation of an orientation matrix, which must be a rotation.
Host::JQuaternion FromMatrix(const Host::JMatrix& m);

} // namespace PhysicsValues

} // namespace Tessaro::Multiplayer

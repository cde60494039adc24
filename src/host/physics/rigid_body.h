#pragma once

#include "engine/core/object.h"
#include "host/physics/j_vector.h"

#include <memory>

class btRigidBody;

namespace Host {

class CollisionShape;
class DynamicsWorld;
class IDebugDrawer;

/// One body of the physics engine over a shape. A new body is dynamic, on layer 0, at the origin and unturned.
class RigidBody final : public Velder::Object {
public:
    explicit RigidBody(Velder::Ref<CollisionShape> shape);
    ~RigidBody() override;

    const Velder::Ref<CollisionShape>& Shape() const { return _shape; }

    /// Whoever the body stands for; the physics wrapper keeps its own body here.
    Velder::Weak<Velder::Object> Tag;
    /// Whether the world's debug drawing includes the body.
    bool EnableDebugDraw = false;

    bool IsStatic() const { return _static; }
    void SetIsStatic(bool isStatic);
    /// A kinematic body is static as well and feels no gravity, yet it still meets static bodies and gets contacts.
    bool IsKinematic() const { return _kinematic; }
    void SetIsKinematic(bool kinematic);
    bool AffectedByGravity() const;
    /// True while the body takes part in the simulation; a resting body falls asleep.
    bool IsActive() const;
    void Activate();

    /// 0 to 31; others raise `OutOfRangeException`.
    int LayerIndex() const { return _layerIndex; }
    void SetLayerIndex(int layerIndex);

    float Mass() const;
    JVector Position() const;
    void SetPosition(const JVector& position);
    JMatrix Orientation() const;
    void SetOrientation(const JMatrix& orientation);
    /// Places and turns the body at once.
    void SetTransform(const JVector& position, const JMatrix& orientation);
    JVector LinearVelocity() const;
    void SetLinearVelocity(const JVector& velocity);
    JVector AngularVelocity() const;

    void ApplyImpulse(const JVector& impulse);
    /// `relativePosition` is measured from the body's position.
    void ApplyImpulse(const JVector& impulse, const JVector& relativePosition);
    /// Forces act during the next step.
    void AddForce(const JVector& force);
    /// `position` is a point in the world.
    void AddForce(const JVector& force, const JVector& position);
    void AddTorque(const JVector& torque);

    /// Draws the body's shape where it stands.
    void DebugDraw(IDebugDrawer& drawer) const;

private:
    friend class CollisionShape;
    friend class DynamicsWorld;

    btRigidBody& Native() const { return *_native; }
    void ApplyShape();
    void ApplyMotionType();

    Velder::Ref<CollisionShape> _shape;
    std::unique_ptr<btRigidBody> _native;
    DynamicsWorld* _world = nullptr;
    int _layerIndex = 0;
    bool _static = false;
    bool _kinematic = false;
};

} // namespace Host

#pragma once

#include "engine/core/event.h"
#include "framework/simulation/physics/dynamics/physics_world.h"
#include "host/physics/j_vector.h"

#include <cstdint>
#include <vector>

namespace Host {
class IDebugDrawer;
class RigidBody;
} // namespace Host

namespace Tessaro::Physics {

class IPhysicsDebugger;
class IPhysicsShape;

/// A shape with a way of moving, and the engine body built from them each time it joins its world. Its listeners hear
/// which bodies it starts touching, keeps touching and leaves.
class PhysicsRigidBody : public Velder::Object {
public:
    enum class ControlType : std::int32_t {
        /// Moved by the simulation and by gravity.
        Dynamic = 0,
        /// Moved only by its owner, yet meets static bodies.
        Kinematic = 1,
        Static = 2,
    };

    using Contacts = std::vector<PhysicsContact>;
    using CollisionHandler = Velder::Delegate<void(const Velder::Ref<Host::RigidBody>& other, const Contacts&)>;

    /// Raises `ArgumentException` naming "shape" or "physicsWorld" when one is missing, and then stores nothing.
    PhysicsRigidBody& Init(const Velder::Ref<IPhysicsShape>& shape, ControlType type,
                           const Velder::Ref<PhysicsWorld>& physicsWorld,
                           const Velder::Ref<IPhysicsDebugger>& debugger);

    /// Builds a new engine body and puts it in the world; nothing when the body is in it already.
    void AddObjectToPhysicsWorld();
    void RemoveObjectFromPhysicsWorld();
    bool IsInWorld() const { return _isInWorld; }

    /// Forces, impulses and torques reach only a body in the world; others are dropped.
    void AddImpulse(const Host::JVector& impulse);
    void AddImpulseAtPosition(const Host::JVector& impulse, const Host::JVector& relativePostion);
    void AddForce(const Host::JVector& force);
    /// `relativePostion` is measured from the body's position, as for impulses.
    void AddForceAtPosition(const Host::JVector& force, const Host::JVector& relativePostion);
    void AddTorque(const Host::JVector& torque);

    /// Empty before the first addition; a new one after every addition.
    const Velder::Ref<Host::RigidBody>& RigidBody() const { return _rigidBody; }
    const Velder::Ref<IPhysicsShape>& Shape() const { return _shape; }
    ControlType Type() const { return _controlType; }
    const Velder::Ref<IPhysicsDebugger>& Debugger() const { return _debugger; }

    /// These act on the engine body and so need the body added first.
    Host::JVector Position() const;
    int LayerIndex() const;
    void SetLayerIndex(int layerIndex);
    bool EnableDebugDraw() const;
    void SetEnableDebugDraw(bool enable);
    void DebugDraw(Host::IDebugDrawer& drawer) const;

    void AddCollisionStayHandler(const CollisionHandler& handler) { _collisionStayListeners.Add(handler); }
    void RemoveCollisionStayHandler(const CollisionHandler& handler) { _collisionStayListeners.Remove(handler); }
    void AddCollisionEnterHandler(const CollisionHandler& handler) { _collisionEnterListeners.Add(handler); }
    void RemoveCollisionEnterHandler(const CollisionHandler& handler) { _collisionEnterListeners.Remove(handler); }
    void AddCollisionExitHandler(const CollisionHandler& handler) { _collisionExitListeners.Add(handler); }
    void RemoveCollisionExitHandler(const CollisionHandler& handler) { _collisionExitListeners.Remove(handler); }

    void OnCollisionStay(const Velder::Ref<Host::RigidBody>& other, const Contacts& contacts) const;
    void OnCollisionEnter(const Velder::Ref<Host::RigidBody>& other, const Contacts& contacts) const;
    void OnCollisionExit(const Velder::Ref<Host::RigidBody>& other, const Contacts& contacts) const;

private:
    Host::RigidBody& Engine() const;

    Velder::Ref<Host::RigidBody> _rigidBody;
    Velder::Ref<IPhysicsShape> _shape;
    ControlType _controlType = ControlType::Dynamic;
    Velder::Ref<PhysicsWorld> _physicsWorld;
    bool _isInWorld = false;
    /// Kept for the body's owner; the body itself draws nothing through it.
    Velder::Ref<IPhysicsDebugger> _debugger;
    Velder::Event<const Velder::Ref<Host::RigidBody>&, const Contacts&> _collisionStayListeners;
    Velder::Event<const Velder::Ref<Host::RigidBody>&, const Contacts&> _collisionEnterListeners;
    Velder::Event<const Velder::Ref<Host::RigidBody>&, const Contacts&> _collisionExitListeners;
};

} // namespace Tessaro::Physics

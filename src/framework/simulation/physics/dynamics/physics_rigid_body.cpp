/*
 * Ties a shape and a control type to an engine body that exists from the first addition to the
 * world. `Init` must come first, then `AddObjectToPhysicsWorld`; after that, forces and queries go
 * to the engine body. Removal takes the body out of the world but keeps the reference to it.
 * Collision calls are passed on to the listeners of their kind.
 */
#include "framework/simulation/physics/dynamics/physics_rigid_body.h"

#include "engine/core/exception.h"
#include "framework/simulation/physics/dynamics/physics_shapes.h"
#include "host/physics/rigid_body.h"

namespace Tessaro::Physics {

using Host::JVector;
using Velder::Ref;

// Both checks come before the first assignment, so a failed call changes nothing. The debugger is
// not checked and may be null. Call this while the body is outside its world: removal uses the
// stored world, which must be the one the body was added to.
PhysicsRigidBody& PhysicsRigidBody::Init(const Ref<IPhysicsShape>& shape, ControlType type,
                                         const Ref<PhysicsWorld>& physicsWorld, const Ref<IPhysicsDebugger>& debugger) {
    if (!shape) {
        throw Velder::ArgumentNullException("shape", "Missing argument: shape");
    }
    if (!physicsWorld) {
        throw Velder::ArgumentNullException("physicsWorld", "Missing argument: physicsWorld");
    }
    _shape = shape;
    _controlType = type;
    _physicsWorld = physicsWorld;
    _debugger = debugger;
    return *this;
}

void PhysicsRigidBody::AddObjectToPhysicsWorld() {
    if (_isInWorld) {
        return;
    }
    // The body starts afresh, so the position, layer index and debug flag of the previous one are
    // not carried over and must be set again after each addition.
    auto body = Velder::Make<Host::RigidBody>(_shape->CollisionShape());
    // `PhysicsRaycast` casts this tag back to find the rigid body that was hit, so it has to be
    // set before the world knows the body.
    body->Tag = this;
    if (_controlType == ControlType::Static) {
        body->SetIsStatic(true);
    } else if (_controlType == ControlType::Kinematic) {
        body->SetIsKinematic(true);
    }
    _rigidBody = body;
    _physicsWorld->AddRigidBody(_rigidBody);
    // Set last, so an exception from the world leaves the object counted as outside it.
    _isInWorld = true;
}

void PhysicsRigidBody::RemoveObjectFromPhysicsWorld() {
    if (!_isInWorld) {
        return;
    }
    // `_rigidBody` is kept, so `Position` and the other queries still answer from the removed
    // body, while forces are dropped.
    _physicsWorld->RemoveRigidBody(_rigidBody);
    _isInWorld = false;
}

void PhysicsRigidBody::AddImpulse(const JVector& impulse) {
    if (_isInWorld) {
        _rigidBody->ApplyImpulse(impulse);
    }
}

void PhysicsRigidBody::AddImpulseAtPosition(const JVector& impulse, const JVector& relativePostion) {
    if (_isInWorld) {
        _rigidBody->ApplyImpulse(impulse, relativePostion);
    }
}

void PhysicsRigidBody::AddForce(const JVector& force) {
    if (_isInWorld) {
        _rigidBody->AddForce(force);
    }
}

void PhysicsRigidBody::AddForceAtPosition(const JVector& force, const JVector& relativePostion) {
    if (_isInWorld) {
        // The engine takes a world point here, unlike `ApplyImpulse`, which gets the offset as it
        // is. A body at (5, 0, 0) with offset (0, 1, 0) is pushed at (5, 1, 0).
        _rigidBody->AddForce(force, _rigidBody->Position() + relativePostion);
    }
}

void PhysicsRigidBody::AddTorque(const JVector& torque) {
    if (_isInWorld) {
        _rigidBody->AddTorque(torque);
    }
}

// Tests for the engine body rather than `_isInWorld`, so access fails only before the first
// addition and not after a removal.
Host::RigidBody& PhysicsRigidBody::Engine() const {
    if (!_rigidBody) {
        throw Velder::InvalidOperationException("The rigid body has no engine body before it first joins its world");
    }
    return *_rigidBody;
}

JVector PhysicsRigidBody::Position() const {
    return Engine().Position();
}

int PhysicsRigidBody::LayerIndex() const {
    return Engine().LayerIndex();
}

void PhysicsRigidBody::SetLayerIndex(int layerIndex) {
    Engine().SetLayerIndex(layerIndex);
}

bool PhysicsRigidBody::EnableDebugDraw() const {
    return Engine().EnableDebugDraw;
}

void PhysicsRigidBody::SetEnableDebugDraw(bool enable) {
    Engine().EnableDebugDraw = enable;
}

void PhysicsRigidBody::DebugDraw(Host::IDebugDrawer& drawer) const {
    Engine().DebugDraw(drawer);
}

// Listeners receive the other party's engine body; its `Tag` leads to the `PhysicsRigidBody` that
// made it.
void PhysicsRigidBody::OnCollisionStay(const Ref<Host::RigidBody>& other, const Contacts& contacts) const {
    _collisionStayListeners.Raise(other, contacts);
}

void PhysicsRigidBody::OnCollisionEnter(const Ref<Host::RigidBody>& other, const Contacts& contacts) const {
    _collisionEnterListeners.Raise(other, contacts);
}

void PhysicsRigidBody::OnCollisionExit(const Ref<Host::RigidBody>& other, const Contacts& contacts) const {
    _collisionExitListeners.Raise(other, contacts);
}

} // namespace Tessaro::Physics

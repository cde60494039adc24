/*
 * Wraps one Bullet body around a shared shape. Poses, velocities and forces go straight to the
 * Bullet body, while changes of shape or motion type all run through ApplyMotionType, which works
 * out mass, inertia, flags and sleeping again from `_static` and `_kinematic`. While the body is
 * in a world, that refresh unlinks it first and links it again afterwards, and a new pose is
 * reported through Moved.
 */
#include "host/physics/rigid_body.h"

#include "engine/core/exception.h"
#include "host/physics/collision_shapes.h"
#include "host/physics/debug_drawer.h"
#include "host/physics/dynamics_world.h"

#include <btBulletDynamicsCommon.h>

#include "host/physics/bullet_conversions.h"

#include <string>

namespace Host {

using Bullet::From;
using Bullet::To;

namespace {

/// A world of its own for drawing bodies that are in none.
struct DrawingWorld {
    // The order of these members matters: the dispatcher and the world hold pointers to the ones
    // above them, which must be built earlier and destroyed later.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

} // namespace

RigidBody::RigidBody(Velder::Ref<CollisionShape> shape) : _shape(std::move(shape)) {
    if (!_shape) {
        throw Velder::ArgumentException("A rigid body needs a shape");
    }
    // Mass 0 is only a start, as ApplyMotionType sets the real one below. Without a motion state
    // the pose lives in the Bullet body alone.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &_shape->Native(true));
    _native = std::make_unique<btRigidBody>(info);
    _native->setUserPointer(this);
    _shape->Attach(this);
    ApplyMotionType();
}

RigidBody::~RigidBody() {
    _shape->Detach(this);
}

void RigidBody::SetIsStatic(bool isStatic) {
    // A kinematic body stays static even when false is passed.
    _static = isStatic || _kinematic;
    ApplyMotionType();
}

void RigidBody::SetIsKinematic(bool kinematic) {
    _kinematic = kinematic;
    _static = _static || kinematic;
    ApplyMotionType();
}

bool RigidBody::AffectedByGravity() const {
    return !_static;
}

bool RigidBody::IsActive() const {
    return _native->isActive();
}

void RigidBody::Activate() {
    _native->activate(true);
}

void RigidBody::SetLayerIndex(int layerIndex) {
    if (layerIndex < 0 || layerIndex >= LayerCollisionMatrix::numLayers) {
        throw Velder::OutOfRangeException("Collision layer " + std::to_string(layerIndex) + " is outside 0 to 31");
    }
    _layerIndex = layerIndex;
}

float RigidBody::Mass() const {
    return _static ? 0.0f : _shape->Mass();
}

JVector RigidBody::Position() const {
    return To(_native->getWorldTransform().getOrigin());
}

void RigidBody::SetPosition(const JVector& position) {
    SetTransform(position, Orientation());
}

JMatrix RigidBody::Orientation() const {
    return To(_native->getWorldTransform().getBasis());
}

void RigidBody::SetOrientation(const JMatrix& orientation) {
    SetTransform(Position(), orientation);
}

void RigidBody::SetTransform(const JVector& position, const JMatrix& orientation) {
    const btTransform transform(From(orientation), From(position));
    _native->setWorldTransform(transform);
    // Bullet keeps a second, predicted pose beside the real one. Both are set so that the old
    // place does not linger there; velocities are left as they are.
    _native->setInterpolationWorldTransform(transform);
    if (_world != nullptr) {
        _world->Moved(*this);
    }
}

JVector RigidBody::LinearVelocity() const {
    return To(_native->getLinearVelocity());
}

void RigidBody::SetLinearVelocity(const JVector& velocity) {
    _native->setLinearVelocity(From(velocity));
}

JVector RigidBody::AngularVelocity() const {
    return To(_native->getAngularVelocity());
}

void RigidBody::ApplyImpulse(const JVector& impulse) {
    // A sleeping body would take the impulse but not move. Unlike Activate, this unforced call
    // leaves static and kinematic bodies alone.
    _native->activate();
    _native->applyCentralImpulse(From(impulse));
}

void RigidBody::ApplyImpulse(const JVector& impulse, const JVector& relativePosition) {
    _native->activate();
    _native->applyImpulse(From(impulse), From(relativePosition));
}

void RigidBody::AddForce(const JVector& force) {
    _native->activate();
    _native->applyCentralForce(From(force));
}

void RigidBody::AddForce(const JVector& force, const JVector& position) {
    _native->activate();
    // Bullet wants the arm from the body's centre, not a world point: a force at (5, 0, 0) on a
    // body at (3, 0, 0) gets the arm (2, 0, 0).
    _native->applyForce(From(force), From(position) - _native->getWorldTransform().getOrigin());
}

void RigidBody::AddTorque(const JVector& torque) {
    _native->activate();
    _native->applyTorque(From(torque));
}

void RigidBody::DebugDraw(IDebugDrawer& drawer) const {
    static DrawingWorld drawing;
    Bullet::DrawerAdapter adapter(drawer);
    drawing.world.setDebugDrawer(&adapter);
    drawing.world.debugDrawObject(_native->getWorldTransform(), _native->getCollisionShape(), btVector3(0, 1, 0));
    // The adapter dies with this call, while the drawing world is shared by later ones, so the
    // pointer must not stay behind.
    drawing.world.setDebugDrawer(nullptr);
}

void RigidBody::ApplyShape() {
    ApplyMotionType();
}

void RigidBody::ApplyMotionType() {
    // The engine wants a changed body taken out of its world and put back.
    DynamicsWorld* world = _world;
    if (world != nullptr) {
        world->Unlink(*this);
    }
    // Only a plainly static body asks for the shape with false; dynamic and kinematic ones pass
    // true.
    _native->setCollisionShape(&_shape->Native(!_static || _kinematic));
    btVector3 inertia(0, 0, 0);
    const float mass = Mass();
    if (mass > 0) {
        _native->getCollisionShape()->calculateLocalInertia(mass, inertia);
    }
    _native->setMassProps(mass, inertia);
    // Must follow setMassProps, which itself turns the static flag on for mass 0. Read earlier,
    // the flags would leave a kinematic body marked static as well.
    int flags =
        _native->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (_kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else if (_static) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    _native->setCollisionFlags(flags);
    _native->updateInertiaTensor();
    if (_kinematic) {
        // Kinematic bodies are moved from outside and must not fall asleep. The state is forced in
        // both branches because Bullet's ordinary setter does not leave DISABLE_DEACTIVATION
        // again.
        _native->forceActivationState(DISABLE_DEACTIVATION);
    } else if (!_static) {
        _native->forceActivationState(ACTIVE_TAG);
    }
    if (world != nullptr) {
        world->Link(*this);
    }
}

} // namespace Host

/*
 * Moves position and rotation along a chain from the engine body through the replicated object to
 * the engine object that shows it. Each `Update` copies in one direction, chosen by the control
 * type, so in a given tick a body is either read or written. `SyncTransform` reads the replicated
 * object and never writes back to it. A rigid body holds its owner weakly, so the methods take a
 * strong reference first and skip the transfer when the owner is gone.
 */
#include "framework/multiplayer/physics/network_physics.h"

#include "framework/multiplayer/entities/network_velder_entity.h"
#include "framework/multiplayer/scene/network_scene_context.h"
#include "framework/multiplayer/transform/transform.h"
#include "framework/simulation/physics/dynamics/physics_shapes.h"
#include "framework/simulation/physics/physics_value_extensions.h"
#include "host/physics/rigid_body.h"

namespace Tessaro::Multiplayer {

using Velder::Ref;

NetworkRigidBody& NetworkRigidBody::Init(const Ref<Physics::IPhysicsShape>& shape, ControlType type,
                                         const Ref<Physics::PhysicsWorld>& physicsWorld) {
    PhysicsRigidBody::Init(shape, type, physicsWorld, nullptr);
    // Kept because `Clone` passes it to the copy's own `Init`.
    _world = physicsWorld;
    return *this;
}

void NetworkRigidBody::Update(float) {
    if (!EnableRigidBody) {
        return;
    }
    // A body of another control type would pass both branches and get no copy in either direction.
    if (Type() == ControlType::Dynamic) {
        UpdateTransformFromPhysicsObject();
    } else if (Type() == ControlType::Kinematic) {
        UpdateTransformFromVelderEntity();
    }
}

Ref<Velder::Object> NetworkRigidBody::Clone() {
    const Ref<NetworkVelderEntity> owner = _go;
    // The pool is reached through the owner, so a body without an owner or a context gets a newly
    // made copy instead.
    const auto clone = owner && owner->Context() ? owner->Context()->Pool()->Get<NetworkRigidBody>()
                                                 : Velder::Make<NetworkRigidBody>();
    clone->Init(Shape() ? Shape()->Clone() : nullptr, Type(), _world);
    clone->_go = _go;
    return clone;
}

void NetworkRigidBody::Dispose() {
    // `_go` leads to the pool, so it is cleared only after the return.
    if (const Ref<NetworkVelderEntity> owner = _go; owner && owner->Context()) {
        owner->Context()->Pool()->Return(Ref<NetworkRigidBody>(this));
    }
    _go = nullptr;
}

// `OnStart` calls this whatever the control type, so a dynamic body also begins where its object
// stands before it starts to lead.
void NetworkRigidBody::UpdateTransformFromVelderEntity() {
    const Ref<NetworkVelderEntity> owner = _go;
    const auto& body = RigidBody();
    if (!owner || !owner->Transform || !body) {
        return;
    }
    const Host::JVector position = owner->Transform->Position;
    const Host::JMatrix orientation = PhysicsValues::ToMatrix(owner->Transform->Rotation);
    // The match is exact, without tolerance: a body whose object has not moved is neither written
    // nor woken, while the smallest difference goes through.
    if (body->Position() == position && body->Orientation() == orientation) {
        return;
    }
    body->SetTransform(position, orientation);
    if (!body->IsActive()) {
        body->Activate();
    }
}

void NetworkRigidBody::UpdateTransformFromPhysicsObject() {
    const Ref<NetworkVelderEntity> owner = _go;
    const auto& body = RigidBody();
    if (!owner || !owner->Transform || !body) {
        return;
    }
    owner->Transform->Position = body->Position();
    owner->Transform->Rotation = PhysicsValues::FromMatrix(body->Orientation());
}

void NetworkVelderBehaviour::SyncTransform() {
    if (!_go || !_go->Transform) {
        return;
    }
    const auto& transform = GetTransform();
    transform->SetPosition(PhysicsModelExtensions::ToVelder(_go->Transform->Position));
    transform->SetRotation(PhysicsModelExtensions::ToVelder(_go->Transform->Rotation));
    transform->SetLocalScale(PhysicsModelExtensions::ToVelder(_go->Transform->Scale));
}

} // namespace Tessaro::Multiplayer

#pragma once

#include "engine/scene/velder_behaviour.h"
#include "framework/multiplayer/behaviours/network_behaviour.h"
#include "framework/multiplayer/controllers/scene_protocol.h"
#include "framework/simulation/physics/dynamics/physics_rigid_body.h"

namespace Tessaro::Multiplayer {

/// A physics world that the scene steps every tick as one of its behaviours.
class NetworkPhysicsWorld final : public Physics::PhysicsWorld, public INetworkSceneBehaviour {
public:
    explicit NetworkPhysicsWorld(bool multithreaded = false) : PhysicsWorld(multithreaded) {}

    /// The world keeps no scene and needs no hooks.
    void SetScene(const Velder::Ref<NetworkScene>&) override {}
    void OnStart() override {}
    void OnDestroy() override {}
    void OnInstantiateObject(const Velder::Ref<NetworkVelderEntity>&) override {}
    void OnDestroyObject(int) override {}
    void Dispose() override {}
    /// One step of the world.
    void Update(float dt) override { PhysicsWorld::Update(dt); }
};

/// A rigid body that belongs to a replicated object: it joins the world when its object wakes, and keeps the object's
/// transform and the engine body in step, the object leading a kinematic body and a dynamic body leading the object.
class NetworkRigidBody final : public Physics::PhysicsRigidBody, public INetworkBehaviour, public ILateUpdateable {
public:
    /// The global switch of the per-tick synchronisation.
    static inline bool EnableRigidBody = true;

    NetworkRigidBody& Init(const Velder::Ref<Physics::IPhysicsShape>& shape, ControlType type,
                           const Velder::Ref<Physics::PhysicsWorld>& physicsWorld);

    Velder::Ref<NetworkVelderEntity> VelderEntity() const { return _go; }
    void SetVelderEntity(const Velder::Ref<NetworkVelderEntity>& go) override { _go = go; }
    const Velder::Ref<Physics::PhysicsWorld>& World() const { return _world; }

    void OnAwake() override { AddObjectToPhysicsWorld(); }
    void OnStart() override { UpdateTransformFromVelderEntity(); }
    void OnDestroy() override { RemoveObjectFromPhysicsWorld(); }
    void Update(float dt) override;
    void LateUpdate(float) override {}
    /// A body of the same shape, kind and world, for the same owner; it joins the world when it wakes.
    Velder::Ref<Velder::Object> Clone() override;
    /// Back to the owner's pool; the body leaves the world only in `OnDestroy`.
    void Dispose() override;

    /// Places the engine body where the object stands, unless it is exactly there.
    void UpdateTransformFromVelderEntity();
    /// Moves the object to where the engine body is; the scale stays.
    void UpdateTransformFromPhysicsObject();

private:
    Velder::Weak<NetworkVelderEntity> _go;
    Velder::Ref<Physics::PhysicsWorld> _world;
};

/// Shows a replicated object: each frame the engine object that carries it takes the object's transform.
class NetworkVelderBehaviour final : public Velder::VelderBehaviour {
public:
    void Init(const Velder::Ref<NetworkVelderEntity>& go) { _go = go; }
    void SyncTransform();

private:
    void Start() override { SyncTransform(); }
    void Update() override { SyncTransform(); }

    Velder::Ref<NetworkVelderEntity> _go;
};

} // namespace Tessaro::Multiplayer

#pragma once

#include "engine/core/event.h"
#include "host/physics/dynamics_world.h"

#include <vector>

namespace Tessaro::Physics {

using LayerCollisionMatrix = Host::LayerCollisionMatrix;

/// One contact as one body of the pair sees it.
struct PhysicsContact {
    /// `receiving` is one of the contact's two bodies.
    PhysicsContact(const Host::Contact& contact, const Host::RigidBody* receiving);

    Velder::Ref<Host::RigidBody> other;
    /// As the engine keeps it, the same for both bodies.
    Host::JVector normal;
    Host::JVector tangent;
    /// On the receiving body.
    Host::JVector point;
    float penetration = 0;
};

/// A world of the physics engine whose pair reports reach the bodies of both sides: each sees the other body and the
/// contacts from its own side, as enter, stay and exit.
class PhysicsWorld : public Velder::Object {
public:
    using CollisionHandler = Host::CollisionSystem::CollisionDetectedEvent::Listener;

    explicit PhysicsWorld(bool multithreaded);

    /// Whether a step may spread detection over threads; it takes effect at the next step.
    bool MultiThreaded = false;

    const Velder::Ref<Host::DynamicsWorld>& World() const { return _world; }

    /// One step of exactly `dt` seconds.
    virtual void Update(float dt);

    /// A null body is ignored.
    void AddRigidBody(const Velder::Ref<Host::RigidBody>& body);
    void RemoveRigidBody(const Velder::Ref<Host::RigidBody>& body);

    /// Handlers run after the bodies' own stay listeners, in the order added.
    void AddCollisionHandler(const CollisionHandler& handler);
    void RemoveCollisionHandler(const CollisionHandler& handler);

    bool IsCollisionEnabled(int layerIdxA, int layerIdxB) const;
    void SetCollisionBetweenLayers(int layerIdxA, int layerIdxB, bool enable);

    /// The contacts of the pair from each side: the first list seen from `body1`, the second from `body2`.
    void GetContactLists(const Velder::Ref<Host::RigidBody>& body1, const Velder::Ref<Host::RigidBody>& body2,
                         std::vector<PhysicsContact>& contacts1, std::vector<PhysicsContact>& contacts2) const;

private:
    void InitializePhysicsWorld();
    void OnEnter(const Velder::Ref<Host::RigidBody>& body1, const Velder::Ref<Host::RigidBody>& body2);
    void OnStay(const Velder::Ref<Host::RigidBody>& body1, const Velder::Ref<Host::RigidBody>& body2,
                const Host::JVector&, const Host::JVector&, const Host::JVector&, float);
    void OnExit(const Velder::Ref<Host::RigidBody>& body1, const Velder::Ref<Host::RigidBody>& body2);

    Velder::Ref<Host::DynamicsWorld> _world;
    Velder::Ref<Host::CollisionSystem> _collisionSystem;
};

} // namespace Tessaro::Physics

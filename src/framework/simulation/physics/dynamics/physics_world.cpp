/*
 * Builds an engine world, steps it, and passes its pair events on to the wrapper bodies. The
 * constructor hooks OnEnter, OnStay and OnExit to the engine's begin, detected and end events.
 * Each of them finds the two wrappers through the engine bodies' tags and tells each side about
 * the other body. Only the stay path carries contacts, which GetContactLists turns into one list
 * per side.
 */
#include "framework/simulation/physics/dynamics/physics_world.h"

#include "engine/core/exception.h"
#include "framework/simulation/physics/dynamics/physics_rigid_body.h"
#include "host/physics/rigid_body.h"

namespace Tessaro::Physics {

using Host::RigidBody;
using Velder::Ref;

namespace {

/// Every engine body in the world stands for one of ours.
Ref<PhysicsRigidBody> Wrapper(const Ref<RigidBody>& body) {
    // The tag is the link used here from an engine body back to its wrapper. A body put into the
    // world without one makes the pair callbacks throw instead of dropping the report.
    Ref<PhysicsRigidBody> wrapper = Ref<Velder::Object>(body->Tag).As<PhysicsRigidBody>();
    if (!wrapper) {
        throw Velder::InvalidCastException("An engine body in the physics world has no rigid body as its tag");
    }
    return wrapper;
}

} // namespace

// Picks the far body and the near point by comparing pointers. When `receiving` is Body1, the
// result holds Body2 and Position1; otherwise it holds Body1 and Position2, so a body foreign to
// the contact would be treated as Body2.
PhysicsContact::PhysicsContact(const Host::Contact& contact, const RigidBody* receiving)
    : other(contact.Body1.Get() == receiving ? contact.Body2 : contact.Body1),
      normal(contact.Normal),
      tangent(contact.Tangent),
      point(contact.Body1.Get() == receiving ? contact.Position1 : contact.Position2),
      penetration(contact.Penetration) {}

PhysicsWorld::PhysicsWorld(bool multithreaded) : MultiThreaded(multithreaded) {
    InitializePhysicsWorld();
}

void PhysicsWorld::InitializePhysicsWorld() {
    _world = Velder::Make<Host::DynamicsWorld>();
    _collisionSystem = &_world->Collision();
    _world->BeginCollide.Add(this, &PhysicsWorld::OnEnter);
    // Added during construction, so it is already on the event when AddCollisionHandler appends a
    // handler to the same one.
    _collisionSystem->CollisionDetected.Add(this, &PhysicsWorld::OnStay);
    _world->EndCollide.Add(this, &PhysicsWorld::OnExit);
}

void PhysicsWorld::Update(float dt) {
    _world->Step(dt, MultiThreaded);
}

void PhysicsWorld::AddRigidBody(const Ref<RigidBody>& body) {
    if (body) {
        _world->AddBody(body);
    }
}

void PhysicsWorld::RemoveRigidBody(const Ref<RigidBody>& body) {
    if (body) {
        _world->RemoveBody(body);
    }
}

void PhysicsWorld::AddCollisionHandler(const CollisionHandler& handler) {
    _collisionSystem->CollisionDetected.Add(handler);
}

void PhysicsWorld::RemoveCollisionHandler(const CollisionHandler& handler) {
    _collisionSystem->CollisionDetected.Remove(handler);
}

bool PhysicsWorld::IsCollisionEnabled(int layerIdxA, int layerIdxB) const {
    return _collisionSystem->IsCollisionEnabled(layerIdxA, layerIdxB);
}

void PhysicsWorld::SetCollisionBetweenLayers(int layerIdxA, int layerIdxB, bool enable) {
    _collisionSystem->SetCollisionBetweenLayers(layerIdxA, layerIdxB, enable);
}

void PhysicsWorld::GetContactLists(const Ref<RigidBody>& body1, const Ref<RigidBody>& body2,
                                   std::vector<PhysicsContact>& contacts1,
                                   std::vector<PhysicsContact>& contacts2) const {
    // Old entries are dropped, so a caller may reuse its vectors. Both lists grow together: entry
    // i of each describes the same engine contact from opposite sides.
    contacts1.clear();
    contacts2.clear();
    for (const Host::Contact& contact : _world->Contacts(body1, body2)) {
        contacts1.emplace_back(contact, body1.Get());
        contacts2.emplace_back(contact, body2.Get());
    }
}

void PhysicsWorld::OnEnter(const Ref<RigidBody>& body1, const Ref<RigidBody>& body2) {
    // Both wrappers are resolved before either is called, so a missing tag throws before one side
    // has heard of the pair.
    const Ref<PhysicsRigidBody> r1 = Wrapper(body1);
    const Ref<PhysicsRigidBody> r2 = Wrapper(body2);
    // The pair has no contacts yet when it begins.
    r1->OnCollisionEnter(body2, {});
    r2->OnCollisionEnter(body1, {});
}

void PhysicsWorld::OnStay(const Ref<RigidBody>& body1, const Ref<RigidBody>& body2, const Host::JVector&,
                          const Host::JVector&, const Host::JVector&, float) {
    const Ref<PhysicsRigidBody> r1 = Wrapper(body1);
    const Ref<PhysicsRigidBody> r2 = Wrapper(body2);
    std::vector<PhysicsContact> contacts1;
    std::vector<PhysicsContact> contacts2;
    // The point, normal and depth that come with the event are ignored; the lists are read from
    // the world and hold all the contacts it keeps for the pair.
    GetContactLists(body1, body2, contacts1, contacts2);
    r1->OnCollisionStay(body2, contacts1);
    r2->OnCollisionStay(body1, contacts2);
}

void PhysicsWorld::OnExit(const Ref<RigidBody>& body1, const Ref<RigidBody>& body2) {
    const Ref<PhysicsRigidBody> r1 = Wrapper(body1);
    const Ref<PhysicsRigidBody> r2 = Wrapper(body2);
    // The pair's contacts are gone when it ends.
    r1->OnCollisionExit(body2, {});
    r2->OnCollisionExit(body1, {});
}

} // namespace Tessaro::Physics

/*
 * Puts bodies into a physics world, steps it and records the collision reports the bodies raise,
 * so that a test can inspect them afterwards.
 */
#pragma once

#include "framework/simulation/physics/dynamics/physics_rigid_body.h"
#include "framework/simulation/physics/dynamics/physics_shapes.h"
#include "framework/simulation/physics/dynamics/physics_world.h"
#include "host/physics/rigid_body.h"

#include <string>
#include <vector>

namespace PhysicsTesting {

using namespace Tessaro::Physics;

/// What one body heard, in order.
struct Heard : Velder::Object {
    struct Report {
        std::string kind;
        Velder::Ref<Host::RigidBody> other;
        std::vector<PhysicsContact> contacts;
    };

    void Listen(PhysicsRigidBody& body) {
        body.AddCollisionEnterHandler({this, [this](const auto& other, const auto& c) { Add("enter", other, c); }});
        body.AddCollisionStayHandler({this, [this](const auto& other, const auto& c) { Add("stay", other, c); }});
        body.AddCollisionExitHandler({this, [this](const auto& other, const auto& c) { Add("exit", other, c); }});
    }
    void Add(std::string kind, const Velder::Ref<Host::RigidBody>& other, const std::vector<PhysicsContact>& c) {
        reports.push_back({std::move(kind), other, c});
    }
    // Folds runs of the same kind, since a touching body can report a stay step after step: enter,
    // stay, stay, exit gives enter, stay, exit. A kind that comes back later is listed again.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const Report& report : reports) {
            if (kinds.empty() || kinds.back() != report.kind) {
                kinds.push_back(report.kind);
            }
        }
        return kinds;
    }

    std::vector<Report> reports;
};

inline Velder::Ref<PhysicsRigidBody> AddBody(const Velder::Ref<PhysicsWorld>& world, Velder::Ref<IPhysicsShape> shape,
                                             PhysicsRigidBody::ControlType type, const Host::JVector& position,
                                             int layer = 0) {
    auto body = Velder::Make<PhysicsRigidBody>();
    body->Init(shape, type, world, nullptr);
    // The engine body exists only from here on, and a new one starts on layer 0, so position and
    // layer have to be set afterwards.
    body->AddObjectToPhysicsWorld();
    body->RigidBody()->SetPosition(position);
    body->SetLayerIndex(layer);
    return body;
}

inline void Simulate(PhysicsWorld& world, float seconds) {
    // The rounding of t adds up, so the number of steps can be one off from seconds * 60.
    for (float t = 0; t < seconds; t += 1.0f / 60) {
        world.Update(1.0f / 60);
    }
}

} // namespace PhysicsTesting

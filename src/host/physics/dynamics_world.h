#pragma once

#include "engine/core/event.h"
#include "host/physics/j_vector.h"
#include "host/physics/layer_collision_matrix.h"

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace Host {

class DynamicsWorld;
class IDebugDrawer;
class RigidBody;

/// One contact point between two bodies as the engine keeps it.
struct Contact {
    Velder::Ref<RigidBody> Body1;
    Velder::Ref<RigidBody> Body2;
    /// The point on the first body and the point on the second.
    JVector Position1;
    JVector Position2;
    /// Points from the second body towards the first.
    JVector Normal;
    JVector Tangent;
    /// How deep the bodies overlap; negative while they are still apart.
    float Penetration = 0;
};

struct RayHit {
    Velder::Ref<RigidBody> Body;
    JVector Normal;
    /// Where along the segment from start to end the hit lies, from 0 to 1.
    float Fraction = 0;
};

/// Finds the pairs of bodies that touch, filtered by their layers, and answers ray queries.
class CollisionSystem final : public Velder::Object {
public:
    using CollisionDetectedEvent = Velder::Event<const Velder::Ref<RigidBody>&, const Velder::Ref<RigidBody>&,
                                                 const JVector&, const JVector&, const JVector&, float>;

    bool IsCollisionEnabled(int layerIdxA, int layerIdxB) const;
    void SetCollisionBetweenLayers(int layerIdxA, int layerIdxB, bool enable);
    const LayerCollisionMatrix& Matrix() const { return _matrix; }

    /// Raised in each step once for every touching part of a pair that detection looked at: body 1, body 2, the
    /// point on each, the normal and the penetration.
    CollisionDetectedEvent CollisionDetected;

    /// The nearest body between the two points whose layer bit is set in `layerMask`.
    bool Raycast(const JVector& start, const JVector& end, std::int32_t layerMask, RayHit& hit) const;

private:
    friend class DynamicsWorld;

    LayerCollisionMatrix _matrix;
    DynamicsWorld* _world = nullptr;
};

/// The physics engine's world: bodies, gravity and the step. Contacts are gathered after each step and reported
/// from there, so listeners may do anything, throwing included.
class DynamicsWorld final : public Velder::Object {
public:
    using PairEvent = Velder::Event<const Velder::Ref<RigidBody>&, const Velder::Ref<RigidBody>&>;

    DynamicsWorld();
    ~DynamicsWorld() override;

    CollisionSystem& Collision() const { return *_collision; }

    JVector Gravity() const;
    void SetGravity(const JVector& gravity);

    /// One step of exactly `dt` seconds. Detection may be spread over threads when `multithreaded`, but this engine
    /// steps on the calling thread either way.
    void Step(float dt, bool multithreaded);

    /// Adding a body twice changes nothing.
    void AddBody(const Velder::Ref<RigidBody>& body);
    /// Ends the pairs of the body at once. False when it was not in the world.
    bool RemoveBody(const Velder::Ref<RigidBody>& body);
    const std::vector<Velder::Ref<RigidBody>>& Bodies() const { return _bodies; }

    /// A pair starts to touch: raised before its contacts are reported.
    PairEvent BeginCollide;
    /// A pair stops touching, or one of its bodies leaves the world.
    PairEvent EndCollide;

    /// The contacts the engine keeps between two bodies, in either order.
    std::vector<Contact> Contacts(const Velder::Ref<RigidBody>& body1, const Velder::Ref<RigidBody>& body2) const;

    /// Draws every body whose debug drawing is on.
    void DebugDraw(IDebugDrawer& drawer) const;

private:
    friend class CollisionSystem;
    friend class RigidBody;

    struct Engine;
    struct Pair;

    void ReportContacts();
    /// The engine's part of adding, removing and moving a body, without any reports.
    void Link(RigidBody& body);
    void Unlink(RigidBody& body);
    void Moved(RigidBody& body);

    Velder::Ref<CollisionSystem> _collision;
    std::unique_ptr<Engine> _engine;
    std::vector<Velder::Ref<RigidBody>> _bodies;
    using PairKey = std::pair<std::uintptr_t, std::uintptr_t>;
    static PairKey KeyOf(const RigidBody* a, const RigidBody* b);

    /// The pairs that touched after the last step, in the order they began, and the same as keys.
    std::vector<Pair> _touching;
    std::set<PairKey> _touchingKeys;
};

} // namespace Host

/*
 * Runs rigid bodies in a Bullet world and reports their contacts as events. Each Step simulates
 * first and then compares the engine's contact manifolds with the pairs recorded last time,
 * raising EndCollide, BeginCollide and CollisionDetected. That record, `_touching` with its lookup
 * set `_touchingKeys`, is shared with RemoveBody, so a listener may remove bodies while events are
 * being raised. The collision system owns the layer matrix that the broadphase filter reads, and
 * it casts its rays through the world that made it.
 */
#include "host/physics/dynamics_world.h"

#include "host/physics/debug_drawer.h"
#include "host/physics/rigid_body.h"

#include <BulletCollision/Gimpact/btGImpactCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "host/physics/bullet_conversions.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace Host {

using Bullet::From;
using Bullet::To;

namespace {

// Relies on the user pointer of each collision object being its RigidBody; gives null for no
// object or an unset pointer.
RigidBody* BodyOf(const btCollisionObject* object) {
    return object != nullptr ? static_cast<RigidBody*>(object->getUserPointer()) : nullptr;
}

/// Lets a new pair into the broadphase only when the layers of its bodies collide. Two static bodies never meet,
/// while kinematic ones do meet static ones.
class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const LayerCollisionMatrix& matrix) : _matrix(matrix) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const RigidBody* a = BodyOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        const RigidBody* b = BodyOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        if (a == nullptr || b == nullptr) {
            return false;
        }
        const auto fixed = [](const RigidBody& body) { return body.IsStatic() && !body.IsKinematic(); };
        if (fixed(*a) && fixed(*b)) {
            return false;
        }
        return _matrix.IsCollisionEnabled(a->LayerIndex(), b->LayerIndex());
    }

private:
    // A reference, so changes made through SetCollisionBetweenLayers count for pairs that form
    // afterwards.
    const LayerCollisionMatrix& _matrix;
};

// Keeps the closest hit among the bodies whose layer the mask lets through.
class MaskedRay final : public btCollisionWorld::ClosestRayResultCallback {
public:
    MaskedRay(const btVector3& from, const btVector3& to, std::int32_t mask)
        : ClosestRayResultCallback(from, to), _mask(mask) {}

    // Replaces the base class's group and mask test altogether. Objects without a body are passed
    // over, so a hit always has one.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const RigidBody* body = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return body != nullptr && LayerCollisionMatrix::IsMaskCollisionEnabled(_mask, body->LayerIndex());
    }

private:
    std::int32_t _mask;
};

// Prefers the friction direction stored in the point; when that is nearly zero, it picks a
// direction at right angles to the normal. A normal of (0, 1, 0) then gives (-1, 0, 0).
JVector TangentOf(const btManifoldPoint& point) {
    if (!point.m_lateralFrictionDir1.fuzzyZero()) {
        return To(point.m_lateralFrictionDir1);
    }
    btVector3 tangent;
    btVector3 binormal;
    btPlaneSpace1(point.m_normalWorldOnB, tangent, binormal);
    return To(tangent);
}

} // namespace

struct DynamicsWorld::Engine {
    explicit Engine(const LayerCollisionMatrix& matrix) : filter(matrix) {
        // Bullet's default configuration does not handle GImpact shapes, so moving triangle meshes
        // need this to collide.
        btGImpactCollisionAlgorithm::registerAlgorithm(&dispatcher);
        // Set before any body is added, so that no pair forms without passing the filter.
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
    }

    // The order matters: the world points to the members above it, and since members are destroyed
    // in reverse, it goes first.
    LayerFilter filter;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

struct DynamicsWorld::Pair {
    bool Has(const RigidBody* body) const { return body1.Get() == body || body2.Get() == body; }

    // Counted references keep both bodies alive while the pair is recorded, so their addresses,
    // which serve as keys, cannot be reused meanwhile.
    Velder::Ref<RigidBody> body1;
    Velder::Ref<RigidBody> body2;
};

bool CollisionSystem::IsCollisionEnabled(int layerIdxA, int layerIdxB) const {
    return _matrix.IsCollisionEnabled(layerIdxA, layerIdxB);
}

void CollisionSystem::SetCollisionBetweenLayers(int layerIdxA, int layerIdxB, bool enable) {
    _matrix.SetCollisionBetweenLayers(layerIdxA, layerIdxB, enable);
}

bool CollisionSystem::Raycast(const JVector& start, const JVector& end, std::int32_t layerMask, RayHit& hit) const {
    // Cleared first, so a miss does not leave an earlier result behind.
    hit = {};
    if (_world == nullptr) {
        return false;
    }
    MaskedRay ray(From(start), From(end), layerMask);
    _world->_engine->world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    if (!ray.hasHit()) {
        return false;
    }
    hit.Body = BodyOf(ray.m_collisionObject);
    hit.Normal = To(ray.m_hitNormalWorld);
    // The share of the way from start to end: 0.25 on a ray from y = 10 down to y = 0 means a hit
    // at y = 7.5.
    hit.Fraction = ray.m_closestHitFraction;
    return true;
}

// The collision system comes first because the engine's filter refers to its matrix.
DynamicsWorld::DynamicsWorld() : _collision(Velder::Make<CollisionSystem>()) {
    _engine = std::make_unique<Engine>(_collision->_matrix);
    _collision->_world = this;
}

DynamicsWorld::~DynamicsWorld() {
    // Others may still hold the collision system or the bodies, so their plain pointers to this
    // world are cleared; a later Raycast then finds nothing. No EndCollide is raised here.
    _collision->_world = nullptr;
    for (const Velder::Ref<RigidBody>& body : _bodies) {
        _engine->world.removeRigidBody(&body->Native());
        body->_world = nullptr;
    }
}

JVector DynamicsWorld::Gravity() const {
    return To(_engine->world.getGravity());
}

void DynamicsWorld::SetGravity(const JVector& gravity) {
    _engine->world.setGravity(From(gravity));
    // Bullet hands a new gravity only to bodies that are awake, so this loop reaches the sleeping
    // ones too.
    for (const Velder::Ref<RigidBody>& body : _bodies) {
        if (body->AffectedByGravity()) {
            body->Native().setGravity(From(gravity));
        }
    }
}

void DynamicsWorld::Step(float dt, bool /*multithreaded*/) {
    // No sub-steps: the engine steps by exactly `dt` once.
    _engine->world.stepSimulation(dt, 0);
    // Runs after the simulation, so listeners are not called from inside the engine's step. A `dt`
    // of 0 moves nothing, but contacts are still reported.
    ReportContacts();
}

void DynamicsWorld::AddBody(const Velder::Ref<RigidBody>& body) {
    if (!body || body->_world == this) {
        return;
    }
    // A body belongs to one world at a time; leaving the old one raises EndCollide there for
    // whatever it was touching.
    if (body->_world != nullptr) {
        body->_world->RemoveBody(body);
    }
    _bodies.push_back(body);
    body->_world = this;
    Link(*body);
}

bool DynamicsWorld::RemoveBody(const Velder::Ref<RigidBody>& body) {
    if (!body || body->_world != this) {
        return false;
    }
    Unlink(*body);
    body->_world = nullptr;
    std::erase(_bodies, body);
    std::vector<Pair> ended;
    // Takes the pairs out of the record before any listener runs. The copies in `ended` also keep
    // the body alive for the events, even if the world held its last reference.
    std::erase_if(_touching, [&](const Pair& pair) {
        if (pair.Has(body.Get())) {
            ended.push_back(pair);
            _touchingKeys.erase(KeyOf(pair.body1.Get(), pair.body2.Get()));
            return true;
        }
        return false;
    });
    for (const Pair& pair : ended) {
        EndCollide.Raise(pair.body1, pair.body2);
    }
    return true;
}

void DynamicsWorld::Link(RigidBody& body) {
    _engine->world.addRigidBody(&body.Native());
    // On adding, Bullet gives gravity only to dynamic bodies; this sets it for static and
    // kinematic ones as well.
    if (body.AffectedByGravity()) {
        body.Native().setGravity(_engine->world.getGravity());
    }
    _engine->world.updateSingleAabb(&body.Native());
}

// Bullet drops the body's contacts, but the touching record stays. A body linked again before the
// next step that still touches the same partner therefore raises neither EndCollide nor
// BeginCollide.
void DynamicsWorld::Unlink(RigidBody& body) {
    _engine->world.removeRigidBody(&body.Native());
}

// Refreshes the broadphase box at once, so a ray cast before the next step finds the body in its
// new place.
void DynamicsWorld::Moved(RigidBody& body) {
    _engine->world.updateSingleAabb(&body.Native());
}

std::vector<Contact> DynamicsWorld::Contacts(const Velder::Ref<RigidBody>& body1,
                                             const Velder::Ref<RigidBody>& body2) const {
    std::vector<Contact> contacts;
    btDispatcher& dispatcher = _engine->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        RigidBody* a = BodyOf(manifold.getBody0());
        RigidBody* b = BodyOf(manifold.getBody1());
        // Either order matches, and entries keep the manifold's order, so the first body of a
        // contact may be `body2`. Depth is the negated distance: -0.02 becomes 0.02.
        if (!((a == body1.Get() && b == body2.Get()) || (a == body2.Get() && b == body1.Get()))) {
            continue;
        }
        for (int j = 0; j < manifold.getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold.getContactPoint(j);
            contacts.push_back({a, b, To(point.getPositionWorldOnA()), To(point.getPositionWorldOnB()),
                                To(point.m_normalWorldOnB), TangentOf(point), -point.getDistance()});
        }
    }
    return contacts;
}

// Gathers all manifolds into one Touch per pair, replaces the record, and only then raises events,
// working from local copies.
void DynamicsWorld::ReportContacts() {
    struct Part {
        JVector point1;
        JVector point2;
        JVector normal;
        float penetration;
    };
    struct Touch {
        Pair pair;
        bool began = true;
        // Stays false when both bodies are at rest or static: the pair still counts as touching,
        // but raises no CollisionDetected.
        bool detected = false;
        std::vector<std::tuple<int, int, int, int, int>> keys;
        std::vector<Part> parts;
    };

    std::map<PairKey, Pair> before;
    for (const Pair& pair : _touching) {
        before.emplace(KeyOf(pair.body1.Get(), pair.body2.Get()), pair);
    }
    std::vector<Touch> touches;
    // Holds positions in `touches` rather than pointers, which a growing vector would invalidate.
    std::map<PairKey, std::size_t> touchOf;
    btCollisionDispatcher& dispatcher = _engine->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        RigidBody* a = BodyOf(manifold.getBody0());
        RigidBody* b = BodyOf(manifold.getBody1());
        // Bullet keeps a manifold while two bounding boxes overlap, so one without points is not a
        // touch.
        if (manifold.getNumContacts() == 0 || a == nullptr || b == nullptr) {
            continue;
        }
        const PairKey key = KeyOf(a, b);
        // For a new pair, the size before the push is the position its Touch is about to take.
        auto [found, added] = touchOf.try_emplace(key, touches.size());
        if (added) {
            const auto earlier = before.find(key);
            const bool began = earlier == before.end();
            // A pair keeps the body order it began with, so listeners see the same first body even
            // if the engine now lists the two the other way round.
            touches.push_back({began ? Pair{a, b} : earlier->second, began});
        }
        Touch& touch = touches[found->second];
        touch.detected = touch.detected || dispatcher.needsCollision(manifold.getBody0(), manifold.getBody1());
        // When the engine has the bodies swapped, the two points are swapped back, so `point1`
        // lies on `body1`.
        const bool inOrder = touch.pair.body1.Get() == a;
        for (int j = 0; j < manifold.getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold.getContactPoint(j);
            // Points of one manifold with the same part and triangle numbers count once: four that
            // share them give a single report, made from the first.
            const auto part = std::make_tuple(i, point.m_partId0, point.m_index0, point.m_partId1, point.m_index1);
            if (std::ranges::find(touch.keys, part) != touch.keys.end()) {
                continue;
            }
            touch.keys.push_back(part);
            const JVector onA = To(point.getPositionWorldOnA());
            const JVector onB = To(point.getPositionWorldOnB());
            touch.parts.push_back(
                {inOrder ? onA : onB, inOrder ? onB : onA, To(point.m_normalWorldOnB), -point.getDistance()});
        }
    }

    std::vector<Pair> ended;
    for (const Pair& pair : _touching) {
        if (!touchOf.contains(KeyOf(pair.body1.Get(), pair.body2.Get()))) {
            ended.push_back(pair);
        }
    }
    // Bring the record up to date first, so that a listener that throws or removes bodies leaves it sound.
    _touching.clear();
    _touchingKeys.clear();
    for (const Touch& touch : touches) {
        _touching.push_back(touch.pair);
        _touchingKeys.insert(KeyOf(touch.pair.body1.Get(), touch.pair.body2.Get()));
    }

    // Ends are raised before beginnings, and the local list is not disturbed by what listeners do
    // to the world.
    for (const Pair& pair : ended) {
        EndCollide.Raise(pair.body1, pair.body2);
    }
    for (const Touch& touch : touches) {
        const PairKey key = KeyOf(touch.pair.body1.Get(), touch.pair.body2.Get());
        // An earlier listener may have removed one of the bodies; RemoveBody takes the key out,
        // which silences the rest of this pair's events.
        if (touch.began && _touchingKeys.contains(key)) {
            BeginCollide.Raise(touch.pair.body1, touch.pair.body2);
        }
        if (!touch.detected) {
            continue;
        }
        for (const Part& part : touch.parts) {
            // Checked again for each part, because the listener of the part before may have
            // removed a body.
            if (!_touchingKeys.contains(key)) {
                break;
            }
            _collision->CollisionDetected.Raise(touch.pair.body1, touch.pair.body2, part.point1, part.point2,
                                                part.normal, part.penetration);
        }
    }
}

// Gives one key for both orders: addresses 0x20 and 0x10 make {0x10, 0x20} either way. They are
// compared as integers, since `<` on unrelated pointers has no specified result.
DynamicsWorld::PairKey DynamicsWorld::KeyOf(const RigidBody* a, const RigidBody* b) {
    const auto first = reinterpret_cast<std::uintptr_t>(a);
    const auto second = reinterpret_cast<std::uintptr_t>(b);
    return first < second ? PairKey{first, second} : PairKey{second, first};
}

void DynamicsWorld::DebugDraw(IDebugDrawer& drawer) const {
    // Draws from a copy that holds references, so a drawer that adds or removes bodies does not
    // upset the loop.
    for (const Velder::Ref<RigidBody>& body : std::vector(_bodies)) {
        if (body->EnableDebugDraw) {
            body->DebugDraw(drawer);
        }
    }
}

} // namespace Host

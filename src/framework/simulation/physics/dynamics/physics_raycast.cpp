/*
 * Casts rays through the physics world and reports the nearest details of a hit as the engine
 * gives them. The overloads form a chain: a ray without a distance gets the largest float, a ray
 * with one becomes a start and an end point, and the last overload asks the world and fills the
 * result.
 */
#include "framework/simulation/physics/dynamics/physics_raycast.h"

#include "engine/core/exception.h"
#include "framework/simulation/physics/dynamics/physics_rigid_body.h"
#include "framework/simulation/physics/dynamics/physics_world.h"
#include "host/physics/rigid_body.h"

#include <algorithm>
#include <limits>

namespace Tessaro::Physics::PhysicsRaycast {

using Host::JVector;

bool Raycast(const Ray& ray, PhysicsWorld& physicsWorld, Result& rayResult) {
    // The largest float stands for "no limit" and is cut to `maxRayDistance` when the end point is
    // computed: min(3.4e38, 1e5) = 1e5.
    return Raycast(ray, std::numeric_limits<float>::max(), physicsWorld, rayResult);
}

bool Raycast(const Ray& ray, float maxDistance, PhysicsWorld& physicsWorld, Result& rayResult) {
    JVector startPoint;
    JVector endPoint;
    RaycastPointsFromRay(ray, maxDistance, startPoint, endPoint);
    // The hit's fraction refers to this shortened segment. For a ray given no distance, a fraction
    // of 0.001 means 0.001 * 1e5 = 100 times the direction vector from the origin.
    return Raycast(startPoint, endPoint, physicsWorld, rayResult, ray.LayerMask);
}

void RaycastPointsFromRay(const Ray& ray, float maxDistance, JVector& startPoint, JVector& endPoint) {
    startPoint = ray.Origin;
    endPoint = ray.Origin + ray.Direction() * std::min(maxDistance, maxRayDistance);
}

bool Raycast(const JVector& startPoint, const JVector& endPoint, PhysicsWorld& physicsWorld, Result& rayResult,
             std::int32_t rayLayerMask) {
    rayResult = {};
    Host::RayHit hit;
    if (!physicsWorld.World()->Collision().Raycast(startPoint, endPoint, rayLayerMask, hit)) {
        return false;
    }
    // A hit body without a tag still counts as a hit: the call returns true with the normal and
    // fraction set but `ObjectHit` null. Callers must therefore test `ObjectHit` before using it,
    // even after true.
    if (const Velder::Ref<Velder::Object> tag = hit.Body ? Velder::Ref<Velder::Object>(hit.Body->Tag) : nullptr) {
        rayResult.ObjectHit = tag.As<PhysicsRigidBody>();
        // Every body that a ray can hit is tagged with its own rigid body; any other tag is a wiring fault.
        if (!rayResult.ObjectHit) {
            throw Velder::InvalidCastException("A physics body is tagged with something other than its rigid body.");
        }
    }
    rayResult.HitNormal = hit.Normal;
    rayResult.Fraction = hit.Fraction;
    return true;
}

} // namespace Tessaro::Physics::PhysicsRaycast

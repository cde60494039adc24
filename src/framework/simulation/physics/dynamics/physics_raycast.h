#pragma once

#include "engine/core/object.h"
#include "framework/simulation/physics/ray.h"

#include <cstdint>

namespace Tessaro::Physics {

class PhysicsRigidBody;
class PhysicsWorld;

/// Rays through a physics world, against the bodies whose layers a mask names.
namespace PhysicsRaycast {

struct Result {
    /// Null when nothing was hit.
    Velder::Ref<PhysicsRigidBody> ObjectHit;
    Host::JVector HitNormal;
    /// Where the hit lies on the segment from the start to the end point, from 0 to 1.
    float Fraction = 0;
};

/// How far a ray reaches when given no distance, or a longer one: far past any scene, yet near enough that the end
/// point stays finite and the hit keeps the precision of a float.
inline constexpr float maxRayDistance = 1e5f;

bool Raycast(const Ray& ray, PhysicsWorld& physicsWorld, Result& rayResult);
bool Raycast(const Ray& ray, float maxDistance, PhysicsWorld& physicsWorld, Result& rayResult);
/// The end point lies `maxDistance` along the ray, at most `maxRayDistance`.
void RaycastPointsFromRay(const Ray& ray, float maxDistance, Host::JVector& startPoint, Host::JVector& endPoint);
/// Hits only bodies in the layers of `rayLayerMask`. `rayResult` is emptied first, so a miss leaves nothing in it.
bool Raycast(const Host::JVector& startPoint, const Host::JVector& endPoint, PhysicsWorld& physicsWorld,
             Result& rayResult, std::int32_t rayLayerMask);

} // namespace PhysicsRaycast

} // namespace Tessaro::Physics

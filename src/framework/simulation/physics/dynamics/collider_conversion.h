#pragma once

#include "engine/core/object.h"

namespace Velder {
class Collider;
}

namespace Tessaro::Physics {
class IPhysicsShape;
}

namespace PhysicsModelExtensions {

/// The physics shape of a box, sphere, capsule or mesh collider; others raise `InvalidOperationException`. Only a
/// mesh takes its entity's scale, and no shape takes the collider's centre.
Velder::Ref<Tessaro::Physics::IPhysicsShape> ToPhysics(const Velder::Ref<Velder::Collider>& collider);

} // namespace PhysicsModelExtensions

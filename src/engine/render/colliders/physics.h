#pragma once

#include "engine/core/maths/maths.h"
#include "engine/render/colliders/box_collider_2d.h"
#include "engine/render/colliders/collider.h"
#include "engine/scene/layers.h"

namespace Velder {

inline constexpr LayerMask DefaultRaycastLayers{~(1 << Layers::IgnoreRaycast)};

/// Queries over the enabled 3D colliders. Hits come nearest first.
namespace Physics {

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Maths::Infinity,
                                  LayerMask layers = DefaultRaycastLayers);
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Maths::Infinity,
                                   LayerMask layers = DefaultRaycastLayers);
/// A radius of 0 finds the colliders that hold the point.
std::vector<Ref<Collider>> OverlapSphere(Vector3 center, float radius, LayerMask layers = DefaultRaycastLayers);

} // namespace Physics

struct RaycastHit2D {
    Ref<BoxCollider2D> collider;
    Vector3 point;
    float distance = 0;
};

/// Queries over the enabled 2D colliders.
namespace Physics2D {

/// The one with the lowest z; none when the point hits nothing.
Ref<BoxCollider2D> OverlapPoint(Vector2 point, LayerMask layers = DefaultRaycastLayers);
/// By rising z.
std::vector<Ref<BoxCollider2D>> OverlapPointAll(Vector2 point, LayerMask layers = DefaultRaycastLayers);
/// Nearest first.
std::vector<RaycastHit2D> RaycastAll(const Ray& ray, float maxDistance = Maths::Infinity,
                                     LayerMask layers = DefaultRaycastLayers);

} // namespace Physics2D

/// The enabled colliders of both kinds as they stood at a moment: what a query found then, it finds again for as long
/// as `Unchanged` answers true.
class CollidersMoment {
public:
    /// Taken right before the query.
    static CollidersMoment Now();
    /// Whether no collider of either kind has been enabled or disabled since, and none has changed in what a query
    /// finds of it.
    bool Unchanged() const;

private:
    Transform::Moment _moment = 0;
    std::uint64_t _enabled = 0;
    std::uint64_t _enabledBoxes = 0;
};

} // namespace Velder

#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/render/colliders/physics.h"
#include "engine/scene/kept_search.h"
#include "engine/scene/layers.h"
#include "engine/ui/events/raycasters/base_raycaster.h"

#include <optional>

namespace Velder {

/// Picks the colliders seen by the camera beside it.
///
/// A pointer that stands still is cast again in every frame, so what the last ray found is kept for as long as it
/// cannot have changed: the same ray, reach and layers, and no collider switched, moved or reshaped since.
class PhysicsRaycaster : public BaseRaycaster {
public:
    static void Describe(TypeBuilder<PhysicsRaycaster>& type);

    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) override;
    Ref<Camera> EventCamera() const override;

    /// The layers of `eventMask` that the camera sees.
    LayerMask FinalEventMask() const;

    LayerMask eventMask = LayerMask::All;

    /// A hit of either kind of collider. Kept between casts, so it holds the collider weakly: a collider destroyed is
    /// let go with its entity, not held until the pointer is cast again.
    struct Hit {
        Weak<Component> collider;
        Vector3 point;
        Vector3 normal;
        float distance = 0;
    };

protected:
    /// What the ray hits before the camera's far plane on the final event mask: the 3D colliders nearest first, then
    /// the flat ones nearest first.
    const std::vector<Hit>& HitsAlong(const Camera& camera, const Ray& ray);

private:
    struct Found {
        Ray ray;
        float reach = 0;
        LayerMask layers;
        CollidersMoment colliders;
        std::vector<Hit> hits;
    };

    std::optional<Found> _found;
    /// The camera beside it, as of the hierarchy's structure then, which counts every component added or taken away.
    mutable KeptSearch<Weak<Camera>> _camera;
};

} // namespace Velder

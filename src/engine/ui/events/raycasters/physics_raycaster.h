#pragma once

#include "engine/scene/layers.h"
#include "engine/ui/events/raycasters/base_raycaster.h"

namespace Velder {

/// Picks the colliders seen by the camera beside it.
class PhysicsRaycaster : public BaseRaycaster {
public:
    static void Describe(TypeBuilder<PhysicsRaycaster>& type);

    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) override;
    Ref<Camera> EventCamera() const override;

    /// The layers of `eventMask` that the camera sees.
    LayerMask FinalEventMask() const;

    LayerMask eventMask = LayerMask::All;
};

} // namespace Velder

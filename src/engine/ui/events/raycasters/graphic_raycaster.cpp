#include "engine/ui/events/raycasters/graphic_raycaster.h"

#include "engine/core/borrowed_room.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/rect_transform_utility.h"

namespace Velder {

VELDER_REGISTER(GraphicRaycaster);

void GraphicRaycaster::Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    const Ref<Canvas> root = RootCanvas();
    if (!root || !root->IsActiveAndEnabled()) {
        return;
    }
    const Ref<Camera> camera = root->EventCamera();
    const RectTransform& rootRect = *root->GetRectTransform();
    const std::optional<Vector2> point =
        RectTransformUtility::ScreenPointToLocalPoint(rootRect, pointer.position, camera);
    if (!point || (!camera && root->GetRenderMode() == RenderMode::WorldSpace)) {
        return;
    }

    // The whole canvas counts as being at one distance, as it does when it is drawn.
    RaycastResult result;
    result.raycaster = this;
    result.screenPosition = pointer.position;
    result.worldPosition = rootRect.TransformPoint(*point);
    result.worldNormal = -rootRect.Forward();
    result.distance = camera ? camera->WorldToViewportPoint(rootRect.Position()).z : 0;
    BorrowedRoom items(_items);
    CollectCanvasItems(*root, *items);
    for (const auto& [graphic, renderer, state] : *items) {
        ++result.depth;
        const bool canBeHit = state.raycaster == this && graphic && graphic->raycastTarget && state.blocksRaycasts &&
                              (!state.clip || state.clip->Contains(*point));
        if (canBeHit &&
            RectTransformUtility::ContainsScreenPoint(*graphic->GetRectTransform(), pointer.position, camera)) {
            result.entity = graphic->Entity();
            result.index = static_cast<int>(results.size());
            result.sortingLayer = state.sortedBy->SortingLayerId();
            result.sortingOrder = state.sortedBy->SortingOrder();
            results.push_back(result);
        }
    }
}

Ref<Camera> GraphicRaycaster::EventCamera() const {
    const Ref<Canvas> root = RootCanvas();
    return root ? root->EventCamera() : nullptr;
}

float GraphicRaycaster::Depth() const {
    return EventCamera() ? BaseRaycaster::Depth() : Maths::Infinity;
}

std::optional<int> GraphicRaycaster::CanvasDrawIndex() const {
    const Ref<Canvas> root = RootCanvas();
    return root ? root->DrawIndex() : 0;
}

Ref<Canvas> GraphicRaycaster::RootCanvas() const {
    const Ref<Canvas> canvas = GetComponent<Canvas>();
    return canvas ? canvas->RootCanvas() : nullptr;
}

} // namespace Velder

#pragma once

#include "engine/ui/canvas/canvas_state.h"
#include "engine/ui/events/raycasters/base_raycaster.h"

namespace Velder {

/// Picks the graphics of the canvas beside it, and of nested canvases that have no raycaster of their own.
class GraphicRaycaster : public BaseRaycaster {
public:
    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) override;
    Ref<Camera> EventCamera() const override;
    /// An overlay is in front of every camera.
    float Depth() const override;
    std::optional<int> CanvasDrawIndex() const override;

private:
    Ref<Canvas> RootCanvas() const;

    std::vector<CanvasItem> _items;
};

} // namespace Velder

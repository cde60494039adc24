/*
 * Turns a root canvas into draw calls for each list that shows it. `Submit` gathers the enabled
 * items with their inherited state, then draws them in hierarchy order, opening a new sorting
 * group wherever the deciding canvas changes. Construction and destruction register and unregister
 * the painter with `Graphics`.
 */
#include "engine/ui/canvas/canvas_painter.h"

#include "engine/core/borrowed_room.h"
#include "engine/render/graphics.h"
#include "engine/render/renderers/renderer.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_state.h"
#include "engine/ui/graphics/graphic.h"

namespace Velder {

CanvasPainter::CanvasPainter(const Weak<Canvas>& canvas) : _canvas(canvas) {
    Graphics::Add(*this);
}

CanvasPainter::~CanvasPainter() {
    Graphics::Remove(*this);
}

bool CanvasPainter::BelongsIn(const DrawList& list) const {
    switch (_canvas->GetRenderMode()) {
    case RenderMode::ScreenSpaceOverlay:
        return list.IsOverlay();
    case RenderMode::ScreenSpaceCamera:
        return list.TargetCamera() == _canvas->WorldCamera();
    case RenderMode::WorldSpace:
        return list.Sees(_canvas->Entity()->Layer());
    }
    return false;
}

void CanvasPainter::Submit(DrawList& list) {
    // `BelongsIn` reads the canvas, so the test for a live one comes first.
    if (!_canvas || !_canvas->IsRootCanvas() || !BelongsIn(list)) {
        return;
    }
    DrawOrder order;
    order.worldPosition = _canvas->GetTransform()->Position();
    order.depthTest = _canvas->GetRenderMode() == RenderMode::WorldSpace;

    const Canvas* group = nullptr;
    BorrowedRoom items(_items);
    CollectCanvasItems(*_canvas, *items);
    for (const auto& [graphic, renderer, state] : *items) {
        if (state.alpha <= 0) {
            continue;
        }
        // `group` already holds the new canvas inside the branch. It starts null, so the first
        // visible item opens a group; items sorted by A, B, A open three.
        if (std::exchange(group, state.sortedBy) != state.sortedBy) {
            order.sortingLayer = group->SortingLayerId();
            order.sortingOrder = group->SortingOrder();
            list.BeginGroup(order);
        }
        Paint paint;
        paint.tint = state.tint.WithAlpha(state.tint.a * state.alpha);
        paint.grey = state.grey;
        if (state.clip) {
            // The clip is kept in the root's local space, hence the root's matrix and not the
            // graphic's.
            paint.clip = list.ToPixels(*state.clip, state.root->LocalToWorld());
        }
        if (graphic) {
            const Matrix4& placement = graphic->GetTransform()->LocalToWorld();
            // Multiplied from the left, the distortion acts after the placement, in world space.
            graphic->Draw(list, state.distortion ? *state.distortion * placement : placement, paint);
        } else {
            paint.material = renderer->SharedMaterial();
            renderer->Draw(list, paint);
        }
    }
}

} // namespace Velder

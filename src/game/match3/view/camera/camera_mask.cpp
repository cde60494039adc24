/*
 * Puts a mask on one edge of the camera's view in deep levels and sizes it to the part of the
 * board beyond the cells in play. UpdatePosition decides from the current session whether the mask
 * shows and where it sits. Reach and FieldMargin are plain calculations in world units on the
 * values passed in, and Fit turns such lengths into sprite widths.
 */
#include "game/match3/view/camera/camera_mask.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/session_info.h"

#include <algorithm>

using namespace Velder;

VELDER_REGISTER(CameraMask);

void CameraMask::Describe(TypeBuilder<CameraMask>& type) {
    type.Field("cameraCorner", &CameraMask::cameraCorner);
    type.Field("cam", &CameraMask::cam);
    type.Field("iphoneXMultiplier", &CameraMask::iphoneXMultiplier);
    type.Field("_cover", &CameraMask::_cover);
}

// Left and right masks show only in levels that are deep sideways, bottom and top ones only in
// vertical ones; without a session all four are hidden. A hidden mask keeps its old corner and
// position, as the method returns before setting them.
void CameraMask::UpdatePosition(bool iphoneX) {
    const Ref<LevelDesign> design = SessionInfo::current ? SessionInfo::current->design : nullptr;
    const bool deep = design && design->deep;
    const bool vertical = deep && design->IsVerticalDeep();
    Vector2 point;
    bool shown = false;
    switch (cameraCorner) {
    case CameraCorner::LEFT:
    case CameraCorner::RIGHT:
        point = {cameraCorner == CameraCorner::LEFT ? 0.f : 1.f, 0.5f};
        shown = deep && !vertical;
        if (shown) {
            // Grown from the scale it was made with, so that repeated resizes do not grow it again.
            if (!_authoredScale) {
                _authoredScale = GetTransform()->LocalScale();
            }
            GetTransform()->SetLocalScale(iphoneX ? *_authoredScale * iphoneXMultiplier : *_authoredScale);
        }
        break;
    case CameraCorner::BOTTOM:
    case CameraCorner::TOP:
        point = {0.5f, cameraCorner == CameraCorner::BOTTOM ? 0.f : 1.f};
        shown = vertical;
        break;
    default:
        return;
    }
    Entity()->SetActive(shown);
    if (!shown) {
        return;
    }
    corner = point;
    const Vector3 world = cam->ViewportToWorldPoint({point.x, point.y, 0});
    // Only x and y follow the view's edge; the depth is fixed, whatever depth the camera yields.
    GetTransform()->SetPosition({world.x, world.y, kOffsetZ});
}

// Distance from the view's edge to the nearest cell in play. For BOTTOM with cells from row 4, a
// grid from row 0, slotOffset 1, camera height 8 and halfHeight 6, the view starts at 2 and the
// result is 4 - 2 = 2.
float CameraMask::Reach(CameraCorner corner, const area& cells, const area& grid, float slotOffset,
                        Vector3 cameraPosition, float halfHeight, float aspect) {
    // Along the axis across the mask's edge: where the view's middle lies, where the cells begin and end, and where
    // the board does.
    const bool across = corner == CameraCorner::BOTTOM || corner == CameraCorner::TOP;
    const int firstCell = across ? cells.position.y : cells.position.x;
    const int lastCell = firstCell + (across ? cells.size.y : cells.size.x);
    const int firstOfGrid = across ? grid.position.y : grid.position.x;
    const int lastOfGrid = firstOfGrid + (across ? grid.size.y : grid.size.x);
    const bool lowEdge = corner == CameraCorner::LEFT || corner == CameraCorner::BOTTOM;
    // The window already touches the board's end on this side, so nothing lies beyond it to be
    // masked.
    if (lowEdge ? firstCell <= firstOfGrid : lastCell >= lastOfGrid) {
        return 0;
    }
    const float middle = across ? cameraPosition.y : cameraPosition.x;
    const float half = across ? halfHeight : halfHeight * aspect;
    const float first = static_cast<float>(firstCell) * slotOffset;
    const float last = static_cast<float>(lastCell) * slotOffset;
    return std::max(lowEdge ? first - (middle - half) : middle + half - last, 0.f);
}

// Converts the gap between field and layout edge into world units. With a layout 1000 high, a
// field 800 high at y 50 and halfHeight 5, the bottom edge lies at 350 / 500 = 0.7 of the half,
// leaving 0.3 * 5 = 1.5. A field larger than the layout gives 0.
float CameraMask::FieldMargin(CameraCorner corner, Vector2 position, Vector2 size, Vector2 layout, float halfHeight,
                              float aspect) {
    const bool across = corner == CameraCorner::BOTTOM || corner == CameraCorner::TOP;
    const float halfLayout = (across ? layout.y : layout.x) / 2;
    if (halfLayout <= 0) {
        return 0;
    }
    // The field's edge on the mask's side, from the layout's middle, as a share of half the layout.
    const float middle = across ? position.y : position.x;
    const float half = (across ? size.y : size.x) / 2;
    const bool lowEdge = corner == CameraCorner::LEFT || corner == CameraCorner::BOTTOM;
    const float edge = (lowEdge ? -(middle - half) : middle + half) / halfLayout;
    return std::max((1 - edge) * (across ? halfHeight : halfHeight * aspect), 0.f);
}

void CameraMask::Fit(float reach, float cover) {
    if (const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>()) {
        // Doubled because the mask sits on the view's edge, so half of its width falls outside the
        // view.
        renderer->size.x = 2 * reach;
    }
    // The cover never reaches past the fade, which ends where the cells in play begin.
    if (_cover) {
        // With cover 3 and reach 2 the width is 4, not 6.
        _cover->size.x = 2 * std::min(cover, reach);
    }
}

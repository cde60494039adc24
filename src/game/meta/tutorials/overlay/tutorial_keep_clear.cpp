#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/renderers/renderer.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

#include <algorithm>

using namespace Velder;

VELDER_REGISTER(TutorialKeepClear);

Rect TutorialKeepClear::ScreenArea() const {
    if (const Ref<RectTransform> widget = GetComponent<RectTransform>()) {
        return RectTransformUtility::ScreenRect(*widget);
    }
    const Ref<Camera> camera = Camera::Main();
    if (!camera) {
        return {};
    }
    Vector2 min{1e9f, 1e9f};
    Vector2 max{-1e9f, -1e9f};
    for (const Ref<Renderer>& part : Entity()->GetComponentsInChildren<Renderer>()) {
        for (const Vector3& corner : BoxCorners(part->WorldBounds())) {
            const Vector2 point = camera->WorldToScreenPoint(corner).XY();
            min = {std::min(min.x, point.x), std::min(min.y, point.y)};
            max = {std::max(max.x, point.x), std::max(max.y, point.y)};
        }
    }
    return min.x <= max.x ? Rect::MinMax(min, max) : Rect{};
}

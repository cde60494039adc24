#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/render/camera.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/renderers/renderer.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

#include <algorithm>

namespace Testing {

/// Grows to take in every point it is given, as a camera shows it: the main camera, unless another is named.
struct Extent {
    Velder::Ref<Velder::Camera> camera = Velder::Camera::Main();
    Velder::Vector2 min{1e9f, 1e9f};
    Velder::Vector2 max{-1e9f, -1e9f};

    void Add(Velder::Vector3 world) {
        const Velder::Vector2 point = camera->WorldToScreenPoint(world).XY();
        min = {std::min(min.x, point.x), std::min(min.y, point.y)};
        max = {std::max(max.x, point.x), std::max(max.y, point.y)};
    }
    void Add(const Velder::Bounds& bounds) {
        for (const Velder::Vector3& corner : Velder::BoxCorners(bounds)) {
            Add(corner);
        }
    }
    /// Every part that the entity and its children draw.
    void AddDrawn(const Velder::Ref<Velder::VelderEntity>& entity) {
        for (const Velder::Ref<Velder::Renderer>& part : entity->GetComponentsInChildren<Velder::Renderer>()) {
            Add(part->WorldBounds());
        }
    }
    /// The screen's area, in pixels from the bottom left, that the points take in.
    Velder::Rect Area() const { return Velder::Rect::MinMax(min, max); }
};

/// The screen's area, in pixels from the bottom left, that the pictures and texts of a widget and of its active
/// children take in: a part that stands out of its parent's rectangle, such as a counter's icon, counts too; one that
/// only catches taps does not.
inline Velder::Rect DrawnUiArea(const Velder::Ref<Velder::VelderEntity>& widget) {
    Velder::Vector2 min{1e9f, 1e9f};
    Velder::Vector2 max{-1e9f, -1e9f};
    for (const Velder::Ref<Velder::Graphic>& part : widget->GetComponentsInChildren<Velder::Graphic>()) {
        if (part->GetColor().a <= 0) {
            continue;
        }
        const Velder::Rect area =
            Velder::RectTransformUtility::ScreenRect(*part->GetComponent<Velder::RectTransform>());
        min = {std::min(min.x, area.x), std::min(min.y, area.y)};
        max = {std::max(max.x, area.XMax()), std::max(max.y, area.YMax())};
    }
    return Velder::Rect::MinMax(min, max);
}

} // namespace Testing

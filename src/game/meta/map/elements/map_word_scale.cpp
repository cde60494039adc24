/*
 * Rescales a map word every frame from how far back the view stands and how far the player has
 * zoomed, and can also refit its box so that a long name breaks well. The scale is settled first,
 * then bounded by a height on the screen, and the box's width follows from the result. Measured
 * widths are kept between frames, because measuring and breaking text again is needed only when
 * the text or scale changes.
 */
#include "game/meta/map/elements/map_word_scale.h"

#include "engine/core/maths/vector.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/camera_manager.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Velder;

void MapWordScale::Describe(TypeBuilder<MapWordScale>& type) {
    type.Field("_keepWidth", &MapWordScale::_keepWidth);
    type.Field("_widestWidth", &MapWordScale::_widestWidth);
}
VELDER_REGISTER(MapWordScale);

void MapWordScale::LateUpdate() {
    Ref<CameraManager> cameras = _cameras;
    if (!cameras) {
        cameras = FindObjectOfType<CameraManager>();
        _cameras = cameras;
    }
    const Ref<BaseCameraController> camera = cameras ? cameras->CurrentCamera() : nullptr;
    const float back = cameras ? cameras->StandsBack() : 1;
    // Clamped between 1 and `back`, whichever is larger: with `back` 1.5, a zoom of 0.8 gives 1.2,
    // and a zoom of 0.5 gives 0.75, raised to 1.
    float scale = camera ? std::clamp(back * camera->AccumZoom(), std::min(1.f, back), std::max(1.f, back)) : 1;
    // Only a scale above 1 is bounded, which also keeps the limits of the clamp in Bounded in
    // order.
    if (_bounded && camera && scale > 1) {
        scale = Bounded(scale, *camera);
    }
    const Ref<RectTransform> box = _keepWidth ? GetComponent<RectTransform>() : nullptr;
    // Has to be read before the first resize below, or a width already changed would pass for the
    // box's own.
    if (box && _width <= 0) {
        _width = box->Size().x;
    }
    if (GetTransform()->LocalScale() != Vector3::One * scale) {
        GetTransform()->SetLocalScale(Vector3::One * scale);
    }
    if (box && _width > 0) {
        if (const float width = BoxWidth(scale); width != _placedWidth) {
            box->SetSizeWithCurrentAnchors(0, width);
            _placedWidth = width;
        }
    }
}

void MapWordScale::KeepNoTallerThan(Vector3 top, Vector3 foot) {
    _bounded = true;
    _top = top;
    _foot = foot;
}

float MapWordScale::Bounded(float scale, const BaseCameraController& camera) const {
    const Ref<Camera> view = camera.Camera();
    const Ref<RectTransform> box = GetComponent<RectTransform>();
    const float now = GetTransform()->LocalScale().y;
    if (!view || !box || now <= 0) {
        return scale;
    }
    // World corners run clockwise from the bottom left.
    const std::array<Vector3, 4> corners = box->WorldCorners();
    // Dividing by the present scale gives the height at scale 1. A box 120 pixels tall at scale
    // 1.5 has 80 of its own, so a bound of 100 allows 1.25.
    const float own = std::abs(view->WorldToScreenPoint(corners[1]).y - view->WorldToScreenPoint(corners[0]).y) / now;
    const float bound = std::abs(view->WorldToScreenPoint(_top).y - view->WorldToScreenPoint(_foot).y);
    return own > 0 ? std::clamp(bound / own, 1.f, scale) : scale;
}

float MapWordScale::BoxWidth(float scale) {
    // With a width of 200 and a scale of 2 the box gets 100 units, which still cover 200 on the
    // map.
    const float kept = _width / scale;
    const Ref<Label> label = _widestWidth > _width ? GetComponent<Label>() : nullptr;
    if (!label) {
        return kept;
    }
    if (label->Text() != _measured) {
        _measured = label->Text();
        _lineWidth = label->PreferredWidth();
    }
    if (_lineWidth <= kept) {
        return kept;
    }
    if (_lineWidth * scale <= _widestWidth) {
        return _lineWidth;
    }
    if (scale != _brokenScale || _measured != _broken) {
        // Both limits are in the box's own units, hence the division by the scale.
        _brokenWidth = TextLayout::WellBrokenWidth(_measured, label->Style(), kept, _widestWidth / scale);
        _brokenScale = scale;
        _broken = _measured;
    }
    return _brokenWidth;
}

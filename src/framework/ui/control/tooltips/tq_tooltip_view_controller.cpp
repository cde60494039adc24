/*
 * Places a tooltip bubble beside its trigger, tries other sides when it leaves the screen, and
 * closes it after a set time. Init must come first, because it stores the canvas, transforms and
 * bounds that OnAppearing uses for the placement. The close timer starts in OnAppeared and runs in
 * LateUpdate, which ends by calling HideTimedCallback.
 */
#include "framework/ui/control/tooltips/tq_tooltip_view_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/control/views/missing_component_exception.h"

namespace Tessaro::GUIControl {

using namespace Velder;

namespace {

// Pivot and both anchors share one point, so the rectangle is tied to a single spot of its parent
// and does not stretch with it.
void Place(RectTransform& rect, Vector2 point) {
    rect.SetPivot(point);
    rect.SetAnchorMin(point);
    rect.SetAnchorMax(point);
}

} // namespace

void TQTooltipViewController::Describe(TypeBuilder<TQTooltipViewController>& type) {
    type.Field("_contentTransform", &TQTooltipViewController::_contentTransform);
    type.Field("_spikeTransform", &TQTooltipViewController::_spikeTransform);
    type.Field("BestFitSpikeDirection", &TQTooltipViewController::BestFitSpikeDirection);
}
VELDER_REGISTER(TQTooltipViewController);

void TQTooltipViewController::Init(Rect screenBounds, const Ref<RectTransform>& uiControllerTransform,
                                   const Ref<RectTransform>& triggerTransform, SpikePosition spikePosition,
                                   Vector3 offset, float timeToClose) {
    _baseCanvas = GetComponent<Canvas>();
    if (!_baseCanvas) {
        throw MissingComponentException("Base transform need to have a canvas setted up correctly in inspector");
    }
    _baseTransform = RectTransform::Of(Entity());
    _screenBounds = screenBounds;
    _uiControllerTransform = uiControllerTransform;
    _triggerTransform = triggerTransform;
    _spikePosition = spikePosition;
    _offset = offset;
    _timeToClose = timeToClose;
    // Runs last, so an override can rely on all the values stored above.
    SetTooltipInfo();
}

void TQTooltipViewController::OnAppearing() {
    UIViewController::OnAppearing();
    if (const Ref<RectTransform> parent = _uiControllerTransform) {
        GetTransform()->SetParent(parent, true);
    }
    // Fetched before the placement, since the bounds check converts corners with this camera.
    _camera = _baseCanvas ? _baseCanvas->EventCamera() : nullptr;
    SetSpikeAndPivots(_spikePosition);
    if (!IsInsideScreenBounds()) {
        TryToRepositionAsBestFit();
    }
}

void TQTooltipViewController::OnAppeared() {
    UIViewController::OnAppeared();
    // A time of 0 or less never arms the timer.
    _closeTimed = _timeToClose > 0;
    _time = 0;
}

void TQTooltipViewController::LateUpdate() {
    if (!_closeTimed) {
        return;
    }
    _time += Time::DeltaTime();
    if (_time >= _timeToClose) {
        _closeTimed = false;
        // The callback is emptied before it runs, so one that it sets for the next time is not
        // wiped afterwards.
        std::exchange(HideTimedCallback, {})();
    }
}

void TQTooltipViewController::OnDisappeared() {
    std::exchange(FinishHideCallback, {})();
    UIViewController::OnDisappeared();
}

void TQTooltipViewController::SetSpikeAndPivots(SpikePosition position) {
    switch (position) {
    // Keeps the pivots and the spike's rotation as they are; only the positions and the scale are
    // set below.
    case SpikePosition::Default:
        break;
    case SpikePosition::BestFit:
        TryToRepositionAsBestFit();
        // The search has already placed the bubble through its own calls to this method.
        return;
    case SpikePosition::Top:
        // The pivot is the middle of the bubble's bottom edge, so the bubble rises from the target
        // point; the other sides work alike.
        PointSpike({0.5f, 0}, 0);
        break;
    case SpikePosition::Bottom:
        PointSpike({0.5f, 1}, 180);
        break;
    case SpikePosition::Left:
        PointSpike({1, 0.5f}, 90);
        break;
    case SpikePosition::Right:
        PointSpike({0, 0.5f}, 270);
        break;
    }
    if (_contentTransform) {
        _contentTransform->SetLocalPosition({});
    }
    if (_spikeTransform) {
        _spikeTransform->SetLocalPosition({});
    }
    if (const Ref<RectTransform> trigger = _triggerTransform) {
        const auto corners = trigger->WorldCorners();
        // Opposite corners average to the centre: (100, 200) and (300, 260) give (200, 230), and
        // an offset of (0, 10) moves that to (200, 240).
        _baseTransform->SetPosition((corners[0] + corners[2]) / 2 + _offset);
    }
    _baseTransform->SetLocalScale(Vector3::One);
}

void TQTooltipViewController::PointSpike(Vector2 pivot, float degrees) {
    Place(*_baseTransform, pivot);
    if (_contentTransform) {
        Place(*_contentTransform, pivot);
    }
    if (_spikeTransform) {
        _spikeTransform->SetLocalEulerAngles({0, 0, degrees});
    }
}

// Leaves the bubble at the first side that fits. If none does, it stays at the last one tried:
// with Top requested and the default list, that is Right.
bool TQTooltipViewController::TryToRepositionAsBestFit() {
    for (const SpikePosition candidate : BestFitSpikeDirection) {
        // The requested side is not tried again, and skipping BestFit keeps SetSpikeAndPivots from
        // calling back here endlessly.
        if (candidate == _spikePosition || candidate == SpikePosition::BestFit) {
            continue;
        }
        SetSpikeAndPivots(candidate);
        if (IsInsideScreenBounds()) {
            return true;
        }
    }
    return false;
}

bool TQTooltipViewController::IsInsideScreenBounds() const {
    // Without a content rectangle there is nothing to measure, so no other side is sought.
    if (!_contentTransform) {
        return true;
    }
    const Ref<Camera> camera = _camera;
    for (const Vector3& corner : _contentTransform->WorldCorners()) {
        // Without a camera the world corners are compared with the bounds directly.
        const Vector3 pixel = camera ? camera->WorldToScreenPoint(corner) : corner;
        // A hair of slack keeps a bubble that touches the edge inside.
        constexpr float Slack = 0.01f;
        // With x 0 and width 1920, a corner at 1920.005 still passes and one at 1920.02 fails; a
        // single corner outside is enough.
        if (pixel.x < _screenBounds.x - Slack || pixel.x > _screenBounds.x + _screenBounds.width + Slack ||
            pixel.y < _screenBounds.y - Slack || pixel.y > _screenBounds.y + _screenBounds.height + Slack) {
            return false;
        }
    }
    return true;
}

} // namespace Tessaro::GUIControl

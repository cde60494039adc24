/*
 * Switches a rectangle between the layout it woke with, kept for shapes across, and the one its
 * fields describe for upright shapes. Awake stores the first layout, and LateUpdate then compares
 * the shape followed with the state last applied. The rectangle is written to only when the
 * orientation or one of the two shares changes, so a value that other code sets on it stays until
 * the next such change.
 */
#include "engine/ui/layout/upright_position.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace Velder {

void UprightPosition::Describe(TypeBuilder<UprightPosition>& type) {
    type.Field("position", &UprightPosition::_position);
    type.Field("size", &UprightPosition::_size);
    type.Field("anchor", &UprightPosition::_anchor);
    type.Field("anchorMin", &UprightPosition::_anchorMin);
    type.Field("anchorMax", &UprightPosition::_anchorMax);
    type.Field("scale", &UprightPosition::_scale);
    type.Field("screen", &UprightPosition::_screen);
    type.Field("grows", &UprightPosition::_grows);
    type.Field("from", &UprightPosition::_from);
    type.Field("square", &UprightPosition::_square);
    type.Field("squareOver", &UprightPosition::_squareOver);
}
VELDER_REGISTER(UprightPosition);

void UprightPosition::Awake() {
    // These must be read before the first FollowTheParentsShape, which may overwrite them at once;
    // read afterwards, upright values would pass for the ones across.
    _across = GetRectTransform()->AnchoredPosition();
    _acrossSize = GetRectTransform()->SizeDelta();
    _acrossAnchorMin = GetRectTransform()->AnchorMin();
    _acrossAnchorMax = GetRectTransform()->AnchorMax();
    _acrossScale = GetTransform()->LocalScale();
    _home = GetTransform()->Parent().As<RectTransform>();
    FollowTheParentsShape();
}

// Worked out from the stored values rather than read from the rectangle, so the answer holds even
// after other code has resized it.
Vector2 UprightPosition::PlacedSizeDelta() const {
    if (!_upright || _size == Vector2{}) {
        return _acrossSize;
    }
    return _grows ? Vector2::Lerp(_acrossSize, _size, _share) : _size;
}

Vector2 UprightPosition::AcrossPosition() const {
    return HasASquarePlace() ? _square : _across;
}

bool UprightPosition::HasASquarePlace() const {
    return !std::isnan(_square.x) && !std::isnan(_square.y);
}

Vector2 UprightPosition::PlaceAcross() const {
    return HasASquarePlace() ? Vector2::Lerp(_across, _square, _squareShare) : _across;
}

void UprightPosition::LateUpdate() {
    FollowTheParentsShape();
}

void UprightPosition::FollowTheParentsShape() {
    const Ref<RectTransform> parent = GetTransform()->Parent().As<RectTransform>();
    // Under another parent `_upright` and the shares keep their old values too, so the first call
    // back under `_home` sees the difference and catches up.
    if (!parent || parent.Get() != _home.Get()) {
        return;
    }
    const Vector2 room = _screen ? Screen::Size() : parent->Size();
    const float share = CanvasScaler::UprightShare(room);
    const bool upright = CanvasScaler::TurnedUpright(room, _from);
    if (upright != _upright) {
        _upright = upright;
        // A negative component means unset, since (0, 0) is a valid corner. A set `_anchor` wins
        // over the `_anchorMin` and `_anchorMax` pair.
        if (_anchor.x >= 0 && _anchor.y >= 0) {
            GetRectTransform()->SetAnchorMin(upright ? _anchor : _acrossAnchorMin);
            GetRectTransform()->SetAnchorMax(upright ? _anchor : _acrossAnchorMax);
        } else if (_anchorMin != Vector2{} || _anchorMax != Vector2{}) {
            GetRectTransform()->SetAnchorMin(upright ? _anchorMin : _acrossAnchorMin);
            GetRectTransform()->SetAnchorMax(upright ? _anchorMax : _acrossAnchorMax);
        }
        _squareShare = HasASquarePlace() ? CanvasScaler::SquareShare(room, _squareOver) : 0;
        GetRectTransform()->SetAnchoredPosition(upright ? _position : PlaceAcross());
        if (_size != Vector2{}) {
            GetRectTransform()->SetSizeDelta(upright ? _size : _acrossSize);
        }
        // One stands for the full upright values just set. A growing rectangle whose shape is only
        // partway there differs from it, so the last block replaces them with the blend before
        // this call returns.
        _share = 1;
        if (_scale > 0) {
            GetTransform()->SetLocalScale(upright ? Vector3{_scale, _scale, _scale} : _acrossScale);
        }
    }
    // Serves changes of shape that stay across; after a flip the share is already current. From x
    // 100 to a square place at x 300, a share of 0.5 gives 200.
    if (const float squareShare = CanvasScaler::SquareShare(room, _squareOver);
        HasASquarePlace() && !upright && squareShare != _squareShare) {
        _squareShare = squareShare;
        GetRectTransform()->SetAnchoredPosition(PlaceAcross());
    }
    // From a size of (400, 300) to one of (400, 700), a share of 0.25 gives (400, 400).
    if (_grows && upright && share != _share) {
        _share = share;
        GetRectTransform()->SetAnchoredPosition(Vector2::Lerp(AcrossPosition(), _position, share));
        if (_size != Vector2{}) {
            GetRectTransform()->SetSizeDelta(Vector2::Lerp(_acrossSize, _size, share));
        }
        if (_scale > 0) {
            GetTransform()->SetLocalScale(Vector3::Lerp(_acrossScale, Vector3{_scale, _scale, _scale}, share));
        }
    }
}

} // namespace Velder

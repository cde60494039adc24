/*
 * Computes the scale and lift of a stage for a given screen size, then moves and scales one UI
 * rectangle to match. Awake records the position and scale that the part starts with; LateUpdate
 * redoes the work only when the screen's size has changed, and starts from those records, so that
 * successive framings don't add up. When a new size needs no framing, the records are put back.
 */
#include "game/meta/widgets/upright_framing.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <utility>

using namespace Velder;

StageFraming StageFraming::For(const CanvasScaler& scaler, Vector2 screen, float ground, float size, float picture,
                               Shapes shapes) {
    const float scale = screen.y > 0 ? scaler.ScaleFor(screen) : 0;
    const Vector2 reference = scaler.referenceResolution;
    // Both values are divisors below, so an unusable one gives the default framing, which changes
    // nothing.
    if (scale <= 0 || reference.y <= 0) {
        return {};
    }
    const bool upright = screen.y > screen.x;
    // Half a unit spares a screen of the reference's shape its rounding.
    const bool taller = screen.y / scale > reference.y + 0.5f;
    if (!upright && !(shapes == Shapes::TallerThanReference && taller)) {
        return {};
    }
    StageFraming framing;
    // With a reference of 1920 by 1080, a screen of 1024 by 768 and a canvas scale of 0.5333, this
    // is 768 / 1080 / 0.5333, about 1.33.
    framing.scale = (upright ? size : 1) * std::min(screen.x, screen.y) / reference.y / scale;
    // The ground's height on the picture, and on the screen, from the foot up.
    const float onThePicture = 0.5f + ground / reference.y;
    // The picture hangs from the screen's top, so the distance is taken from there. A ground of
    // -270 against a reference height of 1080 lies at 0.25 of the picture; upright, with a
    // `picture` of 0.5, that becomes 1 - 0.5 * 0.75 = 0.625 of the screen.
    const float onTheScreen = 1 - (upright ? picture : 1) * (1 - onThePicture);
    // Chosen so that Apply puts the height `ground` exactly at `onTheScreen`, measured from the
    // canvas's centre.
    framing.lift = (onTheScreen - 0.5f) * screen.y / scale - framing.scale * ground;
    return framing;
}

void UprightFraming::Describe(TypeBuilder<UprightFraming>& type) {
    type.Field("ground", &UprightFraming::_ground);
    type.Field("size", &UprightFraming::_size);
    type.Field("picture", &UprightFraming::_picture);
    type.Field("grows", &UprightFraming::_grows);
    type.Field("kept", &UprightFraming::_kept);
}
VELDER_REGISTER(UprightFraming);

void UprightFraming::Awake() {
    _across = GetRectTransform()->AnchoredPosition();
    _acrossScale = GetTransform()->LocalScale();
    LateUpdate();
}

Vector2 UprightFraming::PivotAnchor() const {
    const Ref<RectTransform> rect = GetRectTransform();
    const Vector2 pivot = rect->Pivot();
    return rect->AnchorMin() + Vector2{(rect->AnchorMax().x - rect->AnchorMin().x) * pivot.x,
                                       (rect->AnchorMax().y - rect->AnchorMin().y) * pivot.y};
}

void UprightFraming::LateUpdate() {
    if (!_scaler) {
        _scaler = Entity()->GetComponentInParent<CanvasScaler>();
    }
    const Ref<CanvasScaler> scaler = _scaler;
    const Vector2 screen = Screen::Size();
    const float scale = scaler && screen.y > 0 ? scaler->ScaleFor(screen) : 0;
    const Vector2 reference = scaler ? scaler->referenceResolution : Vector2{};
    // A size is recorded only once it can be framed, so a scaler that is still missing is looked
    // for again in the next frame.
    if (scale <= 0 || reference.y <= 0 || screen == _framedFor) {
        return;
    }
    _framedFor = screen;
    const Ref<RectTransform> rect = GetRectTransform();
    const StageFraming framing =
        StageFraming::For(*scaler, screen, _ground, _size, _picture, StageFraming::Shapes::TallerThanReference);
    if (!framing.IsFramed()) {
        // Only a part that was framed before is written to; otherwise its present position and
        // scale stay untouched.
        if (std::exchange(_framed, false)) {
            rect->SetAnchoredPosition(_across);
            GetTransform()->SetLocalScale(_acrossScale);
        }
        return;
    }
    _framed = true;
    const Vector2 canvas = screen / scale;
    // Where the pivot and the kept point stand from the canvas's centre at the reference size, and where the framing
    // puts the kept point.
    const Vector2 anchor = PivotAnchor() - Vector2{0.5f, 0.5f};
    const Vector2 pivot = Vector2{anchor.x * reference.x, anchor.y * reference.y} + _across;
    const Vector2 toKept = _kept.x < 0 ? Vector2{}
                                       : Vector2{(_kept.x - rect->Pivot().x) * rect->Size().x,
                                                 (_kept.y - rect->Pivot().y) * rect->Size().y};
    const Vector2 kept = pivot + toKept;
    // A growing part scales about its pivot, so `toKept` cancels out and `_kept` has no effect on
    // it. Without growth the kept point lands on its framed place and the pivot follows at the
    // unscaled distance.
    const Vector2 framedPivot = framing.Apply(kept) - (_grows ? toKept * framing.scale : toKept);
    // The anchor's offset is taken at the present canvas size here, not at the reference size as
    // above, because anchors follow the real canvas.
    rect->SetAnchoredPosition(framedPivot - Vector2{anchor.x * canvas.x, anchor.y * canvas.y});
    GetTransform()->SetLocalScale(_grows ? _acrossScale * framing.scale : _acrossScale);
}

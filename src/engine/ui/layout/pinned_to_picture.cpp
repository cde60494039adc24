/*
 * Keeps a rectangle on a chosen spot of its parent's picture and shifts it just enough for the
 * required part to stay inside the parent. `Awake` fixes the anchors that the position arithmetic
 * depends on, and `Follow` then recomputes the place whenever the parent's rectangle differs from
 * the one last used.
 */
#include "engine/ui/layout/pinned_to_picture.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace Velder {

void PinnedToPicture::Describe(TypeBuilder<PinnedToPicture>& type) {
    type.Field("spot", &PinnedToPicture::_spot);
    type.Field("whole", &PinnedToPicture::_whole);
    type.Field("margin", &PinnedToPicture::_margin);
}
VELDER_REGISTER(PinnedToPicture);

void PinnedToPicture::Awake() {
    // Its place counts from the middle of the parent, whatever the template anchored it to.
    const Ref<RectTransform> rect = GetRectTransform();
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    Follow();
}

void PinnedToPicture::Follow() {
    const Ref<Transform> parentTransform = GetTransform()->Parent();
    const Ref<RectTransform> parent = parentTransform ? parentTransform.As<RectTransform>() : nullptr;
    if (!parent) {
        return;
    }
    // Looked up again while there is none or once the former one is gone.
    if (!_picture) {
        _picture = parent->Entity()->GetComponent<Image>();
    }
    const Ref<Image> picture = _picture;
    const Rect room = parent->GetRect();
    // An unchanged room ends the work here, which keeps the call in each frame cheap. The room is
    // remembered only after these checks, so a missing picture or an empty room is tried again.
    if (!picture || room.width <= 0 || room.height <= 0 || room == _placedIn) {
        return;
    }
    _placedIn = room;
    const Rect shown = picture->FittedArea(room);
    const Vector2 spot = shown.Min() + Vector2{_spot.x * shown.width, _spot.y * shown.height};

    // The share that must stand whole, from the pivot.
    const Ref<RectTransform> rect = GetRectTransform();
    const Vector2 size = rect->Size();
    const Vector2 pivot = rect->Pivot();
    // Offsets from the pivot to the edges of that share: with a width of 200, a pivot of 0.5 and
    // the full share they are -100 and 100.
    const Vector2 low{(_whole.x - pivot.x) * size.x, (_whole.y - pivot.y) * size.y};
    const Vector2 high{(_whole.XMax() - pivot.x) * size.x, (_whole.YMax() - pivot.y) * size.y};
    // The pivot may range from `lowest - below` to `highest - above`. Between -390 and 390 with
    // offsets of -100 and 100 that is -290 to 290, so a spot at 350 moves to 290. The bounds are
    // compared first because `std::clamp` needs them in order.
    const auto within = [&](float at, float lowest, float highest, float below, float above) {
        // A room too small for it keeps it at the middle of what it may take.
        return lowest - below > highest - above ? (lowest + highest - below - above) / 2
                                                : std::clamp(at, lowest - below, highest - above);
    };
    const Vector2 placed{within(spot.x, room.x + _margin, room.XMax() - _margin, low.x, high.x),
                         within(spot.y, room.y + _margin, room.YMax() - _margin, low.y, high.y)};
    // Anchored positions count from the parent's centre, given the anchors set in `Awake`.
    rect->SetAnchoredPosition(placed - room.Center());
}

} // namespace Velder

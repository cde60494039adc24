/*
 * Works out how many screen pixels one canvas unit takes. `ScaleFor` goes by the content's reach
 * from the canvas's centre, and falls back on the match mode when that reach is zero along either
 * axis. The content may be standing in its upright shape when asked, so `ContentBounds` can also
 * compute its shape across without touching the layout. `UprightShare` gives the weight by which
 * `ScaleFor` and `ExpandScale` blend the two shapes.
 */
#include "engine/ui/canvas/canvas_scaler.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/layout/upright_position.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velder {

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& type) {
    type.Field("referenceResolution", &CanvasScaler::referenceResolution);
    type.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    type.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    type.Field("narrowestWidth", &CanvasScaler::narrowestWidth);
    type.Field("content", &CanvasScaler::content);
    type.Field("contentSize", &CanvasScaler::contentSize);
    type.Field("uprightContentSize", &CanvasScaler::uprightContentSize);
    type.Field("contentMargin", &CanvasScaler::contentMargin);
}
VELDER_REGISTER(CanvasScaler);

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return 1;
    }
    const float byWidth = screenSize.x / referenceResolution.x;
    const float byHeight = screenSize.y / referenceResolution.y;
    if (const Vector2 reach = ContentReach(screenSize, false); reach.x > 0 && reach.y > 0) {
        // Pixels per unit by the shorter sides: 1080 against 720 gives 1.5, which makes a margin
        // of 24 units 36 pixels.
        const float shorterSide =
            std::min(screenSize.x, screenSize.y) / std::min(referenceResolution.x, referenceResolution.y);
        const float margin = contentMargin * shorterSide;
        const auto fits = [&](Vector2 extent) {
            // Twice the reach is the span to fit. With that margin on 1920x1080, a reach of (600,
            // 340) gives min(1848 / 1200, 1008 / 680), about 1.48, which wins over the 1.5 above.
            return std::min((screenSize.x - 2 * margin) / (2 * extent.x), (screenSize.y - 2 * margin) / (2 * extent.y));
        };
        if (screenSize.y <= screenSize.x) {
            return std::min(shorterSide, fits(reach));
        }
        // Upright, a window takes the screen's width as far as its height allows, so that a narrow one reads as
        // large as a wide one rather than keeping the size that a landscape screen gives it. It grows there from the
        // size that it has across as the screen narrows from square, so that it does not jump as the screen turns.
        const float across = std::min(shorterSide, fits(ContentReach(screenSize, true)));
        return Maths::Lerp(across, fits(reach), UprightShare(screenSize));
    }
    if (screenMatchMode == ScreenMatchMode::MatchWidthOrHeight) {
        // A geometric blend: ratios of 2 and 1 with a match of 0.5 give about 1.41.
        return std::pow(byWidth, 1 - matchWidthOrHeight) * std::pow(byHeight, matchWidthOrHeight);
    }
    if (screenMatchMode == ScreenMatchMode::Expand) {
        return ExpandScale(screenSize, referenceResolution, narrowestWidth);
    }
    return std::max(byWidth, byHeight);
}

float CanvasScaler::ExpandScale(Vector2 screenSize, Vector2 reference, float narrowestWidth) {
    if (reference.x <= 0 || reference.y <= 0) {
        return 1;
    }
    const float across = std::min(screenSize.x / reference.x, screenSize.y / reference.y);
    if (narrowestWidth <= 0 || narrowestWidth >= reference.x || screenSize.x >= screenSize.y) {
        return across;
    }
    // With a reference of 1280x720 and a narrowest width of 600, a 1080x1920 screen gets 0.84
    // across and 1.8 upright; its share is 1, so the canvas becomes 600 units wide.
    const float upright = std::min(screenSize.x / narrowestWidth, screenSize.y / reference.y);
    return Maths::Lerp(across, upright, UprightShare(screenSize));
}

float CanvasScaler::UprightShare(Vector2 screenSize) {
    constexpr float kTabletShape = 3.0f / 4.0f;
    if (screenSize.x <= 0 || screenSize.y <= screenSize.x) {
        return 0;
    }
    // 900x1000 gives 0.1 / 0.25 = 0.4.
    return std::clamp((1 - screenSize.x / screenSize.y) / (1 - kTabletShape), 0.f, 1.f);
}

bool CanvasScaler::TurnedUpright(Vector2 screenSize, float from) {
    constexpr float kSteps = 1e5f;
    // The comparison is strict: with `from` at 0.4, a share of 0.400003 rounds to 0.4 and has not
    // turned yet.
    return screenSize.y > screenSize.x && std::round(UprightShare(screenSize) * kSteps) / kSteps > from;
}

float CanvasScaler::SquareShare(Vector2 screenSize, Vector2 over) {
    if (screenSize.x <= 0 || screenSize.y >= screenSize.x) {
        return 1;
    }
    // With the default range, 1000x900 gives (0.9 - 0.75) / 0.25 = 0.6.
    return std::clamp((screenSize.y / screenSize.x - over.x) / (over.y - over.x), 0.f, 1.f);
}

Vector2 CanvasScaler::ContentReach(Vector2 screenSize, bool across) const {
    if (!content) {
        const bool upright =
            !across && screenSize.y > screenSize.x && uprightContentSize.x > 0 && uprightContentSize.y > 0;
        return (upright ? uprightContentSize : contentSize) / 2;
    }
    const Rect bounds = ContentBounds(across);
    // The farther side counts: bounds from -300 to 500 reach 500, not 400.
    return {std::max(-bounds.x, bounds.XMax()), std::max(-bounds.y, bounds.YMax())};
}

namespace {

/// How far a rectangle that stands otherwise upright moves and grows to stand as it does across.
struct AcrossChange {
    Vector2 moves;
    Vector2 grows;
};

AcrossChange ChangeAcross(const RectTransform& rect) {
    const Ref<UprightPosition> shape = rect.GetComponent<UprightPosition>();
    if (!shape || !shape->IsUpright()) {
        return {};
    }
    return {shape->AcrossPosition() - rect.AnchoredPosition(), shape->AcrossSizeDelta() - rect.SizeDelta()};
}

} // namespace

float CanvasScaler::TallestContentAcross(Vector2 screenSize) const {
    if (!content || referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.y > screenSize.x) {
        return std::numeric_limits<float>::infinity();
    }
    const Vector2 reach = ContentReach(screenSize, false);
    if (reach.x <= 0 || reach.y <= 0) {
        return std::numeric_limits<float>::infinity();
    }
    const float shorterSide =
        std::min(screenSize.x, screenSize.y) / std::min(referenceResolution.x, referenceResolution.y);
    const float margin = contentMargin * shorterSide;
    // Height is left out, being the limit sought. On 1600x1200 against 1280x720, with a reach of
    // (400, 300) and a margin of 24 units, the scale is 1.667 and the tallest reach 1120 / 3.333 =
    // 336, so a frame 600 tall may stand 600 + 2 * 36 = 672.
    const float scale = std::min(shorterSide, (screenSize.x - 2 * margin) / (2 * reach.x));
    const float tallestReach = (screenSize.y - 2 * margin) / (2 * scale);
    return content->GetRect().height + 2 * (tallestReach - reach.y);
}

Rect CanvasScaler::ContentBounds(bool across) const {
    const AcrossChange change = across ? ChangeAcross(*content) : AcrossChange{};
    const Vector2 origin = Vector2{content->LocalPosition().x, content->LocalPosition().y} + change.moves;
    const Rect own = content->GetRect();
    const Vector2 pivot = content->Pivot();
    // Growth spreads about the pivot: 100 more units at a pivot of 0.5 push each edge out by 50.
    Vector2 min = origin + own.Min() - change.grows * pivot;
    Vector2 max = origin + own.Max() + change.grows * (Vector2::One - pivot);
    for (const Ref<Transform>& child : content->Children()) {
        const auto* rect = dynamic_cast<const RectTransform*>(child.Get());
        if (!rect || !child->Entity()->IsActiveSelf()) {
            continue;
        }
        // Unscaled, so that a pressed button's squash does not move the whole window. Across, a part stands where its
        // own place across and the frame's size there put it.
        const AcrossChange part = across ? ChangeAcross(*rect) : AcrossChange{};
        const Vector2 anchor = rect->AnchorMin() + (rect->AnchorMax() - rect->AnchorMin()) * rect->Pivot();
        // A part stretched between its anchors takes that share of the frame's growth; one whose
        // anchors coincide takes none.
        const Vector2 grows = change.grows * (rect->AnchorMax() - rect->AnchorMin()) + part.grows;
        // Local positions count from the frame's pivot, so a part anchored to the right edge of a
        // centrally pivoted frame moves by half the growth.
        const Vector2 at = origin + Vector2{child->LocalPosition().x, child->LocalPosition().y} +
                           change.grows * (anchor - pivot) + part.moves;
        min = Vector2::Min(min, at + rect->GetRect().Min() - grows * rect->Pivot());
        max = Vector2::Max(max, at + rect->GetRect().Max() + grows * (Vector2::One - rect->Pivot()));
    }
    return Rect::MinMax(min, max);
}

void CanvasScaler::OnEnable() {
    if (const Ref<Canvas> canvas = GetComponent<Canvas>()) {
        // Fits at once instead of waiting for the fitting before the next drawn frame.
        canvas->FitToScreen();
    }
}

} // namespace Velder

#include "engine/ui/canvas/canvas_scaler.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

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
    if (const Vector2 reach = ContentReach(screenSize); reach.x > 0 && reach.y > 0) {
        const float shorterSide =
            std::min(screenSize.x, screenSize.y) / std::min(referenceResolution.x, referenceResolution.y);
        const float margin = contentMargin * shorterSide;
        const float fits =
            std::min((screenSize.x - 2 * margin) / (2 * reach.x), (screenSize.y - 2 * margin) / (2 * reach.y));
        // Upright, a window takes the screen's width as far as its height allows, so that a narrow one reads as
        // large as a wide one rather than keeping the size that a landscape screen gives it.
        return screenSize.y > screenSize.x ? fits : std::min(shorterSide, fits);
    }
    if (screenMatchMode == ScreenMatchMode::MatchWidthOrHeight) {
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
    const bool narrows = narrowestWidth > 0 && narrowestWidth < reference.x && screenSize.x < screenSize.y;
    return std::min(narrows ? screenSize.x / narrowestWidth : screenSize.x / reference.x, screenSize.y / reference.y);
}

Vector2 CanvasScaler::ContentReach(Vector2 screenSize) const {
    if (!content) {
        const bool upright = screenSize.y > screenSize.x && uprightContentSize.x > 0 && uprightContentSize.y > 0;
        return (upright ? uprightContentSize : contentSize) / 2;
    }
    const Rect bounds = ContentBounds();
    return {std::max(-bounds.x, bounds.XMax()), std::max(-bounds.y, bounds.YMax())};
}

Rect CanvasScaler::ContentBounds() const {
    const Vector2 origin{content->LocalPosition().x, content->LocalPosition().y};
    const Rect own = content->GetRect();
    Vector2 min = origin + own.Min();
    Vector2 max = origin + own.Max();
    for (const Ref<Transform>& child : content->Children()) {
        const auto* rect = dynamic_cast<const RectTransform*>(child.Get());
        if (!rect || !child->Entity()->IsActiveSelf()) {
            continue;
        }
        // Unscaled, so that a pressed button's squash does not move the whole window.
        const Vector2 at = origin + Vector2{child->LocalPosition().x, child->LocalPosition().y};
        min = Vector2::Min(min, at + rect->GetRect().Min());
        max = Vector2::Max(max, at + rect->GetRect().Max());
    }
    return Rect::MinMax(min, max);
}

void CanvasScaler::OnEnable() {
    if (const Ref<Canvas> canvas = GetComponent<Canvas>()) {
        canvas->FitToScreen();
    }
}

} // namespace Velder

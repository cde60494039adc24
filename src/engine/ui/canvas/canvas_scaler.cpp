#include "engine/ui/canvas/canvas_scaler.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/canvas/canvas.h"

#include <algorithm>
#include <cmath>

namespace Velder {

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& type) {
    type.Field("referenceResolution", &CanvasScaler::referenceResolution);
    type.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    type.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}
VELDER_REGISTER(CanvasScaler);

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return 1;
    }
    const float byWidth = screenSize.x / referenceResolution.x;
    const float byHeight = screenSize.y / referenceResolution.y;
    if (screenMatchMode == ScreenMatchMode::MatchWidthOrHeight) {
        return std::pow(byWidth, 1 - matchWidthOrHeight) * std::pow(byHeight, matchWidthOrHeight);
    }
    return screenMatchMode == ScreenMatchMode::Expand ? std::min(byWidth, byHeight) : std::max(byWidth, byHeight);
}

void CanvasScaler::OnEnable() {
    if (const Ref<Canvas> canvas = GetComponent<Canvas>()) {
        canvas->FitToScreen();
    }
}

} // namespace Velder

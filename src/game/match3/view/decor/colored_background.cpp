/*
 * Fades an image between colours on unscaled time. The static calls record the start colour,
 * target and start time on the instance that woke last, and throw if there is none; Update works
 * out each frame's colour from these.
 */
#include "game/match3/view/decor/colored_background.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/ui/graphics/image.h"

#include <algorithm>

using namespace Velder;

VELDER_REGISTER(ColoredBackground);

void ColoredBackground::Describe(TypeBuilder<ColoredBackground>& type) {
    type.Field("emptyColor", &ColoredBackground::emptyColor);
    type.Field("delay", &ColoredBackground::delay);
}

void ColoredBackground::SetTargetColor(Color color, float t) {
    if (!main) {
        throw NullReferenceException("There is no coloured background to fade");
    }
    ColoredBackground& background = *main;
    // Starting from the colour on show lets a new fade interrupt a running one without a jump.
    background._currentColor = background._image->GetColor();
    // `t` is the strength of the tint, not time: 0.25 stops a quarter of the way from
    // `emptyColor`, and 1.5 counts as 1.
    background._targetColor = Color::Lerp(background.emptyColor, color, std::clamp(t, 0.f, 1.f));
    background._actionTime = Time::UnscaledNow();
}

void ColoredBackground::SetEmpty() {
    if (!main) {
        throw NullReferenceException("There is no coloured background to fade");
    }
    SetTargetColor(main->emptyColor, 1);
}

void ColoredBackground::Awake() {
    _image = Entity()->GetComponent<Image>();
    main = this;
}

void ColoredBackground::Update() {
    const float now = Time::UnscaledNow();
    // A fade of no length has nothing to blend over; it shows the target at once.
    if (delay > 0 && now <= _actionTime + delay) {
        // With a `delay` of 2, half a unit after the start gives a share of 0.25.
        _image->SetColor(Color::Lerp(_currentColor, _targetColor, (now - _actionTime) / delay));
    } else {
        _image->SetColor(_targetColor);
    }
}

#include "game/meta/widgets/black_stripes_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/texture/render_texture.h"

#include <algorithm>

using namespace Velder;

namespace {

/// A tall phone's width against its height, 9:16, and the landscape screen's that cutscenes are composed for, 16:9.
constexpr float kTallPhoneShape = 9.0f / 16.0f;
constexpr float kComposedShape = 16.0f / 9.0f;
/// How far a screen's shape may lie from the composed one, which the stripes' depth is measured on, and still count
/// as it.
constexpr float kComposedShapeTolerance = 1e-3f;

} // namespace

void BlackStripesController::Describe(TypeBuilder<BlackStripesController>& type) {
    type.Field("maxMaskValue", &BlackStripesController::maxMaskValue);
    type.Field("duration", &BlackStripesController::duration);
}
VELDER_REGISTER(BlackStripesController);

float BlackStripesController::ConvertRange(float oldStart, float oldEnd, float newStart, float newEnd, float value) {
    return (newEnd - newStart) * (value - oldStart) / (oldEnd - oldStart) + newStart;
}

void BlackStripesController::ShowBlackStripes() {
    // Stripes that stand, or come in, go on from where they are: from nothing they would flash away and slide in
    // anew, as at the start of a cutscene that asks for them again or at a line that asks for them once more.
    const bool standing = hasBeenShown && !hideStripes && maskValue > 0 && maxMaskValue > 0;
    hasBeenShown = true;
    hideStripes = false;
    showStripes = true;
    maskValue = standing ? std::min(maskValue, maxMaskValue) : 0;
    currentTime = standing ? duration * maskValue / maxMaskValue : 0;
}

void BlackStripesController::HideBlackStripes() {
    if (hasBeenShown) {
        hideStripes = true;
        maskValue = maxMaskValue;
        currentTime = 0;
    }
    hasBeenShown = false;
}

float BlackStripesController::DrawnMaskValue(const RenderTexture& source) const {
    return DrawnFor(maskValue, {static_cast<float>(source.Width()), static_cast<float>(source.Height())});
}

float BlackStripesController::FullDepth(Vector2 screen) const {
    return DrawnFor(maxMaskValue, screen) / 2;
}

float BlackStripesController::SecondsUntilFull() const {
    if (!showStripes || maxMaskValue <= 0) {
        return 0;
    }
    return std::max(0.f, duration - currentTime);
}

float BlackStripesController::DrawnFor(float value, Vector2 screen) {
    if (screen.x <= 0 || screen.y <= 0) {
        return value;
    }
    const float shape = screen.x / screen.y;
    if (shape >= kComposedShape - kComposedShapeTolerance) {
        return value;
    }
    // Squarer across they are as deep against the width as on the composed shape, and upright they take the share
    // of the height that they take on a tall phone, the two meeting at square.
    return value * (shape >= 1 ? shape / kComposedShape : std::min(shape, kTallPhoneShape));
}

void BlackStripesController::Update() {
    if (showStripes) {
        currentTime += Time::DeltaTime();
        maskValue = maxMaskValue * currentTime / duration;
        if (currentTime >= duration) {
            maskValue = maxMaskValue;
            currentTime = 0;
            showStripes = false;
        }
    } else if (hideStripes) {
        currentTime += Time::DeltaTime();
        maskValue = maxMaskValue * (1 - currentTime / duration);
        if (currentTime >= duration) {
            maskValue = 0;
            currentTime = 0;
            hideStripes = false;
            SetEnabled(false);
        }
    }
}

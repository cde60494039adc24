#include "game/meta/widgets/black_stripes_controller.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/texture/render_texture.h"
#include "engine/ui/canvas/canvas_scaler.h"

#include <algorithm>

using namespace Velder;

namespace {

/// A tall phone's width against its height, 9:16.
constexpr float kTallPhoneShape = 9.0f / 16.0f;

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
    const auto width = static_cast<float>(source.Width());
    const auto height = static_cast<float>(source.Height());
    if (height <= width) {
        return maskValue;
    }
    // From a tablet's shape on they take the share of the height that they take on a tall phone, and between that
    // and square they go over to their depth across, so that they do not jump as the screen turns upright.
    const float phones = maskValue * std::min(width, height * kTallPhoneShape) / height;
    return Maths::Lerp(maskValue, phones, CanvasScaler::UprightShare({width, height}));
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

/*
 * Shows an upgrade's progress as a slider with a label, and hides the whole entity while the
 * progress lies outside 0 to 1. The percentage and the remaining time are two ways in, which each
 * work out a fraction and a text and pass them to `SetUpdateProgress`.
 */
#include "game/meta/widgets/upgrade_slider_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/widgets/slider.h"
#include "framework/core/time/time_utils.h"

#include <algorithm>
#include <cmath>

using namespace Velder;

void UpgradeSliderController::Describe(TypeBuilder<UpgradeSliderController>& type) {
    type.Field("_text", &UpgradeSliderController::_text);
    type.Field("_slider", &UpgradeSliderController::_slider);
}
VELDER_REGISTER(UpgradeSliderController);

void UpgradeSliderController::Init() {
    Show(false);
    GetTransform()->SetLocalRotation(Quaternion::Identity);
}

void UpgradeSliderController::Show(bool show) {
    Entity()->SetActive(show);
}

void UpgradeSliderController::SetUpdateProgress(float progress, const std::string& text) {
    // Both ends count as in range, so a finished upgrade stays in sight at 1; NaN fails the
    // comparison and hides it.
    Show(progress >= 0 && progress <= 1);
    if (_text) {
        _text->SetText(text);
    }
    if (_slider) {
        _slider->SetValue(progress);
    }
}

void UpgradeSliderController::UpdateProgress(float progress) {
    // Whatever is out of range hides the widget, so its label need not be exact there.
    const float percent = std::isfinite(progress) ? std::clamp(progress * 100, -1000.0f, 1000.0f) : 0;
    // The cast drops the fraction, so 0.999 reads 99%.
    SetUpdateProgress(progress, Format("{0}%", static_cast<int>(percent)));
}

void UpgradeSliderController::UpdateRemainingTime(std::int64_t remainingTime, std::int64_t totalTime) {
    // With 30 left of 120 this is 0.75. A total of 0 gives NaN or an infinity, which hides the
    // widget.
    const double progress = static_cast<double>(totalTime - remainingTime) / static_cast<double>(totalTime);
    SetUpdateProgress(static_cast<float>(progress),
                      Tessaro::Utils::TimeUtils::FormatTime(static_cast<float>(remainingTime), true));
}

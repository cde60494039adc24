/*
 * Drives a bar of two sliders: the main fill takes a new value at once, and the second eases
 * towards it over `kTimeDecrease` seconds. The longer `SetValue` keeps the floor and both ends of
 * the move in fields, which `Transition` reads frame by frame until the time is up, and then runs
 * the callback. A slider or label that is not set is passed over.
 */
#include "game/meta/widgets/progress_bar.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/widgets/slider.h"
#include "framework/ui/control/text/zarn_text_pro.h"

#include <algorithm>

using namespace Velder;

namespace {

// A second fill that moves never sinks below this, so that it stays in sight.
constexpr float kLeastMovingFill = 0.1f;

} // namespace

void ProgressBar::Describe(TypeBuilder<ProgressBar>& type) {
    type.Field("_useText", &ProgressBar::_useText);
    type.Field("_progressBarLabel", &ProgressBar::_progressBarLabel);
    type.Field("_progressBarLabel2", &ProgressBar::_progressBarLabel2);
    type.Field("_slider", &ProgressBar::_slider);
    type.Field("_sliderCurrentState", &ProgressBar::_sliderCurrentState);
    type.Field("_easeType", &ProgressBar::_easeType);
}
VELDER_REGISTER(ProgressBar);

void ProgressBar::SetUseText(bool useText) {
    _useText = useText;
    if (_progressBarLabel) {
        _progressBarLabel->Entity()->SetActive(useText);
    }
    if (_progressBarLabel2) {
        _progressBarLabel2->Entity()->SetActive(useText);
    }
}

std::string ProgressBar::ProgressBarLabel() const {
    return _progressBarLabel ? _progressBarLabel->Text() : std::string();
}

void ProgressBar::SetProgressBarLabel(const std::string& text) {
    if (_progressBarLabel) {
        _progressBarLabel->SetText(text);
    }
}

std::string ProgressBar::ProgressBarLabelPro() const {
    return _progressBarLabel2 ? _progressBarLabel2->Text() : std::string();
}

void ProgressBar::SetProgressBarLabelPro(const std::string& text) {
    if (_progressBarLabel2) {
        _progressBarLabel2->SetText(text);
    }
}

float ProgressBar::Value() const {
    return _slider ? _slider->Value() : 0;
}

void ProgressBar::SetValue(float value) {
    if (_slider) {
        _slider->SetValue(std::max(_minValue, value));
    }
}

void ProgressBar::SetValue(float value, float minValue, Callback<> callback) {
    // The floor outlasts this call: later calls of the one-argument `SetValue` hold the main fill
    // to it too.
    _minValue = minValue;
    SetValue(value);
    if (!_sliderCurrentState) {
        return;
    }
    _valueTransitionEnd = value;
    // The move starts from where the second fill stands now, which in the middle of an earlier
    // move is not that move's end.
    _valueTransitionStart = _sliderCurrentState->Value();
    _timeStartDecreasing = Time::SinceSceneLoad();
    StartRoutine(Transition(std::move(callback)));
}

Routine ProgressBar::Transition(Callback<> callback) {
    const Tessaro::Utils::Easing::Function ease = Tessaro::Utils::Easing::ToFunction(_easeType);
    while (Time::SinceSceneLoad() <= _timeStartDecreasing + kTimeDecrease) {
        // From 0.8 to 0.3 with no easing, 0.1 seconds in gives a progress of 0.4 and a fill of
        // 0.6.
        const float progress = (Time::SinceSceneLoad() - _timeStartDecreasing) / kTimeDecrease;
        const float eased = ease ? ease(progress, 0, 1, 1) : progress;
        _sliderCurrentState->SetValue(
            std::max(kLeastMovingFill, Maths::Lerp(_valueTransitionStart, _valueTransitionEnd, eased)));
        co_yield NextFrame{};
    }
    // The loop seldom lands on the exact end, so it is set here. `kLeastMovingFill` no longer
    // applies, which lets a fill bound for 0 finish there.
    _sliderCurrentState->SetValue(_valueTransitionEnd);
    callback();
}

void ProgressBar::SetValueInmediate(float value, float minValue) {
    if (_slider) {
        _slider->SetValue(value);
    }
    if (_sliderCurrentState) {
        _sliderCurrentState->SetValue(std::max(minValue, value));
    }
}

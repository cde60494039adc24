#pragma once

#include "engine/scene/velder_behaviour.h"
#include "framework/core/easing/easing.h"

#include <string>

namespace Tessaro::GUIControl {
class ZarnTextPro;
}

namespace Velder {
class Label;
class Slider;
}

/// A bar whose main fill jumps to a value while an optional second fill follows it.
class ProgressBar final : public Velder::VelderBehaviour {
public:
    static constexpr float kTimeDecrease = 0.25f;

    static void Describe(Velder::TypeBuilder<ProgressBar>& type);

    bool UseText() const { return _useText; }
    void SetUseText(bool useText);
    std::string ProgressBarLabel() const;
    void SetProgressBarLabel(const std::string& text);
    std::string ProgressBarLabelPro() const;
    void SetProgressBarLabelPro(const std::string& text);

    float Value() const;
    /// The main fill alone.
    void SetValue(float value);
    /// `callback` runs when the second fill arrives, and so never on a bar without one.
    void SetValue(float value, float minValue, Velder::Callback<> callback = {});
    void SetValueInmediate(float value, float minValue);

private:
    Velder::Routine Transition(Velder::Callback<> callback);

    bool _useText = false;
    Velder::Ref<Velder::Label> _progressBarLabel;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _progressBarLabel2;
    Velder::Ref<Velder::Slider> _slider;
    Velder::Ref<Velder::Slider> _sliderCurrentState;
    Tessaro::Utils::EaseType _easeType = Tessaro::Utils::EaseType::Linear;
    float _timeStartDecreasing = 0;
    float _valueTransitionStart = 0;
    float _valueTransitionEnd = 0;
    float _minValue = 0;
};

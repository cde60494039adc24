#pragma once

#include "engine/scene/velder_behaviour.h"

#include <cstdint>
#include <string>

namespace Velder {
class Label;
class Slider;
}

/// A slider with a label, shown only while its progress lies from 0 to 1.
class UpgradeSliderController final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<UpgradeSliderController>& type);

    void Init();
    void Show(bool show);
    void SetUpdateProgress(float progress, const std::string& text);
    void UpdateProgress(float progress);
    /// In seconds.
    void UpdateRemainingTime(std::int64_t remainingTime, std::int64_t totalTime);

private:
    Velder::Ref<Velder::Label> _text;
    Velder::Ref<Velder::Slider> _slider;
};

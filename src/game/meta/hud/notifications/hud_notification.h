/*
 * Declares a reusable text line that times itself and reports its end to whoever shows it.
 */
#pragma once

#include "engine/core/event.h"
#include "engine/core/maths/color.h"
#include "engine/scene/velder_behaviour.h"

#include <string>

namespace Velder {
class Label;
}

/// One line of text that fades in, stays and fades out.
class HUDNotification final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<HUDNotification>& type);

    void Show(const std::string& text, Velder::Color color, float duration);

    // Raised when the time runs out, passing the line itself. Calling Show earlier restarts the
    // time.
    Velder::Event<const Velder::Ref<HUDNotification>&> Finished;

private:
    static constexpr float _fadeInTime = 0.3f;
    static constexpr float _fadeOutTime = 0.3f;

    void Update() override;

    Velder::Ref<Velder::Label> _text;
    float _remainingTime = 0;
    float _totalTime = 0;
    // Its alpha is the peak that both fades scale.
    Velder::Color _color;
};

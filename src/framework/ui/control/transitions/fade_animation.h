#pragma once

#include "framework/ui/control/transitions/ui_view_animation.h"

namespace Velder {
class CanvasGroup;
}

namespace Tessaro::GUIControl {

/// Fades the entity's canvas group, in scaled time.
class FadeAnimation final : public UIViewAnimation {
public:
    FadeAnimation(float duration, float initialAlpha, float finalAlpha)
        : _duration(duration), _initialAlpha(initialAlpha), _finalAlpha(finalAlpha) {}

    void Load(const Velder::Ref<Velder::VelderEntity>& entity) override;
    Velder::Routine Animate() override;

private:
    float _duration;
    float _initialAlpha;
    float _finalAlpha;
    Velder::Ref<Velder::CanvasGroup> _canvasGroup;
};

class FadeAnimationFactory final : public UIViewAnimationFactory {
public:
    static void Describe(Velder::TypeBuilder<FadeAnimationFactory>& type);

    Velder::Ref<UIViewAnimation> Create() const override;

    float Duration = 0;
    float InitialAlpha = 0;
    float FinalAlpha = 0;
};

} // namespace Tessaro::GUIControl

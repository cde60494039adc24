#pragma once

#include "framework/ui/control/transitions/ui_view_animation.h"

namespace Tessaro::GUIAnimation {
class Animation;
}

namespace Tessaro::GUIControl {

/// Plays the view's own "Animations/<name>" as its transition. A view without that animation has no transition.
class UIToolAnimation final : public UIViewAnimation {
public:
    explicit UIToolAnimation(std::string animationName) : _animationName(std::move(animationName)) {}

    void Load(const Velder::Ref<Velder::VelderEntity>& entity) override;
    Velder::Routine Animate() override;
    Velder::Routine Play(bool inverted);
    /// Stops the animation, and says whether there is one.
    bool Revert();

private:
    std::string _animationName;
    Velder::Ref<GUIAnimation::Animation> _animation;
};

class UIToolAnimationFactory final : public UIViewAnimationFactory {
public:
    static void Describe(Velder::TypeBuilder<UIToolAnimationFactory>& type);

    Velder::Ref<UIViewAnimation> Create() const override;

    std::string AnimationName;
};

} // namespace Tessaro::GUIControl

#include "framework/ui/control/transitions/ui_tool_animation.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/ui/animation/animation.h"
#include "framework/ui/animation/utilities/gui_animation_utility.h"

namespace Tessaro::GUIControl {

using namespace Velder;
using GUIAnimation::Animation;

void UIToolAnimation::Load(const Ref<VelderEntity>& entity) {
    _animation = GUIAnimation::GUIAnimationUtility::GetAnimation(entity, _animationName);
}

bool UIToolAnimation::Revert() {
    if (!_animation) {
        return false;
    }
    _animation->RevertToOriginal(false);
    return true;
}

Routine UIToolAnimation::Animate() {
    if (Revert()) {
        co_yield Play(false);
    }
}

Routine UIToolAnimation::Play(bool inverted) {
    const Ref<Animation> animation = _animation;
    if (!animation) {
        co_return;
    }
    if (animation->IsInverted() != inverted) {
        animation->Invert();
    }
    animation->Play();
    while (animation && !animation->HasFinished()) {
        co_yield nullptr;
    }
    if (animation) {
        animation->Stop();
    }
}

void UIToolAnimationFactory::Describe(TypeBuilder<UIToolAnimationFactory>& type) {
    type.Field("AnimationName", &UIToolAnimationFactory::AnimationName);
}
VELDER_REGISTER(UIToolAnimationFactory);

Ref<UIViewAnimation> UIToolAnimationFactory::Create() const {
    return Make<UIToolAnimation>(AnimationName);
}

} // namespace Tessaro::GUIControl

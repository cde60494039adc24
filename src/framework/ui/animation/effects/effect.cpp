/*
 * Decides in which frames an effect acts and with what value. BlendEffect::OnUpdate turns the
 * animation's clock into an eased value for OnBlend, while TriggerEffect::OnUpdate calls DoAction
 * once and then waits for OnReset to clear `_wasRun`. Both stay idle without an animation or while
 * disabled in the hierarchy.
 */
#include "framework/ui/animation/effects/effect.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/transform.h"
#include "framework/ui/animation/animation.h"

namespace Tessaro::GUIAnimation {

using namespace Velder;

void Effect::Describe(TypeBuilder<Effect>& type) {
    type.Field("_target", &Effect::_target);
}
VELDER_REGISTER(Effect);

void Effect::Copy(Step& other) {
    // Cast before Step::Copy, so a refused step leaves this one unchanged.
    Effect* effect = dynamic_cast<Effect*>(&other);
    if (!effect) {
        throw InvalidCastException("An effect can only be copied from another effect");
    }
    Step::Copy(other);
    _target = effect->_target;
}

void Effect::Init(const Ref<GUIAnimation::Animation>& animation, const Ref<Step>& parent) {
    Step::Init(animation, parent);
    if (animation) {
        animation->AddAction(this);
    }
}

bool Effect::IsPlayMode() const {
    const Ref<GUIAnimation::Animation> animation = _animation;
    // An effect without an animation counts as playing.
    return !animation || !animation->IsPreview();
}

void BlendEffect::Describe(TypeBuilder<BlendEffect>& type) {
    type.Field("_useEaseCustom", &BlendEffect::_useEaseCustom);
    type.Field("_easeCustom", &BlendEffect::_easeCustom);
    type.Field("_easeType", &BlendEffect::_easeType);
}
VELDER_REGISTER(BlendEffect);

void BlendEffect::CopyEasing(bool useEaseCustom, const std::vector<Utils::EasePoint>& easeCustom,
                             Utils::EaseType easeType) {
    _useEaseCustom = useEaseCustom;
    _easeCustom = std::vector(easeCustom);
    _easeType = easeType;
}

void BlendEffect::Copy(Step& other) {
    Effect::Copy(other);
    // Another kind of effect is accepted as the source; the easing then stays as it is.
    if (const auto* blend = dynamic_cast<BlendEffect*>(&other)) {
        CopyEasing(blend->_useEaseCustom, blend->_easeCustom, blend->_easeType);
    }
}

void BlendEffect::Invert(bool invertTime) {
    Step::Invert(invertTime);
    Utils::Easing::InvertCustom(_easeCustom);
}

void BlendEffect::OnUpdate() {
    const Ref<GUIAnimation::Animation> animation = _animation;
    if (!animation || !IsEnabledInHierarchy()) {
        return;
    }
    const float start = GetStartTime(AnimTimeMode::Global);
    const float end = GetEndTime(AnimTimeMode::Global);
    const float current = animation->CurrentTime();
    // True when the frame overlaps the span. For a span of 2 to 3 and a frame from 2.9 to 3.4,
    // time is cut to 3 - 2 = 1, so the target lands exactly on its end. In the next frame 3 > 3.4
    // fails and blending stops.
    if (start <= current && end > animation->PrevTime()) {
        OnBlend(GetBlendValue(std::min(current, end) - start, 0, 1, end - start));
    }
}

float BlendEffect::GetBlendValue(float time, float start, float deltaVal, float duration) const {
    // An effect without length is at its end as soon as it is reached.
    if (duration <= 0) {
        time = duration = 1;
    }
    if (_useEaseCustom) {
        return start + deltaVal * Utils::Easing::Custom(time, duration, _easeCustom);
    }
    const Utils::Easing::Function ease = Utils::Easing::ToFunction(_easeType);
    // A type without a function falls back to linear.
    return ease ? ease(time, start, deltaVal, duration) : Utils::Easing::LinearEase(time, start, deltaVal, duration);
}

void TriggerEffect::OnUpdate() {
    const Ref<GUIAnimation::Animation> animation = _animation;
    if (_wasRun || !animation || !IsEnabledInHierarchy()) {
        return;
    }
    // There is no upper limit, so a frame that jumps over the whole span still triggers.
    if (GetStartTime(AnimTimeMode::Global) <= animation->CurrentTime()) {
        DoAction();
        // Set after DoAction, so an action that throws is tried again.
        _wasRun = true;
    }
}

} // namespace Tessaro::GUIAnimation

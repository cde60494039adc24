/*
 * Writes a goal's amount into a label and plays a short effect when the number changes. ShowValue
 * compares the old text with the new and starts the effect, whose routine runs on the services'
 * object and cleans up after itself. Complete swaps the number for the closing animation.
 * TargetCounterColor adds a colour for the sprites below it.
 */
#include "game/match3/goals/panel/target_counter.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/velder_entity.h"
#include "engine/tween/tween_animation.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/match3/effects/i_effect.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/effects/sprites/set_sprite_color.h"
#include "game/match3/goals/i_level_goal.h"
#include "game/match3/kit/content/content.h"

using namespace Velder;
using Tessaro::Dependency::Services;

void TargetCounter::Describe(TypeBuilder<TargetCounter>& type) {
    type.Field("counter", &TargetCounter::counter);
    type.Field("nodeTarget", &TargetCounter::nodeTarget);
    type.Field("tweenAnimations", &TargetCounter::tweenAnimations);
    type.Field("targetReachedVFX", &TargetCounter::targetReachedVFX);
}

void TargetCounter::Awake() {
    animator = GetComponent<ContentAnimator>();
}

void TargetCounter::ShowValue(const std::string& value) {
    // The label itself holds the previous value, so it must be read before SetText replaces it.
    const std::string previous = counter ? counter->Text() : std::string();
    if (counter) {
        counter->SetText(value);
    }
    const std::optional<int> before = ParseInt(previous);
    const std::optional<int> after = ParseInt(value);
    // Both texts must read as whole numbers and differ: 5 to 4 plays the effect, 4 to 4 does not.
    // The first write is left out, since it replaces the template's own text and is no progress.
    if (before && after && *before != *after && !_firstTime) {
        ShowTargetReachedEffect();
    }
    _firstTime = false;
}

void TargetCounter::Complete() {
    // The flag takes this counter out of its goal's later refreshes.
    complete = true;
    if (counter) {
        counter->Entity()->SetActive(false);
    }
    if (animator) {
        animator->Play("Complete");
    }
}

void TargetCounter::ShowTargetReachedEffect() {
    // One sequence at a time: a change during a running effect updates the number but starts no
    // second effect.
    if (!Entity()->IsActiveSelf() || !targetReachedVFX || _targetReachedCoroutine.IsRunning()) {
        return;
    }
    // The services' object outlives the panel, so the effect ends even when the counter is hidden meanwhile.
    if (const Ref<Tessaro::Dependency::Services> host = Tessaro::Dependency::Services::Instance()) {
        _targetReachedCoroutine = host->StartRoutine(TargetReachedSequence(this));
    }
}

// Static, with the widget as a parameter, because another object runs it. If no effect is made,
// the tweens and the wait still take place.
Routine TargetCounter::TargetReachedSequence(Ref<TargetCounter> widget) {
    widget->_targetReached = Content::Emit<IEffect>(widget->targetReachedVFX);
    if (const Ref<IEffect> effect = widget->_targetReached) {
        const Ref<Transform> transform = effect->GetTransform();
        transform->SetParent(widget->GetTransform(), false);
        if (widget->nodeTarget) {
            transform->SetPosition(widget->nodeTarget->Position());
        }
        // Being first among its siblings places the effect ahead of the counter's other children
        // in the order.
        transform->SetAsFirstSibling();
        effect->Play(false);
    }
    for (const Ref<TweenAnimation>& tween : widget->tweenAnimations) {
        if (tween) {
            // Rewound first, so a tween left at its end by the last change plays from the start.
            tween->Rewind();
            tween->Play();
        }
    }
    // This second is the effect's lifetime and also the least time between the starts of two
    // effects.
    co_yield WaitSeconds{1};
    if (const Ref<IEffect> effect = widget->_targetReached) {
        Destroy(Ref<VelderEntity>(effect->Entity()));
    }
    widget->_targetReached = nullptr;
    widget->_targetReachedCoroutine = nullptr;
}

void TargetCounterColor::Describe(TypeBuilder<TargetCounterColor>& type) {}

void TargetCounterColor::SetColor(ItemColor value) {
    _color = value;
    // Paints the sprites found now; children added later need another call.
    for (const Ref<SetSpriteColor>& painter : Entity()->GetComponentsInChildren<SetSpriteColor>(true)) {
        painter->SetColor(value, false);
    }
}

VELDER_REGISTER(TargetCounter);
VELDER_REGISTER(TargetCounterColor);

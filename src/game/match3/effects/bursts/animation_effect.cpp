/*
 * Starts one fixed clip, initializing first if no animator is set, and counts as complete once the
 * animator stops or is missing.
 */
#include "game/match3/effects/bursts/animation_effect.h"

#include "engine/core/reflection/type_builder.h"
#include "game/match3/effects/players/content_animator.h"

VELDER_REGISTER(AnimationEffect);

void AnimationEffect::Launch() {
    if (!animator) {
        Initialize();
    }
    PlayClip(clipName);
}

bool AnimationEffect::IsComplete() {
    return !animator || !animator->IsPlaying();
}

std::vector<std::string> AnimationEffect::GetAnimationNames() const {
    return {clipName};
}

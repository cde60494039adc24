/*
 * Steers an animator through two channels: a float for movement and triggers for poses. The Speeds
 * table gives each movement its value; UpdateMovementAnimation writes that value and
 * CurrentMovement reads it back through the same table. A pose goes by the name of its enum value,
 * which serves both as the trigger to set and as the animator state to compare with.
 */
#include "game/meta/cutscenes/registry/character_animation.h"

#include "engine/animation/animator.h"
#include "engine/core/maths/maths.h"
#include "engine/core/reflection/enum_names.h"
#include "game/meta/cutscenes/registry/timeline_character.h"
#include "game/meta/scenery/velder_entity_utils.h"

using namespace Velder;

namespace CharacterAnimation {

namespace {

// The values must stay distinct, because CurrentMovement returns the first entry that matches.
constexpr std::pair<ECharacterAnimation, float> Speeds[] = {{ECharacterAnimation::WALK, 1},
                                                            {ECharacterAnimation::RUN, 2},
                                                            {ECharacterAnimation::FLY, 3},
                                                            {ECharacterAnimation::IDLE, 0},
                                                            {ECharacterAnimation::WALK_EGG, 1.5f}};

} // namespace

void ResetAnimations(const Ref<Animator>& animator) {
    if (animator && animator->IsActiveAndEnabled() && animator->Controller()) {
        animator->SetFloat(SpeedHash, 0);
    }
}

void AnimTrigger(const Ref<Animator>& animator, const std::string& triggerName) {
    // Without this, a trigger set earlier and not yet used could still fire and pull the animator
    // out of the new pose.
    for (const AnimatorParameter& parameter : animator->Parameters()) {
        if (parameter.kind == AnimatorParameter::Kind::Trigger) {
            animator->ResetTrigger(parameter.name);
        }
    }
    animator->SetTrigger(triggerName);
}

void UpdateMovementAnimation(const Ref<Animator>& animator, ECharacterAnimation kind) {
    if (!animator) {
        return;
    }
    ResetAnimations(animator);
    for (const auto& [movement, speed] : Speeds) {
        if (movement == kind) {
            animator->SetFloat(SpeedHash, speed);
        }
    }
}

void PlayLoopAnim(const Ref<Animator>& animator, ELoopAnimation loopAnim) {
    if (!animator) {
        return;
    }
    const std::string name = EnumName(loopAnim);
    if (loopAnim == ELoopAnimation::Idle) {
        animator->SetFloat(SpeedHash, 0);
    }
    // The state check keeps a repeated request from starting the running loop again.
    if (AnimatorExtensions::ContainsParam(animator, name) && !animator->IsInState(name)) {
        AnimTrigger(animator, name);
    }
}

void UpdateStaticCharacterAnimation(const TimelineCharacter& character, ELoopAnimation pose) {
    const Ref<Animator>& animator = character.Animator;
    // The reset below would put the speed at 0 while the spline still moves the character.
    if (!animator || character.IsWalking()) {
        return;
    }
    ResetAnimations(animator);
    const std::string name = EnumName(pose);
    if (pose == ELoopAnimation::Idle) {
        animator->SetFloat(SpeedHash, 0);
    }
    // Unlike PlayLoopAnim, this sets the trigger even if the animator is already in the pose.
    if (AnimatorExtensions::ContainsParam(animator, name)) {
        AnimTrigger(animator, name);
    }
}

ECharacterAnimation CurrentMovement(const Ref<Animator>& animator) {
    // No animator counts as speed 0 and so as IDLE. A value between the entries, such as 2.5,
    // matches none of them and ends as FLY.
    const float current = animator ? animator->GetFloat(SpeedHash) : 0;
    for (const auto& [kind, speed] : Speeds) {
        if (Maths::Approximately(current, speed)) {
            return kind;
        }
    }
    return ECharacterAnimation::FLY;
}

ELoopAnimation CurrentPose(const Ref<Animator>& animator) {
    return ParseEnum<ELoopAnimation>(animator ? animator->CurrentState() : "").value_or(ELoopAnimation::Idle);
}

} // namespace CharacterAnimation

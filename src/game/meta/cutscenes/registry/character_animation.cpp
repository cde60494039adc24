#include "game/meta/cutscenes/registry/character_animation.h"

#include "engine/animation/animator.h"
#include "engine/core/maths/maths.h"
#include "engine/core/reflection/enum_names.h"
#include "game/meta/scenery/velder_entity_utils.h"

using namespace Velder;

namespace CharacterAnimation {

namespace {

constexpr const char* SpeedParameter = "speed";
constexpr std::pair<ECharacterAnimation, float> Speeds[] = {{ECharacterAnimation::WALK, 1},
                                                            {ECharacterAnimation::RUN, 2},
                                                            {ECharacterAnimation::FLY, 3},
                                                            {ECharacterAnimation::IDLE, 0},
                                                            {ECharacterAnimation::WALK_EGG, 1.5f}};

} // namespace

void SetMovement(const Ref<Animator>& animator, ECharacterAnimation movement) {
    for (const auto& [kind, speed] : Speeds) {
        if (animator && kind == movement) {
            animator->SetFloat(SpeedParameter, speed);
        }
    }
}

void SetPose(const Ref<Animator>& animator, ELoopAnimation pose) {
    const std::string name = EnumName(pose);
    if (!animator || !AnimatorExtensions::ContainsParam(animator, name)) {
        return;
    }
    // A trigger that is still waiting would undo the pose.
    for (const AnimatorParameter& parameter : animator->Parameters()) {
        animator->ResetTrigger(parameter.name);
    }
    if (!animator->IsInState(name)) {
        animator->SetTrigger(name);
    }
}

ECharacterAnimation CurrentMovement(const Ref<Animator>& animator) {
    const float current = animator ? animator->GetFloat(SpeedParameter) : 0;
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

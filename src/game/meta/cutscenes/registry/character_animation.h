#pragma once

#include "engine/core/object.h"

namespace Velder {
class Animator;
}

/// The looping poses. Each is started by the animator's trigger of its name.
enum class ELoopAnimation { Idle, Talk, Talk2, Listening, Clapping, HangingGirl, CrouchingDad, IdleEgg, IdleRescue };

/// The ways to move, which the animator blends by its "speed".
enum class ECharacterAnimation { WALK, RUN, FLY, IDLE, WALK_EGG };

/// How cutscenes drive a character's animator. Each operation does nothing without one.
namespace CharacterAnimation {

void SetMovement(const Velder::Ref<Velder::Animator>& animator, ECharacterAnimation movement);
/// Leaves an animator alone that lacks the pose or is in it already.
void SetPose(const Velder::Ref<Velder::Animator>& animator, ELoopAnimation pose);

ECharacterAnimation CurrentMovement(const Velder::Ref<Velder::Animator>& animator);
/// `Idle` for a state that is no pose.
ELoopAnimation CurrentPose(const Velder::Ref<Velder::Animator>& animator);

} // namespace CharacterAnimation

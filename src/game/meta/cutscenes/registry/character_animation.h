#pragma once

#include "engine/core/object.h"

#include <string>

class TimelineCharacter;

namespace Velder {
class Animator;
}

/// The looping poses. Each is started by the animator's trigger of its name.
enum class ELoopAnimation { Idle, Talk, Talk2, Listening, Clapping, HangingGirl, CrouchingDad, IdleEgg, IdleRescue };

/// The ways to move, which the animator blends by its "speed".
enum class ECharacterAnimation { WALK, RUN, FLY, IDLE, WALK_EGG };

/// How cutscenes drive a character's animator. Each operation does nothing without one.
namespace CharacterAnimation {

/// The animator's float that picks the movement. Animators know their parameters by name, so the name is the key.
inline constexpr const char* SpeedHash = "speed";

/// Stands an active, enabled animator still.
void ResetAnimations(const Velder::Ref<Velder::Animator>& animator);
/// Clears every trigger that still waits, then sets the named one.
void AnimTrigger(const Velder::Ref<Velder::Animator>& animator, const std::string& triggerName);
/// Stands the animator still, then moves it the given way.
void UpdateMovementAnimation(const Velder::Ref<Velder::Animator>& animator, ECharacterAnimation kind);
/// Starts a looping pose; an animator that lacks it, or is in it already, is left alone. `Idle` also stands it still.
void PlayLoopAnim(const Velder::Ref<Velder::Animator>& animator, ELoopAnimation loopAnim);
/// Ends a character in a pose, unless it is walking.
void UpdateStaticCharacterAnimation(const TimelineCharacter& character, ELoopAnimation pose);

ECharacterAnimation CurrentMovement(const Velder::Ref<Velder::Animator>& animator);
/// `Idle` for a state that is no pose.
ELoopAnimation CurrentPose(const Velder::Ref<Velder::Animator>& animator);

} // namespace CharacterAnimation

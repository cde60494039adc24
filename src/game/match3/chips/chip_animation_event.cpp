/*
 * Lets clips call a few actions by the names registered in Describe: fade to another clip, remove
 * the entity or play a sound. The methods share no state and need no order.
 */
#include "game/match3/chips/chip_animation_event.h"

#include "engine/animation/animation_player.h"
#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"
#include "game/match3/hud/audio_assistant.h"

void ChipAnimationEvent::Describe(Velder::TypeBuilder<ChipAnimationEvent>& type) {
    type.Method("PlayAnimation", &ChipAnimationEvent::PlayAnimation);
    type.Method("DestroySelf", &ChipAnimationEvent::DestroySelf);
    type.Method("DestroyIt", &ChipAnimationEvent::DestroyIt);
    type.Method("SoundShot", &ChipAnimationEvent::SoundShot);
}
VELDER_REGISTER(ChipAnimationEvent);

void ChipAnimationEvent::PlayAnimation(const std::string& name) {
    // An entity without an animation player ignores the call.
    if (const auto player = GetComponent<Velder::AnimationPlayer>()) {
        player->CrossFade(name, 0.2f);
    }
}

void ChipAnimationEvent::DestroySelf() {
    Velder::Debug::LogError("Don't use it!!!!");
}

void ChipAnimationEvent::DestroyIt() {
    // Takes the whole entity away, not just this component.
    Velder::Destroy(Entity());
}

void ChipAnimationEvent::SoundShot(const std::string& sound_name) {
    AudioAssistant::Shot(sound_name);
}

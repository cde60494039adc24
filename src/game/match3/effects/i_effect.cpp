/*
 * Runs an effect once from start to death. Play activates the entity, calls the subclass's Launch
 * and starts a routine that polls IsComplete every frame and then kills the effect. Start calls
 * Play as well, and isStarted turns whichever call comes second into nothing.
 */
#include "game/match3/effects/i_effect.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/renderers/trail_renderer.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/effects/players/content_sound.h"
#include "game/match3/effects/sprites/set_sprite_color.h"

void IEffect::Describe(Velder::TypeBuilder<IEffect>& type) {
    type.Field("killAfterLifetime", &IEffect::killAfterLifetime);
}
VELDER_REGISTER(IEffect);

// Launch may call PlaySound or PlayClip, which stay silent until these references are filled, so
// this has to run before Play.
void IEffect::Initialize() {
    sound = GetComponent<ContentSound>();
    animator = GetComponent<ContentAnimator>();
    ILiveContent::Initialize();
}

void IEffect::Start() {
    Play(true);
}

void IEffect::Play(bool keepHerarchy) {
    if (isStarted) {
        return;
    }
    Entity()->SetActive(true);
    if (const auto trail = GetComponent<Velder::TrailRenderer>()) {
        trail->Clear();
    }
    // Set before Launch, so a Play call made from inside Launch returns at once instead of
    // recursing.
    isStarted = true;
    Launch();
    if (killAfterLifetime) {
        StartRoutine(KillWhenComplete());
    }
    if (keepHerarchy && !GetTransform()->Parent() && FieldAssistant::main && FieldAssistant::main->sceneFolder) {
        GetTransform()->SetParent(FieldAssistant::main->sceneFolder, true);
    }
}

Velder::Routine IEffect::KillWhenComplete() {
    // The test comes before the wait, so an effect that is complete at the first poll is killed
    // without waiting for another frame.
    while (!IsComplete()) {
        co_yield Velder::NextFrame{};
    }
    Kill();
}

void IEffect::Repaint(ItemColor color) {
    SetSpriteColor::PaintAll(*Entity(), color);
}

void IEffect::PlayClip(const std::string& name) const {
    if (animator) {
        animator->Play(name);
    }
}

void IEffect::PlaySound(const std::string& name) const {
    if (sound) {
        sound->Play(name);
    }
}

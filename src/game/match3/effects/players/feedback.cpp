/*
 * Shows a message by setting the text and running the animation of the player on the same entity.
 * The static Play starts Show on the shared instance, and the routine lasts as long as the
 * animation.
 */
#include "game/match3/effects/players/feedback.h"

#include "engine/animation/animation_player.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/ui/control/text/zarn_text_pro.h"

void Feedback::Describe(Velder::TypeBuilder<Feedback>& type) {
    type.Field("text", &Feedback::text);
}
VELDER_REGISTER(Feedback);

void Feedback::Awake() {
    _animation = GetComponent<Velder::AnimationPlayer>();
}

Velder::RoutineHandle Feedback::Play(const std::string& message) {
    if (!main) {
        return nullptr;
    }
    return main->StartRoutine(main->Show(message));
}

// Takes the message by value, since the routine outlives the call that passed it.
Velder::Routine Feedback::Show(std::string message) {
    if (!_animation || _animation->IsPlaying()) {
        co_return;
    }
    if (text) {
        text->SetText(message);
    }
    _animation->Play();
    while (_animation->IsPlaying()) {
        co_yield Velder::NextFrame{};
    }
}

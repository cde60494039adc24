#include "framework/ui/control/transitions/player_animations.h"

#include "engine/animation/animation_player.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/timeline/playable_director.h"
#include "framework/ui/control/views/missing_component_exception.h"

namespace Tessaro::GUIControl {

using namespace Velder;

// Clips

void VelderLegacyAnimation::Load(const Ref<VelderEntity>& entity) {
    _animation = entity ? entity->GetComponent<AnimationPlayer>() : nullptr;
    if (!_animation) {
        throw MissingComponentException("Missing Animation component in UIViewAnimation Load");
    }
}

Routine VelderLegacyAnimation::Animate() {
    const Ref<AnimationPlayer> player = _animation;
    if (!player || _animName.empty()) {
        co_return;
    }
    const std::string name = _animName;
    if (const Ref<AnimationState> state = player->State(name)) {
        state->speed = _speed;
    }
    player->Play(name);
    while (player && player->IsPlaying(name)) {
        co_yield nullptr;
    }
    if (player) {
        player->Stop(name);
    }
}

void VelderLegacyAnimationFactory::Describe(TypeBuilder<VelderLegacyAnimationFactory>& type) {
    type.Field("Animation", &VelderLegacyAnimationFactory::Animation);
    type.Field("AnimName", &VelderLegacyAnimationFactory::AnimName);
    type.Field("AmimSpeed", &VelderLegacyAnimationFactory::AmimSpeed);
}
VELDER_REGISTER(VelderLegacyAnimationFactory);

Ref<UIViewAnimation> VelderLegacyAnimationFactory::Create() const {
    return Make<VelderLegacyAnimation>(Animation, AnimName, AmimSpeed);
}

// Timelines

void VelderTimelineAnimation::Load(const Ref<VelderEntity>& entity) {
    _director = entity ? entity->GetComponent<PlayableDirector>() : nullptr;
    if (!_director) {
        throw MissingComponentException("Missing TimeLine director component in UIViewAnimation Load");
    }
}

Routine VelderTimelineAnimation::Animate() {
    const Ref<PlayableDirector> director = _director;
    if (!director) {
        co_return;
    }
    director->Play();
    while (director && director->State() == PlayState::Playing) {
        co_yield nullptr;
    }
    if (director) {
        director->Stop();
    }
}

void VelderTimelineAnimationFactory::Describe(TypeBuilder<VelderTimelineAnimationFactory>& type) {
    type.Field("Director", &VelderTimelineAnimationFactory::Director);
}
VELDER_REGISTER(VelderTimelineAnimationFactory);

Ref<UIViewAnimation> VelderTimelineAnimationFactory::Create() const {
    return Make<VelderTimelineAnimation>(Director);
}

} // namespace Tessaro::GUIControl

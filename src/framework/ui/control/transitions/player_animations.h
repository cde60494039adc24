#pragma once

#include "framework/ui/control/transitions/ui_view_animation.h"

namespace Velder {
class AnimationPlayer;
class PlayableDirector;
} // namespace Velder

namespace Tessaro::GUIControl {

/// Plays a named clip of the entity's clip player.
class VelderLegacyAnimation final : public UIViewAnimation {
public:
    VelderLegacyAnimation(Velder::Ref<Velder::AnimationPlayer> animation, std::string animName, float speed)
        : _animation(std::move(animation)), _animName(std::move(animName)), _speed(speed) {}

    void Load(const Velder::Ref<Velder::VelderEntity>& entity) override;
    Velder::Routine Animate() override;

private:
    Velder::Ref<Velder::AnimationPlayer> _animation;
    std::string _animName;
    float _speed;
};

class VelderLegacyAnimationFactory final : public UIViewAnimationFactory {
public:
    static void Describe(Velder::TypeBuilder<VelderLegacyAnimationFactory>& type);

    Velder::Ref<UIViewAnimation> Create() const override;

    Velder::Ref<Velder::AnimationPlayer> Animation;
    std::string AnimName;
    float AmimSpeed = 0;
};

/// Plays the timeline of the entity's director.
class VelderTimelineAnimation final : public UIViewAnimation {
public:
    explicit VelderTimelineAnimation(Velder::Ref<Velder::PlayableDirector> director) : _director(std::move(director)) {}

    void Load(const Velder::Ref<Velder::VelderEntity>& entity) override;
    Velder::Routine Animate() override;

private:
    Velder::Ref<Velder::PlayableDirector> _director;
};

class VelderTimelineAnimationFactory final : public UIViewAnimationFactory {
public:
    static void Describe(Velder::TypeBuilder<VelderTimelineAnimationFactory>& type);

    Velder::Ref<UIViewAnimation> Create() const override;

    Velder::Ref<Velder::PlayableDirector> Director;
};

} // namespace Tessaro::GUIControl

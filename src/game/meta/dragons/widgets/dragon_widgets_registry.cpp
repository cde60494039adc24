/*
 * Registers two widget types that only hold references, and ties each of their fields to a name.
 * Other code reads the public fields directly.
 */
#include "engine/core/reflection/type_builder.h"
#include "engine/tween/tween_component.h"
#include "game/meta/dragons/widgets/animation_discovering_dragon.h"
#include "game/meta/dragons/widgets/flash_animation.h"

using namespace Velder;

VELDER_REGISTER(FlashAnimation);
VELDER_REGISTER(AnimationDiscoveringDragon);

void FlashAnimation::Describe(TypeBuilder<FlashAnimation>& type) {
    // The string is the name that the type description knows the field by. Renaming the member
    // alone does not change it, so the two must be kept in step by hand.
    type.Field("FadeIn", &FlashAnimation::FadeIn);
    type.Field("FadeOut", &FlashAnimation::FadeOut);
}

void AnimationDiscoveringDragon::Describe(TypeBuilder<AnimationDiscoveringDragon>& type) {
    type.Field("CameraEndPoint", &AnimationDiscoveringDragon::CameraEndPoint);
    type.Field("DummyDragonPoint", &AnimationDiscoveringDragon::DummyDragonPoint);
    type.Field("BackgroundObject", &AnimationDiscoveringDragon::BackgroundObject);
    type.Field("BackgroundStartPoint", &AnimationDiscoveringDragon::BackgroundStartPoint);
    type.Field("CameraObject", &AnimationDiscoveringDragon::CameraObject);
}

/*
 * Ends a breeding by copying the poses of marker transforms onto the two parents and the camera,
 * then reporting through `OnFinishAnimation`. There are two ways in: `InitAnimation` stores the
 * parents and waits for the flash to fade in, while `ForceBreedingPosition` stores them and
 * finishes at once. Both write the same two fields, so the pair stored last is the one that gets
 * posed.
 */
#include "game/meta/dragons/breedingscreen/animations/finish_breeding_dragons_animation.h"

#include "engine/animation/animator.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "engine/tween/tween_component.h"
#include "game/meta/dragons/breedingscreen/animations/breeding_dragons_animation.h"
#include "game/meta/dragons/widgets/flash_animation.h"

using namespace Velder;

VELDER_REGISTER(FinishBreedingDragonsAnimation);

namespace {

Ref<Animator> AnimatorUnder(const Ref<Transform>& model) {
    return model ? model->Entity()->GetComponentInChildren<Animator>(true) : nullptr;
}

} // namespace

void FinishBreedingDragonsAnimation::Describe(TypeBuilder<FinishBreedingDragonsAnimation>& type) {
    type.Field("_dummyPointLeftDragon", &FinishBreedingDragonsAnimation::_dummyPointLeftDragon);
    type.Field("_dummyPointRightDragon", &FinishBreedingDragonsAnimation::_dummyPointRightDragon);
    type.Field("_dummyCamera", &FinishBreedingDragonsAnimation::_dummyCamera);
    type.Field("_camera", &FinishBreedingDragonsAnimation::_camera);
}

void FinishBreedingDragonsAnimation::InitAnimation(const Ref<Transform>& dragonLeft, const Ref<Transform>& dragonRight,
                                                   const Ref<FlashAnimation>& flash) {
    _dragonLeft = dragonLeft;
    _dragonRight = dragonRight;
    // Without a flash or its fade-in nothing is subscribed, and the finish then comes only from a
    // direct call to `FinishAnimation` or `ForceBreedingPosition`.
    if (flash && flash->FadeIn) {
        // One flash ends one breeding: a second start on the same screen must not snap and level up twice.
        flash->FadeIn->onComplete.Remove(this, &FinishBreedingDragonsAnimation::OnFlashIn);
        flash->FadeIn->onComplete.Add(this, &FinishBreedingDragonsAnimation::OnFlashIn);
    }
}

void FinishBreedingDragonsAnimation::ForceBreedingPosition(const Ref<Transform>& dragonLeft,
                                                           const Ref<Transform>& dragonRight) {
    _dragonLeft = dragonLeft;
    _dragonRight = dragonRight;
    // Passing false leaves out the level-up animation, but the poses are still copied and
    // listeners are still told, before this call returns.
    FinishAnimation(false);
}

void FinishBreedingDragonsAnimation::FinishAnimation(bool triggerAnimation) {
    // The marker is the source and comes first; the object to be moved comes second.
    BreedingDragonsAnimation::CopyPose(_dummyPointLeftDragon, _dragonLeft);
    BreedingDragonsAnimation::CopyPose(_dummyPointRightDragon, _dragonRight);
    BreedingDragonsAnimation::CopyPose(_dummyCamera, _camera);
    if (triggerAnimation) {
        for (const Ref<Transform>& model : {_dragonLeft, _dragonRight}) {
            // Each parent is handled on its own: a missing model or one with no animator is
            // skipped, and the other still plays.
            if (const Ref<Animator> animator = AnimatorUnder(model)) {
                animator->Play(kLevelUpAnimation);
            }
        }
    }
    // Comes last, so that listeners find the final poses in place and any level-up animation
    // already started.
    OnFinishAnimation();
}

/*
 * Moves two dragons and the camera from where they stand to three dummy points, then shows the UI
 * again and calls OnFinishAnimation. InitAnimation records the starting poses and enables the run,
 * Update advances it by each frame's time, and FinishAnimation closes it. The elapsed time in
 * _deltaTime is shared by both moves and the finish. ForceBreedingPositions reaches the same end
 * poses without a run.
 */
#include "game/meta/dragons/breedingscreen/animations/breeding_dragons_animation.h"

#include "engine/animation/animator.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"

#include <algorithm>

using namespace Velder;

VELDER_REGISTER(BreedingDragonsAnimation);

namespace {

// Passes a missing component on as a null transform, which Journey and CopyPose accept by doing
// nothing.
Ref<Transform> TransformOf(const Ref<Component>& component) {
    return component ? component->GetTransform() : nullptr;
}

} // namespace

void BreedingDragonsAnimation::CopyPose(const Ref<Transform>& from, const Ref<Transform>& to) {
    if (from && to) {
        to->SetPosition(from->Position());
        to->SetRotation(from->Rotation());
    }
}

void BreedingDragonsAnimation::Describe(TypeBuilder<BreedingDragonsAnimation>& type) {
    type.Field("_dummyPointCamera", &BreedingDragonsAnimation::_dummyPointCamera);
    type.Field("_dummyPointLeftDragon", &BreedingDragonsAnimation::_dummyPointLeftDragon);
    type.Field("_dummyPointRightDragon", &BreedingDragonsAnimation::_dummyPointRightDragon);
    type.Field("_timeWalkingDragon", &BreedingDragonsAnimation::_timeWalkingDragon);
    type.Field("_timeCameraTransition", &BreedingDragonsAnimation::_timeCameraTransition);
    type.Field("_timeFinishAnimation", &BreedingDragonsAnimation::_timeFinishAnimation);
}

BreedingDragonsAnimation::Journey::Journey(Ref<Transform> traveller, Ref<Transform> goal)
    : traveller(std::move(traveller)), goal(std::move(goal)) {
    // A plain traveller would mean the parameter here, which has already been moved from, so the
    // member is reached through this.
    if (this->traveller) {
        startPosition = this->traveller->Position();
        startRotation = this->traveller->Rotation();
    }
}

void BreedingDragonsAnimation::Journey::MoveTo(float share) const {
    if (!traveller || !goal) {
        return;
    }
    // Measured from the recorded start, not from the current position, so a share of 0.5 is
    // halfway however many frames came before. The goal is read afresh, so a dummy that moves is
    // followed.
    traveller->SetPosition(Vector3::LerpUnclamped(startPosition, goal->Position(), share));
    traveller->SetRotation(Quaternion::Lerp(startRotation, goal->Rotation(), share));
}

void BreedingDragonsAnimation::InitAnimation(const Ref<Animator>& left, const Ref<Animator>& right,
                                             const Ref<Canvas>& rootUI, const Ref<Camera>& camera) {
    _animationState = AnimationState::ANIMATION_ENABLED;
    _deltaTime = 0;
    _leftAnimator = left;
    _rightAnimator = right;
    _rootUI = rootUI;
    // Works on the stored animators, so it has to come after they are set.
    SetWalkingSpeed(1);
    if (rootUI) {
        rootUI->Entity()->SetActive(false);
    }
    // The starting poses are taken here; the dragons and the camera must already stand where their
    // moves begin.
    _camera = Journey(TransformOf(camera), _dummyPointCamera);
    _left = Journey(TransformOf(left), _dummyPointLeftDragon);
    _right = Journey(TransformOf(right), _dummyPointRightDragon);
}

void BreedingDragonsAnimation::ForceBreedingPositions(const Ref<Animator>& left, const Ref<Animator>& right,
                                                      const Ref<Camera>& camera) {
    CopyPose(_dummyPointLeftDragon, TransformOf(left));
    CopyPose(_dummyPointRightDragon, TransformOf(right));
    CopyPose(_dummyPointCamera, TransformOf(camera));
}

void BreedingDragonsAnimation::Update() {
    if (_animationState != AnimationState::ANIMATION_ENABLED) {
        return;
    }
    const float before = _deltaTime;
    _deltaTime += Time::DeltaTime();
    // The frame that passes a move's time ends it on its goal.
    const auto share = [&](float time) { return time > 0 ? std::min(_deltaTime / time, 1.f) : 1.f; };
    // The time before this frame decides whether the move still runs. With a time of 1, a frame
    // from 0.9 to 1.1 moves with a share capped at 1, and the next one leaves the dragons alone.
    if (before < _timeWalkingDragon) {
        _left.MoveTo(share(_timeWalkingDragon));
        _right.MoveTo(share(_timeWalkingDragon));
    }
    if (before < _timeCameraTransition) {
        _camera.MoveTo(share(_timeCameraTransition));
    }
    // Independent of the two move times: a finish time of 0.5 stops a walk of 1 about halfway,
    // because Update does nothing afterwards.
    if (_deltaTime >= _timeFinishAnimation) {
        FinishAnimation();
    }
}

// Can also be called from outside to cut a run short; the dragons and the camera then stay where
// they are.
void BreedingDragonsAnimation::FinishAnimation() {
    _animationState = AnimationState::ANIMATION_FINISHED;
    SetWalkingSpeed(0);
    if (_rootUI) {
        _rootUI->Entity()->SetActive(true);
    }
    // Called last, so that a handler may start a new run without the lines above undoing it.
    OnFinishAnimation();
}

void BreedingDragonsAnimation::SetWalkingSpeed(float speed) {
    for (const Ref<Animator>& animator : {_leftAnimator, _rightAnimator}) {
        if (animator) {
            animator->SetFloat(kSpeedAnimatorName, speed);
        }
    }
}

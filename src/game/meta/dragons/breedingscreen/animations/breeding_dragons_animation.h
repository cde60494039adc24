#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Animator;
class Camera;
class Canvas;
} // namespace Velder

/// Walks the parents together and moves the camera when a breeding starts, with the front view hidden meanwhile.
class BreedingDragonsAnimation final : public Velder::VelderBehaviour {
public:
    enum class AnimationState { IDLE, ANIMATION_ENABLED, ANIMATION_FINISHED };

    AnimationState State() const { return _animationState; }

    static constexpr const char* kSpeedAnimatorName = "speed";

    static void Describe(Velder::TypeBuilder<BreedingDragonsAnimation>& type);

    void InitAnimation(const Velder::Ref<Velder::Animator>& left, const Velder::Ref<Velder::Animator>& right,
                       const Velder::Ref<Velder::Canvas>& rootUI, const Velder::Ref<Velder::Camera>& camera);
    /// Puts all three where the walk ends.
    void ForceBreedingPositions(const Velder::Ref<Velder::Animator>& left, const Velder::Ref<Velder::Animator>& right,
                                const Velder::Ref<Velder::Camera>& camera);
    void FinishAnimation();
    /// Stands `to` where `from` stands, turned as it is; either may be missing, and then nothing moves.
    static void CopyPose(const Velder::Ref<Velder::Transform>& from, const Velder::Ref<Velder::Transform>& to);

    Velder::Callback<> OnFinishAnimation;

private:
    /// Something on its way from where it stood to a dummy.
    struct Journey {
        Journey() = default;
        Journey(Velder::Ref<Velder::Transform> traveller, Velder::Ref<Velder::Transform> goal);

        void MoveTo(float share) const;

        Velder::Ref<Velder::Transform> traveller;
        Velder::Ref<Velder::Transform> goal;
        Velder::Vector3 startPosition;
        Velder::Quaternion startRotation;
    };

    void Update() override;
    void SetWalkingSpeed(float speed);

    Velder::Ref<Velder::Transform> _dummyPointCamera;
    Velder::Ref<Velder::Transform> _dummyPointLeftDragon;
    Velder::Ref<Velder::Transform> _dummyPointRightDragon;
    float _timeWalkingDragon = 1;
    float _timeCameraTransition = 1;
    float _timeFinishAnimation = 1;

    AnimationState _animationState = AnimationState::IDLE;
    float _deltaTime = 0;
    Velder::Ref<Velder::Canvas> _rootUI;
    Velder::Ref<Velder::Animator> _leftAnimator;
    Velder::Ref<Velder::Animator> _rightAnimator;
    Journey _left;
    Journey _right;
    Journey _camera;
};

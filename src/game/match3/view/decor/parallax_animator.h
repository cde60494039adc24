#pragma once

#include "engine/core/maths/animation_curve.h"
#include "engine/core/maths/color.h"
#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class AnimationPlayer;
class Camera;
class SpriteRenderer;
} // namespace Velder

/// Where an object stands in a band of the screen's height, from 0 at `start` to 1 at `end`.
class ParallaxBand {
public:
    Velder::Ref<Velder::Camera> parallaxCamera;
    /// Whose height counts; the object's own without one.
    Velder::Ref<Velder::Transform> pivot;
    float start = 0;
    float end = 1.0f;
    bool linear = true;
    Velder::AnimationCurve curve;

protected:
    float Position(const Velder::Ref<Velder::Transform>& own) const;
};

/// Samples a clip by the object's height on the screen.
class ParallaxAnimator final : public Velder::VelderBehaviour, public ParallaxBand {
public:
    static void Describe(Velder::TypeBuilder<ParallaxAnimator>& type);

    void SetCamera(const Velder::Ref<Velder::Camera>& camera) { parallaxCamera = camera; }

private:
    void Start() override;
    void Update() override;

    Velder::Ref<Velder::AnimationPlayer> _anim;
    std::string _clipName;
    float _time = 0;
};

/// Moves, turns, scales and tints an object by its height on the screen.
class ParallaxTweenAnimator final : public Velder::VelderBehaviour, public ParallaxBand {
public:
    static void Describe(Velder::TypeBuilder<ParallaxTweenAnimator>& type);

    void SetCamera(const Velder::Ref<Velder::Camera>& camera) { parallaxCamera = camera; }
    /// Swaps the two ends of position, rotation and scale.
    void Inverse();
    void SetStart();
    void SetEnd();
    void GetStartFromCurrent();
    void GetEndFromCurrent();

    bool position = false;
    Velder::Vector3 startPosition;
    Velder::Vector3 endPosition;
    bool rotation = false;
    /// Degrees about z.
    float startRotation = 0;
    float endRotation = 0;
    bool scale = false;
    Velder::Vector3 startScale = Velder::Vector3::One;
    Velder::Vector3 endScale = Velder::Vector3::One;
    bool color = false;
    Velder::Color startColor = Velder::Color::White;
    Velder::Color endColor = Velder::Color::White;

private:
    void Start() override;
    void LateUpdate() override;
    void Apply(float t);
    void SetEnds(bool atStart);
    void TakeEnds(bool atStart);

    Velder::Ref<Velder::SpriteRenderer> _spriteRenderer;
    float _lastTime = -1000;
};

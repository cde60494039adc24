#pragma once

#include "engine/core/delegate.h"
#include "engine/core/maths/animation_curve.h"
#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class RectTransform;
class Transform;
class TweenAnimation;
class TweenPath;
} // namespace Velder

/// The coin shower at the end of a won level: coins laid out in the template are released one by one, follow a
/// random curve, and fly to the gold counter.
class EndLevelSequenceParticleAnimation final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<EndLevelSequenceParticleAnimation>& type);

    /// `callbackEnd` runs once, as the last coin but one leaves; with fewer than two coins, once all have left, so
    /// that the level that waits for it still comes to its end.
    void InitSequence(Velder::Callback<> callbackEnd, Velder::Vector3 endPosition);

    static constexpr float kMovementOffsetParticles = 3.0f;

private:
    void Update() override;
    void Release(const Velder::Ref<Velder::Transform>& coin);
    void TravelToCoin(Velder::Ref<Velder::Transform> coin);

    Velder::Ref<Velder::RectTransform> _parentCurveRandom;
    Velder::Ref<Velder::RectTransform> _pointsToSpawn;
    float _maxTime = 0;
    Velder::Ref<Velder::TweenPath> _tweenPathPrefab;
    float _timeMovingToTarget = 0.5f;
    float _delayTravelingToTarget = 0;
    float _delayDisappearingText = 3;
    Velder::AnimationCurve _curveTravelingToTarget;
    Velder::Ref<Velder::VelderEntity> _containerParticles;
    Velder::Ref<Velder::TweenAnimation> _tweenAnimationFade;

    float _deltaTime = 0;
    bool _initSequence = false;
    int _numPointsToSpawn = 0;
    float _maxTimePerSpawn = 0;
    int _seq = 0;
    bool _endRaised = false;
    Velder::Callback<> _callbackEnd;
    Velder::Vector3 _endPosition;
};

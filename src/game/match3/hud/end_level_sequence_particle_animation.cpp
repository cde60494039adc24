/*
 * Releases the template's coins one at a time and sends each to a target. Nothing moves until
 * InitSequence stores the target and the callback and works out the spawn interval; from then on
 * Update counts frame time and calls Release for the next child. Release leads the coin along a
 * drawn curve, and the end of that curve calls TravelToCoin for the flight to the target. The end
 * callback depends on how many coins were released, not on their arrival, so flights may still be
 * running when it is called.
 */
#include "game/match3/hud/end_level_sequence_particle_animation.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_path.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/random/random_utils.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/meta/hud/resources/resource_bar_component_utils.h"

#include <utility>

using namespace Velder;

VELDER_REGISTER(EndLevelSequenceParticleAnimation);

void EndLevelSequenceParticleAnimation::Describe(TypeBuilder<EndLevelSequenceParticleAnimation>& type) {
    type.Field("_parentCurveRandom", &EndLevelSequenceParticleAnimation::_parentCurveRandom);
    type.Field("_pointsToSpawn", &EndLevelSequenceParticleAnimation::_pointsToSpawn);
    type.Field("_maxTime", &EndLevelSequenceParticleAnimation::_maxTime);
    type.Field("_tweenPathPrefab", &EndLevelSequenceParticleAnimation::_tweenPathPrefab);
    type.Field("_timeMovingToTarget", &EndLevelSequenceParticleAnimation::_timeMovingToTarget);
    type.Field("_delayTravelingToTarget", &EndLevelSequenceParticleAnimation::_delayTravelingToTarget);
    type.Field("_delayDisappearingText", &EndLevelSequenceParticleAnimation::_delayDisappearingText);
    type.Field("_curveTravelingToTarget", &EndLevelSequenceParticleAnimation::_curveTravelingToTarget);
    type.Field("_containerParticles", &EndLevelSequenceParticleAnimation::_containerParticles);
    type.Field("_tweenAnimationFade", &EndLevelSequenceParticleAnimation::_tweenAnimationFade);
}

// Call it once per object: _seq and _endRaised are not set back, so a second call does not replay
// the shower.
void EndLevelSequenceParticleAnimation::InitSequence(Callback<> callbackEnd, Vector3 endPosition) {
    Tessaro::Utils::RandomUtils::SeedFromClock();
    _endPosition = endPosition;
    _callbackEnd = std::move(callbackEnd);
    _initSequence = true;
    _numPointsToSpawn = _pointsToSpawn->ChildCount();
    // An even share of the total: 2 seconds over 10 coins is 0.2 each. An empty template takes 0
    // instead of dividing by zero.
    _maxTimePerSpawn = _numPointsToSpawn > 0 ? _maxTime / static_cast<float>(_numPointsToSpawn) : 0;
    _containerParticles->SetActive(true);
    if (_tweenAnimationFade) {
        Tweens::DelayedCall(_delayDisappearingText, {this, [this] { _tweenAnimationFade->Play(); }});
    }
}

void EndLevelSequenceParticleAnimation::Update() {
    if (!_initSequence) {
        return;
    }
    if (_seq < _numPointsToSpawn) {
        _deltaTime += Time::DeltaTime();
        if (_deltaTime < _maxTimePerSpawn) {
            return;
        }
        // At most one coin leaves per frame, and the excess time is dropped: with a share of 0.05
        // and frames of 0.03 seconds, one leaves every 0.06 seconds.
        _deltaTime = 0;
        Release(_pointsToSpawn->Child(_seq));
        ++_seq;
    }
    // A template with one coin or none would otherwise never reach the last but one, and the level would wait for
    // ever on its celebration.
    const int endsWith = _numPointsToSpawn >= 2 ? _numPointsToSpawn - 1 : _numPointsToSpawn;
    // Five coins raise it at the fourth release, one coin at the first, and an empty template on
    // the first Update after InitSequence. The test itself sets the flag, so later frames do not
    // raise it again.
    if (_seq >= endsWith && !std::exchange(_endRaised, true) && _callbackEnd) {
        _callbackEnd();
    }
}

void EndLevelSequenceParticleAnimation::Release(const Ref<Transform>& coin) {
    coin->Entity()->SetActive(true);
    // The last curve is never drawn, as everywhere that the kit picks by count less one.
    const int curves = _parentCurveRandom->ChildCount();
    const Ref<Transform> curve = _parentCurveRandom->Child(Random::Range(0, std::max(curves - 1, 0)));
    // The curve is moved before its points are read, so that they lie around this coin. Their
    // positions are copied into the path, so the next coin can move the same curve.
    curve->SetPosition(coin->Position());
    std::vector<Vector3> path;
    for (const Ref<Transform>& point : curve->Children()) {
        path.push_back(point->Position());
    }
    _tweenPathPrefab->Send(coin, std::move(path))->OnComplete({this, [this, coin] { TravelToCoin(coin); }});
}

void EndLevelSequenceParticleAnimation::TravelToCoin(Ref<Transform> coin) {
    std::vector<Vector3> path = ResourceBarComponentUtils::GetPointsResourceParticleAnimation(
        coin->Position(), _endPosition, Vector3::Up * kMovementOffsetParticles, false);
    Tweens::Path(coin, std::move(path), _timeMovingToTarget, {.type = PathType::CatmullRom, .resolution = 10})
        ->SetDelay(_delayTravelingToTarget)
        ->SetEase(EaseFunction(_curveTravelingToTarget))
        ->OnComplete({this, [coin] {
                          // Looked up on landing, since the assistant may be gone by then.
                          if (UIAssistant::main) {
                              UIAssistant::main->DoPunch();
                          }
                          coin->Entity()->SetActive(false);
                      }});
}

#pragma once

#include "engine/core/maths/color.h"
#include "engine/scene/velder_behaviour.h"
#include "engine/tween/ease.h"

#include <optional>

class AnimationDiscoveringDragon;
class DragonTypeModel;

namespace Velder {
class Image;
class TweenAnimation;
} // namespace Velder

/// The hatchery's cinematic. The egg charges and jumps, a flash swaps the room for the sky, the egg falls through the
/// clouds and bursts, and a camera glides to the new dragon. For a duplicate only the flash plays.
class AnimationHatchingStates final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<AnimationHatchingStates>& type);

    void Init();
    /// Raises the pedestal, or puts it where it ends. A pedestal that hops in place, rather than rises, stays put.
    void StartHachingAnimation();
    void ForceFinishHatchingAnimation();

    /// `disappearScreen` runs behind the flash, and `finishAnimationCallback` once the camera has arrived.
    void StartCollectAnimation(const Velder::Ref<Velder::Transform>& eggAnimation, Velder::Callback<> disappearScreen,
                               Velder::Callback<> finishAnimationCallback,
                               const Velder::Ref<DragonTypeModel>& dragonTypeModel);
    void StartDuplicatedAnimation(Velder::Callback<> flashCallback, Velder::Callback<> finishAnimationCallback);
    void DisableNewDragonScene();
    void AppearFirstParticles() { StartRoutine(Charge()); }

private:
    using EntityRef = Velder::Ref<Velder::VelderEntity>;
    using TransformRef = Velder::Ref<Velder::Transform>;

    static void DescribeTimings(Velder::TypeBuilder<AnimationHatchingStates>& type);

    void OnDestroy() override;
    void PlayEggTweens();
    Velder::Routine Charge();
    void Jump();
    Velder::Routine FlashToSky();
    void Flash(Velder::Callback<> onCovered, Velder::Callback<> onCleared);
    void ShowSky();
    Velder::Routine Fall();
    void ShowClouds();
    void RaiseRevealScene();
    Velder::Routine Explode();
    void Burst(const EntityRef& effect, float scale, float seconds);
    void PaleFlash(float paled);
    void SetEggRenderQueue(int queue);
    int EggLayer() const { return _egg->Entity()->Layer(); }

    Velder::Ref<Velder::TweenAnimation> _pedestalFront;
    Velder::Ref<Velder::TweenAnimation> _pedestalBack;
    /// The egg that the screen shows; `_egg` is its flying copy.
    EntityRef _shownEgg;
    EntityRef _hatcheryBackground;
    EntityRef _flyingBackground;
    Velder::Ref<Velder::Image> _backdrop;
    EntityRef _containerAnimation;
    Velder::Ref<Velder::Image> _flashImage;
    /// The flash's own colour is its light; as it fades that pales to this.
    Velder::Color _flashPaled = Velder::Color::White;
    std::optional<Velder::Color> _flashLight;
    EntityRef _particleCharging;
    EntityRef _particleFlying;
    TransformRef _flyingPoint;
    EntityRef _particleClouds;
    TransformRef _cloudsPoint;
    TransformRef _cloudsEndPoint;
    EntityRef _particleSparks;
    EntityRef _particleExplosion;
    EntityRef _particleRemaining;
    EntityRef _particleWave;
    TransformRef _fallEndPoint;
    Velder::Ref<AnimationDiscoveringDragon> _revealScenePrefab;

    float _pedestalDelay = 0.5f;
    float _eggSkyScale = 1.5f;
    float _cloudsScale = 47;
    float _explosionScale = 47;
    float _remainingScale = 47;
    float _sparksScale = 47;
    float _waveScale = 47;
    Velder::Vector3 _chargingPosition{-105.25f, 180, 0};
    Velder::Vector3 _chargingScale{44, 44, 44};
    float _chargingTime = 3;
    float _pauseAfterCharging = 0.5f;
    /// The length of the jump, of which the three shares are parts.
    float maxTimeAnimationMovingSky = 1;
    float _squashHeight = 0.7f;
    float _squashShare = 0.2f;
    float _stretchShare = 0.2f;
    float _riseShare = 0.3f;
    float _riseHeight = 600;
    float _flashDelay = 2;
    float _cloudsMoveTime = 0.5f;
    float _backdropMoveTime = 0.5f;
    Velder::Color _backdropEndColor = Velder::Color::FromBytes(121, 134, 182);
    float _colorTime = 1;
    float _colorDelay = 0.2f;
    float _fallTime = 1;
    float _pauseBeforeCamera = 2;
    float _pauseBeforeClouds = 1;
    float _pauseBeforeReveal = 1.5f;
    float _pauseBeforeExplosion = 0.3f;
    float _cameraMoveTime = 0;
    Velder::EaseFunction _squashCurve;
    Velder::EaseFunction _riseCurve;
    Velder::EaseFunction _cloudsCurve;
    Velder::EaseFunction _backdropCurve;
    Velder::EaseFunction _colorCurve;
    Velder::EaseFunction _fallCurve;
    Velder::EaseFunction _cameraCurve;

    TransformRef _egg;
    Velder::Vector3 _eggStartPosition;
    Velder::Callback<> _disappearScreenCallback;
    Velder::Callback<> _finishAnimationCallback;
    Velder::Ref<AnimationDiscoveringDragon> _revealScene;
    Velder::Ref<DragonTypeModel> _dragonType;
    EntityRef _dragon;
    EntityRef _chargingInstance;
    EntityRef _flyingInstance;
    EntityRef _sparksInstance;
};

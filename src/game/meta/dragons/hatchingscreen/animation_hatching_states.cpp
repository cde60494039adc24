/*
 * Plays the opening of an egg as a chain in which one step starts the next. StartCollectAnimation
 * stores the egg and two callbacks and starts Charge, which calls Jump; the end of the rise starts
 * FlashToSky, the full flash runs ShowSky, and Fall leads into Explode, which reports the finish.
 * Timing comes from waits and tween delays, so a step that does not complete holds back what
 * follows it. The flying egg, `_egg`, is shared by nearly all the steps and is hidden rather than
 * destroyed, because the last of them still need its parent and layer. A duplicate uses Flash
 * alone.
 */
#include "game/meta/dragons/hatchingscreen/animation_hatching_states.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/particles/particle_system.h"
#include "engine/render/material/material.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/routine.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/collections/extensions/transform_extension.h"
#include "framework/ui/control/views/ui_view_controller.h"
#include "game/meta/dragons/widgets/animation_discovering_dragon.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"

#include <algorithm>

using namespace Velder;
namespace TransformExtension = Tessaro::Base::TransformExtension;

VELDER_REGISTER(AnimationHatchingStates);

namespace {
constexpr float kEggDepthDrop = 100;
constexpr float kFlashIn = 0.25f;
constexpr float kFlashOut = 0.15f;
// Counted from the start of the flash, not from its peak: the light is full at 0.25 s, holds until
// 0.45 s and is gone at 0.6 s.
constexpr float kFlashOutDelay = 0.45f;
/// The share of the flash's fade out over which its light pales.
constexpr float kFlashPalingShare = 1.f / 6;
constexpr float kCloudsStartLeft = 660;
constexpr Vector3 kBackdropEnd{0, 800, 0};
// The height of a 16:9 screen's canvas, which the backdrop's rise clears with room to spare.
constexpr float kCanvasHeightAcross = 720;
// The egg's material takes this queue behind the flash, in ShowSky, and the cleared one when the
// flash has faded out.
constexpr int kSkyRenderQueue = 5000;
constexpr int kClearedRenderQueue = 5100;
constexpr float kSparksRaise = 166;
constexpr float kExplosionLife = 3;
constexpr float kWaveLife = 1.5f;
constexpr float kRemainingLife = 3;
// Counted from the burst before. The explosion comes at 0 s, the wave at 0.2 s and the remains at
// 0.5 s; with their lives they are gone at about 3, 1.7 and 3.5 s.
constexpr float kExplosionToWave = 0.2f;
constexpr float kWaveToRemaining = 0.3f;

Ref<Tween> Eased(const Ref<Tween>& tween, const EaseFunction& curve) {
    return tween->SetEase(curve);
}

bool IsPunch(TweenAnimation::Kind kind) {
    using Kind = TweenAnimation::Kind;
    return kind == Kind::PunchPosition || kind == Kind::PunchRotation || kind == Kind::PunchScale;
}

// Stops the systems without destroying anything. An empty holder is allowed, since Charge calls
// this even when it made no effect.
void StopParticles(const Ref<VelderEntity>& holder) {
    if (!holder) {
        return;
    }
    for (const Ref<ParticleSystem>& system : holder->GetComponentsInChildren<ParticleSystem>(true)) {
        system->Stop();
    }
}

} // namespace

// Binds the fields that are set up outside the code to their names. State that is filled during
// play, such as `_egg`, `_flashLight` and the effect instances, is left out. The numbers and
// curves follow in DescribeTimings, which has to be called from here.
void AnimationHatchingStates::Describe(TypeBuilder<AnimationHatchingStates>& type) {
    type.Field("_pedestalFront", &AnimationHatchingStates::_pedestalFront);
    type.Field("_pedestalBack", &AnimationHatchingStates::_pedestalBack);
    type.Field("_shownEgg", &AnimationHatchingStates::_shownEgg);
    type.Field("_hatcheryBackground", &AnimationHatchingStates::_hatcheryBackground);
    type.Field("_flyingBackground", &AnimationHatchingStates::_flyingBackground);
    type.Field("_backdrop", &AnimationHatchingStates::_backdrop);
    type.Field("_containerAnimation", &AnimationHatchingStates::_containerAnimation);
    type.Field("_flashImage", &AnimationHatchingStates::_flashImage);
    type.Field("_flashPaled", &AnimationHatchingStates::_flashPaled);
    type.Field("_particleCharging", &AnimationHatchingStates::_particleCharging);
    type.Field("_particleFlying", &AnimationHatchingStates::_particleFlying);
    type.Field("_flyingPoint", &AnimationHatchingStates::_flyingPoint);
    type.Field("_particleClouds", &AnimationHatchingStates::_particleClouds);
    type.Field("_cloudsPoint", &AnimationHatchingStates::_cloudsPoint);
    type.Field("_cloudsEndPoint", &AnimationHatchingStates::_cloudsEndPoint);
    type.Field("_particleSparks", &AnimationHatchingStates::_particleSparks);
    type.Field("_particleExplosion", &AnimationHatchingStates::_particleExplosion);
    type.Field("_particleRemaining", &AnimationHatchingStates::_particleRemaining);
    type.Field("_particleWave", &AnimationHatchingStates::_particleWave);
    type.Field("_fallEndPoint", &AnimationHatchingStates::_fallEndPoint);
    type.Field("_revealScenePrefab", &AnimationHatchingStates::_revealScenePrefab);
    DescribeTimings(type);
}

void AnimationHatchingStates::DescribeTimings(TypeBuilder<AnimationHatchingStates>& type) {
    type.Field("_pedestalDelay", &AnimationHatchingStates::_pedestalDelay);
    type.Field("_eggSkyScale", &AnimationHatchingStates::_eggSkyScale);
    type.Field("_cloudsScale", &AnimationHatchingStates::_cloudsScale);
    type.Field("_explosionScale", &AnimationHatchingStates::_explosionScale);
    type.Field("_remainingScale", &AnimationHatchingStates::_remainingScale);
    type.Field("_sparksScale", &AnimationHatchingStates::_sparksScale);
    type.Field("_waveScale", &AnimationHatchingStates::_waveScale);
    type.Field("_chargingPosition", &AnimationHatchingStates::_chargingPosition);
    type.Field("_chargingScale", &AnimationHatchingStates::_chargingScale);
    type.Field("_chargingTime", &AnimationHatchingStates::_chargingTime);
    type.Field("_pauseAfterCharging", &AnimationHatchingStates::_pauseAfterCharging);
    type.Field("maxTimeAnimationMovingSky", &AnimationHatchingStates::maxTimeAnimationMovingSky);
    type.Field("_squashHeight", &AnimationHatchingStates::_squashHeight);
    type.Field("_squashShare", &AnimationHatchingStates::_squashShare);
    type.Field("_stretchShare", &AnimationHatchingStates::_stretchShare);
    type.Field("_riseShare", &AnimationHatchingStates::_riseShare);
    type.Field("_riseHeight", &AnimationHatchingStates::_riseHeight);
    type.Field("_flashDelay", &AnimationHatchingStates::_flashDelay);
    type.Field("_cloudsMoveTime", &AnimationHatchingStates::_cloudsMoveTime);
    type.Field("_backdropMoveTime", &AnimationHatchingStates::_backdropMoveTime);
    type.Field("_backdropEndColor", &AnimationHatchingStates::_backdropEndColor);
    type.Field("_colorTime", &AnimationHatchingStates::_colorTime);
    type.Field("_colorDelay", &AnimationHatchingStates::_colorDelay);
    type.Field("_fallTime", &AnimationHatchingStates::_fallTime);
    type.Field("_pauseBeforeCamera", &AnimationHatchingStates::_pauseBeforeCamera);
    type.Field("_pauseBeforeClouds", &AnimationHatchingStates::_pauseBeforeClouds);
    type.Field("_pauseBeforeReveal", &AnimationHatchingStates::_pauseBeforeReveal);
    type.Field("_pauseBeforeExplosion", &AnimationHatchingStates::_pauseBeforeExplosion);
    type.Field("_cameraMoveTime", &AnimationHatchingStates::_cameraMoveTime);
    type.Field("_squashCurve", &AnimationHatchingStates::_squashCurve);
    type.Field("_riseCurve", &AnimationHatchingStates::_riseCurve);
    type.Field("_cloudsCurve", &AnimationHatchingStates::_cloudsCurve);
    type.Field("_backdropCurve", &AnimationHatchingStates::_backdropCurve);
    type.Field("_colorCurve", &AnimationHatchingStates::_colorCurve);
    type.Field("_fallCurve", &AnimationHatchingStates::_fallCurve);
    type.Field("_cameraCurve", &AnimationHatchingStates::_cameraCurve);
}

// Hides the sky and the flash until ShowSky and Flash switch them on. Both references are used
// unchecked and must be assigned.
void AnimationHatchingStates::Init() {
    _containerAnimation->SetActive(false);
    _flashImage->Entity()->SetActive(false);
}

// Plays the tweens of the egg that the screen shows. Those of the flying copy are played by
// whoever makes the copy.
void AnimationHatchingStates::PlayEggTweens() {
    if (!_shownEgg) {
        return;
    }
    for (const Ref<TweenComponent>& tween : _shownEgg->GetComponents<TweenComponent>()) {
        tween->Play();
    }
}

void AnimationHatchingStates::StartHachingAnimation() {
    PlayEggTweens();
    for (const Ref<TweenAnimation>& pedestal : {_pedestalFront, _pedestalBack}) {
        if (pedestal) {
            pedestal->delay = _pedestalDelay;
            pedestal->Play();
        }
    }
}

// Takes only the height from the tween's end value: a pedestal at (10, -50, 0) with the end value
// (0, 20, 0) goes to (10, 20, 0). The pedestal's tween itself is not played.
void AnimationHatchingStates::ForceFinishHatchingAnimation() {
    for (const Ref<TweenAnimation>& pedestal : {_pedestalFront, _pedestalBack}) {
        // A punch shakes the pedestal about its place and ends there: it has no height to end at.
        if (pedestal && !IsPunch(pedestal->kind)) {
            const Ref<Transform> transform = pedestal->GetTransform();
            Vector3 position = transform->LocalPosition();
            position.y = pedestal->endValue.y;
            transform->SetLocalPosition(position);
        }
    }
    PlayEggTweens();
}

void AnimationHatchingStates::StartCollectAnimation(const TransformRef& eggAnimation, Callback<> disappearScreen,
                                                    Callback<> finishAnimationCallback,
                                                    const Ref<DragonTypeModel>& dragonTypeModel) {
    Vector3 local = eggAnimation->LocalPosition();
    local.z -= kEggDepthDrop;
    eggAnimation->SetLocalPosition(local);
    _egg = eggAnimation;
    // Read after the depth shift, so that Fall puts the egg back at the shifted depth and not at
    // its first one.
    _eggStartPosition = eggAnimation->Position();
    _dragonType = dragonTypeModel;
    _disappearScreenCallback = std::move(disappearScreen);
    _finishAnimationCallback = std::move(finishAnimationCallback);
    // Comes last, because the routine and the steps after it read the fields set above.
    AppearFirstParticles();
}

// Takes 3.5 s with the default times, 3 of charging and 0.5 of rest. The waits run even without an
// effect, so the rhythm stays the same.
Routine AnimationHatchingStates::Charge() {
    if (_particleCharging && _egg) {
        _chargingInstance = Velder::Instantiate(_particleCharging, _egg, false);
        const Ref<Transform> charging = _chargingInstance->GetTransform();
        // The reset comes before the position and the scale, which it would otherwise undo.
        TransformExtension::ResetLocalTransform(charging);
        charging->SetLocalPosition(_chargingPosition);
        charging->SetLocalScale(_chargingScale);
        // EggLayer reads `_egg` unchecked, so it may be called only where the egg is known to be
        // there.
        _chargingInstance->SetLayerRecursively(EggLayer());
    }
    co_yield WaitSeconds{_chargingTime};
    StopParticles(_chargingInstance);
    co_yield WaitSeconds{_pauseAfterCharging};
    Jump();
}

// Lays out the whole leap at once through delays. With a length of 1 the egg squashes to 0.7 of
// its height until 0.2 s, stretches back until 0.4 s and rises until 0.7 s. The shares need not
// add up to 1: the flash's wait starts when the rise ends, not when the length is over. Without an
// egg the chain ends here and neither callback runs.
void AnimationHatchingStates::Jump() {
    if (!_egg) {
        return;
    }
    // The idle tweens would go on moving the egg against the leap.
    for (const Ref<TweenComponent>& tween : _egg->Entity()->GetComponents<TweenComponent>()) {
        tween->Pause();
    }
    const float length = maxTimeAnimationMovingSky;
    Eased(Tweens::ScaleAxis(_egg, 1, _squashHeight, length * _squashShare), _squashCurve);
    Eased(Tweens::ScaleAxis(_egg, 1, 1, length * _stretchShare), _squashCurve)->SetDelay(length * _squashShare);
    // The goal is worked out now, before the delay: from a local height of 40 the egg rises to
    // 640.
    Eased(Tweens::LocalMoveAxis(_egg, 1, _egg->LocalPosition().y + _riseHeight, length * _riseShare), _riseCurve)
        ->SetDelay(length * (_squashShare + _stretchShare))
        ->OnComplete({this, [this] { StartRoutine(FlashToSky()); }});
}

Routine AnimationHatchingStates::FlashToSky() {
    co_yield WaitSeconds{_flashDelay};
    Flash({this, &AnimationHatchingStates::ShowSky}, {this, [this] { SetEggRenderQueue(kClearedRenderQueue); }});
}

// Starts its tweens together and tells them apart by delay. `onCovered` runs while the light is
// full, which is the moment to swap what lies behind it, and `onCleared` once it is gone. The
// fades drive the alpha and PaleFlash the colour, so they can share one image.
void AnimationHatchingStates::Flash(Callback<> onCovered, Callback<> onCleared) {
    // Taken at the first flash only. PaleFlash leaves the image paled, and a later flash would
    // otherwise start from that colour.
    if (!_flashLight) {
        _flashLight = _flashImage->GetColor();
    }
    _flashImage->Entity()->SetActive(true);
    _flashImage->SetColor(_flashLight->WithAlpha(0));
    Tweens::Fade(_flashImage, 1, kFlashIn)->OnComplete(std::move(onCovered));
    // Light that goes pales as it dims, and most of it is gone in the first frames: the sky shows through it
    // brightened, where a light that kept its colour as it faded would leave the sky tinted with it.
    Tweens::Float(0, 1, kFlashOut * kFlashPalingShare, {this, &AnimationHatchingStates::PaleFlash})
        ->SetDelay(kFlashOutDelay)
        ->SetEase(Ease::Linear);
    Tweens::Fade(_flashImage, 0, kFlashOut)
        ->SetDelay(kFlashOutDelay)
        ->SetEase(Ease::OutCubic)
        ->OnComplete(std::move(onCleared));
}

// `paled` runs from 0, the flash's own light, to 1, `_flashPaled`, within 0.15 / 6 = 0.025 s. The
// alpha is read back from the image because the fade tween is changing it at the same time. Flash
// must have stored `_flashLight` first.
void AnimationHatchingStates::PaleFlash(float paled) {
    const Color colour = Color::Lerp(*_flashLight, _flashPaled, paled);
    _flashImage->SetColor(colour.WithAlpha(_flashImage->GetColor().a));
}

void AnimationHatchingStates::StartDuplicatedAnimation(Callback<> flashCallback, Callback<> finishAnimationCallback) {
    Flash(std::move(flashCallback), std::move(finishAnimationCallback));
}

// The queue belongs to the material and not to the image, so whatever shares the material changes
// with it. An egg without an image or a material is left as it is.
void AnimationHatchingStates::SetEggRenderQueue(int queue) {
    if (!_egg) {
        return;
    }
    if (const Ref<Image> image = _egg->Entity()->GetComponent<Image>(); image && image->GetMaterial()) {
        image->GetMaterial()->SetRenderQueue(queue);
    }
}

// Runs behind the full flash, so the change of room is not seen. The caller's callback hides the
// screen's own parts in the same moment, and must leave this component active, since Fall is
// started on it right afterwards.
void AnimationHatchingStates::ShowSky() {
    _containerAnimation->SetActive(true);
    if (_hatcheryBackground) {
        _hatcheryBackground->SetActive(false);
    }
    if (_flyingBackground) {
        _flyingBackground->SetActive(true);
    }
    _disappearScreenCallback();
    if (_egg) {
        _egg->SetLocalScale(Vector3{_eggSkyScale, _eggSkyScale, _eggSkyScale});
    }
    SetEggRenderQueue(kSkyRenderQueue);
    if (_backdrop) {
        Eased(Tweens::Tint(_backdrop, _backdropEndColor, _colorTime), _colorCurve)->SetDelay(_colorDelay);
    }
    StartRoutine(Fall());
}

// With the default times the egg falls for 1 s, the clouds come at 1 s, the stage at 2.5 s and the
// burst at 2.8 s, all counted from the swap to the sky.
Routine AnimationHatchingStates::Fall() {
    if (_egg) {
        // Takes back the leap's rise and starts the fall from where the egg stood when the
        // cinematic began.
        _egg->SetPosition(_eggStartPosition);
        if (_particleFlying && _flyingPoint) {
            _flyingInstance = Velder::Instantiate(_particleFlying, _flyingPoint);
            _flyingInstance->SetLayerRecursively(EggLayer());
            const Ref<Transform> flying = _flyingInstance->GetTransform();
            TransformExtension::ResetLocalTransform(flying);
            // Multiplied from the left, the half turn is about the world's up axis and not the
            // effect's own.
            flying->SetRotation(Quaternion::AngleAxis(180, Vector3::Up) * flying->Rotation());
        }
        if (_fallEndPoint) {
            Eased(Tweens::MoveAxis(_egg, 1, _fallEndPoint->Position().y, _fallTime), _fallCurve);
        }
        if (_particleSparks) {
            // The sparks hang on the egg and fall with it, while the flying effect above stays at
            // its own point.
            _sparksInstance = Velder::Instantiate(_particleSparks, _egg);
            _sparksInstance->SetLayerRecursively(EggLayer());
            const Ref<Transform> sparks = _sparksInstance->GetTransform();
            TransformExtension::ResetLocalTransform(sparks);
            sparks->SetLocalPosition(sparks->LocalPosition() + Vector3{0, kSparksRaise, 0});
            sparks->SetLocalScale(Vector3{_sparksScale, _sparksScale, _sparksScale});
        }
    }
    co_yield WaitSeconds{_pauseBeforeClouds};
    ShowClouds();
    co_yield WaitSeconds{_pauseBeforeReveal};
    RaiseRevealScene();
    co_yield WaitSeconds{_pauseBeforeExplosion};

    if (_egg) {
        // Hidden, not destroyed: Burst still takes its parent and its layer from the egg.
        _egg->Entity()->SetActive(false);
    }
    if (_flyingInstance) {
        Destroy(_flyingInstance);
        _flyingInstance = nullptr;
    }
    if (_sparksInstance) {
        Destroy(_sparksInstance);
        _sparksInstance = nullptr;
    }
    StartRoutine(Explode());
}

// The effect hangs under `_cloudsPoint`, 660 to its left, and it is the point that moves. Despite
// its name, `_cloudsEndPoint` is where the slide begins; it ends at local height 0 and leaves the
// point's x and z alone.
void AnimationHatchingStates::ShowClouds() {
    if (!_cloudsPoint) {
        return;
    }
    if (_particleClouds) {
        const EntityRef clouds = Velder::Instantiate(_particleClouds, _cloudsPoint, false);
        const Ref<Transform> transform = clouds->GetTransform();
        TransformExtension::ResetLocalTransform(transform);
        transform->SetLocalScale(Vector3{_cloudsScale, _cloudsScale, _cloudsScale});
        transform->SetLocalPosition(transform->LocalPosition() - Vector3{kCloudsStartLeft, 0, 0});
        clouds->SetLayerRecursively(_cloudsPoint->Entity()->Layer());
    }
    if (_cloudsEndPoint) {
        _cloudsPoint->SetLocalPosition(_cloudsEndPoint->LocalPosition());
    }
    Eased(Tweens::LocalMoveAxis(_cloudsPoint, 1, 0, _cloudsMoveTime), _cloudsCurve);
}

// Sets up the stage while the sky still covers it, then clears the sky. With a move time of 0.5 s
// the backdrop waits 1 s and has risen at 1.5 s, well after the egg has burst.
void AnimationHatchingStates::RaiseRevealScene() {
    if (_revealScenePrefab) {
        // The stage stands inside the screen, whose 3D camera draws the dragon.
        _revealScene = Velder::Instantiate(_revealScenePrefab, _containerAnimation->GetTransform(), false);
        const EntityRef background = _revealScene->BackgroundObject;
        if (background) {
            // The place where the prefab's background stands is the goal of its rise, so it is
            // read before the background is moved to the start point.
            const Vector3 recorded = background->GetTransform()->Position();
            if (_revealScene->BackgroundStartPoint) {
                background->GetTransform()->SetPosition(_revealScene->BackgroundStartPoint->GetTransform()->Position());
            }
            if (const Ref<TweenAnimation> rise = background->GetComponent<TweenAnimation>()) {
                rise->endValue = recorded;
                rise->duration = _backdropMoveTime;
                rise->ease = _backdropCurve;
                rise->Play();
            }
        }
    }
    if (_backdrop) {
        // A taller canvas, upright, is cleared by as much, or the sky would stay over the top half of an upright
        // screen, cut straight across the map, until the hatchery closed.
        const Ref<RectTransform> rect = _backdrop->GetTransform().As<RectTransform>();
        const float height = rect ? rect->GetRect().height : 0;
        Vector3 end = kBackdropEnd;
        // A canvas 1280 high gives 800 * 1280 / 720, about 1422. One of 720 or less, or a backdrop
        // without a rectangle, whose height counts as 0, keeps the 800.
        end.y = std::max(end.y, end.y * height / kCanvasHeightAcross);
        // Once risen it is put away: a screen turned upright afterwards, while the dragon is presented, is taller
        // than the rise, and would show the sky over the top of the map after "Claim".
        Eased(Tweens::LocalMove(_backdrop->GetTransform(), end, _backdropMoveTime), _backdropCurve)
            ->SetDelay(2 * _backdropMoveTime)
            ->OnComplete({this, [this] { _backdrop->Entity()->SetActive(false); }});
    }
}

// Makes an effect that removes itself after `seconds`; no reference to it is kept. It goes under
// the egg's parent, because the egg is hidden by now and would hide a child too. After the reset
// it stands at that parent's origin, not where the egg ended.
void AnimationHatchingStates::Burst(const EntityRef& effect, float scale, float seconds) {
    if (!effect || !_egg) {
        return;
    }
    const EntityRef burst = Velder::Instantiate(effect, _egg->Parent());
    burst->SetLayerRecursively(EggLayer());
    const Ref<Transform> transform = burst->GetTransform();
    TransformExtension::ResetLocalTransform(transform);
    transform->SetLocalScale(Vector3{scale, scale, scale});
    Destroy(burst, seconds);
}

// The dragon is placed together with the wave, 0.2 s in, so that it appears amid the bursts. With
// the default times the camera sets off at 2.5 s.
Routine AnimationHatchingStates::Explode() {
    Burst(_particleExplosion, _explosionScale, kExplosionLife);
    co_yield WaitSeconds{kExplosionToWave};
    Burst(_particleWave, _waveScale, kWaveLife);
    if (_revealScene && _revealScene->DummyDragonPoint) {
        const EntityRef point = _revealScene->DummyDragonPoint;
        _dragon = DragonUIUtils::PlaceDragon3D(_dragonType, point->GetTransform(), point->Layer(), "Eat");
        if (const Ref<Tessaro::GUIControl::UIViewController> view =
                Entity()->GetComponentInParent<Tessaro::GUIControl::UIViewController>()) {
            view->Add3DContainer(point);
        }
    }
    co_yield WaitSeconds{kWaveToRemaining};
    Burst(_particleRemaining, _remainingScale, kRemainingLife);
    co_yield WaitSeconds{_pauseBeforeCamera};

    // Both branches take `_cameraMoveTime` and then report the finish, so a stage without a camera
    // does not hold up the caller.
    if (_revealScene && _revealScene->CameraObject && _revealScene->CameraEndPoint) {
        Eased(Tweens::Move(_revealScene->CameraObject->GetTransform(),
                           _revealScene->CameraEndPoint->GetTransform()->Position(), _cameraMoveTime),
              _cameraCurve)
            ->OnComplete({this, [this] { _finishAnimationCallback(); }});
    } else {
        co_yield WaitSeconds{_cameraMoveTime};
        _finishAnimationCallback();
    }
}

// Only hides the dragon and its stage, and copes with either missing. The stage is destroyed
// together with this component.
void AnimationHatchingStates::DisableNewDragonScene() {
    if (_dragon) {
        _dragon->SetActive(false);
    }
    if (_revealScene) {
        _revealScene->Entity()->SetActive(false);
    }
}

void AnimationHatchingStates::OnDestroy() {
    if (_revealScene) {
        Destroy(_revealScene->Entity());
        _revealScene = nullptr;
    }
}

/*
 * Flies copies of UI objects along curved paths: a stream towards a counter, a group of boosters,
 * or stars thrown at what they pay for. Each kind has its own Init method, which starts a routine;
 * the routine gives the copies path tweens, and their completion cleans up and destroys this
 * component. Streams and boosters run on the shared coroutine runner if there is one, so their
 * routines test IsDestroyed after waiting. Stars run on this component, and OnDisable ends them
 * early. To pay a counter as a stream lands, call RepayOnLanding right after Init.
 */
#include "game/meta/hud/particles/resource_particle_animation.h"

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/renderers/trail_renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/layers.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas/canvas.h"
#include "framework/collections/extensions/transform_extension.h"
#include "framework/core/dependency/services.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "game/meta/hud/resources/flying_reward.h"
#include "game/meta/hud/resources/resource_bar_component_utils.h"

#include <algorithm>

using namespace Velder;
using Tessaro::Base::TransformExtension::ResetLocalTransform;
using Tessaro::Dependency::Services;

namespace {

// Thrown flights bulge at most this far to the left of their straight line, in world units.
constexpr float kFlightBulge = 6;
// Collected resources fly from somewhere on the screen, often below and right of their counter at the top left; with
// the wider bulge they would sweep past the counter and off the screen before turning back to it. The screen is 7.2
// units high.
constexpr float kCollectedFlightBulge = 1.5f;
// A spent star flies from its counter down to what it pays for, mostly straight down the screen; bulging by the full
// width it swept out past the left edge on an upright phone and came back in from there. A fifth of its way keeps the
// arc in sight at every shape.
constexpr float kThrownStarBulgeShare = 0.2f;
// Boosters rise this far above their straight line, in canvas units.
constexpr float kBoosterBulge = 100;
// In seconds; also the pause between the last landing and the callback.
constexpr float kTimeBetweenStars = 0.3f;
constexpr float kBurstLifetime = 0.5f;
// How far below the landed star its burst appears, in world units.
constexpr float kBurstDrop = 0.6f;
constexpr float kBurstScale = 14;

// A Catmull-Rom curve passes through its control points, so the flight bends smoothly and still
// reaches the full bulge.
PathOptions CurvedPath() {
    PathOptions options;
    options.type = PathType::CatmullRom;
    options.mode = PathMode::Full3D;
    options.resolution = 10;
    return options;
}

// A missing effect costs a warning and nothing more: callers get null, leave the effect out and
// carry on.
Ref<VelderEntity> LoadEffect(const char* path) {
    const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(path);
    if (!prefab) {
        Debug::LogWarning(std::string("There is no effect at '") + path + "'");
    }
    return prefab;
}

int EffectLayer() {
    return Layers::NameToLayer(ResourceParticleAnimation::kLayerCamera);
}

// Starts at the transform itself and climbs. A canvas without a world camera is passed over, so a
// nested canvas finds the camera of an outer one. On null the callers use world and screen
// positions interchangeably.
Ref<Camera> CameraAbove(const Ref<Transform>& transform) {
    for (Ref<Transform> at = transform; at; at = at->Parent()) {
        if (const Ref<Canvas> canvas = at->GetComponent<Canvas>()) {
            if (const Ref<Camera> camera = canvas->WorldCamera()) {
                return camera;
            }
        }
    }
    return nullptr;
}

// Settings are optional; without them the tween goes on unchanged.
Ref<Tween> Configured(const Ref<TweenAnimation>& settings, const Ref<Tween>& tween) {
    return settings ? settings->Configure(tween) : tween;
}

} // namespace

VELDER_REGISTER(ResourceParticleAnimation);

Ref<VelderEntity> ResourceParticleAnimation::CreateTrailParticle(const Ref<Transform>& parent, float maxTimeDestroying,
                                                                 float maxTimeMovement, Vector3 startPosition,
                                                                 const std::vector<Vector3>& path) {
    const Ref<VelderEntity> prefab = LoadEffect(kGoldTrail);
    if (!prefab) {
        return nullptr;
    }
    const Ref<VelderEntity> trail = Instantiate(prefab, parent);
    trail->SetActive(true);
    trail->SetLayerRecursively(EffectLayer());
    ResetLocalTransform(trail->GetTransform());
    // Has to follow the reset, which would otherwise move the trail away from its start.
    trail->GetTransform()->SetPosition(startPosition);
    if (const Ref<TrailRenderer> renderer = trail->GetComponentInChildren<TrailRenderer>()) {
        // Forgets the points recorded before the move, which would show as a streak to the start.
        renderer->Clear();
    }
    PathOptions straight;
    straight.resolution = 10;
    Tweens::Path(trail->GetTransform(), path, maxTimeMovement, straight)->SetEase(Ease::Linear);
    // The trail is removed by this timer and not by the end of its flight, so its tail can fade
    // after it arrives.
    Destroy(trail, maxTimeDestroying);
    return trail;
}

Ref<VelderEntity> ResourceParticleAnimation::CreateExplosionMatch3Booster(const Ref<Transform>& parent) {
    const Ref<VelderEntity> prefab = LoadEffect(kBurstParticle);
    if (!prefab) {
        return nullptr;
    }
    const Ref<VelderEntity> burst = Instantiate(prefab, parent->Position(), parent->Rotation(), parent);
    // Takes the layer of its parent, unlike the trails, which go on the effect layer.
    burst->SetLayerRecursively(parent->Entity()->Layer());
    return burst;
}

void ResourceParticleAnimation::CreateTrailInChildren(const Ref<Transform>& parent) {
    const Ref<VelderEntity> prefab = LoadEffect(kGoldTrail);
    if (!prefab) {
        return;
    }
    const Ref<VelderEntity> trail = Instantiate(prefab, parent->Position(), Quaternion::Identity, parent);
    trail->SetActive(true);
    trail->SetLayerRecursively(EffectLayer());
    if (const Ref<TrailRenderer> renderer = trail->GetComponentInChildren<TrailRenderer>()) {
        renderer->Clear();
    }
}

void ResourceParticleAnimation::Init(const Ref<VelderEntity>& target, Vector3 startPoint,
                                     const Ref<VelderEntity>& templateToInstantiate, int numInstances, float maxTime,
                                     bool showTrail) {
    _target = target;
    _startPosition = startPoint;
    _templateToInstantiate = templateToInstantiate;
    _numInstancesMax = numInstances;
    _maxTime = maxTime;
    _showTrail = showTrail;
    // Five copies over 2 seconds leave 0.4 seconds apart. A flight also takes the full maxTime, so
    // the last copy leaves at about 1.6 seconds and lands at about 3.6.
    _timeBetweenInstances = numInstances > 0 ? maxTime / static_cast<float>(numInstances) : maxTime;
    _numCurrentInstances = 0;
    // With nothing to fly no routine is started, and a RepayOnLanding that follows opens no
    // account.
    if (!target || !templateToInstantiate || numInstances < 1) {
        Destroy(Ref<ResourceParticleAnimation>(this));
        return;
    }
    // The bar, or the popup that holds this, may hide before the last copy leaves: a lives popup opened from the bar
    // over the win popup hides the win popup. The container's runner goes on regardless, so the flight does too.
    if (const auto runner = Services::Resolve<Tessaro::Utils::ICoroutineRunner>({}, nullptr)) {
        runner->StartCoroutine(Launch());
    } else {
        StartRoutine(Launch());
    }
}

// Needs the count set by Init, and must come before the first copy leaves, because a copy takes
// the account along at launch. Launch waits a frame first, so a call straight after Init is in
// time. The result is null if no account was opened.
Ref<FlyingReward> ResourceParticleAnimation::RepayOnLanding(const Ref<IParticlesReceiver>& counter,
                                                            std::int64_t amount) {
    if (counter && _numInstancesMax > 0 && !IsDestroyed()) {
        _reward = Make<FlyingReward>(counter, amount, _numInstancesMax);
    }
    return _reward;
}

Routine ResourceParticleAnimation::Launch() {
    co_yield NextFrame{};
    co_yield WaitEndOfFrame{};
    // The runner may carry on after this component is destroyed, so its members must not be used
    // before this test.
    if (IsDestroyed()) {
        co_return;
    }
    LaunchInstance();
    _started = true;
    while (!_finish) {
        co_yield NextFrame{};
        if (IsDestroyed()) {
            co_return;
        }
        // LaunchInstance sets this back to 0, so it measures the time since the last copy left.
        _deltaTime += Time::DeltaTime();
        if (_deltaTime >= _timeBetweenInstances) {
            if (_numCurrentInstances < _numInstancesMax) {
                LaunchInstance();
            } else {
                // Ends this loop one interval after the last launch. The component itself is
                // destroyed in Finish, when a copy lands.
                _finish = true;
            }
        }
    }
}

void ResourceParticleAnimation::LaunchInstance() {
    // Copies become siblings of the template and so share its space and scale.
    const Ref<Transform> parent = _templateToInstantiate->GetTransform()->Parent();
    const Ref<VelderEntity> copy = Instantiate(_templateToInstantiate, parent);
    copy->SetActive(true);
    copy->SetLayerRecursively(_templateToInstantiate->Layer());
    copy->GetTransform()->SetPosition(_startPosition);
    // The target is read anew for each copy: if the counter moves, later copies follow it, while
    // those in flight keep their path.
    const std::vector<Vector3> path = ResourceBarComponentUtils::GetPointsResourceParticleAnimation(
        _startPosition, _target->GetTransform()->Position(), Vector3::Right * kCollectedFlightBulge, true);
    // One trail serves the whole stream and leaves with the first copy. With 6 copies and a
    // maxTime of 1.5 seconds it flies for 1.5 and is removed after 4.5.
    if (_numCurrentInstances == 0 && _showTrail && parent) {
        CreateTrailParticle(parent, _maxTime * static_cast<float>(_numInstancesMax) * 0.5f, _maxTime, _startPosition,
                            path);
    }
    // The copy outlives this component when it lands after the last one has left.
    const Weak<ResourceParticleAnimation> self = this;
    const Weak<VelderEntity> flying = copy;
    // The component and the copy are held weakly, but the account strongly, so a landing pays even
    // when the component is gone.
    Tweens::Path(copy->GetTransform(), path, _maxTime, CurvedPath())
        ->OnComplete({copy, [self, flying, reward = _reward] {
                          if (reward) {
                              reward->Land();
                          }
                          if (const Ref<ResourceParticleAnimation> animation = self) {
                              animation->Finish(flying);
                          } else if (const Ref<VelderEntity> landed = flying) {
                              // With no component left to call Finish, the copy has to be removed
                              // here.
                              Destroy(landed);
                          }
                      }});
    _deltaTime = 0;
    ++_numCurrentInstances;
}

void ResourceParticleAnimation::Finish(const Ref<VelderEntity>& instance) {
    if (instance) {
        Destroy(instance);
    }
    // True from the first landing after the last launch. With five copies over 2 seconds the last
    // leaves at about 1.6 and the first lands at about 2, so that landing destroys the component
    // and the other four clean up after themselves.
    if (_numCurrentInstances >= _numInstancesMax) {
        Destroy(Ref<ResourceParticleAnimation>(this));
    }
}

void ResourceParticleAnimation::InitParticlesBoosters(const std::vector<Ref<VelderEntity>>& instances,
                                                      const Ref<Transform>& parent, float maxTime) {
    _maxTime = maxTime;
    std::vector<Vector3> screenPositions;
    for (const Ref<VelderEntity>& source : instances) {
        if (!source) {
            // A missing source adds to neither list, so an index means the same booster in both.
            continue;
        }
        const Ref<VelderEntity> copy = Instantiate(source, parent);
        copy->SetLayerRecursively(parent->Entity()->Layer());
        ResetLocalTransform(copy->GetTransform());
        const Vector3 world = source->GetTransform()->Position();
        copy->GetTransform()->SetPosition(world);
        const Ref<Camera> camera = CameraAbove(source->GetTransform());
        // Kept as a screen position because the source and the parent may be under different
        // cameras. It is taken now, as the source may be gone once the routine runs.
        screenPositions.push_back(camera ? camera->WorldToScreenPoint(world) : world);
        _templatesInstantiated.push_back(copy);
    }
    if (_templatesInstantiated.empty()) {
        // No copy was made, so no tween would ever come to remove this component.
        Destroy(Ref<ResourceParticleAnimation>(this));
        return;
    }
    if (const auto runner = Services::Resolve<Tessaro::Utils::ICoroutineRunner>({}, nullptr)) {
        runner->StartCoroutine(FlyBoosters(std::move(screenPositions), parent));
    } else {
        StartRoutine(FlyBoosters(std::move(screenPositions), parent));
    }
}

// The arguments are taken by value because the routine outlives the call; references to the
// caller's variables would dangle at the first wait.
Routine ResourceParticleAnimation::FlyBoosters(std::vector<Vector3> screenPositions, Ref<Transform> parent) {
    co_yield NextFrame{};
    co_yield WaitEndOfFrame{};
    if (IsDestroyed() || !parent) {
        co_return;
    }
    const Ref<Camera> camera = CameraAbove(parent);
    for (std::size_t i = 0; i < _templatesInstantiated.size(); ++i) {
        const Ref<Transform> copy = _templatesInstantiated[i]->GetTransform();
        // Goes back through the parent's camera, which puts the copy at the same place on the
        // screen as its source.
        const Vector3 world = camera ? camera->ScreenToWorldPoint(screenPositions[i]) : screenPositions[i];
        const Vector3 local = parent->InverseTransformPoint(world);
        copy->SetLocalPosition(local);
        // The path is in the parent's space and ends at its origin, so the bulge counts in canvas
        // units.
        const std::vector<Vector3> path = ResourceBarComponentUtils::GetPointsResourceParticleAnimation(
            local, Vector3::Zero, Vector3::Up * kBoosterBulge, false);
        const Ref<Tween> move = Tweens::LocalPath(copy, path, _maxTime, CurvedPath());
        // All flights start together and last equally long, so the end of the last one stands for
        // all.
        if (i + 1 == _templatesInstantiated.size()) {
            move->OnComplete({this, &ResourceParticleAnimation::FinishPopupParticles});
        }
    }
}

void ResourceParticleAnimation::FinishPopupParticles() {
    for (const Ref<VelderEntity>& copy : _templatesInstantiated) {
        if (copy) {
            Destroy(copy);
        }
    }
    _templatesInstantiated.clear();
    Destroy(Ref<ResourceParticleAnimation>(this));
}

void ResourceParticleAnimation::InitStarParticle(Callback<> callbackEnd, const Ref<VelderEntity>& star,
                                                 Vector3 endPosition, const Ref<TweenAnimation>& scaleAnimation,
                                                 const Ref<TweenAnimation>& moveAnimation, int count) {
    // Stored before the test below, because EndThrow calls it in either case.
    _callbackEnd = std::move(callbackEnd);
    _templateToInstantiate = star;
    // With nothing to throw the payment must still go on.
    if (!star || count < 1 || !IsActiveAndEnabled()) {
        EndThrow();
        return;
    }
    // Set before the routine starts, so that hiding the component from here on still leads to the
    // callback.
    _isThrowing = true;
    StartRoutine(ThrowStars(endPosition, scaleAnimation, moveAnimation, count));
}

// Three stars leave at 0, 0.3 and 0.6 seconds without waiting for each other to land. The
// arguments are values, as they must last across the waits.
Routine ResourceParticleAnimation::ThrowStars(Vector3 endPosition, Ref<TweenAnimation> scaleAnimation,
                                              Ref<TweenAnimation> moveAnimation, int count) {
    for (int i = 0; i < count; ++i) {
        const Ref<Transform> from = _templateToInstantiate->GetTransform();
        const Ref<VelderEntity> copy =
            Instantiate(_templateToInstantiate, from->Position(), Quaternion::Identity, from->Parent());
        copy->SetActive(true);
        copy->SetLayerRecursively(_templateToInstantiate->Layer());
        const Ref<Transform> thrown = copy->GetTransform();
        // A way of 10 units bulges by 2; from 30 units on the limit of 6 holds.
        const float bulge =
            std::min(kFlightBulge, kThrownStarBulgeShare * Vector3::Distance(thrown->Position(), endPosition));
        const std::vector<Vector3> path = ResourceBarComponentUtils::GetPointsResourceParticleAnimation(
            thrown->Position(), endPosition, Vector3::Right * bulge, true);
        CreateTrailInChildren(thrown);
        // The flights take equally long, so the star thrown last is also the last to land.
        const bool lastStar = i + 1 == count;
        const float moveTime = moveAnimation ? moveAnimation->duration : 1.f;
        Configured(moveAnimation, Tweens::Path(thrown, path, moveTime, CurvedPath()))
            ->OnComplete({this, [this, copy, lastStar] { OnFinishStar(copy, lastStar); }});
        // The final scale comes from the settings, so without them the star keeps its size.
        if (scaleAnimation) {
            scaleAnimation->Configure(Tweens::Scale(thrown, scaleAnimation->endValue, scaleAnimation->duration));
        }
        co_yield WaitSeconds{kTimeBetweenStars};
    }
}

void ResourceParticleAnimation::OnFinishStar(const Ref<VelderEntity>& star, bool lastStar) {
    // Even if the star is already gone, the last one must still end the throw below.
    if (star) {
        const Ref<Transform> at = star->GetTransform();
        if (const Ref<VelderEntity> prefab = LoadEffect(kBurstParticle)) {
            // Hangs on the star's parent, since the star itself is destroyed a few lines on.
            const Ref<VelderEntity> burst =
                Instantiate(prefab, at->Position() - Vector3::Up * kBurstDrop, Quaternion::Identity, at->Parent());
            burst->SetLayerRecursively(EffectLayer());
            burst->GetTransform()->SetLocalScale(Vector3::One * kBurstScale);
            Destroy(burst, kBurstLifetime);
        }
        Destroy(star);
    }
    if (lastStar) {
        // The pause is shorter than the burst's life, 0.3 against 0.5 seconds, so the callback
        // comes while the last burst still shows.
        StartRoutine(EndThrowAfterBurst());
    }
}

Routine ResourceParticleAnimation::EndThrowAfterBurst() {
    co_yield WaitSeconds{kTimeBetweenStars};
    EndThrow();
}

void ResourceParticleAnimation::EndThrow() {
    // Cleared first, so that an OnDisable brought on by the destruction or the callback does not
    // end the throw a second time.
    _isThrowing = false;
    // Moved to a local so that it runs once and does not depend on this component, which is marked
    // for destruction before the call.
    const Callback<> callback = std::move(_callbackEnd);
    _callbackEnd = nullptr;
    Destroy(Ref<ResourceParticleAnimation>(this));
    callback();
}

// Streams and boosters never set the flag, so hiding the component does not cut them short here.
void ResourceParticleAnimation::OnDisable() {
    // A hidden bar stops its routines; whoever waits for the stars to land must not wait for ever.
    if (_isThrowing) {
        EndThrow();
    }
}

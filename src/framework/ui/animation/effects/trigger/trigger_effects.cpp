/*
 * Carries out actions that fire at a moment: switching an entity, spawning or driving particles,
 * sending a message and starting an animator state. `DoAction` does the work of each effect and
 * does nothing when the target or animator it needs is absent. Settings travel through `Copy`,
 * which leaves the common part to `Effect::Copy` and the rest to the effect's own
 * `CopyActionValues`. The particle effects hold their entity lists by shared pointer, so a copy
 * and its source work on one list, and one spawner serves all spawner effects.
 */
#include "framework/ui/animation/effects/trigger/trigger_effects.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"
#include "framework/ui/animation/steps_manager.h"
#include "framework/ui/animation/utilities/velder_entity_utility.h"

namespace Tessaro::GUIAnimation {

using namespace Velder;

namespace {

class CopyingSpawner final : public Object, public ParticleSpawnerEffect::ISpawner {
public:
    Ref<VelderEntity> Spawn(const Ref<VelderEntity>& prefab) override { return Instantiate(prefab); }
};

// Built on first use and returned by reference, so that `SetSpawner` can replace it for all
// effects at once.
Ref<ParticleSpawnerEffect::ISpawner>& SharedSpawner() {
    static Ref<ParticleSpawnerEffect::ISpawner> spawner = Make<CopyingSpawner>();
    return spawner;
}

Ref<ParticleSystem> FirstSystem(const Ref<VelderEntity>& entity) {
    return entity ? entity->GetComponentInChildren<ParticleSystem>(true) : nullptr;
}

} // namespace

// Enabler

void VelderEntityEnablerEffect::Describe(TypeBuilder<VelderEntityEnablerEffect>& type) {
    type.Field("_startValue", &VelderEntityEnablerEffect::StartValue);
    type.Field("_endValue", &VelderEntityEnablerEffect::EndValue);
    type.Field("_disableAfterPlay", &VelderEntityEnablerEffect::_disableAfterPlay);
}
VELDER_REGISTER(VelderEntityEnablerEffect);
VELDER_REGISTER(VelderEntityEnablerEffect::TargetValueMonitor);

void VelderEntityEnablerEffect::DoAction() {
    // Nothing here sets `_hasBeenPlayed` back, so with `_disableAfterPlay` the first firing is
    // also the last.
    if (!_target || (_disableAfterPlay && _hasBeenPlayed)) {
        return;
    }
    _target->Entity()->SetActive(EndValue);
    _hasBeenPlayed = true;
}

void VelderEntityEnablerEffect::OnReset() {
    TriggerEffect::OnReset();
    // Once that single firing is spent, the start value is no longer applied either, and later
    // resets leave the entity as it is.
    if (IsEnabledInHierarchy() && _target && !(_disableAfterPlay && _hasBeenPlayed)) {
        _target->Entity()->SetActive(StartValue);
    }
}

void VelderEntityEnablerEffect::Invert(bool invertTime) {
    Step::Invert(invertTime);
    // Played backwards, the effect must end on what it used to start from: false to true becomes
    // true to false.
    std::swap(StartValue, EndValue);
}

void VelderEntityEnablerEffect::Copy(Step& other) {
    VelderEntityEnablerEffect& same = SameKind(*this, other);
    Effect::Copy(other);
    CopyActionValues(same);
}

void VelderEntityEnablerEffect::CopyActionValues(Effect& other) {
    const VelderEntityEnablerEffect& same = SameKind(*this, other);
    StartValue = same.StartValue;
    EndValue = same.EndValue;
}

void VelderEntityEnablerEffect::TargetValueMonitor::Backup() {
    if (Target) {
        WasEnabled = Target->Entity()->IsActiveSelf();
    }
}

bool VelderEntityEnablerEffect::TargetValueMonitor::HasChanged() {
    return Target && Target->Entity()->IsActiveSelf() != WasEnabled;
}

// The plain actions

void ActionEffect::Copy(Step& other) {
    Effect& same = SameKind(*this, other);
    Effect::Copy(other);
    // The call is virtual: an action copies its own settings there and needs no `Copy` of its own.
    CopyActionValues(same);
}

void ParticleSpawnerEffect::Describe(TypeBuilder<ParticleSpawnerEffect>& type) {
    type.Field("_layer", &ParticleSpawnerEffect::_layer);
    type.Field("_keepScale", &ParticleSpawnerEffect::_keepScale);
    // Goes through accessors because the member is a pointer. The setter fills the list it points
    // to, so effects that share the list see the new entries too.
    type.Property("_particlesPrefabs", &ParticleSpawnerEffect::PrefabList, &ParticleSpawnerEffect::SetPrefabList);
}
VELDER_REGISTER(ParticleSpawnerEffect);

void ParticleSpawnerEffect::SetSpawner(const Ref<ISpawner>& spawner) {
    SharedSpawner() = spawner ? spawner : Ref<ISpawner>(Make<CopyingSpawner>());
}

const std::string& ParticleSpawnerEffect::Layer() {
    if (_layer.empty()) {
        _layer = kDefaultLayer;
    }
    return _layer;
}

void ParticleSpawnerEffect::DoAction() {
    if (!IsPlayMode() || !_target) {
        return;
    }
    const Ref<Step> parent = Parent();
    // Works on a copy of the list, since a spawner or a receiver of the message below may change
    // the original during the loop.
    for (const Ref<VelderEntity>& prefab : EntityList(*_particlesPrefabs)) {
        const Ref<VelderEntity> spawned = prefab ? SharedSpawner()->Spawn(prefab) : nullptr;
        if (!spawned) {
            continue;
        }
        Transform& placed = *spawned->GetTransform();
        placed.SetParent(_target, false);
        if (const Ref<ParticleSystem> system = FirstSystem(spawned)) {
            system->Play();
        }
        spawned->SendMessage(kOnAnimationTriggeredMessage);
        VelderEntityUtility::SetLayerRecursively(spawned, Layers::NameToLayer(Layer()));
        if (_keepScale && parent) {
            // Dividing by the parent step's world scale offsets it on each axis: a local 1 with a
            // world scale of 2 becomes 0.5. A spawner without a parent step leaves the scale as it
            // is.
            const Vector3 world = parent->GetTransform()->LossyScale();
            const Vector3 local = placed.LocalScale();
            placed.SetLocalScale({local.x / world.x, local.y / world.y, local.z / world.z});
        }
    }
}

void ParticleSpawnerEffect::CopyActionValues(Effect& other) {
    ParticleSpawnerEffect& same = SameKind(*this, other);
    // Takes the pointer, not the entries: a prefab later added through one effect's
    // `ParticlesPrefabs` shows up in the other.
    _particlesPrefabs = same._particlesPrefabs;
    _layer = same._layer;
}

void ParticleEffect::CopyActionValues(Effect& other) {
    _particles = SameKind(*this, other)._particles;
}

void ParticleEffect::ForEachSystem(bool play) {
    if (!IsPlayMode()) {
        return;
    }
    for (const Ref<VelderEntity>& entity : EntityList(*_particles)) {
        if (const Ref<ParticleSystem> system = FirstSystem(entity)) {
            if (play) {
                system->Play();
            } else {
                system->Stop();
            }
        }
    }
}

void ParticlePlayerEffect::Describe(TypeBuilder<ParticlePlayerEffect>& type) {
    type.Property("_particles", &ParticlePlayerEffect::ParticleList, &ParticlePlayerEffect::SetParticleList);
}
VELDER_REGISTER(ParticlePlayerEffect);

void ParticlePlayerEffect::DoAction() {
    ForEachSystem(true);
}

void ParticleStopperEffect::Describe(TypeBuilder<ParticleStopperEffect>& type) {
    type.Property("_particles", &ParticleStopperEffect::ParticleList, &ParticleStopperEffect::SetParticleList);
}
VELDER_REGISTER(ParticleStopperEffect);

void ParticleStopperEffect::DoAction() {
    ForEachSystem(false);
}

void ParticleStopperEffect::SaveValuesAt(float) {
    // `Group::SaveValuesAt` passes its call on to its children, so a stopper in a group logs this
    // on each such save.
    Debug::LogWarning(GetType().Name() + " -> SaveValues. Nothing to save :(");
}

void CallbackEffect::Describe(TypeBuilder<CallbackEffect>& type) {
    type.Field("_method", &CallbackEffect::Method);
    type.Field("_parameters", &CallbackEffect::Parameters);
}
VELDER_REGISTER(CallbackEffect);

void CallbackEffect::DoAction() {
    if (!_target) {
        return;
    }
    const Ref<VelderEntity> entity = _target->Entity();
    if (Parameters.empty()) {
        entity->SendMessageUpwards(Method);
    } else {
        entity->SendMessageUpwards(Method, MethodArgument(Parameters));
    }
}

void CallbackEffect::CopyActionValues(Effect& other) {
    const CallbackEffect& same = SameKind(*this, other);
    Method = same.Method;
    Parameters = same.Parameters;
}

void AnimatorEffect::Describe(TypeBuilder<AnimatorEffect>& type) {
    type.Field("_stateName", &AnimatorEffect::StateName);
}
VELDER_REGISTER(AnimatorEffect);

Ref<Animator> AnimatorEffect::FindAnimator() const {
    return _target ? _target->GetComponentInChildren<Animator>(true) : nullptr;
}

// Looks only at the first clip of the current state, and its name must equal `StateName`. As
// `DoAction` plays a state by that same name, state and clip have to be named alike for a clip to
// be found.
std::optional<std::pair<std::string, float>> AnimatorEffect::PlayingClip() const {
    const Ref<Animator> animator = FindAnimator();
    if (!animator || !animator->Controller()) {
        return std::nullopt;
    }
    const AnimatorController::State* state = animator->Controller()->states.Find(animator->CurrentState());
    if (!state || state->clips.empty() || !state->clips.front().second) {
        return std::nullopt;
    }
    const Ref<AnimationClip>& clip = state->clips.front().second;
    if (clip->Name() != StateName) {
        return std::nullopt;
    }
    return std::pair{clip->Name(), clip->Length()};
}

const std::string& AnimatorEffect::StepName() {
    // Built afresh from the type each time, so the clip suffix can't pile up. The step stores the
    // result because a reference is returned and the local string ends with the call.
    std::string name = StepsManager::GetStepName(GetType());
    if (const auto clip = PlayingClip()) {
        name += " (" + clip->first + ")";
    }
    SetStepName(name);
    return Step::StepName();
}

float AnimatorEffect::GetFixedDuration() {
    const auto clip = PlayingClip();
    // While `StateName` is "Main", a playing first clip "Main" of length 1.5 gives 1.5; a clip of
    // another name, or no animator, gives 0.25.
    return clip ? clip->second : 0.25f;
}

void AnimatorEffect::DoAction() {
    const Ref<Animator> animator = IsPlayMode() ? FindAnimator() : nullptr;
    if (!animator) {
        return;
    }
    if (!animator->Entity()->IsActiveSelf()) {
        animator->Entity()->SetActive(true);
    }
    animator->Play(StateName);
}

void AnimatorEffect::CopyActionValues(Effect& other) {
    StateName = SameKind(*this, other).StateName;
}

} // namespace Tessaro::GUIAnimation

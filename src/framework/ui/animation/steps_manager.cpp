/*
 * Keeps one program-wide table of effect kinds: blend kinds, trigger kinds, monitor pairs and
 * display names. It fills itself with the built-in kinds on first use, and the Add functions
 * extend it afterwards. Entries are matched by the address of their Type, so lookups compare
 * identity and not names. The lookups and list getters hand out pointers and references into the
 * live vectors, so a caller must not hold an entry, or be looping over a list, while a
 * registration may grow it.
 */
#include "framework/ui/animation/steps_manager.h"

#include "engine/core/ordered_map.h"
#include "engine/core/reflection/type.h"
#include "framework/ui/animation/effects/blend/positional_effects.h"
#include "framework/ui/animation/effects/blend/value_effects.h"
#include "framework/ui/animation/effects/effects_group.h"
#include "framework/ui/animation/effects/trigger/trigger_effects.h"

#include <algorithm>

namespace Tessaro::GUIAnimation::StepsManager {

using namespace Velder;

namespace {

struct Registry {
    std::vector<StepData> blendSteps;
    std::vector<StepData> triggerSteps;
    std::vector<StepMonitorData> monitors;
    OrderedMap<const Type*, std::string> names;

    Registry();
};

// Built inside the function on the first call, so no caller can see the table before the built-in
// kinds are in it.
Registry& Steps() {
    static Registry registry;
    return registry;
}

template <class T>
const Type* Of() {
    return &TypeOf<T>();
}

// Fills its members directly. Going through Steps() or the Add functions from here would re-enter
// the initialisation of the static registry, which is undefined behaviour.
Registry::Registry() {
    blendSteps = {{Of<AnchorsEffect>(), true, false}, {Of<PositionEffect>(), true, false},
                  {Of<ScaleEffect>(), false, false},  {Of<RotationEffect>(), false, false},
                  {Of<ColorEffect>(), false, false},  {Of<OpacityEffect>(), false, false},
                  {Of<UniformEffect>(), true, false}, {Of<TransformEffect>(), true, false}};
    // A blend kind need not have a monitor: UniformEffect is listed above but has no pair here.
    monitors = {{Of<TransformEffect>(), Of<TransformEffect::TargetValueMonitor>()},
                {Of<AnchorsEffect>(), Of<AnchorsEffect::TargetValueMonitor>()},
                {Of<PositionEffect>(), Of<PositionEffect::TargetValueMonitor>()},
                {Of<ScaleEffect>(), Of<ScaleEffect::TargetValueMonitor>()},
                {Of<RotationEffect>(), Of<RotationEffect::TargetValueMonitor>()},
                {Of<ColorEffect>(), Of<ColorEffect::TargetValueMonitor>()},
                {Of<OpacityEffect>(), Of<OpacityEffect::TargetValueMonitor>()}};
    for (const Type* trigger :
         {Of<ParticleSpawnerEffect>(), Of<VelderEntityEnablerEffect>(), Of<ParticlePlayerEffect>(),
          Of<ParticleStopperEffect>(), Of<CallbackEffect>(), Of<AnimatorEffect>()}) {
        triggerSteps.push_back({trigger, false, false});
    }
    // More kinds have a name than are listed. Group and BlendEffect, for example, stand in neither
    // list, so GetStepName knows them while GetBlendStepData and GetInstantStepData return null
    // for them.
    const std::pair<const Type*, const char*> shown[] = {
        {Of<Group>(), "Group"},
        {Of<EffectsGroup>(), "Transition"},
        {Of<Effect>(), "Effect"},
        {Of<BlendEffect>(), "Blend Effect"},
        {Of<TriggerEffect>(), "Trigger Effect"},
        {Of<AnchorsEffect>(), "Anchors"},
        {Of<PositionEffect>(), "Position"},
        {Of<ScaleEffect>(), "Scale"},
        {Of<RotationEffect>(), "Rotation"},
        {Of<TransformEffect>(), "Transform"},
        {Of<ColorEffect>(), "Color"},
        {Of<OpacityEffect>(), "Opacity"},
        {Of<UniformEffect>(), "Uniform"},
        {Of<ParticleSpawnerEffect>(), "Particle Spawner"},
        {Of<VelderEntityEnablerEffect>(), "Object Enabler"},
        {Of<ParticlePlayerEffect>(), "Particle Player"},
        {Of<ParticleStopperEffect>(), "Particle Stopper"},
        {Of<CallbackEffect>(), "Callback"},
        {Of<AnimatorEffect>(), "Animator"},
    };
    for (const auto& [type, name] : shown) {
        names.Set(type, name);
    }
}

const StepData* FindIn(const std::vector<StepData>& list, const Type& type) {
    const auto found = std::ranges::find(list, &type, &StepData::StepType);
    return found != list.end() ? &*found : nullptr;
}

// A kind already in this list is skipped, but one that has a name without being in this list is
// refused. Adding ScaleEffect as a blend kind does nothing, while adding it as a trigger kind
// throws, because its type already has a name. This keeps a kind in at most one of the two lists.
void AddStepData(std::vector<StepData>& list, const Type& stepType, const std::string& visibleName) {
    if (FindIn(list, stepType)) {
        return;
    }
    Registry& registry = Steps();
    // Refused before it is listed, so that a failed registration leaves no kind behind without its name.
    if (registry.names.Find(&stepType)) {
        throw ArgumentException("An item with the same key has already been added: " + stepType.FullName());
    }
    list.push_back({&stepType, false, false});
    registry.names.Set(&stepType, visibleName.empty() ? stepType.FullName() : visibleName);
}

} // namespace

std::string GetStepName(const Type& type) {
    const std::string* name = Steps().names.Find(&type);
    return name ? *name : type.FullName();
}

const StepData* GetBlendStepData(const Type& type) {
    return FindIn(Steps().blendSteps, type);
}

const StepData* GetInstantStepData(const Type& type) {
    return FindIn(Steps().triggerSteps, type);
}

const StepMonitorData* GeMonitorData(const Type& monitorType) {
    const std::vector<StepMonitorData>& monitors = Steps().monitors;
    // Several step kinds may share one monitor kind, since registration compares only the step
    // kind. The pair registered first is then the one returned.
    const auto found = std::ranges::find(monitors, &monitorType, &StepMonitorData::StepMonitorType);
    return found != monitors.end() ? &*found : nullptr;
}

void AddBlendingStepData(const Type& blendingStepType, const std::string& visibleName) {
    AddStepData(Steps().blendSteps, blendingStepType, visibleName);
}

void AddTriggerStepData(const Type& triggerStepType, const std::string& visibleName) {
    AddStepData(Steps().triggerSteps, triggerStepType, visibleName);
}

void AddMonitorStepData(const Type& stepType, const Type& stepMonitorType) {
    std::vector<StepMonitorData>& monitors = Steps().monitors;
    // The first pair for a step kind stays: a later call with another monitor is dropped without
    // an error. The step kind itself need not be in the blend list.
    if (std::ranges::find(monitors, &stepType, &StepMonitorData::StepType) == monitors.end()) {
        monitors.push_back({&stepType, &stepMonitorType});
    }
}

const std::vector<StepData>& BlendStepsData() {
    return Steps().blendSteps;
}

const std::vector<StepData>& TriggerStepsData() {
    return Steps().triggerSteps;
}

const std::vector<StepMonitorData>& BlendMonitorsData() {
    return Steps().monitors;
}

} // namespace Tessaro::GUIAnimation::StepsManager

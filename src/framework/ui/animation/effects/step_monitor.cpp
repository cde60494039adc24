/*
 * Watches several targets at once by keeping one inner monitor per target and passing the work on
 * to them. The list is filled with `Init` or `AddMonitor`, `Backup` then takes the reference
 * values, and `HasChanged` compares against them later. A filling call first drops the earlier
 * monitors, so a new backup has to follow it.
 */
#include "framework/ui/animation/effects/step_monitor.h"

#include "engine/core/reflection/type.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Tessaro::GUIAnimation {

using namespace Velder;

void MultiTargetValueMonitor::Init(const std::vector<Ref<Transform>>& targets, const Type& type) {
    _targetMonitors.clear();
    for (const Ref<Transform>& target : targets) {
        // The list {A, B, A} gives two monitors, which lets `RemoveTarget` stop at its first
        // match.
        if (std::ranges::any_of(_targetMonitors,
                                [&](const Ref<StepMonitor>& monitor) { return monitor->Target == target; })) {
            continue;
        }
        const Ref<StepMonitor> monitor = type.Create().As<StepMonitor>();
        if (!monitor) {
            throw ArgumentException(type.FullName() + " is not a value monitor");
        }
        // Set only when a monitor is made, so an empty target list leaves the earlier type in
        // place.
        _monitorType = &type;
        monitor->Init(target);
        _targetMonitors.push_back(monitor);
    }
}

void MultiTargetValueMonitor::Init(const Ref<Transform>& target, const Ref<StepMonitor>& valueMonitor) {
    _targetMonitors.clear();
    AddMonitor(target, valueMonitor);
}

// With no monitor given the list stays empty, and `HasChanged` then answers false.
void MultiTargetValueMonitor::AddMonitor(const Ref<Transform>& target, const Ref<StepMonitor>& targetMonitor) {
    _targetMonitors.clear();
    if (targetMonitor) {
        _monitorType = &targetMonitor->GetType();
        targetMonitor->Target = target;
        _targetMonitors.push_back(targetMonitor);
    }
}

bool MultiTargetValueMonitor::RemoveTarget(const Ref<Transform>& target) {
    const auto found = std::ranges::find_if(_targetMonitors,
                                            [&](const Ref<StepMonitor>& monitor) { return monitor->Target == target; });
    if (found == _targetMonitors.end()) {
        return false;
    }
    _targetMonitors.erase(found);
    return true;
}

void MultiTargetValueMonitor::Backup() {
    for (const Ref<StepMonitor>& monitor : _targetMonitors) {
        monitor->Backup();
    }
}

bool MultiTargetValueMonitor::HasChanged() {
    return std::ranges::any_of(_targetMonitors, [](const Ref<StepMonitor>& monitor) { return monitor->HasChanged(); });
}

} // namespace Tessaro::GUIAnimation

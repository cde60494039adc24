#pragma once

#include <string>
#include <vector>

namespace Velder {
class Type;
}

namespace Tessaro::GUIAnimation {

/// The broad kinds of step.
enum class StepType { EffectsGroup, Group, BlendEffect, TriggerEffect };

/// A registered kind of effect, with the flags that editing tools read.
struct StepData {
    const Velder::Type* StepType = nullptr;
    bool ConfigurableInEditor = false;
    bool AutoAddOnChange = false;
};

/// An effect kind and the kind of its value monitor.
struct StepMonitorData {
    const Velder::Type* StepType = nullptr;
    const Velder::Type* StepMonitorType = nullptr;
};

/// The kinds of step that animations know, with the names under which they are shown; those names also name the
/// children of effects groups.
namespace StepsManager {

/// Its full type name when it has no display name.
std::string GetStepName(const Velder::Type& type);
const StepData* GetBlendStepData(const Velder::Type& type);
const StepData* GetInstantStepData(const Velder::Type& type);
/// Looked up by the monitor's kind.
const StepMonitorData* GeMonitorData(const Velder::Type& monitorType);
/// Register a kind under that name, or its full type name when the name is empty. A kind already registered is left
/// alone, and one whose name is already taken throws.
void AddBlendingStepData(const Velder::Type& blendingStepType, const std::string& visibleName);
void AddTriggerStepData(const Velder::Type& triggerStepType, const std::string& visibleName);
void AddMonitorStepData(const Velder::Type& stepType, const Velder::Type& stepMonitorType);

const std::vector<StepData>& BlendStepsData();
const std::vector<StepData>& TriggerStepsData();
const std::vector<StepMonitorData>& BlendMonitorsData();

} // namespace StepsManager

} // namespace Tessaro::GUIAnimation

#pragma once

#include "engine/core/object.h"

#include <vector>

namespace Velder {
class Transform;
class Type;
template <class T>
class TypeBuilder;
} // namespace Velder

namespace Tessaro::GUIAnimation {

/// Remembers what an effect animates on a target, and tells later whether it was changed since.
class StepMonitor : public Velder::Object {
public:
    void Init(const Velder::Ref<Velder::Transform>& iTarget) { Target = iTarget; }
    virtual void Backup() = 0;
    virtual bool HasChanged() = 0;

    Velder::Ref<Velder::Transform> Target;
};

/// One monitor for each of several targets.
class MultiTargetValueMonitor final : public StepMonitor {
public:
    /// A monitor of that kind for each target, once for a target that is listed twice.
    void Init(const std::vector<Velder::Ref<Velder::Transform>>& targets, const Velder::Type& type);
    void Init(const Velder::Ref<Velder::Transform>& target, const Velder::Ref<StepMonitor>& valueMonitor);
    /// Makes it the only monitor.
    void AddMonitor(const Velder::Ref<Velder::Transform>& target, const Velder::Ref<StepMonitor>& targetMonitor);
    bool RemoveTarget(const Velder::Ref<Velder::Transform>& target);
    void Reset() { _targetMonitors.clear(); }

    void Backup() override;
    bool HasChanged() override;

    const Velder::Type* MonitorType() const { return _monitorType; }
    const std::vector<Velder::Ref<StepMonitor>>& TargetMonitors() const { return _targetMonitors; }

private:
    std::vector<Velder::Ref<StepMonitor>> _targetMonitors;
    const Velder::Type* _monitorType = nullptr;
};

} // namespace Tessaro::GUIAnimation

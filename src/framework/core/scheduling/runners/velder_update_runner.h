/*
 * Offers one engine component under two service interfaces. Routines go to the behaviour that
 * hosts them, and every registration is forwarded to the scheduler held inside, which is stepped
 * from the engine's update. The overrides of `Add` would hide the inherited short forms, so a
 * using declaration brings those back.
 */
#pragma once

#include "engine/scene/velder_behaviour.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/core/scheduling/update_scheduler.h"

namespace Tessaro::Utils {

/// Joins the services to the engine's frame loop: it steps their scheduler and hosts their routines.
class VelderUpdateRunner final : public Velder::VelderBehaviour, public ICoroutineRunner, public IUpdateScheduler {
public:
    /// Keeps a long pause from reaching the services as one huge step.
    static constexpr float kMaxUnscaledDelta = 0.5f;

    StartedRoutine StartCoroutine(const Velder::Routine& routine) override;
    void StopCoroutine(const Velder::Routine& routine) override;

    using IUpdateScheduler::Add;

    // The default arguments are repeated because an override does not inherit them, and calls
    // through this class would otherwise have to spell them out.
    void Add(const Velder::Ref<IUpdateable>& elm, UpdateableTimeMode mode = UpdateableTimeMode::GameTimeUnscaled,
             float interval = 0) override {
        _scheduler.Add(elm, mode, interval);
    }
    void Remove(const Velder::Ref<IUpdateable>& elm) override { _scheduler.Remove(elm); }
    bool Contains(const Velder::Ref<IUpdateable>& elm) const override { return _scheduler.Contains(elm); }

    void Add(const Velder::Ref<IDeltaUpdateable<>>& elm, UpdateableTimeMode mode = UpdateableTimeMode::GameTimeUnscaled,
             float interval = 0) override {
        _scheduler.Add(elm, mode, interval);
    }
    void Remove(const Velder::Ref<IDeltaUpdateable<>>& elm) override { _scheduler.Remove(elm); }
    bool Contains(const Velder::Ref<IDeltaUpdateable<>>& elm) const override { return _scheduler.Contains(elm); }

    void Add(const Velder::Ref<IDeltaUpdateable<int>>& elm,
             UpdateableTimeIntMode mode = UpdateableTimeIntMode::GameTimeUnscaled, int interval = 0) override {
        _scheduler.Add(elm, mode, interval);
    }
    void Remove(const Velder::Ref<IDeltaUpdateable<int>>& elm) override { _scheduler.Remove(elm); }
    bool Contains(const Velder::Ref<IDeltaUpdateable<int>>& elm) const override { return _scheduler.Contains(elm); }

private:
    // Meant for the frame loop alone: a second call in a frame would count the same deltas twice
    // in the interval timers.
    void Update() override;

    // Its handlers own the added elements, so those still registered are released together with
    // this component.
    UpdateScheduler _scheduler;
};

} // namespace Tessaro::Utils

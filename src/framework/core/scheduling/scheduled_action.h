#pragma once

#include "engine/core/delegate.h"
#include "framework/core/disposable.h"
#include "framework/core/scheduling/updateable.h"

namespace Tessaro::Utils {

class IUpdateScheduler;

/// Calls an action through the scheduler, on unscaled game time, until it is stopped.
class ScheduledAction final : public Velder::Object, public IUpdateable, public IDisposable {
public:
    ScheduledAction(Velder::Weak<IUpdateScheduler> scheduler, Velder::Callback<> action);

    /// An interval of 0 or less means every frame. A running action begins its interval anew.
    void Start(float interval);
    void Stop();
    void Update() override { _action(); }
    /// It cannot be started afterwards.
    void Dispose() override;

private:
    Velder::Callback<> _action;
    Velder::Weak<IUpdateScheduler> _scheduler;
    bool _started = false;
};

} // namespace Tessaro::Utils

/*
 * Registers the object itself with the scheduler between start and stop, which also keeps it alive
 * for that time.
 */
#include "framework/core/scheduling/scheduled_action.h"

#include "framework/core/scheduling/i_update_scheduler.h"

using namespace Velder;

namespace Tessaro::Utils {

ScheduledAction::ScheduledAction(Weak<IUpdateScheduler> scheduler, Callback<> action)
    : _action(std::move(action)), _scheduler(std::move(scheduler)) {}

void ScheduledAction::Start(float interval) {
    // Stopping first and adding again gives a new timer, so the time counted so far is dropped.
    if (_started) {
        Stop();
    }
    _started = true;
    _scheduler->Add(this, interval);
}

void ScheduledAction::Stop() {
    _started = false;
    // The weak handle may have outlived the scheduler.
    if (_scheduler) {
        _scheduler->Remove(this);
    }
}

void ScheduledAction::Dispose() {
    // The scheduler may hold the last handle.
    const Ref<ScheduledAction> self = this;
    if (_started) {
        Stop();
    }
    _action = nullptr;
    _scheduler = nullptr;
}

} // namespace Tessaro::Utils

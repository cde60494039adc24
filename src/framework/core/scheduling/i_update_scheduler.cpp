/*
 * Reduces the short forms to the virtual overloads, so that an implementation supplies only those.
 * Each single-element form names the clock in its call, because an interval alone would select the
 * short form again and recurse.
 */
#include "framework/core/scheduling/i_update_scheduler.h"

using namespace Velder;

namespace Tessaro::Utils {

void IUpdateScheduler::Add(const std::vector<Ref<IUpdateable>>& elements) {
    for (const Ref<IUpdateable>& elm : elements) {
        Add(elm);
    }
}

void IUpdateScheduler::Add(const Ref<IUpdateable>& elm, float interval) {
    Add(elm, UpdateableTimeMode::GameTimeUnscaled, interval);
}

void IUpdateScheduler::Add(const Ref<IDeltaUpdateable<>>& elm, float interval) {
    Add(elm, UpdateableTimeMode::GameTimeUnscaled, interval);
}

void IUpdateScheduler::Add(const Ref<IDeltaUpdateable<int>>& elm, int interval) {
    Add(elm, UpdateableTimeIntMode::GameTimeUnscaled, interval);
}

void IUpdateScheduler::AddFixed(const Ref<IUpdateable>& elm, double interval, UpdateableTimeMode updateTimeMode) {
    // The timers count in float, so the interval loses its double precision here.
    Add(elm, updateTimeMode, static_cast<float>(interval));
}

} // namespace Tessaro::Utils

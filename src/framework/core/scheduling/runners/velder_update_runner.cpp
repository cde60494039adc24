/*
 * Passes routines to the engine's behaviour, leaving out empty ones, and feeds the scheduler with
 * the frame's two deltas.
 */
#include "framework/core/scheduling/runners/velder_update_runner.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"

#include <algorithm>

using namespace Velder;

namespace Tessaro::Utils {

VELDER_REGISTER(VelderUpdateRunner);

StartedRoutine VelderUpdateRunner::StartCoroutine(const Routine& routine) {
    // The routine's first step may clear the variable that the caller passed.
    const StartedRoutine started = routine;
    if (started) {
        StartRoutine(started);
    }
    return started;
}

void VelderUpdateRunner::StopCoroutine(const Routine& routine) {
    if (routine) {
        StopRoutine(routine);
    }
}

void VelderUpdateRunner::Update() {
    // After a pause of 3 seconds the unscaled delta is 0.5; the scaled one is passed on as the
    // engine gives it.
    _scheduler.Update(Time::DeltaTime(), std::min(Time::UnscaledDeltaTime(), kMaxUnscaledDelta));
}

} // namespace Tessaro::Utils

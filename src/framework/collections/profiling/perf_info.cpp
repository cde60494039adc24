/*
 * Reads the device facts once at construction, then has a routine on the hosting behaviour call
 * Update each frame, which refreshes Frame and Garbage whenever the interval has run out. The text
 * methods only format the last samples, so these two read as zeros until the first refresh.
 */
#include "framework/collections/profiling/perf_info.h"

#include "engine/core/text/format.h"
#include "engine/core/time.h"

using namespace Velder;

namespace Tessaro::Profiling {

PerfInfo::PerfInfo(Weak<VelderBehaviour> behaviour, float updateInterval)
    : Device(TQVelderProfilerGetDeviceInfo()), _behaviour(std::move(behaviour)), _updateInterval(updateInterval) {
    _updateCoroutine = _behaviour->StartRoutine(UpdateEveryFrame(this));
}

void PerfInfo::Update() {
    _currentInterval += Time::DeltaTime();
    if (_currentInterval >= _updateInterval) {
        // Time beyond the interval is dropped: with an interval of 1 and frames of 0.4, sampling
        // happens at 1.2 and counting restarts from 0.
        _currentInterval = 0;
        UpdateStats();
    }
}

void PerfInfo::UpdateStats() {
    if (_behaviour && _behaviour->IsEnabled()) {
        Frame = TQVelderProfilerGetFrameInfo();
        Garbage = TQVelderProfilerGetGarbageInfo();
    }
}

void PerfInfo::Dispose() {
    if (_behaviour) {
        _behaviour->StopRoutine(std::exchange(_updateCoroutine, {}));
    }
}

std::string PerfInfo::ToString() const {
    // Each part is a line of its own, and a blank line comes before each rule.
    return Format("frame\n{0}\n\n----\ngarbage collector\n{1}\n\n----\ndevice info\n{2}\n", Frame.ToString(),
                  Garbage.ToString(), Device.ToString());
}

std::string PerfInfo::ToShortString() const {
    return Format("fps: {0:F0}\n", Frame.FPS()) + Format("tris: {0} ({1})\n", Frame.Tris, Frame.BatchedTris) +
           Format("draws: {0} ({1})\n", Frame.DrawCalls, Frame.BatchedDrawCalls);
}

Routine PerfInfo::UpdateEveryFrame(Weak<PerfInfo> info) {
    // The weak reference ends the loop once the object is gone, instead of keeping it alive.
    while (info) {
        info->Update();
        co_yield NextFrame();
    }
}

} // namespace Tessaro::Profiling

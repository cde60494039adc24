#pragma once

#include "engine/scene/velder_behaviour.h"
#include "framework/collections/profiling/profiler_samples.h"
#include "framework/core/disposable.h"

namespace Tessaro::Profiling {

/// Samples the performance figures at an interval, for as long as the behaviour that hosts it is enabled.
class PerfInfo final : public Velder::Object, public IDisposable {
public:
    PerfInfo(Velder::Weak<Velder::VelderBehaviour> behaviour, float updateInterval);

    void Update();
    void UpdateStats();
    void Dispose() override;

    std::string ToString() const;
    std::string ToShortString() const;

    FrameInfo Frame;
    GarbageInfo Garbage;
    /// Read once.
    DeviceInfo Device;

private:
    static Velder::Routine UpdateEveryFrame(Velder::Weak<PerfInfo> info);

    Velder::Weak<Velder::VelderBehaviour> _behaviour;
    Velder::RoutineHandle _updateCoroutine;
    float _updateInterval;
    float _currentInterval = 0;
};

} // namespace Tessaro::Profiling

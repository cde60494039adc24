#pragma once

namespace Ondrel::GameCore {

/// Grants access at most once per interval of real time.
class DelayedAccess {
public:
    /// Unless `fromThisMoment` is set, the first request is granted.
    explicit DelayedAccess(float delay, bool fromThisMoment = false);

    bool GetAccess();
    void ResetTimer();
    /// Makes the next request succeed.
    void Break() { _nextTime = 0; }

private:
    double _timeSpan;
    double _nextTime = 0;
};

} // namespace Ondrel::GameCore

/*
 * Stores a wait as two clock readings and computes progress on request, so no update call is
 * needed.
 */
#include "framework/core/time/timer.h"

#include <algorithm>

namespace Tessaro::Utils {

Timer::Timer() : Timer(Velder::Make<VelderGameTime>()) {}

void Timer::Wait(float waitTime) {
    _startTime = Now();
    _endTime = _startTime + waitTime;
    _isCanceled = false;
}

float Timer::Delta() const {
    return std::max(Now() - _startTime, 0.f);
}

float Timer::DeltaNormalized() const {
    // Avoids dividing by zero, also before the first Wait.
    return Duration() == 0 ? 1 : std::clamp(Delta() / Duration(), 0.f, 1.f);
}

} // namespace Tessaro::Utils

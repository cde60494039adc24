#include "framework/core/time/time_span.h"

#include <algorithm>
#include <cmath>

namespace Tessaro::Utils {

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    // Far enough inside the range of the ticks that two spans from outside can be added without overflow.
    constexpr double limit = 10'000 * 365.25 * 86'400'000;
    if (std::isnan(milliseconds)) {
        return {};
    }
    return {std::llround(std::clamp(milliseconds, -limit, limit)) * TicksPerMillisecond};
}

} // namespace Tessaro::Utils

/*
 * Represents a duration as one signed tick count, from which components, totals and comparisons
 * are computed on demand. The factories taking floating-point units all pass through
 * FromMilliseconds and so share its rounding and limits.
 */
#pragma once

#include <compare>
#include <cstdint>

namespace Tessaro::Utils {

/// A duration in ticks of 100 nanoseconds. The components of a negative span are all negative.
struct TimeSpan {
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    /// All round to the nearest millisecond and stop at ten thousand years either way.
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromSeconds(double seconds) { return FromMilliseconds(seconds * 1000); }
    static TimeSpan FromMinutes(double minutes) { return FromSeconds(minutes * 60); }
    static TimeSpan FromHours(double hours) { return FromMinutes(hours * 60); }
    static TimeSpan FromDays(double days) { return FromHours(days * 24); }

    // Days is the whole count, while the components below are remainders within the next larger
    // unit: 25 hours read as 1 day and 1 hour, and -90 minutes as -1 hour and -30 minutes.
    int Days() const { return static_cast<int>(Ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>(Ticks / TicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(Ticks / TicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(Ticks / TicksPerSecond % 60); }

    // The totals express the entire span in one unit, so 36 hours are 1.5 days.
    double TotalDays() const { return static_cast<double>(Ticks) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(Ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(Ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(Ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(Ticks) / TicksPerMillisecond; }

    // Nothing checks for overflow. A span at the factories' limit has about 3.16e18 ticks, so two
    // fit into 64 bits but three do not.
    TimeSpan operator+(TimeSpan other) const { return {Ticks + other.Ticks}; }
    TimeSpan operator-(TimeSpan other) const { return {Ticks - other.Ticks}; }
    TimeSpan operator-() const { return {-Ticks}; }
    auto operator<=>(const TimeSpan&) const = default;

    std::int64_t Ticks = 0;
};

} // namespace Tessaro::Utils

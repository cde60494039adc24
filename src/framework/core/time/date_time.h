#pragma once

#include "framework/core/time/time_span.h"

namespace Tessaro::Utils {

/// The reading of a clock and calendar. It does not know its time zone: that is for its holder to remember.
struct DateTime {
    /// Throws for a date that the calendar does not have.
    static DateTime FromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// The device's own clock, without the server's correction that `TimeUtils::Now` applies.
    static DateTime UtcNow();
    static DateTime LocalNow() { return UtcNow().ToLocalTime(); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    TimeSpan TimeOfDay() const;
    /// The midnight that began this day.
    DateTime Date() const { return *this - TimeOfDay(); }
    /// Takes this reading as UTC and gives that of the device's time zone.
    DateTime ToLocalTime() const;

    DateTime operator+(TimeSpan span) const { return {SinceEpoch + span}; }
    DateTime operator-(TimeSpan span) const { return {SinceEpoch - span}; }
    TimeSpan operator-(DateTime other) const { return SinceEpoch - other.SinceEpoch; }
    auto operator<=>(const DateTime&) const = default;

    /// The time since the reading 1970-01-01 00:00:00.
    TimeSpan SinceEpoch;
};

} // namespace Tessaro::Utils

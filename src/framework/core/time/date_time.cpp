/*
 * Converts between calendar fields and the single tick count that a DateTime holds. The calendar
 * arithmetic is left to std::chrono, which is given whole days, while TimeOfDay supplies the
 * remainder. Both also hold for readings before 1970, where the count is negative.
 */
#include "framework/core/time/date_time.h"

#include "engine/core/exception.h"
#include "engine/core/time.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <fmt/core.h>

namespace Tessaro::Utils {
namespace {

std::chrono::year_month_day CalendarDateOf(DateTime time) {
    // Going to midnight first makes the division by days exact. One hour before the epoch would
    // otherwise truncate to day 0; its midnight gives day -1, 1969-12-31.
    return std::chrono::sys_days(std::chrono::days(time.Date().SinceEpoch.Days()));
}

} // namespace

DateTime DateTime::FromDate(int year, int month, int day, int hour, int minute, int second) {
    const std::chrono::year_month_day date = std::chrono::year(year) / month / day;
    // Only the date is checked; the time parts are simply added, so hour 24 gives the next
    // midnight.
    if (!date.ok()) {
        throw Velder::OutOfRangeException(fmt::format("{}-{}-{} is not a date.", year, month, day));
    }
    const std::int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
    return {{days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * TimeSpan::TicksPerSecond}};
}

DateTime DateTime::UtcNow() {
    return {{std::llround(Velder::Time::WallClock() * TimeSpan::TicksPerSecond)}};
}

int DateTime::Year() const {
    return static_cast<int>(CalendarDateOf(*this).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDateOf(*this).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDateOf(*this).day()));
}

TimeSpan DateTime::TimeOfDay() const {
    const std::int64_t ticks = SinceEpoch.Ticks % TimeSpan::TicksPerDay;
    // The remainder of a negative count is negative, so a day is added: -1 hour becomes 23:00.
    return {ticks < 0 ? ticks + TimeSpan::TicksPerDay : ticks};
}

DateTime DateTime::ToLocalTime() const {
    const std::time_t seconds = SinceEpoch.Ticks / TimeSpan::TicksPerSecond;
    std::tm local{};
    localtime_r(&seconds, &local);
    // Only the zone's offset at that moment is added, so fractions of a second survive. Converting
    // a local reading again would shift it twice.
    return *this + TimeSpan{local.tm_gmtoff * TimeSpan::TicksPerSecond};
}

} // namespace Tessaro::Utils

/*
 * Keeps the server-corrected clock and turns times into stamps and readable text. Now adds the
 * stored offset to the device's UTC time, and the current stamps and the real-time wait derive
 * from it. SetOffset is the only writer of that offset and announces each change. The conversions
 * work on the reading they are given, and the formatters on the components of a span.
 */
#include "framework/core/time/time_utils.h"

#include "engine/core/text/format.h"

#include <cmath>
#include <fmt/core.h>
#include <utility>

using namespace Velder;

namespace Tessaro::Utils::TimeUtils {

Event<TimeSpan> OffsetChanged;
std::string DayLocalized;
std::string DaysLocalized;
std::string HourLocalized;
std::string MinLocalized;
std::string SecLocalized;

namespace {

TimeSpan serverOffset;

std::string TwoUnits(int large, char largeUnit, int small, char smallUnit, bool expanded) {
    if (small == 0 && !expanded) {
        return fmt::format("{}{}", large, largeUnit);
    }
    return fmt::format("{}{} {}{}", large, largeUnit, small, smallUnit);
}

double Round(double value, RoundingMode mode) {
    switch (mode) {
    case RoundingMode::CEIL:
        return std::ceil(value);
    case RoundingMode::ROUND:
        // Under the default floating-point mode halves go to the even neighbour: 2.5 becomes 2 and
        // 3.5 becomes 4.
        return std::nearbyint(value);
    case RoundingMode::FLOOR:
        return std::floor(value);
    }
    return value;
}

TimeSpan RoundToUnit(TimeSpan span, TimeType unit, RoundingMode mode) {
    switch (unit) {
    case TimeType::DAY:
        return TimeSpan::FromDays(Round(span.TotalDays(), mode));
    case TimeType::HOUR:
        return TimeSpan::FromHours(Round(span.TotalHours(), mode));
    case TimeType::MIN:
        return TimeSpan::FromMinutes(Round(span.TotalMinutes(), mode));
    case TimeType::SEC:
        return TimeSpan::FromSeconds(Round(span.TotalSeconds(), mode));
    }
    return {};
}

// The amount is a component, not a total: 25 hours give 1 for DAY and 1 for HOUR. The word is a
// view into the global strings, so it must be used before those are assigned again.
std::pair<int, std::string_view> AmountAndWord(TimeSpan span, TimeType unit) {
    switch (unit) {
    case TimeType::DAY:
        return {span.Days(), span.Days() == 1 ? DayLocalized : DaysLocalized};
    case TimeType::HOUR:
        return {span.Hours(), HourLocalized};
    case TimeType::MIN:
        return {span.Minutes(), MinLocalized};
    default:
        return {span.Seconds(), SecLocalized};
    }
}

} // namespace

TimeSpan Offset() {
    return serverOffset;
}

void SetOffset(TimeSpan offset) {
    if (offset != serverOffset) {
        // The exchange stores the new offset before the event is raised, so handlers already see
        // it through Offset. Going from 2 to 5 seconds raises 3.
        OffsetChanged.Raise(offset - std::exchange(serverOffset, offset));
    }
}

std::int64_t SecondsOffset() {
    return GetTimestamp(serverOffset);
}

DateTime Now() {
    return DateTime::UtcNow() + serverOffset;
}

std::int64_t Timestamp() {
    return GetTimestamp(Now());
}

double TimestampDouble() {
    return GetTimestampDouble(Now());
}

std::int64_t TimestampMilliseconds() {
    return GetTimestampMilliseconds(Now());
}

std::int64_t TimeStamp() {
    return Timestamp();
}

double TimeStampD() {
    // Holds whole seconds only, unlike TimestampDouble, which keeps the fraction.
    return static_cast<double>(Timestamp());
}

std::int64_t GetTimestamp(DateTime dt) {
    return GetTimestamp(dt - Epoch);
}

std::int64_t GetTimestamp(TimeSpan span) {
    return span.Ticks / TimeSpan::TicksPerSecond;
}

double GetTimestampDouble(DateTime dt) {
    return (dt - Epoch).TotalSeconds();
}

std::int64_t GetTimestampMilliseconds(DateTime dt) {
    return (dt - Epoch).Ticks / TimeSpan::TicksPerMillisecond;
}

DateTime GetDateTime(std::int64_t ts) {
    return Epoch + TimeSpan::FromSeconds(static_cast<double>(ts));
}

DateTime ToUtcDateTime(std::int64_t ts) {
    return GetDateTime(ts);
}

DateTime ToDateTime(std::int64_t timestamp) {
    // The result is a local reading. Passing it back to GetTimestamp, which counts from the epoch
    // as it stands, would be off by the zone's offset.
    return GetDateTime(timestamp).ToLocalTime();
}

DateTime GetTime(double timestamp) {
    return (Epoch + TimeSpan::FromSeconds(timestamp)).ToLocalTime();
}

int GetSecondsUntilDay(DateTime currentDay, int amountOfDays) {
    constexpr int secondsPastMidnight = 3660;
    // At 23:00 with one day ahead this is 86400 + 3660 - 82800 = 7260 seconds. With 0 days it
    // turns negative after 01:01.
    return amountOfDays * SecondsInADay + secondsPastMidnight - static_cast<int>(GetTimestamp(currentDay.TimeOfDay()));
}

std::string FormatTime(float time, bool expanded) {
    // Rounds to the millisecond, so 59.9996 reads "1m 0s". Units below the two shown are dropped:
    // 90061 seconds read "1d 1h".
    const TimeSpan span = TimeSpan::FromSeconds(time);
    if (span.Days() >= 1) {
        return TwoUnits(span.Days(), 'd', span.Hours(), 'h', expanded);
    }
    if (span.Hours() >= 1) {
        return TwoUnits(span.Hours(), 'h', span.Minutes(), 'm', expanded);
    }
    if (span.Minutes() >= 1) {
        return TwoUnits(span.Minutes(), 'm', span.Seconds(), 's', expanded);
    }
    return fmt::format("{}s", span.Seconds());
}

std::string FormatTime(TimeSpan ts, std::string_view formatString) {
    return Format(formatString, ts.Days(), ts.Hours(), ts.Minutes(), ts.Seconds());
}

std::string GetLocalizedTimeWithTypes(TimeSpan ts, const std::vector<TimeType>& typesTimeFormat, int maxTypesToShow,
                                      RoundingMode roundingMode) {
    // The list must run from the largest unit to the smallest, as its last entry decides the
    // rounding. With HOUR and MIN, CEIL turns 59.5 minutes into 60, shown as 1 hour and 0 minutes.
    if (typesTimeFormat.empty()) {
        return {};
    }
    // Rounding comes first because it can carry into the larger units.
    const TimeSpan rounded = RoundToUnit(ts, typesTimeFormat.back(), roundingMode);
    std::string text;
    int shown = 0;
    for (const TimeType& unit : typesTimeFormat) {
        const auto [amount, word] = AmountAndWord(rounded, unit);
        // Leading zeros are skipped except in the last entry, recognised by its address, so a zero
        // span still yields text.
        if (amount == 0 && shown == 0 && &unit != &typesTimeFormat.back()) {
            continue;
        }
        text += fmt::format("{}{} {}", shown > 0 ? " " : "", amount, word);
        // The count is at least 1 here, so a limit of 0 never matches. Units beyond the limit are
        // cut without further rounding.
        if (++shown == maxTypesToShow) {
            break;
        }
    }
    return text;
}

Routine WaitForRealSeconds(float time) {
    // A double is needed: at today's stamps neighbouring floats lie 128 seconds apart. A wait of 0
    // ends without yielding a frame.
    const double start = TimestampDouble();
    while (TimestampDouble() - start < time) {
        co_yield NextFrame();
    }
}

} // namespace Tessaro::Utils::TimeUtils

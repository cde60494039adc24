#pragma once

#include "engine/core/event.h"
#include "engine/scene/routine.h"
#include "framework/core/time/date_time.h"

#include <string>
#include <string_view>
#include <vector>

/// The game's wall clock: the device's time corrected by the server's, so that timers agree with the backend.
namespace Tessaro::Utils::TimeUtils {

enum class TimeType { DAY, HOUR, MIN, SEC };
enum class RoundingMode { CEIL, ROUND, FLOOR };

using OffsetChangeDelegate = Velder::Delegate<void(TimeSpan)>;

inline constexpr DateTime Epoch{};
inline constexpr int SecondsInADay = 86400;

/// Raised with the new offset minus the old one.
extern Velder::Event<TimeSpan> OffsetChanged;

// The unit words of the current language.
extern std::string DayLocalized;
extern std::string DaysLocalized;
extern std::string HourLocalized;
extern std::string MinLocalized;
extern std::string SecLocalized;

/// How far the server's clock is ahead of the device's.
TimeSpan Offset();
void SetOffset(TimeSpan offset);
std::int64_t SecondsOffset();

DateTime Now();
/// Whole seconds since the epoch: the time stamp that the game stores and compares.
std::int64_t Timestamp();
double TimestampDouble();
std::int64_t TimestampMilliseconds();
[[deprecated("Use the Timestamp property instead")]] std::int64_t TimeStamp();
[[deprecated("Use the TimestampDouble property instead")]] double TimeStampD();

// Conversions. None applies the offset, and fractions are cut towards zero.
std::int64_t GetTimestamp(DateTime dt);
std::int64_t GetTimestamp(TimeSpan span);
double GetTimestampDouble(DateTime dt);
std::int64_t GetTimestampMilliseconds(DateTime dt);
DateTime GetDateTime(std::int64_t ts);
DateTime ToUtcDateTime(std::int64_t ts);
/// These two give the device's local time.
DateTime ToDateTime(std::int64_t timestamp);
DateTime GetTime(double timestamp);

/// The seconds until 01:01 on the day that lies `amountOfDays` ahead.
int GetSecondsUntilDay(DateTime currentDay, int amountOfDays);

/// The two largest units, as in "1d 2h". A second unit of zero is left out unless `expanded`.
std::string FormatTime(float time, bool expanded = true);
template <std::integral Seconds>
std::string FormatTime(Seconds timeInSeconds, bool expanded = true) {
    return FormatTime(static_cast<float>(timeInSeconds), expanded);
}
/// Fills {0} to {3} with the days, hours, minutes and seconds.
std::string FormatTime(TimeSpan ts, std::string_view formatString);
/// The listed units in words, without leading zeros, rounded to the last one. A limit of 0 shows them all.
std::string GetLocalizedTimeWithTypes(TimeSpan ts, const std::vector<TimeType>& typesTimeFormat, int maxTypesToShow = 0,
                                      RoundingMode roundingMode = RoundingMode::FLOOR);

/// Ends once this clock has advanced by `time` seconds, changes of the offset included.
Velder::Routine WaitForRealSeconds(float time);

} // namespace Tessaro::Utils::TimeUtils

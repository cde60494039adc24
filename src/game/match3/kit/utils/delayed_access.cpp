/*
 * Compares the wall clock with the earliest time of the next grant, and moves that time on at each
 * grant.
 */
#include "game/match3/kit/utils/delayed_access.h"

#include "engine/core/maths/maths.h"
#include "engine/core/time.h"

namespace Ondrel::GameCore {

// Rounds to whole milliseconds: 0.1f gives 100.0000015, then 100.
DelayedAccess::DelayedAccess(float delay, bool fromThisMoment)
    : _timeSpan(Velder::Maths::Round(static_cast<double>(delay) * 1000) / 1000) {
    if (fromThisMoment) {
        ResetTimer();
    }
}

bool DelayedAccess::GetAccess() {
    if (Velder::Time::WallClock() < _nextTime) {
        return false;
    }
    ResetTimer();
    return true;
}

// Counts from now, not from the old deadline, so late requests build up no backlog.
void DelayedAccess::ResetTimer() {
    _nextTime = Velder::Time::WallClock() + _timeSpan;
}

} // namespace Ondrel::GameCore

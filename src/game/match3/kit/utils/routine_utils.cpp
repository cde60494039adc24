#include "game/match3/kit/utils/routine_utils.h"

#include "engine/core/time.h"

namespace Ondrel::GameCore {

bool WaitWithDelay::ShouldKeepWaiting() {
    if (!_predicate()) {
        _lastTrue.reset();
        return true;
    }
    const float now = Velder::Time::Now();
    if (!_lastTrue) {
        _lastTrue = now;
    }
    return now <= *_lastTrue + _delay;
}

} // namespace Ondrel::GameCore

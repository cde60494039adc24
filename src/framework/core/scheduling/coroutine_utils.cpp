/*
 * Polls the realtime clock once a frame until a fixed end time, so changes to the game's time
 * scale do not stretch the wait.
 */
#include "framework/core/scheduling/coroutine_utils.h"

#include "engine/core/time.h"

using namespace Velder;

namespace Tessaro::Utils::CoroutineUtils {

Routine WaitForRealSeconds(float seconds) {
    const double end = Time::RealtimeSinceStartup() + seconds;
    while (seconds > 0 && Time::RealtimeSinceStartup() < end) {
        co_yield NextFrame();
    }
}

} // namespace Tessaro::Utils::CoroutineUtils

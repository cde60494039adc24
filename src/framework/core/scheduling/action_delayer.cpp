/*
 * Runs an action after a delay, as a coroutine on the `ActionDelayer` instance, in scaled or real
 * seconds.
 */
#include "framework/core/scheduling/action_delayer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/scheduling/coroutine_utils.h"

using namespace Velder;

namespace Tessaro::Utils {
namespace {

// Takes the action by value, so that the coroutine keeps its own while it waits, after the caller
// has returned.
Routine FireAfter(Callback<> action, float seconds, bool timeScaleDependant) {
    if (timeScaleDependant) {
        co_yield WaitSeconds{seconds};
    } else {
        co_yield CoroutineUtils::WaitForRealSeconds(seconds);
    }
    action();
}

} // namespace

VELDER_REGISTER(ActionDelayer);

void ActionDelayer::FireActionWithDelay(Callback<> action, float seconds, bool timeScaleDependant) {
    Instance()->StartRoutine(FireAfter(std::move(action), seconds, timeScaleDependant));
}

} // namespace Tessaro::Utils

#pragma once

#include "framework/core/singleton/velder_behaviour_singleton.h"

namespace Tessaro::Utils {

/// Calls actions after a delay, across scene changes.
class ActionDelayer final : public VelderBehaviourSingleton<ActionDelayer> {
public:
    /// In real time a delay of 0 or less calls the action at once.
    static void FireActionWithDelay(Velder::Callback<> action, float seconds, bool timeScaleDependant = false);
};

} // namespace Tessaro::Utils

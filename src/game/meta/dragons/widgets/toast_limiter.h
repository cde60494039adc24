#pragma once

#include "engine/scene/velder_behaviour.h"

/// Answers repeated taps with one toast a second at most.
class ToastLimiter {
public:
    /// The second is counted on `host`.
    void Show(Velder::VelderBehaviour& host, const std::string& text);

private:
    Velder::RoutineHandle _quiet;
};

#pragma once

#include "framework/core/scheduling/coroutine_runner.h"

namespace Tessaro::Utils {

/// Runs a routine to its end at once. Waits do not wait, and nested routines do not run.
class ImmediateCoroutineRunner final : public Velder::Object, public ICoroutineRunner {
public:
    StartedRoutine StartCoroutine(const Velder::Routine& routine) override {
        while (routine && routine.MoveNext()) {
        }
        return routine;
    }

    /// Nothing is ever left to stop.
    void StopCoroutine(const Velder::Routine& /*routine*/) override {}
};

} // namespace Tessaro::Utils

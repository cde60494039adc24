#pragma once

#include "engine/scene/routine.h"

namespace Tessaro::Utils {

/// A started routine as `ICoroutineRunner` hands it back. Unlike a plain `Routine` it may be ignored.
class StartedRoutine : public Velder::Routine {
public:
    StartedRoutine(const Routine& routine) : Routine(routine) {}
};

/// Runs routines for services, which have no behaviour of their own to host them. The routine is its own handle, and
/// an empty one is ignored.
class ICoroutineRunner {
public:
    virtual ~ICoroutineRunner() = default;

    virtual StartedRoutine StartCoroutine(const Velder::Routine& routine) = 0;
    virtual void StopCoroutine(const Velder::Routine& routine) = 0;
};

} // namespace Tessaro::Utils

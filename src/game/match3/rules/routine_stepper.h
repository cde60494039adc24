#pragma once

#include "engine/scene/routine.h"

#include <vector>

/// Steps a routine together with the routines that it yields, so that their values reach the one who steps it,
/// while each of their waits is handed on to be waited for. A started routine that is yielded stays a wait.
class RoutineStepper {
public:
    explicit RoutineStepper(Velder::Routine routine);

    /// Runs to the next yield of any routine of the stack; false once the first one has ended.
    bool MoveNext();
    const Velder::Yielded& Current() const { return _current; }

    template <class T>
    const T* As() const {
        return _current.As<T>();
    }

private:
    std::vector<Velder::Routine> _stack;
    Velder::Yielded _current;
};

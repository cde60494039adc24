#pragma once

#include "engine/scene/routine.h"

#include <vector>

namespace Velder::Detail {

/// A started routine with those nested in it.
struct RoutineTask final : Object {
    /// Resumes, in order of starting, the tasks whose wait is over.
    static void ResumeAll(bool atEndOfFrame);

    RoutineTask(const Routine& root, const Weak<Object>& host) : root(root), host(host), _stack{root} {}

    void Start();
    void Stop();
    bool IsRunning() const { return !_stack.empty(); }

    Routine root;
    Weak<Object> host;

private:
    bool IsDue(bool atEndOfFrame);
    void Advance();
    void Resume(bool atEndOfFrame, bool starting);

    std::vector<Routine> _stack;
    Yielded::Kind _wait = Yielded::Kind::NextFrame;
    float _secondsLeft = 0;
    int _yieldedInFrame = 0;
    bool _yieldedAtEndOfFrame = false;
};

} // namespace Velder::Detail

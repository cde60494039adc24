/*
 * Flattens nested routines into one sequence: MoveNext steps the innermost routine, pushes one
 * that it yields and pops one that has ended.
 */
#include "game/match3/rules/routine_stepper.h"

using namespace Velder;

RoutineStepper::RoutineStepper(Routine routine) {
    if (routine) {
        _stack.push_back(std::move(routine));
    }
}

bool RoutineStepper::MoveNext() {
    while (!_stack.empty()) {
        // Held by value, as push_back may move the stack's storage.
        const Routine top = _stack.back();
        if (!top.MoveNext()) {
            _stack.pop_back();
            continue;
        }
        if (top.Current().GetKind() == Yielded::Kind::Routine) {
            if (const Routine& nested = top.Current().Nested()) {
                _stack.push_back(nested);
            }
            continue;
        }
        _current = Yielded(top.Current());
        return true;
    }
    _current = Yielded();
    return false;
}

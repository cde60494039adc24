/*
 * Drives one current state at a time and switches between states in two steps. `ChangeToState`
 * unloads the current state, loads the next one and parks it with a delay; `Update` counts the
 * delay down, then exits the old state, enters the new one and raises `StateChanged`. The old
 * state stays current and keeps being updated until that switch, so the owner has to call `Update`
 * regularly for changes to happen. `ClassStateMachine` adds overloads that use the address of a
 * class's type object as the key.
 */
#pragma once

#include "engine/core/event.h"
#include "engine/core/reflection/type.h"
#include "framework/core/disposable.h"

#include <map>
#include <utility>

namespace Tessaro::Utils {

/// One state of a `StateMachine`. It is loaded and unloaded when a change is asked for, and entered and left when
/// the change takes effect.
class IState {
public:
    virtual ~IState() = default;

    // Asked for on each change by type, so the defined prototype itself is not run. The result has
    // to be a `State` of the machine, to which it is cast.
    virtual Velder::Ref<IState> Clone() const = 0;
    virtual void OnStateLoad() = 0;
    virtual void OnStateUnload() = 0;
    virtual void OnStateEnter() = 0;
    virtual void OnStateExit() = 0;
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
};

/// Runs clones of prototype states, which named transitions connect. A change takes effect in a later `Update`.
template <class Transition, class StateType, class State = IState>
class StateMachine : public Velder::Object, public IDisposable {
public:
    // Raised with the new type after the new state's `OnStateEnter`. `Dispose` doesn't raise it.
    Velder::Event<StateType> StateChanged;

    // Null until the first change takes effect, and again after `Dispose`.
    const Velder::Ref<State>& CurrentState() const { return _currentState; }
    StateType CurrentStateType() const { return _currentStateType; }
    // Stays at the default value through the first switch, since no state was left then.
    StateType LastStateType() const { return _lastStateType; }
    // True from the request for a change until `Update` carries it out, including the whole delay.
    bool IsInTransition() const { return static_cast<bool>(_nextState); }

    void DefineState(StateType type, Velder::Ref<State> state) { _states[type] = std::move(state); }
    void DefineTransition(StateType from, Transition trans, StateType to) { _stateTransitions[{trans, from}] = to; }
    /// From any state that has no transition of that name itself.
    void DefineTransition(Transition trans, StateType to) { _transitions[trans] = to; }

    /// Answers false for a state that was never defined.
    bool ChangeToState(StateType type, float deltaTime = 0) {
        const auto prototype = _states.find(type);
        return prototype != _states.end() &&
               ChangeToState(type, prototype->second->Clone().template As<State>(), deltaTime);
    }

    // Runs the given object itself, not a clone, and needs no prototype defined for the type.
    bool ChangeToState(StateType type, Velder::Ref<State> state, float deltaTime = 0) {
        if (const auto current = _currentState) {
            current->OnStateUnload();
        }
        _nextStateType = type;
        _nextState = state;
        _nextStateDeltaTime = deltaTime;
        // Called last, so that a change requested from inside `OnStateLoad` isn't overwritten by
        // the assignments above.
        state->OnStateLoad();
        return true;
    }

    // A transition defined for the current state wins over the general one. If its target was
    // never defined, the answer is false and the general transition is not tried.
    bool ChangeToStateWithTransition(Transition trans, float deltaTime = 0) {
        if (const auto own = _stateTransitions.find({trans, _currentStateType}); own != _stateTransitions.end()) {
            return ChangeToState(own->second, deltaTime);
        }
        const auto general = _transitions.find(trans);
        return general != _transitions.end() && ChangeToState(general->second, deltaTime);
    }

    void Update(float dt) {
        // Runs down even with nothing pending, which does no harm because a new request sets it
        // afresh. A delay of 0.5 with steps of 0.2 leaves about 0.3, 0.1 and -0.1, so the third
        // call switches.
        _nextStateDeltaTime -= dt;
        if (_nextStateDeltaTime <= 0 && _nextState) {
            SwitchToNextState();
        }
        // Read after the switch, so a state gets its first `Update` in the same call that entered
        // it.
        if (const auto current = _currentState) {
            current->Update();
        }
    }

    void FixedUpdate() {
        if (const auto current = _currentState) {
            current->FixedUpdate();
        }
    }

    void Dispose() override {
        // Drops a pending change first, so that a later `Update` can't enter it.
        _nextState = nullptr;
        if (const auto current = _currentState) {
            // The same order as in a normal change: unload, then exit.
            current->OnStateUnload();
            current->OnStateExit();
            _currentState = nullptr;
        }
    }

private:
    using StateTransition = std::pair<Transition, StateType>;

    void SwitchToNextState() {
        // The pending state is cleared before any handler runs, so a change requested in
        // `OnStateExit`, `OnStateEnter` or `StateChanged` is kept for a later `Update`.
        const auto next = std::exchange(_nextState, nullptr);
        // The new state is already current while the old one runs `OnStateExit`.
        const auto previous = std::exchange(_currentState, next);
        const StateType previousType = std::exchange(_currentStateType, _nextStateType);
        if (previous) {
            _lastStateType = previousType;
            previous->OnStateExit();
        }
        next->OnStateEnter();
        StateChanged.Raise(_currentStateType);
    }

    std::map<StateType, Velder::Ref<State>> _states;
    // Keyed by transition and source state together, so one transition can lead to a different
    // target from each state.
    std::map<StateTransition, StateType> _stateTransitions;
    std::map<Transition, StateType> _transitions;
    Velder::Ref<State> _currentState;
    Velder::Ref<State> _nextState;
    StateType _currentStateType{};
    StateType _nextStateType{};
    StateType _lastStateType{};
    // Time left before the pending state takes over, in the unit passed to `Update`.
    float _nextStateDeltaTime = 0;
};

/// A state machine whose states are known by their classes.
template <class Transition, class State = IState>
class ClassStateMachine : public StateMachine<Transition, const Velder::Type*, State> {
    using Machine = StateMachine<Transition, const Velder::Type*, State>;

public:
    using Machine::ChangeToState;
    using Machine::DefineState;
    using Machine::DefineTransition;

    // Filed under the type the object reports for itself, while the overload below files it under
    // the class named by the caller.
    void DefineState(const Velder::Ref<State>& state) { DefineState(&state.AsObject()->GetType(), state); }

    template <class S>
    void DefineState(const Velder::Ref<State>& state) {
        DefineState(&Velder::TypeOf<S>(), state);
    }

    template <class From, class To>
    void DefineTransition(Transition trans) {
        DefineTransition(&Velder::TypeOf<From>(), trans, &Velder::TypeOf<To>());
    }

    template <class To>
    void DefineTransition(Transition trans) {
        DefineTransition(trans, &Velder::TypeOf<To>());
    }

    template <class S>
    bool ChangeToState(float deltaTime = 0) {
        return ChangeToState(&Velder::TypeOf<S>(), deltaTime);
    }

    // The key is the class S written or deduced at the call, even when the object is of a class
    // derived from it.
    template <class S>
    bool ChangeToState(const Velder::Ref<S>& state, float deltaTime = 0) {
        return ChangeToState(&Velder::TypeOf<S>(), state, deltaTime);
    }
};

} // namespace Tessaro::Utils

#pragma once

#include "framework/core/lifecycle/lifecycle_components.h"

#include <algorithm>
#include <vector>

namespace Tessaro::Lifecycle {

/// The components of one role, each once, in the order of their registration.
template <class T>
class ComponentList {
public:
    void Add(const Velder::Ref<T>& component) {
        if (component && std::ranges::find(_components, component) == _components.end()) {
            _components.push_back(component);
        }
    }
    void Clear() { _components.clear(); }

    int Count() const { return static_cast<int>(_components.size()); }
    /// A handle of its own, since what is called through it may change the list.
    Velder::Ref<T> operator[](int index) const { return _components[index]; }
    /// -1 for a component that is not listed.
    int IndexOf(const Velder::Detail::HandleBase& component) const {
        const auto found = std::ranges::find(_components, component.Identity(), &Velder::Ref<T>::Identity);
        return found == _components.end() ? -1 : static_cast<int>(found - _components.begin());
    }

    /// Also reaches components that are added meanwhile.
    template <class Visit>
    void ForEach(Visit visit) const {
        for (int index = 0; index < Count(); ++index) {
            visit((*this)[index]);
        }
    }

private:
    std::vector<Velder::Ref<T>> _components;
};

/// A phase that calls all its components in one go.
template <class T>
class InstantPhase : public ComponentList<T> {
public:
    void Reset() { _reached = 0; }

    template <class Execute>
    void Run(Execute execute) {
        for (int index = 0; index < this->Count(); ++index) {
            _reached = std::max(_reached, index + 1);
            execute(*(*this)[index]);
        }
    }

    bool HasExecuted(const Velder::Detail::HandleBase& component) const {
        const int index = this->IndexOf(component);
        return index >= 0 && index < _reached;
    }

private:
    int _reached = 0;
};

/// A phase that runs its components' routines one after another, a step at a time.
template <class T, Velder::Routine (T::*RunComponent)(), bool LastFirst>
class CoroutinePhase : public ComponentList<T> {
public:
    void Reset() {
        _begun = false;
        _current = {};
    }

    /// Says whether the phase is over. Every component takes one step at least.
    bool Step() {
        if (!std::exchange(_begun, true)) {
            _position = LastFirst ? this->Count() - 1 : 0;
            _first = _position;
        }
        if (Finished()) {
            return true;
        }
        if (!_current) {
            _current = (*(*this)[_position].*RunComponent)();
        }
        if (const Velder::Routine routine = _current; !routine || !routine.MoveNext()) {
            _current = {};
            _position += LastFirst ? -1 : 1;
        }
        return Finished();
    }

    /// Whether the component's routine has run, is running or is the next to run.
    bool HasExecuted(const Velder::Detail::HandleBase& component) const {
        const int index = this->IndexOf(component);
        return _begun && index >= 0 && index >= std::min(_first, _position) && index <= std::max(_first, _position);
    }

private:
    bool Finished() const { return _position < 0 || _position >= this->Count(); }

    bool _begun = false;
    int _first = 0;
    int _position = 0;
    Velder::Routine _current;
};

/// Asks all its components to cancel, and tells the outcome once all have answered.
class CancelPhase final : public Velder::Object, public ICancelListener {
public:
    explicit CancelPhase(Velder::Weak<ICancelListener> lastListener) : _lastListener(std::move(lastListener)) {}

    void Reset() { _started = false; }
    void Run();
    void OnCancelled(bool successful) override;
    bool HasExecuted(const Velder::Detail::HandleBase& component) const;

    ComponentList<ICancelComponent> Components;
    ComponentList<ICancelListener> Listeners;

private:
    void CheckEnd();

    int _successfulAnswers = 0;
    int _answers = 0;
    bool _started = false;
    bool _awaitingAnswers = false;
    Velder::Weak<ICancelListener> _lastListener;
};

} // namespace Tessaro::Lifecycle

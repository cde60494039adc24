#pragma once

#include "framework/core/lifecycle/lifecycle_components.h"

#include <algorithm>
#include <vector>

namespace Tessaro::Lifecycle {

/// How far a phase has come with a component.
enum class PhaseComponentStateType { Unregistered, Registered, Executed };

/// Answers, for one phase, how far it has come with a component.
class IComponentStateProvider {
public:
    virtual ~IComponentStateProvider() = default;
    virtual PhaseComponentStateType GetComponentState(const Velder::Detail::HandleBase& component) const = 0;
};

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

protected:
    /// Executed for the components before `reached`, registered for the others.
    PhaseComponentStateType StateBefore(const Velder::Detail::HandleBase& component, int reached) const {
        const int index = IndexOf(component);
        if (index < 0) {
            return PhaseComponentStateType::Unregistered;
        }
        return index < reached ? PhaseComponentStateType::Executed : PhaseComponentStateType::Registered;
    }

private:
    std::vector<Velder::Ref<T>> _components;
};

/// A phase that executes all its components in one go, including those added while it runs.
template <class T>
class InstantPhase : public ComponentList<T>, public IComponentStateProvider {
public:
    void Reset() { _reached = 0; }

    void Run() {
        for (int index = 0; index < this->Count(); ++index) {
            _reached = std::max(_reached, index + 1);
            ExecuteComponent((*this)[index]);
        }
    }

    PhaseComponentStateType GetComponentState(const Velder::Detail::HandleBase& component) const override {
        return this->StateBefore(component, _reached);
    }

protected:
    virtual void ExecuteComponent(const Velder::Ref<T>& component) = 0;

private:
    int _reached = 0;
};

/// Runs its components' routines one after another, a step a frame. Every component takes one step at least.
template <class T>
class CoroutinePhase : public ComponentList<T>, public IComponentStateProvider {
public:
    void Reset() {
        _begun = false;
        _current = {};
    }

    /// Says whether the phase is over.
    bool Step() {
        if (!std::exchange(_begun, true)) {
            _position = LastFirst() ? this->Count() - 1 : 0;
            _first = _position;
        }
        if (Finished()) {
            return true;
        }
        if (!_current) {
            _current = RunComponent(*(*this)[_position]);
        }
        if (const Velder::Routine routine = _current; !routine || !routine.MoveNext()) {
            _current = {};
            _position += LastFirst() ? -1 : 1;
        }
        return Finished();
    }

    /// A component counts as executed once its routine has run, is running or is the next to run.
    PhaseComponentStateType GetComponentState(const Velder::Detail::HandleBase& component) const override {
        const int index = this->IndexOf(component);
        if (index < 0) {
            return PhaseComponentStateType::Unregistered;
        }
        const bool executed = _begun && index >= std::min(_first, _position) && index <= std::max(_first, _position);
        return executed ? PhaseComponentStateType::Executed : PhaseComponentStateType::Registered;
    }

protected:
    virtual Velder::Routine RunComponent(T& component) = 0;
    /// Whether the last component registered runs first.
    virtual bool LastFirst() const { return false; }

private:
    bool Finished() const { return _position < 0 || _position >= this->Count(); }

    bool _begun = false;
    int _first = 0;
    int _position = 0;
    Velder::Routine _current;
};

class SetupPhase final : public CoroutinePhase<ISetupComponent> {
protected:
    Velder::Routine RunComponent(ISetupComponent& component) override { return component.Setup(); }
};

class StartPhase final : public InstantPhase<IStartComponent> {
protected:
    void ExecuteComponent(const Velder::Ref<IStartComponent>& component) override { component->Start(); }
};

/// Updates every component in each frame; a component added during a pass is updated in that pass.
class UpdatePhase final : public ComponentList<IUpdateComponent>, public IComponentStateProvider {
public:
    void Reset() { _reached = 0; }
    void Run(float dt);
    PhaseComponentStateType GetComponentState(const Velder::Detail::HandleBase& component) const override {
        return StateBefore(component, _reached);
    }

private:
    int _reached = 0;
};

/// The last component registered is torn down first.
class TeardownPhase final : public CoroutinePhase<ITeardownComponent> {
protected:
    Velder::Routine RunComponent(ITeardownComponent& component) override { return component.Teardown(); }
    bool LastFirst() const override { return true; }
};

/// Cleans up every component, except one that asks to be cleaned up only once some phase has executed it.
class CleanupPhase final : public InstantPhase<ICleanupComponent> {
public:
    /// The phases to ask, in this order; they live as long as this one.
    explicit CleanupPhase(std::vector<const IComponentStateProvider*> providers) : _providers(std::move(providers)) {}

protected:
    void ExecuteComponent(const Velder::Ref<ICleanupComponent>& component) override;

private:
    std::vector<const IComponentStateProvider*> _providers;
};

/// Asks all its components to cancel, and tells the outcome once all have answered.
class CancelPhase final : public Velder::Object, public ICancelListener, public IComponentStateProvider {
public:
    explicit CancelPhase(Velder::Weak<ICancelListener> lastListener) : _lastListener(std::move(lastListener)) {}

    void Reset() { _started = false; }
    void Run();
    void OnCancelled(bool successful) override;
    /// Every component counts as executed once the cancel has begun.
    PhaseComponentStateType GetComponentState(const Velder::Detail::HandleBase& component) const override;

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

/// Has every error dispatcher report to the main handler, which passes each error on to every error handler.
class ErrorHandlerDispatcher {
public:
    explicit ErrorHandlerDispatcher(Velder::Weak<IErrorHandler> mainHandler) : _mainHandler(std::move(mainHandler)) {}

    void RegisterDispatcher(const Velder::Ref<IErrorDispatcher>& dispatcher);
    void RegisterHandler(const Velder::Ref<IErrorHandler>& handler) { _handlers.Add(handler); }
    void OnError(const Base::Error& error) const;
    /// The dispatchers report to nobody from then on.
    void Dispose();

private:
    ComponentList<IErrorDispatcher> _dispatchers;
    ComponentList<IErrorHandler> _handlers;
    Velder::Weak<IErrorHandler> _mainHandler;
};

} // namespace Tessaro::Lifecycle

#pragma once

#include "framework/core/disposable.h"
#include "framework/core/lifecycle/lifecycle_phases.h"
#include "framework/core/scheduling/i_update_scheduler.h"

namespace Tessaro::Lifecycle {

class ILifecycleController : public Utils::IDeltaUpdateable<>,
                             public IDisposable,
                             public ICancelListener,
                             public IErrorHandler {
public:
    /// Registers the component in every role that it implements.
    template <class T>
    Velder::Ref<T> RegisterComponent(const Velder::Ref<T>& component) {
        RegisterRoles(component.AsObject());
        return component;
    }

    /// Each throws outside its phase: stopped, setup and update respectively.
    virtual void Start() = 0;
    virtual void Cancel() = 0;
    virtual void Teardown() = 0;

private:
    virtual void RegisterRoles(const Velder::Ref<Velder::Object>& component) = 0;
};

/// Leads components through setup, start, updates, teardown in reverse order, and cleanup. An error that any of them
/// reports goes to the error handlers and ends it all.
class LifecycleController : public Velder::Object, public ILifecycleController {
public:
    enum class PhaseType { Stopped, Setup, Start, Update, Teardown, Cleanup, Cancel };
    using PhaseComponentStateType = Lifecycle::PhaseComponentStateType;

    /// With a scheduler it updates itself on scaled game time; otherwise its owner calls `Update`.
    explicit LifecycleController(Velder::Weak<Utils::IUpdateScheduler> scheduler = nullptr);
    /// A copy's cleanup would ask this controller's phases, and its cancel and errors would end this one.
    LifecycleController(const LifecycleController&) = delete;
    LifecycleController& operator=(const LifecycleController&) = delete;

    PhaseType Phase() const { return _phase; }

    void RegisterSetupComponent(const Velder::Ref<ISetupComponent>& component) { _setup.Add(component); }
    void RegisterStartComponent(const Velder::Ref<IStartComponent>& component) { _start.Add(component); }
    void RegisterUpdateComponent(const Velder::Ref<IUpdateComponent>& component) { _update.Add(component); }
    void RegisterTeardownComponent(const Velder::Ref<ITeardownComponent>& component) { _teardown.Add(component); }
    void RegisterCleanupComponent(const Velder::Ref<ICleanupComponent>& component) { _cleanup.Add(component); }
    void RegisterCancelComponent(const Velder::Ref<ICancelComponent>& component) { _cancel->Components.Add(component); }
    void RegisterCancelListener(const Velder::Ref<ICancelListener>& listener) { _cancel->Listeners.Add(listener); }
    void RegisterErrorDispatcher(const Velder::Ref<IErrorDispatcher>& dispatcher) {
        _errorDispatcher.RegisterDispatcher(dispatcher);
    }
    void RegisterErrorHandler(const Velder::Ref<IErrorHandler>& handler) { _errorDispatcher.RegisterHandler(handler); }

    void Start() override;
    void Cancel() override;
    void Teardown() override;
    void Update(float dt) override;
    /// Cleans up and lets go of the components, for good.
    void Dispose() override;

    /// When the cancel has failed, the rest of the setup is skipped and the components are started.
    void OnCancelled(bool successful) override;
    void OnError(const Base::Error& error) override;

    /// Without this a cancelled controller can be started again.
    bool DisposeAfterCancel = true;

private:
    void RegisterRoles(const Velder::Ref<Velder::Object>& component) override;
    void RequirePhase(PhaseType phase, const char* problem) const;
    void Advance(PhaseType from, PhaseType to);

    SetupPhase _setup;
    Velder::Ref<CancelPhase> _cancel;
    StartPhase _start;
    UpdatePhase _update;
    TeardownPhase _teardown;
    /// Asks the phases above whether they have executed a component.
    CleanupPhase _cleanup;
    ErrorHandlerDispatcher _errorDispatcher;
    Velder::Weak<Utils::IUpdateScheduler> _scheduler;
    PhaseType _phase = PhaseType::Stopped;
};

} // namespace Tessaro::Lifecycle

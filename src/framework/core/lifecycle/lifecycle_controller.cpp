/*
 * Drives the registered components through a state machine: `_phase` decides what the next
 * `Update` does, while each phase object keeps its own progress. Setup and teardown may span many
 * frames, start takes one, and updating goes on until `Teardown` is called. A cancel advances by
 * answers instead of frames and comes back through `OnCancelled`. Teardown, errors and, with
 * `DisposeAfterCancel`, a successful cancel end in `Dispose`.
 */
#include "framework/core/lifecycle/lifecycle_controller.h"

using namespace Velder;
using namespace Tessaro::Utils;

namespace Tessaro::Lifecycle {

// The cleanup phase takes plain pointers to the other phases, so the header must declare them,
// `_cancel` above all, before `_cleanup`.
LifecycleController::LifecycleController(Weak<IUpdateScheduler> scheduler)
    : _cancel(Make<CancelPhase>(this)),
      _cleanup({&_setup, _cancel.Get(), &_start, &_update, &_teardown}),
      _errorDispatcher(this),
      _scheduler(std::move(scheduler)) {}

// Casts to each role without asking first, because the lists and the error dispatcher skip null
// handles.
void LifecycleController::RegisterRoles(const Ref<Object>& component) {
    RegisterSetupComponent(component.As<ISetupComponent>());
    RegisterStartComponent(component.As<IStartComponent>());
    RegisterUpdateComponent(component.As<IUpdateComponent>());
    RegisterTeardownComponent(component.As<ITeardownComponent>());
    RegisterCleanupComponent(component.As<ICleanupComponent>());
    RegisterCancelComponent(component.As<ICancelComponent>());
    RegisterCancelListener(component.As<ICancelListener>());
    RegisterErrorDispatcher(component.As<IErrorDispatcher>());
    RegisterErrorHandler(component.As<IErrorHandler>());
}

void LifecycleController::Start() {
    RequirePhase(PhaseType::Stopped, "Controller can only be started while stopped");
    _phase = PhaseType::Setup;
    // `Stopped` is regained only by a successful cancel, which comes before the start phase has
    // run, so `_start` has nothing to reset.
    _setup.Reset();
    _cancel->Reset();
    _update.Reset();
    _teardown.Reset();
    _cleanup.Reset();
    if (_scheduler) {
        _scheduler->Add(this, UpdateableTimeMode::GameTimeScaled);
    }
}

void LifecycleController::Cancel() {
    RequirePhase(PhaseType::Setup, "Controller can only be cancelled during the setup phase.");
    // Set before the phase runs, since a cancel without components calls `OnCancelled` at once,
    // and that moves on only from `Cancel`.
    _phase = PhaseType::Cancel;
    _cancel->Run();
}

void LifecycleController::Teardown() {
    RequirePhase(PhaseType::Update, "Controller can only be teared down during the update phase.");
    _phase = PhaseType::Teardown;
}

// With two setup components whose routines are empty, frames 1 and 2 step them, frame 3 starts the
// components and frame 4 brings the first update.
void LifecycleController::Update(float dt) {
    switch (_phase) {
    case PhaseType::Setup:
        if (_setup.Step()) {
            Advance(PhaseType::Setup, PhaseType::Start);
        }
        break;
    case PhaseType::Start:
        _start.Run();
        Advance(PhaseType::Start, PhaseType::Update);
        break;
    case PhaseType::Update:
        _update.Run(dt);
        break;
    case PhaseType::Teardown:
        if (_teardown.Step()) {
            Dispose();
        }
        break;
    default:
        break;
    }
}

void LifecycleController::Dispose() {
    if (_phase == PhaseType::Cleanup) {
        return;
    }
    // Keeps the controller alive to the end of the method, even if the scheduler or a component
    // held the last reference.
    const Ref<LifecycleController> self = this;
    if (_scheduler) {
        _scheduler->Remove(this);
    }
    // Set before the cleanup, so that a component that disposes of the controller again returns at
    // the check above.
    _phase = PhaseType::Cleanup;
    // Has to come before the phases are reset and cleared, because it asks them which components
    // were executed. Errors reported meanwhile still reach the handlers.
    _cleanup.Run();
    _errorDispatcher.Dispose();
    _setup.Reset();
    _setup.Clear();
    _start.Clear();
    _update.Clear();
    _cancel->Components.Clear();
    _cancel->Listeners.Clear();
    _teardown.Reset();
    _teardown.Clear();
    _cleanup.Clear();
}

// The cancel listeners are told first, so one of them may already have disposed of the controller;
// both steps here then do nothing.
void LifecycleController::OnCancelled(bool successful) {
    Advance(PhaseType::Cancel, successful ? PhaseType::Stopped : PhaseType::Start);
    if (successful && DisposeAfterCancel) {
        Dispose();
    }
}

void LifecycleController::OnError(const Base::Error& error) {
    const Ref<LifecycleController> self = this;
    // The handlers hear of the error first, since `Dispose` clears their list.
    _errorDispatcher.OnError(error);
    Dispose();
}

void LifecycleController::RequirePhase(PhaseType phase, const char* problem) const {
    if (_phase != phase) {
        throw InvalidOperationException(problem);
    }
}

/// Does nothing when a component has meanwhile cancelled the controller, or ended it with an error.
void LifecycleController::Advance(PhaseType from, PhaseType to) {
    if (_phase == from) {
        _phase = to;
    }
}

} // namespace Tessaro::Lifecycle

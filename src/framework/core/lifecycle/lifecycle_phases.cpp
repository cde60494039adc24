/*
 * Holds what the phases need beyond walking a list: frame updates, the choice of what to clean up,
 * the count of cancel answers and the spreading of errors. The loops read the count anew at each
 * step, so a component may register others or clear the list while it is being called.
 */
#include "framework/core/lifecycle/lifecycle_phases.h"

using namespace Velder;

namespace Tessaro::Lifecycle {

void UpdatePhase::Run(float dt) {
    for (int index = 0; index < Count(); ++index) {
        (*this)[index]->Update(dt);
        // Raised after the call, so a component that ends the lifecycle in its very first update
        // does not count as executed here. The maximum keeps the mark when a later pass begins at
        // index 0 again.
        _reached = std::max(_reached, index + 1);
    }
}

void CleanupPhase::ExecuteComponent(const Ref<ICleanupComponent>& component) {
    const bool needed = !component.Is<IExecutionCleanupComponent>() ||
                        std::ranges::any_of(_providers, [&](const IComponentStateProvider* provider) {
                            return provider->GetComponentState(component) == PhaseComponentStateType::Executed;
                        });
    if (needed) {
        component->Cleanup();
    }
}

void CancelPhase::Run() {
    if (std::exchange(_started, true)) {
        return;
    }
    _successfulAnswers = 0;
    _answers = 0;
    _awaitingAnswers = true;
    // Without components, zero answers are already all of them, and the cancel succeeds here.
    // Otherwise this returns and the answers decide.
    CheckEnd();
    Components.ForEach([this](const Ref<ICancelComponent>& component) { component->Cancel(this); });
}

void CancelPhase::OnCancelled(bool successful) {
    ++_answers;
    // After the answers yes, yes and no, two of three were successful, so the listeners are told
    // of a failure.
    _successfulAnswers += successful ? 1 : 0;
    CheckEnd();
}

PhaseComponentStateType CancelPhase::GetComponentState(const Detail::HandleBase& component) const {
    if (Components.IndexOf(component) < 0) {
        return PhaseComponentStateType::Unregistered;
    }
    return _started ? PhaseComponentStateType::Executed : PhaseComponentStateType::Registered;
}

void CancelPhase::CheckEnd() {
    if (!_awaitingAnswers || _answers < Components.Count()) {
        return;
    }
    // Cleared before anyone is told, so that a surplus answer cannot announce the outcome twice.
    _awaitingAnswers = false;
    const bool successful = _successfulAnswers == _answers;
    // Held from before the loop, as a listener may drop the controller that owns this phase.
    const Ref<ICancelListener> lastListener = _lastListener;
    Listeners.ForEach([&](const Ref<ICancelListener>& listener) { listener->OnCancelled(successful); });
    if (lastListener) {
        lastListener->OnCancelled(successful);
    }
}

void ErrorHandlerDispatcher::RegisterDispatcher(const Ref<IErrorDispatcher>& dispatcher) {
    if (dispatcher) {
        dispatcher->Handler = _mainHandler;
        _dispatchers.Add(dispatcher);
    }
}

void ErrorHandlerDispatcher::OnError(const Base::Error& error) const {
    _handlers.ForEach([&](const Ref<IErrorHandler>& handler) { handler->OnError(error); });
}

void ErrorHandlerDispatcher::Dispose() {
    // Dispatchers may outlive this object, so their handlers are taken back before the list is
    // forgotten.
    _dispatchers.ForEach([](const Ref<IErrorDispatcher>& dispatcher) { dispatcher->Handler = nullptr; });
    _dispatchers.Clear();
    _handlers.Clear();
}

} // namespace Tessaro::Lifecycle

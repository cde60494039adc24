#include "framework/core/lifecycle/lifecycle_phases.h"

using namespace Velder;

namespace Tessaro::Lifecycle {

void CancelPhase::Run() {
    if (std::exchange(_started, true)) {
        return;
    }
    _successfulAnswers = 0;
    _answers = 0;
    _awaitingAnswers = true;
    CheckEnd();
    Components.ForEach([this](const Ref<ICancelComponent>& component) { component->Cancel(this); });
}

void CancelPhase::OnCancelled(bool successful) {
    ++_answers;
    _successfulAnswers += successful ? 1 : 0;
    CheckEnd();
}

bool CancelPhase::HasExecuted(const Detail::HandleBase& component) const {
    return _started && Components.IndexOf(component) >= 0;
}

void CancelPhase::CheckEnd() {
    if (!_awaitingAnswers || _answers < Components.Count()) {
        return;
    }
    _awaitingAnswers = false;
    const bool successful = _successfulAnswers == _answers;
    const Ref<ICancelListener> lastListener = _lastListener;
    Listeners.ForEach([&](const Ref<ICancelListener>& listener) { listener->OnCancelled(successful); });
    if (lastListener) {
        lastListener->OnCancelled(successful);
    }
}

} // namespace Tessaro::Lifecycle

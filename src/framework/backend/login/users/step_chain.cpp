/*
 * Turns steps that call back into a loop: Run starts a chain, and each callback hands its outcome
 * to Continue, which picks the next step or finishes.
 */
#include "framework/backend/login/users/step_chain.h"

using namespace Velder;
using Tessaro::Base::Error;
using Tessaro::Base::ErrorDelegate;

namespace Tessaro::Login {

void StepChain::Run(std::size_t count, OnError onError, Step step, ErrorDelegate finished) {
    Make<StepChain>(count, onError, std::move(step), std::move(finished))->Continue({});
}

void StepChain::Continue(const Error& outcome) {
    _outcome = outcome;
    // A step that ends at once lands here while the loop below is running; its outcome is stored
    // and the loop picks it up.
    if (std::exchange(_running, true)) {
        return;
    }
    // Whoever is to call back keeps the chain alive.
    const auto done =
        ErrorDelegate::Unowned([self = Ref<StepChain>(this)](const Error& error) { self->Continue(error); });
    while (const std::optional<Error> last = std::exchange(_outcome, std::nullopt)) {
        if (_next == _count || (last->HasError() && _onError == OnError::Stop)) {
            _finished(*last);
            return;
        }
        _step(_next++, done);
    }
    _running = false;
}

} // namespace Tessaro::Login

#pragma once

#include "framework/core/base/error.h"

namespace Tessaro::Login {

/// Runs numbered steps one after another, each of which ends by calling back, now or later. Steps that end at once
/// do not deepen the stack, however many there are.
class StepChain final : public Velder::Object {
public:
    enum class OnError { Stop, GoOn };
    using Step = Velder::Delegate<void(std::size_t index, const Base::ErrorDelegate& done)>;

    /// `finished` gets the outcome of the last step that ran.
    static void Run(std::size_t count, OnError onError, Step step, Base::ErrorDelegate finished);

    StepChain(std::size_t count, OnError onError, Step step, Base::ErrorDelegate finished)
        : _count(count), _onError(onError), _step(std::move(step)), _finished(std::move(finished)) {}

private:
    void Continue(const Base::Error& outcome);

    std::size_t _count;
    OnError _onError;
    Step _step;
    Base::ErrorDelegate _finished;
    std::size_t _next = 0;
    std::optional<Base::Error> _outcome;
    bool _running = false;
};

} // namespace Tessaro::Login

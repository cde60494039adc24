#pragma once

#include "engine/core/delegate.h"

namespace Tessaro::Utils {

/// Calls back once, on the step that takes `Count` to zero.
class StepCallback final : public Velder::Object {
public:
    StepCallback(int count, Velder::Callback<> callback) : Count(count), _callback(std::move(callback)) {}

    void DoStep();

    int Count;

private:
    Velder::Callback<> _callback;
};

/// Calls back when a number of asynchronous steps, not known in advance, have all reported.
class StepCallbackBuilder {
public:
    explicit StepCallbackBuilder(Velder::Callback<> callback);

    /// One more step, and the action that reports it. That action may outlive the builder.
    Velder::Callback<> Add();
    /// There will be no further steps. The callback cannot run before this.
    void Ready();
    void DoStep() { _step->DoStep(); }

private:
    Velder::Ref<StepCallback> _step;
    bool _ready = false;
};

} // namespace Tessaro::Utils

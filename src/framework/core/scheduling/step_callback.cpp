/*
 * Counts open steps down to zero. The builder holds one step of its own, the initial 1, so steps
 * that report early cannot finish the count before `Ready` gives that one up.
 */
#include "framework/core/scheduling/step_callback.h"

using namespace Velder;

namespace Tessaro::Utils {

void StepCallback::DoStep() {
    if (--Count == 0) {
        _callback();
    }
}

StepCallbackBuilder::StepCallbackBuilder(Callback<> callback) : _step(Make<StepCallback>(1, std::move(callback))) {}

Callback<> StepCallbackBuilder::Add() {
    if (_ready) {
        throw InvalidOperationException("Add called after Ready");
    }
    ++_step->Count;
    return Callback<>::Unowned([step = _step] { step->DoStep(); });
}

void StepCallbackBuilder::Ready() {
    _ready = true;
    DoStep();
}

} // namespace Tessaro::Utils

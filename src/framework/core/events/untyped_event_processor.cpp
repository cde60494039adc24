#include "framework/core/events/untyped_event_processor.h"

using namespace Velder;

namespace Tessaro::Lifecycle {
namespace {

class DepthScope {
public:
    explicit DepthScope(int& depth) : _depth(++depth) {}
    ~DepthScope() { --_depth; }

private:
    int& _depth;
};

} // namespace

bool UntypedEventProcessor::TypeHandler::Handle(const Any& state, const Any& ev, bool success,
                                                const Any& result) const {
    bool handled = false;
    for (const auto& [key, handle] : _handlers.Entries()) {
        if (key) {
            handle(state, ev, success, result);
            handled = true;
        }
    }
    return handled;
}

bool UntypedEventProcessor::TypeValidator::Validate(const Any& state, const Any& ev, Any& result) const {
    result = {};
    for (const auto& [key, validate] : _validators.Entries()) {
        if (key && !validate(state, ev, result)) {
            return false;
        }
    }
    return true;
}

void UntypedEventProcessor::Dispose() {
    Changed();
    _validators.Clear();
    _handlers.Clear();
    if (_depth == 0) {
        _iterValidators.Clear();
        _iterHandlers.Clear();
    }
}

bool UntypedEventProcessor::ProcessAny(const Any& state, const Any& ev, Any& result, const Type& eventBase) {
    if (!ev) {
        const std::string events = &eventBase == &TypeOf<Any>() ? "events of any type" : eventBase.Name() + " events";
        throw ArgumentException("An event processor of " + events + " was given no event to process");
    }
    // A handler may drop the last handle to this processor.
    const Ref<Object> self = this;
    if (_depth == 0) {
        UpdateContainers();
    }
    const DepthScope scope(_depth);
    const bool success = Validate(state, ev, result);
    return DoProcess(state, ev, success, result);
}

void UntypedEventProcessor::UpdateContainers() {
    if (std::exchange(_changed, false)) {
        _iterValidators = _validators;
        _iterHandlers = _handlers;
    }
}

bool UntypedEventProcessor::Validate(const Any& state, const Any& ev, Any& result) const {
    result = {};
    if (!DerivedEventSupport) {
        // Unlike handlers, the validators of an exact type count from the moment they are registered.
        return ValidateRegistered(ev.GetType(), state, ev, result);
    }
    for (const auto& [type, validators] : _iterValidators) {
        if (ev.IsA(*type) && !validators.Validate(state, ev, result)) {
            return false;
        }
    }
    return true;
}

// A validator may register others, which moves the containers, so each step finds its container afresh.
bool UntypedEventProcessor::ValidateRegistered(const Type& type, const Any& state, const Any& ev, Any& result) const {
    for (std::size_t index = 0;; ++index) {
        const TypeValidator* validators = _validators.Find(&type);
        if (!validators || index >= validators->Entries().size()) {
            return true;
        }
        const auto& [key, validate] = validators->Entries()[index];
        if (key && !Validator(validate)(state, ev, result)) {
            return false;
        }
    }
}

bool UntypedEventProcessor::DoProcess(const Any& state, const Any& ev, bool success, const Any& result) const {
    if (!DerivedEventSupport) {
        const TypeHandler* handlers = _iterHandlers.Find(&ev.GetType());
        return handlers && handlers->Handle(state, ev, success, result);
    }
    bool handled = false;
    for (const auto& [type, handlers] : _iterHandlers) {
        if (ev.IsA(*type) && handlers.Handle(state, ev, success, result)) {
            handled = true;
        }
    }
    return handled;
}

void UntypedEventProcessor::AddHandler(const Type& type, HandlerKey key, Handler handler) {
    if (key) {
        Changed();
        _handlers[&type].Register(std::move(key), std::move(handler));
    }
}

void UntypedEventProcessor::AddValidator(const Type& type, HandlerKey key, Validator validator) {
    if (key) {
        Changed();
        _validators[&type].Register(std::move(key), std::move(validator));
    }
}

bool UntypedEventProcessor::RemoveHandler(const Type& type, const HandlerKey& key) {
    TypeHandler* handlers = _handlers.Find(&type);
    Changed();
    return handlers && handlers->Unregister(key);
}

bool UntypedEventProcessor::RemoveValidator(const Type& type, const HandlerKey& key) {
    TypeValidator* validators = _validators.Find(&type);
    Changed();
    return validators && validators->Unregister(key);
}

} // namespace Tessaro::Lifecycle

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

template <class Validator>
bool PassesAll(const HandlerList<Validator>& validators, const Any& state, const Any& ev, Any& result) {
    result = {};
    for (const auto& [key, validate] : validators.Entries()) {
        if (key && !validate(state, ev, result)) {
            return false;
        }
    }
    return true;
}

template <class Handler>
bool CallAll(const HandlerList<Handler>& handlers, const Any& state, const Any& ev, bool success, const Any& result) {
    bool handled = false;
    for (const auto& [key, handle] : handlers.Entries()) {
        if (key) {
            handle(state, ev, success, result);
            handled = true;
        }
    }
    return handled;
}

} // namespace

void UntypedEventProcessor::Dispose() {
    Edit() = {};
    if (_depth == 0) {
        _iterated = {};
    }
}

bool UntypedEventProcessor::ProcessAny(const Any& state, const Any& ev, Any& result, const Type& eventBase) {
    if (!ev) {
        const std::string events = &eventBase == &TypeOf<Any>() ? "events of any type" : eventBase.Name() + " events";
        throw ArgumentException("An event processor of " + events + " was given no event to process");
    }
    // A handler may drop the last handle to this processor.
    const Ref<Object> self = this;
    if (_depth == 0 && std::exchange(_changed, false)) {
        _iterated = _registered;
    }
    const DepthScope scope(_depth);
    const bool success = Validate(state, ev, result);
    return DoProcess(state, ev, success, result);
}

bool UntypedEventProcessor::Validate(const Any& state, const Any& ev, Any& result) const {
    result = {};
    if (!DerivedEventSupport) {
        // Unlike handlers, the validators of an exact type count from the moment they are registered.
        return PassesAll(_registered.validators.GetOr(&ev.GetType()), state, ev, result);
    }
    for (const auto& [type, validators] : _iterated.validators) {
        if (ev.IsA(*type) && !PassesAll(validators, state, ev, result)) {
            return false;
        }
    }
    return true;
}

bool UntypedEventProcessor::DoProcess(const Any& state, const Any& ev, bool success, const Any& result) const {
    if (!DerivedEventSupport) {
        const HandlerList<Handler>* handlers = _iterated.handlers.Find(&ev.GetType());
        return handlers && CallAll(*handlers, state, ev, success, result);
    }
    bool handled = false;
    for (const auto& [type, handlers] : _iterated.handlers) {
        if (ev.IsA(*type) && CallAll(handlers, state, ev, success, result)) {
            handled = true;
        }
    }
    return handled;
}

void UntypedEventProcessor::AddHandler(const Type& type, HandlerKey key, Handler handler) {
    if (key) {
        Edit().handlers[&type].Add(std::move(key), std::move(handler));
    }
}

void UntypedEventProcessor::AddValidator(const Type& type, HandlerKey key, Validator validator) {
    if (key) {
        Edit().validators[&type].Add(std::move(key), std::move(validator));
    }
}

bool UntypedEventProcessor::RemoveHandler(const Type& type, const HandlerKey& key) {
    HandlerList<Handler>* handlers = Edit().handlers.Find(&type);
    return handlers && handlers->Remove(key);
}

bool UntypedEventProcessor::RemoveValidator(const Type& type, const HandlerKey& key) {
    HandlerList<Validator>* validators = Edit().validators.Find(&type);
    return validators && validators->Remove(key);
}

UntypedEventProcessor::Tables& UntypedEventProcessor::Edit() {
    _changed = true;
    return _registered;
}

} // namespace Tessaro::Lifecycle

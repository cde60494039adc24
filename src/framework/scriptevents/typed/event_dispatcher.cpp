/*
 * Passes an event through three stages: default listeners, listeners registered for its exact
 * type, then child dispatchers, which repeat the same stages. Deliver handles failures for the
 * first two; what a child throws leaves Raise and stops the children after it.
 */
#include "framework/scriptevents/typed/event_dispatcher.h"

#include <algorithm>

using namespace Velder;

namespace Tessaro::ScriptEvents {
namespace {

class EventListenerException final : public Exception, public std::nested_exception {
public:
    using Exception::Exception;
};

void CallNestingFailure(const IEventDispatcher::Listener<Any>& listener, const Any& e) {
    try {
        listener(e);
    } catch (const std::exception& failure) {
        // Thrown inside the handler because std::nested_exception captures the exception being
        // handled at its construction.
        throw EventListenerException("A listener of " + e.GetType().Name() + " failed: " + failure.what());
    }
}

} // namespace

void EventDispatcher::AddBridge(const Ref<IEventsBridge>& bridge) {
    // A null or already added bridge is ignored. Load runs first, so a bridge whose Load throws is
    // not kept.
    if (bridge && std::ranges::find(_bridges, bridge) == _bridges.end()) {
        bridge->Load(this);
        _bridges.push_back(bridge);
    }
}

void EventDispatcher::AddBridges(const std::vector<Ref<IEventsBridge>>& bridges) {
    for (const Ref<IEventsBridge>& bridge : bridges) {
        AddBridge(bridge);
    }
}

void EventDispatcher::AddDispatcher(const Ref<IEventDispatcher>& child) {
    if (child && std::ranges::find(_dispatchers, child) == _dispatchers.end()) {
        _dispatchers.push_back(child);
    }
}

bool EventDispatcher::RemoveDispatcher(const Ref<IEventDispatcher>& child) {
    return std::erase(_dispatchers, child) > 0;
}

void EventDispatcher::Raise(const Any& e) {
    if (!e) {
        throw ArgumentNullException("e", "Value cannot be null: e");
    }
    Deliver(_defaultListeners, e, false);
    Deliver(_listeners.GetOr(&e.GetType()), e, true);
    // Iterates over a copy, since a listener further down may add or remove children here.
    for (const Ref<IEventDispatcher>& child : std::vector(_dispatchers)) {
        child->Raise(e);
    }
}

void EventDispatcher::Deliver(ListenerList listeners, const Any& e, bool nestFailures) {
    for (const ListenerList::Entry& listener : listeners.Entries()) {
        try {
            if (nestFailures) {
                CallNestingFailure(listener.Call, e);
            } else {
                listener.Call(e);
            }
        } catch (const std::exception& failure) {
            if (!ExceptionThrown.HasListeners()) {
                // Rethrows the same exception, so the remaining listeners and the child
                // dispatchers miss the event.
                throw;
            }
            ExceptionThrown.Raise(failure);
        }
    }
}

void EventDispatcher::Clear() {
    _listeners.Clear();
    _dispatchers.clear();
    _bridges.clear();
    _defaultListeners = {};
}

void EventDispatcher::Dispose() {
    // Clear only drops the bridges, so they are disposed first. Child dispatchers are dropped
    // without being disposed.
    for (const Ref<IEventsBridge>& bridge : std::vector(_bridges)) {
        bridge->Dispose();
    }
    Clear();
}

} // namespace Tessaro::ScriptEvents

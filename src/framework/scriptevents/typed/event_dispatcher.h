#pragma once

#include "engine/core/event.h"
#include "engine/core/ordered_map.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"

namespace Tessaro::ScriptEvents {

/// Delivers each event to its default listeners, then to those of the event's type, then to its child dispatchers.
class EventDispatcher final : public Velder::Object, public IEventDispatcher {
public:
    void AddDefaultListener(const Listener<Any>& listener) override { _defaultListeners.Add(listener, listener); }
    bool RemoveDefaultListener(const Listener<Any>& listener) override { return _defaultListeners.Remove(listener); }
    void AddBridge(const Velder::Ref<IEventsBridge>& bridge) override;
    void AddBridges(const std::vector<Velder::Ref<IEventsBridge>>& bridges);
    void AddDispatcher(const Velder::Ref<IEventDispatcher>& child);
    bool RemoveDispatcher(const Velder::Ref<IEventDispatcher>& child);

    void Raise(const Any& e) override;

    void Clear();
    /// Disposes the bridges, then clears.
    void Dispose() override;

    /// With listeners here, what an event's listener throws comes here and the delivery goes on. The failure of a
    /// typed listener is nested in one that names the event.
    Velder::Event<const std::exception&> ExceptionThrown;

private:
    ListenerList& Listeners(const Velder::Type& eventType) override { return _listeners[&eventType]; }
    void Deliver(ListenerList listeners, const Any& e, bool nestFailures);

    Velder::OrderedMap<const Velder::Type*, ListenerList> _listeners;
    ListenerList _defaultListeners;
    std::vector<Velder::Ref<IEventDispatcher>> _dispatchers;
    std::vector<Velder::Ref<IEventsBridge>> _bridges;
};

} // namespace Tessaro::ScriptEvents

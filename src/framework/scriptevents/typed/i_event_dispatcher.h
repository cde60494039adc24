#pragma once

#include "framework/core/disposable.h"
#include "framework/core/events/handler_key.h"
#include "framework/core/types/any.h"

namespace Tessaro::ScriptEvents {

class IEventDispatcher;

/// Connects a dispatcher to some other source or sink of events.
class IEventsBridge : public IDisposable {
public:
    virtual void Load(const Velder::Ref<IEventDispatcher>& dispatcher) = 0;
};

/// The game's bus of typed events. An event is a plain struct, or an object that listeners take by `const Ref<T>&`; it
/// reaches the listeners of exactly its own type.
///
///     dispatcher->AddListener<BuildingBought>({this, &Missions::OnBuildingBought}); // (const BuildingBought&)
///     dispatcher->Raise(BuildingBought{id});
class IEventDispatcher : public IDisposable {
public:
    template <class T>
    using Listener = Velder::Callback<const Held<T>&>;

    /// Default listeners receive every event, before the others.
    virtual void AddDefaultListener(const Listener<Any>& listener) = 0;
    virtual bool RemoveDefaultListener(const Listener<Any>& listener) = 0;
    virtual void AddBridge(const Velder::Ref<IEventsBridge>& bridge) = 0;
    /// Listeners that are added or removed meanwhile do not change who receives this event.
    virtual void Raise(const Any& e) = 0;

    /// Does nothing when an equal listener is there already.
    template <class T>
    void AddListener(const Listener<T>& listener) {
        Listeners(Velder::TypeOf<T>()).Add(listener, Listener<Any>::Unowned([listener](const Any& e) {
                                               listener(e.To<T>());
                                           }));
    }
    template <class T>
    bool RemoveListener(const Listener<T>& listener) {
        return Listeners(Velder::TypeOf<T>()).Remove(listener);
    }

    /// Raises a `U` for every `T`, until the returned listener is removed.
    template <class T, class U>
    Listener<T> Connect(Velder::Delegate<Held<U>(const Held<T>&)> conversion) {
        const Listener<T> listener(
            this, [this, conversion](const Held<T>& e) { Raise(conversion ? Any(conversion(e)) : Any()); });
        AddListener<T>(listener);
        return listener;
    }

protected:
    using ListenerList = Lifecycle::HandlerList<Listener<Any>>;

    virtual ListenerList& Listeners(const Velder::Type& eventType) = 0;
};

} // namespace Tessaro::ScriptEvents

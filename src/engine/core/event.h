#pragma once

#include "engine/core/delegate.h"

#include <vector>

namespace Velder {

/// Listeners run in the order added, from a snapshot: they may add, remove and raise again meanwhile.
/// A copy of an event has the same listeners and is independent from then on.
template <class... Args>
class Event {
public:
    using Listener = Delegate<void(Args...)>;

    void Add(Listener listener) {
        if (listener) {
            Edit().push_back(static_cast<Listener&&>(listener));
        }
    }
    template <class Owner, class F>
    void Add(const Owner& owner, F function) {
        Add(Listener(owner, static_cast<F&&>(function)));
    }

    /// Takes out the last equal listener.
    void Remove(const Listener& listener) {
        if (Contains(listener)) {
            std::vector<Listener>& listeners = Edit();
            for (std::size_t i = listeners.size(); i-- > 0;) {
                if (listeners[i] == listener) {
                    listeners.erase(listeners.begin() + i);
                    return;
                }
            }
        }
    }
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Remove(const Owner& owner, Method method) {
        Remove(Listener(owner, method));
    }
    void RemoveAllOf(const Weak<Object>& owner) {
        std::erase_if(Edit(), [&](const Listener& listener) { return listener.Owner() == owner; });
    }
    void Clear() { _list = nullptr; }

    bool Contains(const Listener& listener) const {
        return AnyListener([&](const Listener& other) { return other == listener; });
    }
    bool HasListeners() const {
        return AnyListener([](const Listener& listener) { return static_cast<bool>(listener); });
    }

    void Raise(Args... args) const {
        ForEachListener([&](const Listener& listener) { listener(args...); });
    }

    /// For callers that deliver by rules of their own, such as catching what each listener throws.
    template <class Deliver>
    void ForEachListener(Deliver deliver) const {
        if (const Ref<List> snapshot = _list) {
            for (const Listener& listener : snapshot->listeners) {
                deliver(listener);
            }
        }
    }
    std::vector<Listener> Listeners() const { return _list ? _list->listeners : std::vector<Listener>(); }

private:
    struct List : Object {
        std::vector<Listener> listeners;
    };

    template <class Test>
    bool AnyListener(Test test) const {
        if (_list) {
            for (const Listener& listener : _list->listeners) {
                if (test(listener)) {
                    return true;
                }
            }
        }
        return false;
    }

    /// Every change makes a new list, so that raising, which is far more frequent, never has to copy.
    std::vector<Listener>& Edit() {
        Ref<List> edited = Make<List>();
        if (_list) {
            edited->listeners.reserve(_list->listeners.size() + 1);
            for (const Listener& listener : _list->listeners) {
                if (listener) {
                    edited->listeners.push_back(listener);
                }
            }
        }
        _list = edited;
        return edited->listeners;
    }

    Ref<List> _list;
};

} // namespace Velder

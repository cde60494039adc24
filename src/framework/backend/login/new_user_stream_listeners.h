#pragma once

#include "engine/core/delegate.h"

#include <vector>

namespace Tessaro::Attributes {
class IStreamReader;
}

namespace Tessaro::Login {

/// The reader stands on the first token of the game data, and must be left on its last. There is no reader when the
/// device is offline, and an empty one when there is no backend. Returns whether the data could be used.
using NewUserStreamDelegate = Velder::Delegate<bool(const Velder::Ref<Attributes::IStreamReader>&)>;

/// An event whose result is that of its last listener.
class NewUserStreamListeners {
public:
    void Add(NewUserStreamDelegate listener) { _listeners.push_back(std::move(listener)); }
    template <class Owner, class F>
    void Add(const Owner& owner, F function) {
        Add(NewUserStreamDelegate(owner, std::move(function)));
    }
    void Remove(const NewUserStreamDelegate& listener);
    template <class Owner, class Method>
    void Remove(const Owner& owner, Method method) {
        Remove(NewUserStreamDelegate(owner, method));
    }
    void Clear() { _listeners.clear(); }

    bool HasListeners() const;
    bool Raise(const Velder::Ref<Attributes::IStreamReader>& reader);

private:
    std::vector<NewUserStreamDelegate> _listeners;
};

} // namespace Tessaro::Login

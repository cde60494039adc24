#include "framework/backend/login/new_user_stream_listeners.h"

#include <algorithm>

namespace Tessaro::Login {

void NewUserStreamListeners::Remove(const NewUserStreamDelegate& listener) {
    if (const auto last = std::find(_listeners.rbegin(), _listeners.rend(), listener); last != _listeners.rend()) {
        _listeners.erase(std::prev(last.base()));
    }
}

bool NewUserStreamListeners::HasListeners() const {
    return std::ranges::any_of(_listeners, [](const NewUserStreamDelegate& listener) { return bool(listener); });
}

bool NewUserStreamListeners::Raise(const Velder::Ref<Attributes::IStreamReader>& reader) {
    std::erase_if(_listeners, [](const NewUserStreamDelegate& listener) { return !listener; });
    bool result = false;
    for (const NewUserStreamDelegate& listener : std::vector(_listeners)) {
        if (listener) {
            result = listener(reader);
        }
    }
    return result;
}

} // namespace Tessaro::Login

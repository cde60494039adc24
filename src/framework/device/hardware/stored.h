#pragma once

#include <optional>

namespace Tessaro::Hardware {

/// A fact that is asked for once. A read that throws stores nothing, so the next one asks again.
template <class T>
class Stored {
public:
    template <class Read>
    const T& Get(Read read) const {
        if (!_value) {
            _value = read();
        }
        return *_value;
    }

private:
    mutable std::optional<T> _value;
};

} // namespace Tessaro::Hardware

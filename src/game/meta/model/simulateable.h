#pragma once

#include <cstdint>

/// Something that changes by itself at a known time.
class ISimulateable {
public:
    virtual ~ISimulateable() = default;

    virtual void Simulate() = 0;
    /// When it next changes; 0 for never.
    virtual std::int64_t KeyTimestamp() const = 0;
};

namespace SimulateableUtils {

/// Of two handles, the one that changes first; `next` on a tie.
template <class T>
const T& KeyTimestamp(const T& earlier, const T& next) {
    const std::int64_t first = earlier->KeyTimestamp();
    const std::int64_t second = next->KeyTimestamp();
    return first != 0 && (second == 0 || first < second) ? earlier : next;
}

/// The earliest key time of a list of handles; 0 when none has one.
template <class List>
std::int64_t KeyTimestamp(const List& list) {
    const typename List::value_type* earliest = nullptr;
    for (const auto& item : list) {
        earliest = earliest ? &KeyTimestamp(*earliest, item) : &item;
    }
    return earliest ? (*earliest)->KeyTimestamp() : 0;
}

} // namespace SimulateableUtils

#pragma once

#include <cstdint>

namespace Tessaro::Utils {

/// Something whose state can be brought forward to a point in time.
class ISimulateable {
public:
    virtual ~ISimulateable() = default;

    virtual void Simulate(std::int64_t timestamp) = 0;
    /// When it next changes by itself; 0 for never.
    virtual std::int64_t KeyTimestamp() const = 0;
};

namespace SimulateableUtils {

/// The earliest key timestamp among the items that have one, else 0.
template <class Handles>
std::int64_t KeyTimestamp(const Handles& items) {
    std::int64_t earliest = 0;
    for (const auto& item : items) {
        const std::int64_t timestamp = item->KeyTimestamp();
        if (timestamp != 0 && (earliest == 0 || timestamp < earliest)) {
            earliest = timestamp;
        }
    }
    return earliest;
}

} // namespace SimulateableUtils
} // namespace Tessaro::Utils

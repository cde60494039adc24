#pragma once

#include <chrono>
#include <functional>

namespace Testing {

/// Calls `step` until `done` holds, for tests that wait on sockets or threads; false when `seconds` of real time pass
/// first.
inline bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        step();
    }
    return true;
}

} // namespace Testing

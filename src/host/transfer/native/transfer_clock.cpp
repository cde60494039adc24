/*
 * Supplies time in seconds, from the steady clock or from a function put in its place; Real
 * ignores the replacement.
 */
#include "host/transfer/native/transfer_clock.h"

#include <chrono>

namespace Host::TransferClock {
namespace {

std::function<double()>& Replacement() {
    static auto& clock = *new std::function<double()>();
    return clock;
}

} // namespace

double Now() {
    return IsReplaced() ? Replacement()() : Real();
}

double Real() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Replace(std::function<double()> clock) {
    Replacement() = std::move(clock);
}

// An empty function counts as no replacement, which is how Replace undoes itself.
bool IsReplaced() {
    return static_cast<bool>(Replacement());
}

} // namespace Host::TransferClock

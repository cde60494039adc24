/*
 * Draws repeatable pseudo-random numbers and logs recent actions for failure messages; Restart
 * resets both, so equal seeds give equal draws.
 */
#include "random_play.h"

#include <cstdlib>

namespace Testing {

void RandomPlay::Restart(std::uint64_t state) {
    _state = state;
    _actions.clear();
}

int RandomPlay::Next(int bound) {
    _state = _state * 6364136223846793005ull + 1442695040888963407ull;
    // The shift keeps the top 31 bits, which are more random than the low ones; bound must be
    // above zero.
    return static_cast<int>((_state >> 33) % static_cast<std::uint64_t>(bound));
}

void RandomPlay::Note(int frame, std::string action) {
    _actions.push_back(std::to_string(frame) + ": " + std::move(action));
    // The 21st action pushes out the oldest.
    if (_actions.size() > 20) {
        _actions.pop_front();
    }
}

std::string RandomPlay::Recent() const {
    std::string text;
    for (const std::string& action : _actions) {
        text += "\n  " + action;
    }
    return text;
}

std::string Where(const Velder::Ref<Slot>& cell) {
    return cell ? "(" + std::to_string(cell->X()) + ", " + std::to_string(cell->Y()) + ")" : "(none)";
}

int EnvironmentNumber(const char* name, int fallback) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, but text without a leading number gives 0.
    return value && *value ? std::atoi(value) : fallback;
}

} // namespace Testing

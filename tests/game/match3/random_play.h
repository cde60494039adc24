#pragma once

#include "game/match3/board/slot.h"

#include <cstdint>
#include <deque>
#include <string>

namespace Testing {

/// The dice and the memory of a run that plays a board at random: a seed plays the same run again, and a failure
/// names the actions that led to it.
class RandomPlay {
public:
    void Restart(std::uint64_t state);
    /// A number from 0 to `bound` less one.
    int Next(int bound);
    /// Keeps the action among the last twenty.
    void Note(int frame, std::string action);
    /// The actions kept, a line each.
    std::string Recent() const;

private:
    std::uint64_t _state = 1;
    std::deque<std::string> _actions;
};

/// A cell as "(x, y)", or "(none)".
std::string Where(const Velder::Ref<Slot>& cell);

/// The variable's number, or the fallback when it is not set; a longer run of a soak is asked for so.
int EnvironmentNumber(const char* name, int fallback);

} // namespace Testing

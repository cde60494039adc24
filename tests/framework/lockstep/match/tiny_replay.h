#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Testing {

class TinyPlayer;

/// Writes what a player recorded of the match to a replay file.
void SaveReplay(const TinyPlayer& player, const std::string& path);
/// Plays a replay file through a fresh engine and game, and gives the state hash at `finishTurn`; none when the file
/// cannot be read.
std::optional<std::uint64_t> ReplayHash(const std::string& path, int finishTurn);

} // namespace Testing

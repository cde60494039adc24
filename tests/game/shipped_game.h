#pragma once

#include <string>

namespace Testing {

/// Parses the shipped configuration with the player's document `user`, given as JSON, into the game's model, as the
/// game does when it starts: the player hub and its managers are bound over it.
void ParseShippedGame(const std::string& user);

} // namespace Testing

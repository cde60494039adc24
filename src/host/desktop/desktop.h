#pragma once

#include <string>
#include <vector>

/// Starts the desktop's helper programs.
namespace Host::Desktop {

/// Off until the game has a window of its own, so that tests and tools never disturb the desktop.
void SetEnabled(bool enabled);

/// Starts the program, found on the search path, without a shell and without waiting. Returns whether it started.
bool Launch(std::vector<std::string> command);

} // namespace Host::Desktop

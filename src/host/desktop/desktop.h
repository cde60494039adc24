#pragma once

#include "engine/core/delegate.h"

#include <chrono>
#include <string>
#include <vector>

/// Starts the desktop's helper programs.
namespace Host::Desktop {

/// Off until the game has a window of its own, so that tests and tools never disturb the desktop.
void SetEnabled(bool enabled);
bool IsEnabled();

/// Starts the program, found on the search path, without a shell and with its output thrown away. Returns whether it
/// started and, within the wait, did not end with a failure: a program still running after the wait counts as started.
/// Such a program may still fail soon after, as a busy machine slows its search for a helper of its own: then
/// `failedLater` is called, from a later frame.
bool Launch(std::vector<std::string> command, std::chrono::milliseconds wait = {},
            Velder::Delegate<void()> failedLater = {});

/// Reaps the programs that have ended and tells of those that failed soon after their start; called once a frame.
void ReapEnded();

} // namespace Host::Desktop

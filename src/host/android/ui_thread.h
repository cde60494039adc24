#pragma once

#include <functional>

/// Android's user-interface thread. On a desktop that is the thread which owns the window, so posted work runs there
/// between frames, and a run repeats exactly.
namespace Host::UiThread {

/// Any thread may post.
void Post(std::function<void()> task);
/// Runs what has been posted so far. A task that fails is logged and the others still run.
void RunPending();

} // namespace Host::UiThread

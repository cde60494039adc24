#pragma once

/// Tells the callbacks registered with the application's one activity what happens to it.
namespace Host::Activity {

void NotifyPaused();
void NotifyStopped();
void NotifyStarted();
void NotifyResumed();

inline constexpr int TrimMemoryComplete = 80;
void NotifyTrimMemory(int level);

} // namespace Host::Activity

#pragma once

/// Sends the statuses of an iOS application to the object that asked for them, if one did.
namespace Host::IosLifecycle {

void NotifyBackground();
void NotifyForeground();
void NotifyMemoryWarning();

} // namespace Host::IosLifecycle

#pragma once

#include "host/android/java_object.h"

/// The Android activity and its system services. A failing Java call raises, and nothing is cached for it.
namespace Tessaro::Base::AndroidContext {

Host::JavaObject CurrentActivity();
Host::JavaObject CurrentApplication();
Host::JavaObject ContentResolver();
/// Fetched anew on every call.
Host::JavaObject PackageManager();
int SDKVersion();

/// Hands the work to Android's user-interface thread.
void RunOnMainThread(std::function<void()> runnable);

} // namespace Tessaro::Base::AndroidContext

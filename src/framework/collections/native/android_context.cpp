#include "framework/collections/native/android_context.h"

#include "host/android/java_classes.h"

using Host::JavaClass;
using Host::JavaObject;

namespace Tessaro::Base::AndroidContext {

JavaObject CurrentActivity() {
    static const auto activity = JavaClass(Host::JavaClasses::Player).GetStatic<JavaObject>("currentActivity");
    return activity;
}

JavaObject CurrentApplication() {
    static const auto application = CurrentActivity().Call<JavaObject>("getApplication");
    return application;
}

JavaObject ContentResolver() {
    static const auto resolver = CurrentActivity().Call<JavaObject>("getContentResolver");
    return resolver;
}

JavaObject PackageManager() {
    return CurrentActivity().Call<JavaObject>("getPackageManager");
}

int SDKVersion() {
    static int sdkVersion = 0;
    if (sdkVersion == 0) {
        sdkVersion = JavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT");
    }
    return sdkVersion;
}

void RunOnMainThread(std::function<void()> runnable) {
    CurrentActivity().Call("runOnUiThread", Host::MakeRunnable(std::move(runnable)));
}

} // namespace Tessaro::Base::AndroidContext

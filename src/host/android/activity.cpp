/*
 * Builds the Java objects for the activity, its application and its package manager, and passes
 * the host's lifecycle changes to callbacks registered through them. Registration fills two lists
 * in this file: lifecycle callbacks through the application, component callbacks through the
 * activity. The Notify functions walk these lists, and the activity they hand on is the one that
 * DeclareActivity stored in "currentActivity".
 */
#include "host/android/activity.h"

#include "host/android/class_library.h"
#include "host/android/java_classes.h"
#include "host/android/java_object.h"
#include "host/android/ui_thread.h"
#include "host/lifecycle/lifecycle.h"
#include "host/machine/machine.h"
#include "host/machine/package.h"

namespace Host {
namespace {

// These must outlive the Java objects, since the methods made by DefineRegistry hold references to
// them.
std::vector<JavaObject> lifecycleCallbacks;
std::vector<JavaObject> componentCallbacks;

/// Defines "register<kind>" and "unregister<kind>".
void DefineRegistry(const JavaObject& owner, const std::string& kind, std::vector<JavaObject>& callbacks) {
    // Nothing filters duplicates: an object registered twice is called twice, and a single
    // unregister then removes both entries.
    owner.Define("register" + kind, Procedure([&callbacks](const JavaArguments& arguments) {
                     callbacks.push_back(Argument<JavaObject>(arguments, 0));
                 }));
    owner.Define("unregister" + kind, Procedure([&callbacks](const JavaArguments& arguments) {
                     std::erase(callbacks, Argument<JavaObject>(arguments, 0));
                 }));
}

void NotifyLifecycle(const char* method) {
    const auto activity = JavaClass(JavaClasses::Player).GetStatic<JavaObject>("currentActivity");
    // Walks a copy, because a callback may register or unregister during its call, which would
    // invalidate an iteration over the list itself. One that is removed meanwhile still gets this
    // call; one that is added waits for the next.
    for (const JavaObject& callbacks : std::vector(lifecycleCallbacks)) {
        callbacks.Call(method, activity);
    }
}

JavaValue GetPackageInfo(const JavaArguments& arguments) {
    const auto name = Argument<std::string>(arguments, 0);
    // An unknown package is an exception here but a null in GetLaunchIntent, as in Android's own
    // package manager.
    if (name != Package::Id()) {
        throw JavaException("android.content.pm.PackageManager$NameNotFoundException: " + name);
    }
    return JavaObject::Implement("android.content.pm.PackageInfo")
        .Set("versionCode", Package::VersionCode())
        .Set("versionName", Package::VersionName());
}

/// The game is the only installed package.
JavaValue GetLaunchIntent(const JavaArguments& arguments) {
    if (Argument<std::string>(arguments, 0) != Package::Id()) {
        return nullptr;
    }
    return JavaObject::Implement("android.content.Intent");
}

// The caller passes in the object to be filled, so the result lies in its fields. The casts give
// both the 64-bit width of a Java long.
void FillMemoryInfo(const JavaArguments& arguments) {
    const Machine::Capacity memory = Machine::Memory();
    Argument<JavaObject>(arguments, 0)
        .Set("totalMem", static_cast<std::int64_t>(memory.Total))
        .Set("availMem", static_cast<std::int64_t>(memory.Free));
}

JavaValue GetSystemService(const JavaArguments& arguments) {
    const auto name = Argument<std::string>(arguments, 0);
    if (name == "activity") {
        return JavaObject::Implement("android.app.ActivityManager").Define("getMemoryInfo", Procedure(FillMemoryInfo));
    }
    if (name == "vibrator") {
        // As on a tablet without a motor, the service exists and a vibration has no effect.
        return JavaObject::Implement("android.os.Vibrator")
            .Define("hasVibrator", Returning(false))
            .Define("vibrate", Returning(nullptr));
    }
    // A service that this host lacks is null, which is also Android's answer.
    return nullptr;
}

void RunOnUiThread(const JavaArguments& arguments) {
    // The closure holds its own handle to the runnable, so the object lives until the UI thread
    // has run it, even if the caller drops it at once.
    UiThread::Post([runnable = Argument<JavaObject>(arguments, 0)] { runnable.Call("run"); });
}

} // namespace

void ClassLibrary::DeclareActivity() {
    // The application and the package manager are made once and handed out by the getters below,
    // so repeated calls give the same objects.
    const JavaObject application = JavaObject::Implement("android.app.Application");
    DefineRegistry(application, "ActivityLifecycleCallbacks", lifecycleCallbacks);

    const JavaObject packageManager = JavaObject::Implement("android.content.pm.PackageManager")
                                          .Define("getPackageInfo", GetPackageInfo)
                                          .Define("getLaunchIntentForPackage", GetLaunchIntent);

    const JavaObject activity = JavaObject::Implement("android.app.Activity");
    DefineRegistry(activity, "ComponentCallbacks", componentCallbacks);
    activity.Define("getApplication", Returning(application))
        .Define("getContentResolver", Returning(JavaObject::Implement("android.content.ContentResolver")))
        .Define("getPackageManager", Returning(packageManager))
        .Define("getPackageName", Returning(Package::Id()))
        .Define("getSystemService", GetSystemService)
        .Define("runOnUiThread", Procedure(RunOnUiThread))
        .Define("startActivity", Procedure(Lifecycle::RaiseWindow))
        .Define("collectApplicationSource", [](const JavaArguments&) { return Lifecycle::TakeLaunchText(); })
        .Define("moveTaskToBack", [](const JavaArguments&) { return Lifecycle::MinimiseWindow(); })
        .Define("finishAndRemoveTask", Procedure(Lifecycle::RequestClose));

    // NotifyLifecycle reads this field anew for each notification.
    JavaClass::Declare(JavaClasses::Player).Set("currentActivity", activity);
    // The value has to stay the word that GetSystemService compares with, or a lookup through this
    // constant would answer null.
    JavaClass::Declare("android.content.Context").Set("ACTIVITY_SERVICE", "activity");
    JavaClass::Declare("android.content.ComponentCallbacks2").Set("TRIM_MEMORY_COMPLETE", Activity::TrimMemoryComplete);
}

void Activity::NotifyPaused() {
    NotifyLifecycle("onActivityPaused");
}

void Activity::NotifyStopped() {
    NotifyLifecycle("onActivityStopped");
}

void Activity::NotifyStarted() {
    NotifyLifecycle("onActivityStarted");
}

void Activity::NotifyResumed() {
    NotifyLifecycle("onActivityResumed");
}

void Activity::NotifyTrimMemory(int level) {
    // Copied for the same reason as in NotifyLifecycle. These callbacks get the level alone,
    // without the activity.
    for (const JavaObject& callbacks : std::vector(componentCallbacks)) {
        callbacks.Call("onTrimMemory", level);
    }
}

} // namespace Host

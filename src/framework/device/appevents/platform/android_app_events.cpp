/*
 * Turns Android's life cycle and memory callbacks into the client's application events. Awake
 * registers two Java proxies and OnDestroy removes them. Their callbacks raise nothing themselves
 * but hand a step to DispatchMainThread. A pause announces the background, and the next resume
 * counts as a return from it only if a stop came in between.
 */
#include "framework/device/appevents/platform/android_app_events.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/collections/native/android_context.h"

using namespace Velder;
using namespace Host;
namespace AndroidContext = Tessaro::Base::AndroidContext;

namespace Tessaro::AppEvents {

VELDER_REGISTER(AndroidAppEvents);

void AndroidAppEvents::DispatchPending() {
    _dispatched.Drain();
}

void AndroidAppEvents::Awake() {
    // Both proxies are kept in fields because unregistering needs the same objects that were
    // registered.
    _lifecycleDelegate = CreateApplicationLifecycleDelegate();
    _memoryTrimListener = CreateMemoryTrimListener();
    AndroidContext::CurrentApplication().Call("registerActivityLifecycleCallbacks", _lifecycleDelegate);
    AndroidContext::CurrentActivity().Call("registerComponentCallbacks", _memoryTrimListener);
}

void AndroidAppEvents::Start() {
    // No stop precedes the first opening, so OnResumed would not report its source.
    DispatchMainThread([this] { OnOpened(); });
}

// The proxies hold a plain pointer, since handles belong to the main thread; they must not outlive the component.
void AndroidAppEvents::OnDestroy() {
    AndroidContext::CurrentApplication().Call("unregisterActivityLifecycleCallbacks", _lifecycleDelegate);
    AndroidContext::CurrentActivity().Call("unregisterComponentCallbacks", _memoryTrimListener);
}

JavaObject AndroidAppEvents::CreateApplicationLifecycleDelegate() {
    const auto onPaused = [this] { DispatchMainThread([this] { TriggerWillGoBackground(); }); };
    const auto onStopped = [this] { _wasStopped = true; };
    const auto onResumed = [this] {
        // The flag is read and reset during the callback, not in the dispatched step, so a later
        // stop cannot change this resume's answer. Pause, stop, resume passes true; a following
        // pause and resume passes false.
        DispatchMainThread([this, wasStopped = std::exchange(_wasStopped, false)] { OnResumed(wasStopped); });
    };
    const JavaObject proxy = JavaObject::Implement("android.app.Application$ActivityLifecycleCallbacks")
                                 .Define("onActivityPaused", Procedure(onPaused))
                                 .Define("onActivityStopped", Procedure(onStopped))
                                 .Define("onActivityResumed", Procedure(onResumed));
    // Android calls these as well, but they change nothing here.
    for (const char* ignored :
         {"onActivityCreated", "onActivityStarted", "onActivitySaveInstanceState", "onActivityDestroyed"}) {
        proxy.Define(ignored, Returning(nullptr));
    }
    return proxy;
}

JavaObject AndroidAppEvents::CreateMemoryTrimListener() {
    constexpr const char* Interface = "android.content.ComponentCallbacks2";
    const int levelMemoryComplete = JavaClass(Interface).GetStatic<int>("TRIM_MEMORY_COMPLETE");
    const auto onTrimMemory = [this, levelMemoryComplete](const JavaArguments& arguments) {
        // Only this exact level raises the warning; the other trim levels are ignored.
        if (Argument<int>(arguments, 0) == levelMemoryComplete) {
            DispatchMainThread([this] { TriggerMemoryWarning(); });
        }
    };
    return JavaObject::Implement(Interface)
        .Define("onTrimMemory", Procedure(onTrimMemory))
        .Define("onConfigurationChanged", Returning(nullptr));
}

void AndroidAppEvents::OnResumed(bool wasStopped) {
    if (wasStopped) {
        // The return is announced before the new source is read.
        TriggerWasOnBackground();
        OnOpened();
    } else {
        WasCovered().Raise();
    }
}

void AndroidAppEvents::OnOpened() {
    // The activity's text may be a URI or query pairs; AppSource takes either. The source is
    // stored before the event is raised, so the event can deliver the new one.
    SetSource(AppSource(AndroidContext::CurrentActivity().Call<std::string>("collectApplicationSource")));
    RaiseOpenedFromSource();
}

} // namespace Tessaro::AppEvents

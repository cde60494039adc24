#pragma once

#include "framework/device/appevents/platform/base_app_events.h"
#include "host/android/java_object.h"
#include "host/messages/task_queue.h"

namespace Tessaro::AppEvents {

/// Follows Android's activity and memory callbacks. They arrive on the UI thread, where they are only queued.
class AndroidAppEvents final : public BaseAppEvents {
public:
    /// Raises the queued events, in order.
    void DispatchPending();

private:
    void Awake() override;
    void Start() override;
    void LateUpdate() override { DispatchPending(); }
    void OnApplicationPause(bool) override { DispatchPending(); }
    void OnDestroy() override;

    Host::JavaObject CreateApplicationLifecycleDelegate();
    Host::JavaObject CreateMemoryTrimListener();
    /// Any thread may queue; the main thread runs the queue.
    void DispatchMainThread(std::function<void()> callback) { _dispatched.Post(std::move(callback)); }
    void OnResumed(bool wasStopped);
    void OnOpened();

    Host::TaskQueue _dispatched;
    /// Belongs to the UI thread.
    bool _wasStopped = false;
    Host::JavaObject _lifecycleDelegate;
    Host::JavaObject _memoryTrimListener;
};

} // namespace Tessaro::AppEvents

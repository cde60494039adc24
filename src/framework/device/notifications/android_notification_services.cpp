/*
 * Passes notification calls to static Java methods and turns the polled push token into a success
 * or failure report. `_bridge` exists only on Android, and `CallBridge` does nothing without it.
 * `RequestPermissions` starts a coroutine that asks for the token until there is an answer or time
 * runs out; `Dispose` stops it.
 */
#include "framework/device/notifications/android_notification_services.h"

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "host/android/java_classes.h"

using namespace Velder;

namespace Tessaro::Notifications {

AndroidNotificationServices::AndroidNotificationServices(Weak<Utils::ICoroutineRunner> runner,
                                                         Ref<Utils::INativeUtils> nativeUtils)
    : BaseNotificationServices(std::move(runner), std::move(nativeUtils)) {
    if (Application::Settings().platform == RuntimePlatform::Android) {
        _bridge.emplace(Host::JavaClasses::NotificationBridge);
    }
}

template <class... Args>
void AndroidNotificationServices::CallBridge(const char* method, const Args&... arguments) const {
    if (_bridge) {
        _bridge->CallStatic(method, arguments...);
    }
}

void AndroidNotificationServices::Schedule(const Notification& notification) {
    CallBridge("schedule", 0, notification.FireDelay(), notification.Title, notification.Message,
               notification.ChannelID);
}

void AndroidNotificationServices::ClearReceived() {
    CallBridge("clearReceived");
}

void AndroidNotificationServices::CancelPending() {
    CallBridge("cancelPending");
}

void AndroidNotificationServices::RequestPermissions() {
    // One check runs at a time, and a new one may start when the last has finished. The test for
    // the bridge also matters to `CheckPermissionStatus`, which uses it unchecked. Without a
    // bridge neither success nor failure is reported.
    if (!_bridge || (_permissionCheck && !_permissionCheck.IsFinished())) {
        return;
    }
    CallBridge("registerForRemote");
    _permissionCheck = CheckPermissionStatus(Weak<AndroidNotificationServices>(this));
    _runner->StartCoroutine(_permissionCheck);
}

void AndroidNotificationServices::SetupChannels(const std::vector<NotificationChannel>& channels) {
    // Three lists of equal length carry the channels over: entry i of each belongs to channel i.
    std::vector<std::string> identifiers;
    std::vector<std::string> names;
    std::vector<std::string> descriptions;
    for (const NotificationChannel& channel : channels) {
        identifiers.push_back(channel.Identifier);
        names.push_back(channel.Name);
        descriptions.push_back(channel.Description);
    }
    CallBridge("setupChannels", identifiers, names, descriptions);
}

void AndroidNotificationServices::Dispose() {
    // The routine is kept only to be stopped here. The exchange makes a second call do nothing.
    const Routine check = std::exchange(_permissionCheck, {});
    if (check && _runner) {
        _runner->StopCoroutine(check);
    }
}

Routine AndroidNotificationServices::CheckPermissionStatus(Weak<AndroidNotificationServices> services) {
    // Unscaled time runs on while the game's time is paused, so the check still ends.
    const float start = Time::UnscaledNow();
    std::string token;
    std::string error;
    while (token.empty() && error.empty() && Time::UnscaledNow() - start < PushTokenTimeout) {
        // The strong reference lives only inside this branch. Held across the wait below, it would
        // keep the service alive between polls.
        if (const Ref<AndroidNotificationServices> self = services) {
            token = self->_bridge->CallStatic<std::string>("getNotificationToken");
            error = self->_bridge->CallStatic<std::string>("getNotificationTokenError");
        } else {
            co_return;
        }
        // The wait comes before the loop tests the answer, so a result is reported about a second
        // after it was read.
        co_yield WaitRealSeconds{1};
    }
    const Ref<AndroidNotificationServices> self = services;
    if (!self) {
        co_return;
    }
    // Stored before the report, so that handlers can already read it. After an error or a timeout
    // it is empty and replaces any earlier token. If a poll returns both token and error, the
    // token decides and the check succeeds.
    self->_pushToken = token;
    if (token.empty()) {
        self->OnRequestPermissionsFail();
    } else {
        self->OnRequestPermissionsSuccess();
    }
}

} // namespace Tessaro::Notifications

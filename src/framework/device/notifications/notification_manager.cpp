/*
 * Connects a game's reminders and push token to the application's life cycle. Going to the
 * background or quitting collects and schedules the reminders; returning withdraws them.
 * Separately, the token and the end of loading can arrive in either order, and the second of them
 * triggers the report to the backend. The last successful report is kept in the preferences, so an
 * unchanged state is not sent again.
 */
#include "framework/device/notifications/notification_manager.h"

#include "engine/core/preferences.h"
#include "framework/backend/sync/commands/push_enabled_command.h"
#include "framework/backend/sync/i_command_queue.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/notifications/android_notification_services.h"

using namespace Velder;
using Tessaro::AppEvents::IAppEvents;
using Tessaro::ServerSync::ICommandQueue;

namespace Tessaro::Notifications {
namespace {

/// After the handlers of the default priority, which may still change what is worth a reminder.
constexpr int SchedulingPriority = -50;

template <class T>
const Ref<T>& Required(const Ref<T>& argument, const std::string& name) {
    // Hands the same reference back, so the check can sit inside an initializer list and stop
    // construction before the argument is used.
    if (!argument) {
        throw ArgumentNullException(name, name + " cannot be null or empty!");
    }
    return argument;
}

} // namespace

NotificationManager::NotificationManager(const Ref<Utils::ICoroutineRunner>& coroutineRunner,
                                         const Ref<Utils::INativeUtils>& nativeUtils, const Ref<IAppEvents>& appEvents,
                                         const Ref<ICommandQueue>& commandQueue)
    : NotificationManager(Make<AndroidNotificationServices>(Required(coroutineRunner, "coroutineRunner"), nativeUtils),
                          appEvents, commandQueue) {}

NotificationManager::NotificationManager(Ref<INotificationServices> services, const Ref<IAppEvents>& appEvents,
                                         const Ref<ICommandQueue>& commandQueue)
    : _services(Required(services, "services")),
      _appEvents(Required(appEvents, "appEvents")),
      _commandQueue(commandQueue) {
    _appEvents->GameWasLoaded().Add(0, {this, &NotificationManager::OnGameWasLoaded});
    _appEvents->WillGoBackground().Add(SchedulingPriority, {this, &NotificationManager::ScheduleNotifications});
    _appEvents->ApplicationQuit().Add(this, &NotificationManager::ScheduleNotifications);
    _appEvents->WasOnBackground().Add(0, {this, &NotificationManager::ClearNotifications});
    _appEvents->WasCovered().Add(this, &NotificationManager::ClearNotifications);
    // The callback may run inside this call. `_gameLoaded` is still false then, so the token is
    // only stored, and reported after loading.
    _services->RegisterForRemoteToken({this, &NotificationManager::OnPushTokenReceived});
    Reset();
}

void NotificationManager::Dispose() {
    if (!_appEvents) {
        return;
    }
    using Step = IAppEvents::Callback;
    _appEvents->GameWasLoaded().Remove(Step(this, &NotificationManager::OnGameWasLoaded));
    _appEvents->WillGoBackground().Remove(Step(this, &NotificationManager::ScheduleNotifications));
    _appEvents->ApplicationQuit().Remove(this, &NotificationManager::ScheduleNotifications);
    _appEvents->WasOnBackground().Remove(Step(this, &NotificationManager::ClearNotifications));
    _appEvents->WasCovered().Remove(this, &NotificationManager::ClearNotifications);
}

void NotificationManager::Reset() {
    _services->CancelPending();
    _services->ClearReceived();
}

void NotificationManager::ScheduleNotifications() {
    // Going to the background and quitting can follow each other; clearing first keeps the second
    // pass from doubling the first one's reminders.
    Reset();
    AddGameNotifications();
    // The queue is emptied as it is read, so the next pass holds only what is added after this
    // one.
    for (const Notification& notification : std::exchange(_notifications, {})) {
        _services->Schedule(notification);
    }
}

void NotificationManager::OnGameWasLoaded() {
    _gameLoaded = true;
    VerifyPushReady();
}

void NotificationManager::OnPushTokenReceived(bool, const std::string& token) {
    // An empty token is stored too and counts as an answer, which lets a withdrawn permission be
    // reported.
    _pushToken = token;
    VerifyPushReady();
}

void NotificationManager::VerifyPushReady() {
    if (_gameLoaded && _pushToken && _commandQueue) {
        SendPushToken();
    }
}

void NotificationManager::SendPushToken() {
    const std::string storedToken = Preferences::GetString(kPushTokenKey);
    const bool storedAllows = Preferences::GetInt(kPlayerAllowsNotificationKey) != 0;
    const bool allows = _services->UserAllowsNofitication();
    // A withdrawn permission is reported for the token that the backend knows.
    const std::string token = allows ? *_pushToken : storedToken;
    // With "abc" stored as allowed, the same token and a permission now off, "abc" is sent with
    // false. Once 0 is stored for the permission, the next check finds both equal and sends
    // nothing.
    if (token.empty() || (_pushToken == storedToken && allows == storedAllows)) {
        return;
    }
    // The preferences change only after success, so a failed report leaves the difference in place
    // for the next check.
    const auto remember = [this, allows](const Ref<Attributes::Attr>&, const Base::Error& error) {
        if (!error.HasError()) {
            Preferences::SetString(kPushTokenKey, *_pushToken);
            Preferences::SetInt(kPlayerAllowsNotificationKey, allows ? 1 : 0);
            Preferences::Save();
        }
    };
    _commandQueue->Add(Make<ServerSync::PushEnabledCommand>(token, allows), {this, remember});
}

} // namespace Tessaro::Notifications

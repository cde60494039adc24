#pragma once

#include "framework/core/disposable.h"
#include "framework/device/notifications/i_notification_services.h"

#include <optional>

namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::ServerSync {
class ICommandQueue;
}
namespace Tessaro::Utils {
class ICoroutineRunner;
class INativeUtils;
}

namespace Tessaro::Notifications {

/// The base of a game's reminders. It schedules them whenever the application goes away, withdraws them when it comes
/// back, and reports the push token to the backend whenever that or the player's permission has changed.
class NotificationManager : public Velder::Object, public IDisposable {
public:
    static constexpr const char* kPushTokenKey = "notifications_push_token";
    static constexpr const char* kPlayerAllowsNotificationKey = "player_allow_notification";

    const Velder::Ref<INotificationServices>& Services() const { return _services; }

    /// For the next scheduling.
    void AddNotification(Notification notification) { _notifications.push_back(std::move(notification)); }
    /// Withdraws what is scheduled and what is shown.
    void Reset();
    void ScheduleNotifications();
    void ClearNotifications() { Reset(); }
    void Dispose() override;

protected:
    /// Makes services of its own, which have a token only once `RequestPermissions` is called on them.
    NotificationManager(const Velder::Ref<Utils::ICoroutineRunner>& coroutineRunner,
                        const Velder::Ref<Utils::INativeUtils>& nativeUtils,
                        const Velder::Ref<AppEvents::IAppEvents>& appEvents,
                        const Velder::Ref<ServerSync::ICommandQueue>& commandQueue);
    /// Without a command queue nothing is reported.
    NotificationManager(Velder::Ref<INotificationServices> services,
                        const Velder::Ref<AppEvents::IAppEvents>& appEvents,
                        const Velder::Ref<ServerSync::ICommandQueue>& commandQueue);

    /// A game calls `AddNotification` here.
    virtual void AddGameNotifications() {}

private:
    void OnGameWasLoaded();
    void OnPushTokenReceived(bool valid, const std::string& token);
    void VerifyPushReady();
    void SendPushToken();

    Velder::Ref<INotificationServices> _services;
    Velder::Weak<AppEvents::IAppEvents> _appEvents;
    Velder::Weak<ServerSync::ICommandQueue> _commandQueue;
    std::vector<Notification> _notifications;
    bool _gameLoaded = false;
    std::optional<std::string> _pushToken;
};

} // namespace Tessaro::Notifications

#pragma once

#include "framework/device/notifications/notification_manager.h"

class LivesManager;

namespace Tessaro::Locale {
class Localization;
}

/// The reminders that the game leaves behind: that the lives are full again, and to come back.
class GameNotificationManager final : public Tessaro::Notifications::NotificationManager {
public:
    GameNotificationManager(const Velder::Ref<Tessaro::AppEvents::IAppEvents>& appEvents,
                            const Velder::Ref<Tessaro::ServerSync::ICommandQueue>& commandQueue,
                            Velder::Weak<Tessaro::Locale::Localization> localization,
                            Velder::Weak<LivesManager> livesManager,
                            const Velder::Ref<Tessaro::Utils::ICoroutineRunner>& coroutineRunner,
                            const Velder::Ref<Tessaro::Utils::INativeUtils>& nativeUtils);

private:
    void AddGameNotifications() override;
    /// When the lives are full again.
    void LivesNotification();
    void AddNewNotification(std::int64_t delay, const std::string& messageKey);

    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<LivesManager> _livesManager;
};

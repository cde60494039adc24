/*
 * Adds the notifications meant to bring a player back: one for when the lives are full again, and
 * four reminders spread over ten days. Both kinds go through AddNewNotification, which looks up
 * the texts by key and passes the finished notification to the base class.
 */
#include "game/meta/notifications/game_notification_manager.h"

#include "framework/core/time/time_utils.h"
#include "framework/device/locale/localization.h"
#include "game/meta/lives/lives_manager.h"

using namespace Velder;
using namespace Tessaro;
using Notifications::Notification;

GameNotificationManager::GameNotificationManager(const Ref<AppEvents::IAppEvents>& appEvents,
                                                 const Ref<ServerSync::ICommandQueue>& commandQueue,
                                                 Weak<Locale::Localization> localization,
                                                 Weak<LivesManager> livesManager,
                                                 const Ref<Utils::ICoroutineRunner>& coroutineRunner,
                                                 const Ref<Utils::INativeUtils>& nativeUtils)
    : NotificationManager(coroutineRunner, nativeUtils, appEvents, commandQueue),
      _localization(localization),
      _livesManager(livesManager) {}

void GameNotificationManager::AddGameNotifications() {
    LivesNotification();
    constexpr int Day = Utils::TimeUtils::SecondsInADay;
    // Delays are in seconds, so with 86400 to a day the second reminder comes after 172800 and the
    // last after 864000, which an int holds easily.
    AddNewNotification(1 * Day, "LID_NOTIFICATIONS_COME_BACK_1");
    AddNewNotification(2 * Day, "LID_NOTIFICATIONS_COME_BACK_2");
    AddNewNotification(5 * Day, "LID_NOTIFICATIONS_COME_BACK_3");
    AddNewNotification(10 * Day, "LID_NOTIFICATIONS_COME_BACK_4");
}

void GameNotificationManager::LivesNotification() {
    // With the lives already full there is no refill to wait for, so only the reminders are added.
    if (!_livesManager->HasMaxLives()) {
        AddNewNotification(_livesManager->TimeRemainingToFillLives(), "LID_NOTIFICATIONS_LIVES_RESTORED");
    }
}

void GameNotificationManager::AddNewNotification(std::int64_t delay, const std::string& messageKey) {
    Notification notification(delay, Notification::OffsetType::None);
    // The title is the same for all notifications; only the message depends on the key.
    notification.Title = _localization->Get("LID_NOTIFICATIONS_HEADER");
    notification.Message = _localization->Get(messageKey);
    AddNotification(std::move(notification));
}

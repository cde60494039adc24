#pragma once

#include "framework/device/notifications/i_notification_services.h"

namespace Tessaro::Notifications {

/// Notifications switched off: nothing is scheduled and there is no push token.
class EmptyNotificationServices : public Velder::Object, public INotificationServices {
public:
    void Schedule(const Notification&) override {}
    void ClearReceived() override {}
    void CancelPending() override {}
    void RequestPermissions() override {}
    bool UserAllowsNofitication() const override { return false; }
    void SetupChannels(const std::vector<NotificationChannel>&) override {}

    void RegisterForRemoteToken(TokenCallback callback) override {
        if (callback) {
            callback(false, "");
        }
    }
};

/// The game has no notifications on iOS.
class IosNotificationServices final : public EmptyNotificationServices {};

} // namespace Tessaro::Notifications

#pragma once

#include "engine/core/delegate.h"
#include "framework/device/notifications/notification.h"

#include <vector>

namespace Tessaro::Notifications {

/// The platform's side of local and push notifications.
class INotificationServices {
public:
    using TokenCallback = Velder::Delegate<void(bool valid, const std::string& token)>;

    virtual ~INotificationServices() = default;

    virtual void Schedule(const Notification& notification) = 0;
    virtual void ClearReceived() = 0;
    virtual void CancelPending() = 0;
    virtual void RequestPermissions() = 0;
    /// Answers once: at once when the push token is known, else when `RequestPermissions` has its outcome.
    virtual void RegisterForRemoteToken(TokenCallback callback) = 0;
    virtual bool UserAllowsNofitication() const = 0;
    virtual void SetupChannels(const std::vector<NotificationChannel>& channels) = 0;
};

} // namespace Tessaro::Notifications

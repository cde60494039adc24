/*
 * Hands the push token to its listeners: a known token is passed on during registration, otherwise
 * the callback waits for the permission result.
 */
#include "framework/device/notifications/base_notification_services.h"

#include "framework/collections/native/native_utils.h"

namespace Tessaro::Notifications {

void BaseNotificationServices::RegisterForRemoteToken(TokenCallback callback) {
    if (_pushToken) {
        callback(_validPushToken, *_pushToken);
    } else {
        _pushTokenReceivedListeners.Add(std::move(callback));
    }
}

bool BaseNotificationServices::UserAllowsNofitication() const {
    return _nativeUtils->UserAllowNotification();
}

void BaseNotificationServices::NotifyPushTokenReceived(bool valid) {
    _validPushToken = valid;
    // The list is emptied before the callbacks run, so one that has to register again meanwhile is
    // not lost.
    std::exchange(_pushTokenReceivedListeners, {}).Raise(valid, _pushToken.value_or(""));
}

} // namespace Tessaro::Notifications

/*
 * The shared half of a platform's notification services: a derived class fills `_pushToken` and
 * reports the permission outcome, and the base answers the listeners from these.
 */
#pragma once

#include "engine/core/event.h"
#include "framework/core/disposable.h"
#include "framework/device/notifications/i_notification_services.h"

#include <optional>

namespace Tessaro::Utils {
class ICoroutineRunner;
class INativeUtils;
}

namespace Tessaro::Notifications {

/// Keeps the push token, and those who wait for it.
class BaseNotificationServices : public Velder::Object, public INotificationServices, public IDisposable {
public:
    BaseNotificationServices(Velder::Weak<Utils::ICoroutineRunner> runner, Velder::Ref<Utils::INativeUtils> nativeUtils)
        : _runner(std::move(runner)), _nativeUtils(std::move(nativeUtils)) {}

    void RegisterForRemoteToken(TokenCallback callback) override;
    bool UserAllowsNofitication() const override;

protected:
    // Listeners are given `_pushToken` as it stands now, so it has to be set before this call;
    // while it is unset they get an empty string.
    void OnRequestPermissionsSuccess() { NotifyPushTokenReceived(true); }
    void OnRequestPermissionsFail() { NotifyPushTokenReceived(false); }

    Velder::Weak<Utils::ICoroutineRunner> _runner;
    std::optional<std::string> _pushToken;

private:
    void NotifyPushTokenReceived(bool valid);

    Velder::Ref<Utils::INativeUtils> _nativeUtils;
    // The last outcome, repeated to callbacks that register once the token is known.
    bool _validPushToken = false;
    Velder::Event<bool, const std::string&> _pushTokenReceivedListeners;
};

} // namespace Tessaro::Notifications

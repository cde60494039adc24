#pragma once

#include "engine/scene/routine.h"
#include "framework/device/notifications/base_notification_services.h"
#include "host/android/java_object.h"

namespace Tessaro::Notifications {

/// Forwards to the application's Java notification bridge. Off Android there is none, and nothing happens.
class AndroidNotificationServices final : public BaseNotificationServices {
public:
    /// Unscaled seconds.
    static constexpr float PushTokenTimeout = 30;

    AndroidNotificationServices(Velder::Weak<Utils::ICoroutineRunner> runner,
                                Velder::Ref<Utils::INativeUtils> nativeUtils);

    void Schedule(const Notification& notification) override;
    void ClearReceived() override;
    void CancelPending() override;
    void RequestPermissions() override;
    void SetupChannels(const std::vector<NotificationChannel>& channels) override;
    void Dispose() override;

private:
    template <class... Args>
    void CallBridge(const char* method, const Args&... arguments) const;
    /// It holds the service weakly: a check that still waits must not keep its service alive.
    static Velder::Routine CheckPermissionStatus(Velder::Weak<AndroidNotificationServices> services);

    std::optional<Host::JavaClass> _bridge;
    Velder::Routine _permissionCheck;
};

} // namespace Tessaro::Notifications

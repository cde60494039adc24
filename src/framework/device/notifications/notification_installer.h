#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/device/notifications/notification.h"

namespace Tessaro::Notifications {

/// Binds the platform's notification services; at the start it asks for permission and sets the channels up.
class NotificationInstaller final : public Dependency::SubInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        bool AutoRegisterForRemote = true;
        std::vector<NotificationChannel> channels;
    };

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;

    SettingsData Settings;
};

} // namespace Tessaro::Notifications

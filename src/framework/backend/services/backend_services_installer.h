#pragma once

#include "framework/backend/crash/device_crash_reporter.h"
#include "framework/backend/login/login_installer.h"
#include "framework/backend/messages/message_center.h"
#include "framework/backend/quality/quality_stats.h"
#include "framework/backend/sync/server_sync_installer.h"
#include "framework/backend/tracking/server_events_installer.h"
#include "framework/device/notifications/notification_installer.h"
#include "framework/social/services/crosspromotion/cross_promotion_installer.h"

namespace Tessaro::Service {

/// Installs the backend client's services in one step, each unless an installer of its kind is there already,
/// with the settings that its asset gives for each.
class BackendServicesInstaller final : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        ServerSync::ServerSyncInstaller::SettingsData Sync;
        Login::LoginInstaller::SettingsData Login;
        ServerEvents::ServerEventsInstaller::SettingsData Events;
        Notifications::NotificationInstaller::SettingsData Notifications;
        Crash::CrashInstaller::SettingsData Crashes;
        QualityStats::QualityStatsInstaller::SettingsData QualityStats;
        ServerMessaging::MessageCenterInstaller::SettingsData MessageCenter;
        CrossPromotion::CrossPromotionInstaller::SettingsData CrossPromotion;
    };

    static void Describe(Velder::TypeBuilder<BackendServicesInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;
};

} // namespace Tessaro::Service

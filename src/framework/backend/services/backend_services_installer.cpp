/*
 * Installs a fixed set of backend services, handing each installer its part of one shared settings
 * object. InstallBindings asks the container about each installer type in turn and creates only
 * those that are not installed yet. The Describe methods name the fields under which the settings
 * are known to reflection.
 */
#include "framework/backend/services/backend_services_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/binding_container.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::Service {
namespace {

// Decides by the installer's type alone: if one is there already, it keeps its own settings and
// those passed here are ignored.
template <class T, class Settings>
void InstallUnlessInstalled(IBindingContainer& container, const Settings& settings) {
    if (container.HasInstalled<T>()) {
        return;
    }
    const auto installer = Make<T>();
    // Must come before Install, as an installer reads its settings while it binds.
    // QualityStatsInstaller, for one, checks UseEmpty there.
    installer->Settings = settings;
    container.Install(installer);
}

} // namespace

VELDER_REGISTER(BackendServicesInstaller);

void BackendServicesInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("Sync", &SettingsData::Sync);
    type.Field("Login", &SettingsData::Login);
    type.Field("Events", &SettingsData::Events);
    type.Field("Notifications", &SettingsData::Notifications);
    type.Field("Crashes", &SettingsData::Crashes);
    type.Field("QualityStats", &SettingsData::QualityStats);
    type.Field("MessageCenter", &SettingsData::MessageCenter);
    type.Field("CrossPromotion", &SettingsData::CrossPromotion);
}

void BackendServicesInstaller::Describe(TypeBuilder<BackendServicesInstaller>& type) {
    type.Field("Settings", &BackendServicesInstaller::Settings);
}

// Each service is checked on its own, so a game can install one of them beforehand and still get
// the others from here.
void BackendServicesInstaller::InstallBindings(IBindingContainer& container) {
    InstallUnlessInstalled<ServerSync::ServerSyncInstaller>(container, Settings.Sync);
    InstallUnlessInstalled<Login::LoginInstaller>(container, Settings.Login);
    InstallUnlessInstalled<ServerEvents::ServerEventsInstaller>(container, Settings.Events);
    InstallUnlessInstalled<Notifications::NotificationInstaller>(container, Settings.Notifications);
    InstallUnlessInstalled<Crash::CrashInstaller>(container, Settings.Crashes);
    InstallUnlessInstalled<QualityStats::QualityStatsInstaller>(container, Settings.QualityStats);
    InstallUnlessInstalled<ServerMessaging::MessageCenterInstaller>(container, Settings.MessageCenter);
    InstallUnlessInstalled<CrossPromotion::CrossPromotionInstaller>(container, Settings.CrossPromotion);
}

} // namespace Tessaro::Service

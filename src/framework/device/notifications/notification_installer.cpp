/*
 * Chooses the notification services for the running platform and starts them. `InstallBindings`
 * registers only the factory; the services are made when something resolves them, as `Initialize`
 * does to request permission and pass on the channels.
 */
#include "framework/device/notifications/notification_installer.h"

#include "engine/core/application.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/collections/native/native_utils.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/device/notifications/android_notification_services.h"
#include "framework/device/notifications/empty_notification_services.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::Notifications {
namespace {

Ref<INotificationServices> CreateServices(IResolutionContainer& container) {
    switch (Application::Settings().platform) {
    // Only this case resolves the runner and the native utilities, so the other platforms start
    // without bindings for them.
    case RuntimePlatform::Android: {
        const auto runner = container.Resolve<Utils::ICoroutineRunner>();
        return Make<AndroidNotificationServices>(runner, container.Resolve<Utils::INativeUtils>());
    }
    case RuntimePlatform::IPhonePlayer:
        return Make<IosNotificationServices>();
    // Other platforms get services that do nothing, so callers need no platform check.
    default:
        return Make<EmptyNotificationServices>();
    }
}

} // namespace

void NotificationInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("AutoRegisterForRemote", &SettingsData::AutoRegisterForRemote);
    type.Field("channels", &SettingsData::channels);
}

void NotificationInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
    container.Bind<INotificationServices>().ToMethod(&CreateServices);
}

void NotificationInstaller::Initialize(IResolutionContainer& container) {
    const Ref<INotificationServices> services = container.Resolve<INotificationServices>();
    // When this is off, asking the player is left to whoever calls `RequestPermissions` later; the
    // channels are set up either way.
    if (Settings.AutoRegisterForRemote) {
        services->RequestPermissions();
    }
    services->SetupChannels(Settings.channels);
}

} // namespace Tessaro::Notifications

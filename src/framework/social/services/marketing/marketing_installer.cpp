/*
 * Wires install attribution: one installer provides the manager, the other a tracker for it to
 * use. Initialize resolves the manager, which runs CreateManager and then SetupManager.
 * SetupManager collects every bound IMarketingTracker, and that in turn runs the tracker factory
 * below. A tracker therefore has to be bound before the manager is first resolved, or it is not
 * added.
 */
#include "framework/social/services/marketing/marketing_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/data/storage/attr_storage.h"
#include "framework/data/storage/storage_installer.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/social/services/marketing/tessaro_apps_flyer.h"
#include "framework/social/services/marketing/tessaro_marketing_attribution_manager.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::Marketing {

void MarketingInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("DebugMode", &SettingsData::DebugMode);
}

void MarketingInstaller::Describe(TypeBuilder<MarketingInstaller>& type) {
    type.Field("Settings", &MarketingInstaller::Settings);
}
VELDER_REGISTER(MarketingInstaller);

void MarketingInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
    container.Bind<IMarketingAttributionManager>().ToMethod(this, &MarketingInstaller::CreateManager,
                                                            &MarketingInstaller::SetupManager);
    container.Bind<IDisposable>().ToLookup<IMarketingAttributionManager>();
}

void MarketingInstaller::Initialize(IResolutionContainer& container) {
    // The result is dropped on purpose: resolving is what brings the manager into being, even if
    // nothing else has asked for it.
    container.Resolve<IMarketingAttributionManager>();
}

Ref<IMarketingAttributionManager> MarketingInstaller::CreateManager(IResolutionContainer& container) {
    // App events are optional and may be passed as null. The storage has no fallback and is asked
    // for by the persistent tag, so that binding must exist.
    return Make<TessaroMarketingAttributionManager>(
        container.Resolve<AppEvents::IAppEvents>({}, nullptr),
        container.Resolve<Attributes::IAttrStorage>(Base::StorageInstaller::PersistentTag));
}

void MarketingInstaller::SetupManager(IResolutionContainer& container,
                                      const Ref<IMarketingAttributionManager>& manager) {
    // The debug mode is set before any tracker is added, so the manager already knows it when
    // AddTracker runs.
    manager->SetDebugMode(Settings.DebugMode);
    for (const Ref<IMarketingTracker>& tracker : container.ResolveList<IMarketingTracker>()) {
        manager->AddTracker(tracker);
    }
    // Comes last, when the trackers are already in place. Without bound login data the manager is
    // given null.
    manager->SetLoginData(container.Resolve<Login::ILoginData>({}, nullptr));
}

void AppsFlyerInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("ActiveOnIOS", &SettingsData::ActiveOnIOS);
    type.Field("IosAppsFlyerKey", &SettingsData::IosAppsFlyerKey);
    type.Field("IosAppID", &SettingsData::IosAppID);
    type.Field("ActiveOnAndroid", &SettingsData::ActiveOnAndroid);
    type.Field("AndroidAppsFlyerKey", &SettingsData::AndroidAppsFlyerKey);
    type.Field("AndroidAppID", &SettingsData::AndroidAppID);
}

void AppsFlyerInstaller::Describe(TypeBuilder<AppsFlyerInstaller>& type) {
    type.Field("Settings", &AppsFlyerInstaller::Settings);
}
VELDER_REGISTER(AppsFlyerInstaller);

void AppsFlyerInstaller::InstallBindings(IBindingContainer& container) {
    // An inactive tracker leaves no binding at all, so the manager's tracker list simply lacks it.
    if (!Settings.ActiveOnAndroid) {
        return;
    }
    container.Bind<TessaroAppsFlyer>().ToMethod([this](IResolutionContainer&) {
        const auto tracker = Make<TessaroAppsFlyer>();
        // Key and id must be assigned before Init, which hands both to the attribution library.
        // They are read from Settings when the tracker is made, so the installer has to outlive
        // this factory.
        tracker->AppsFlyerKey = Settings.AndroidAppsFlyerKey;
        tracker->AppID = Settings.AndroidAppID;
        tracker->Init();
        return tracker;
    });
    container.Bind<IMarketingTracker>().ToLookup<TessaroAppsFlyer>();
    container.Bind<IDisposable>().ToLookup<TessaroAppsFlyer>();
}

} // namespace Tessaro::Marketing

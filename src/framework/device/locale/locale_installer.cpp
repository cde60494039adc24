#include "framework/device/locale/locale_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/http/i_http_client.h"
#include "framework/data/storage/attr_storage.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/hardware/i_app_info.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::Locale {
namespace {

constexpr const char* kPersistentTag = "persistent";

} // namespace

VELDER_REGISTER(LocaleInstaller);

void LocaleInstaller::LocalizationSettings::Describe(TypeBuilder<LocalizationSettings>& type) {
    type.Field("ServerUrl", &LocalizationSettings::ServerUrl);
    type.Field("ProjectId", &LocalizationSettings::ProjectId);
    type.Field("EnvironmentsData", &LocalizationSettings::EnvironmentsData);
    type.Field("BundleDir", &LocalizationSettings::BundleDir);
    type.Field("ShowKeysOnDevMode", &LocalizationSettings::ShowKeysOnDevMode);
    type.Field("SupportedLanguages", &LocalizationSettings::SupportedLanguages);
    type.Field("Timeout", &LocalizationSettings::Timeout);
}

void LocaleInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("UseAlwaysDeviceLanguage", &SettingsData::UseAlwaysDeviceLanguage);
    type.Field("Localization", &SettingsData::Localization);
    type.Field("TimeTextIdentifiers", &SettingsData::TimeTextIdentifiers);
}

void LocaleInstaller::Describe(TypeBuilder<LocaleInstaller>& type) {
    type.Field("Settings", &LocaleInstaller::Settings);
}

void LocaleInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<bool>(UseAlwaysDeviceLanguageTag).ToInstance(Settings.UseAlwaysDeviceLanguage);
    container.Bind<Localization>().ToGetter<ILocalizationManager>(
        [](const auto& manager) { return manager->Localization(); });
    container.Bind<ILocalizationManager>().ToMethod(this, &LocaleInstaller::CreateLocalizationManager,
                                                    &LocaleInstaller::SetupLocalizationManager);
    container.Bind<IDisposable>().ToLookup<ILocalizationManager>();
}

Ref<LocalizationManager> LocaleInstaller::CreateLocalizationManager(IResolutionContainer& container) const {
    const auto manager = Make<LocalizationManager>(container.Resolve<Attributes::IAttrStorage>(kPersistentTag));
    manager->TimeTids = Settings.TimeTextIdentifiers;
    manager->SetUseAlwaysDeviceLanguage(Settings.UseAlwaysDeviceLanguage);
    return manager;
}

void LocaleInstaller::SetupLocalizationManager(IResolutionContainer& container,
                                               const Ref<LocalizationManager>& manager) const {
    const LocalizationSettings& settings = Settings.Localization;
    manager->HttpClient = container.Resolve<Network::IHttpClient>();
    manager->AppInfo = container.Resolve<Hardware::IAppInfo>();
    manager->BackendEnvironments = container.Resolve<Base::IBackendEnvironment>();
    manager->SetAppEvents(container.Resolve<AppEvents::IAppEvents>());
    manager->Location.ServerUrl = settings.ServerUrl;
    manager->Location.ProjectId = settings.ProjectId;
    manager->Location.EnvironmentsData = settings.EnvironmentsData;
    manager->Timeout = settings.Timeout;
    manager->BundleDir = settings.BundleDir;
    manager->SetSupportedLanguages(settings.SupportedLanguages);
    manager->Localization()->SetShowKeysOnDevMode(settings.ShowKeysOnDevMode);
}

} // namespace Tessaro::Locale

#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/device/locale/languages.h"
#include "framework/device/locale/localization_manager.h"

namespace Tessaro::Locale {

/// Binds the localization manager, and the table that it fills.
class LocaleInstaller final : public Dependency::ServiceInstaller {
public:
    struct LocalizationSettings {
        static void Describe(Velder::TypeBuilder<LocalizationSettings>& type);

        /// See `LocationData`.
        std::string ServerUrl;
        std::string ProjectId = LocationData::DefaultProjectId;
        std::vector<EnvironmentData> EnvironmentsData;
        std::string BundleDir = LocalizationManager::DefaultBundleDir;
        bool ShowKeysOnDevMode = true;
        std::vector<std::string> SupportedLanguages = Languages::DefaultSupportedLanguages();
        float Timeout = LocalizationManager::DefaultTimeout;
    };

    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        bool UseAlwaysDeviceLanguage = true;
        LocalizationSettings Localization;
        LocalizationManager::TimeTextIdentifiers TimeTextIdentifiers;
    };

    static constexpr const char* UseAlwaysDeviceLanguageTag = "use_always_device_language";

    static void Describe(Velder::TypeBuilder<LocaleInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;

private:
    Velder::Ref<LocalizationManager> CreateLocalizationManager(Dependency::IResolutionContainer& container) const;
    void SetupLocalizationManager(Dependency::IResolutionContainer& container,
                                  const Velder::Ref<LocalizationManager>& manager) const;
};

} // namespace Tessaro::Locale

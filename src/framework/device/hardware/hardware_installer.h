#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/device/hardware/analyzer/i_storage_analyzer.h"

namespace Tessaro::Hardware {

class IDeviceInfo;

/// Binds the running platform's device information with its four parts, the storage analyzer and the native utilities.
class HardwareInstaller final : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        /// Unless empty, these replace the application facts of a host that has no package to read them from.
        std::string AppSeedId;
        std::string AppId;
        std::string AppVersion;
        std::string AppShortVersion;
        std::string AppLanguage;
        std::string AppCountry;

        StorageAnalyzerConfig StorageAnalyzer;
    };

    static void Describe(Velder::TypeBuilder<HardwareInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void SetupDeviceInfo(Dependency::IResolutionContainer& container, const Velder::Ref<IDeviceInfo>& info) const;

    SettingsData Settings;

private:
    Velder::Ref<IDeviceInfo> CreateDeviceInfo(Dependency::IResolutionContainer& container) const;
    Velder::Ref<IStorageAnalyzer> CreateStorageAnalyzer(Dependency::IResolutionContainer& container) const;
};

} // namespace Tessaro::Hardware

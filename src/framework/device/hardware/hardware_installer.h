#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/device/hardware/analyzer/i_storage_analyzer.h"

namespace Tessaro::Utils {
class INativeUtils;
}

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

    /// The native utilities of each kind of host, over the application's facts; the empty ones need none.
    Velder::Ref<Utils::INativeUtils> CreateAndroidNativeUtils(Dependency::IResolutionContainer& container) const;
    Velder::Ref<Utils::INativeUtils> CreateIosNativeUtils(Dependency::IResolutionContainer& container) const;
    Velder::Ref<Utils::INativeUtils> CreateVelderNativeUtils(Dependency::IResolutionContainer& container) const;
    Velder::Ref<Utils::INativeUtils> CreateEmptyNativeUtils() const;

    SettingsData Settings;

private:
    Velder::Ref<IDeviceInfo> CreateDeviceInfo(Dependency::IResolutionContainer& container) const;
    Velder::Ref<IStorageAnalyzer> CreateStorageAnalyzer(Dependency::IResolutionContainer& container) const;
    Velder::Ref<Utils::INativeUtils> CreateNativeUtils(Dependency::IResolutionContainer& container) const;
};

} // namespace Tessaro::Hardware

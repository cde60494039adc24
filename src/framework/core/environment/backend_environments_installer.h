#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/core/environment/backend_environment.h"

namespace Tessaro::Base {

/// Binds `IBackendEnvironment`, with the environments that its asset lists.
class BackendEnvironmentsInstaller final : public Dependency::ServiceInstaller {
public:
    static constexpr const char* DefaultDevelopmentName = "Development";
    static constexpr const char* DefaultProductionName = "Production";
    /// Plain HTTP would expose the player's credentials, so this one never leaves the machine.
    static constexpr const char* DefaultDevelopmentUrl = "http://127.0.0.1:8080/api/v3";
    static constexpr const char* DefaultProductionUrl = "https://bootstrap.tessaro.example/api/v3";

    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        bool PersistsSelection = false;
        std::vector<Environment> Environments{
            {DefaultDevelopmentName, DefaultDevelopmentUrl, EnvironmentType::Development},
            {DefaultProductionName, DefaultProductionUrl, EnvironmentType::Production},
        };
    };

    struct DefaultEnvironmentsData {
        static void Describe(Velder::TypeBuilder<DefaultEnvironmentsData>& type);

        /// The environment of release builds on this platform.
        const std::string& CurrentProductionEnvironment() const;

        std::string IosProductionEnvironment = DefaultProductionName;
        std::string AndroidProductionEnvironment = DefaultProductionName;
        std::string CommonProductionEnvironment = DefaultDevelopmentName;
        /// The environment of development builds.
        std::string DefaultEnvironment = DefaultDevelopmentName;
    };

    static void Describe(Velder::TypeBuilder<BackendEnvironmentsInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;
    DefaultEnvironmentsData Defaults;

private:
    Velder::Ref<IBackendEnvironmentStorage> CreateStorage(Dependency::IResolutionContainer& container) const;
    Velder::Ref<BackendEnvironment> CreateEnvironment(Dependency::IResolutionContainer& container) const;
};

} // namespace Tessaro::Base

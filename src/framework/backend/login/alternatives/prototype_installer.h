/*
 * Declares an installer whose settings are plain described data, copied into a bound object when
 * the bindings are installed.
 */
#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::Login {

/// Binds the environment that `ConfigLogin` needs.
class PrototypeInstaller final : public Dependency::ServiceInstaller {
public:
    // A described type of its own, so that Settings can be described as one nested field.
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        std::string EntryScene;
        std::string GameId;
        std::string Environment;
    };

    static void Describe(Velder::TypeBuilder<PrototypeInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;
};

} // namespace Tessaro::Login

#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/resolution_container.h"

namespace Velder {
class VelderEntity;
}

/// Stands in a scene's list, and pushes that scene's first screen once the services are initialised.
class GUISceneInstaller final : public Tessaro::Dependency::Installer, public Tessaro::Dependency::IInitializable {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        Velder::Ref<Velder::VelderEntity> InitialScreenPrefab;
        bool InitialScreenAnimation = false;
    };

    static void Describe(Velder::TypeBuilder<GUISceneInstaller>& type);

    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override;
    void Initialize(Tessaro::Dependency::IResolutionContainer& container) override;

    SettingsData Settings;
};

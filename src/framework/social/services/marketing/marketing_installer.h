/*
 * Declares two installers that meet only through the container: one binds trackers, the other
 * gathers them into the attribution manager. Neither refers to the other, so a further tracker
 * needs just its own IMarketingTracker binding.
 */
#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::Marketing {

// Only Refs to it appear in the signatures, so users of this header need not include the manager's
// interface.
class IMarketingAttributionManager;

/// Binds the attribution manager, which exists before the game loads, with every tracker that is bound.
class MarketingInstaller final : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        bool DebugMode = false;
    };

    static void Describe(Velder::TypeBuilder<MarketingInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;

    SettingsData Settings;

private:
    // Creation is kept apart from setup: this makes the bare manager, and SetupManager then fills
    // it with debug mode, trackers and login data.
    Velder::Ref<IMarketingAttributionManager> CreateManager(Dependency::IResolutionContainer& container);
    void SetupManager(Dependency::IResolutionContainer& container,
                      const Velder::Ref<IMarketingAttributionManager>& manager);
};

/// Binds the device's attribution tracker where the settings make it active.
class AppsFlyerInstaller final : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        bool ActiveOnIOS = false;
        std::string IosAppsFlyerKey;
        std::string IosAppID;
        // Off by default, in which case InstallBindings returns without binding anything.
        bool ActiveOnAndroid = false;
        std::string AndroidAppsFlyerKey;
        std::string AndroidAppID;
    };

    static void Describe(Velder::TypeBuilder<AppsFlyerInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;
};

} // namespace Tessaro::Marketing

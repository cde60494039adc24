#pragma once

#include "framework/backend/login/links/i_link.h"
#include "framework/core/dependency/installer.h"

namespace Tessaro::Social {

/// Binds the Facebook service and, unless told not to, offers its account link to the login.
class FacebookInstaller final : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        bool UseEmpty = false;
        bool LoginLink = true;
        Login::LinkMode LoginLinkMode = Login::LinkMode::Auto;
        bool LoginWithUi = false;
    };

    static void Describe(Velder::TypeBuilder<FacebookInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;
};

/// Binds the games service and, unless told not to, offers its account link to the login.
class GoogleInstaller final : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        bool UseEmpty = false;
        bool LoginLink = true;
        Login::LinkMode LoginLinkMode = Login::LinkMode::Auto;
        bool LoginWithUi = true;
    };

    static void Describe(Velder::TypeBuilder<GoogleInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;
    /// Points the service's statistics at the event tracker.
    void Initialize(Dependency::IResolutionContainer& container) override;

    SettingsData Settings;
};

/// Binds the local Game Center player. No account link is offered.
class GameCenterInstaller final : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        bool UseEmpty = false;
        bool LoginLink = true;
        Login::LinkMode LoginLinkMode = Login::LinkMode::Auto;
        bool LoadAchievements = false;
    };

    static void Describe(Velder::TypeBuilder<GameCenterInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;
};

} // namespace Tessaro::Social

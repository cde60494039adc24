#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::Dependency {
class IResolutionContainer;
}

namespace Tessaro::Login {

class TessaroLogin;

/// Binds one of the three logins, as `ILogin` and as `ILoginData`.
class LoginInstaller final : public Dependency::ServiceInstaller {
public:
    enum class TypeLogin { Backend, Config, Empty };

    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        LoginInstaller::TypeLogin TypeLogin = LoginInstaller::TypeLogin::Backend;
        float Timeout = 120;
        float ActivityTimeout = 15;
        bool AutoupdateFriends = true;
        std::uint32_t AutoupdateFriendsPhotoSize = 0;
        std::uint32_t MaxSecurityTokenErrorRetries = 5;
        std::uint32_t MaxConnectivityErrorRetries = 0;
        bool EnableLinkConfirmRetries = false;
        std::uint32_t UserMappingsBlock = 50;
    };

    static void Describe(Velder::TypeBuilder<LoginInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;

private:
    void BindBackendLogin(Dependency::IBindingContainer& container);
    Velder::Ref<TessaroLogin> CreateLogin(Dependency::IResolutionContainer& container) const;
    void SetupLogin(Dependency::IResolutionContainer& container, const Velder::Ref<TessaroLogin>& login) const;
};

} // namespace Tessaro::Login

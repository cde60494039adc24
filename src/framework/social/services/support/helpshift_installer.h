#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/social/services/support/i_helpshift.h"

namespace Tessaro::Attributes {
class Attr;
}
namespace Tessaro::Login {
class ILogin;
}

namespace Tessaro::Helpshift {

class VelderHelpshift;

/// Binds the support desk, which learns the player's id and importance from every login.
class HelpshiftInstaller final : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        bool UseEmpty = false;
        HelpshiftConfiguration::ContactMode Mode = HelpshiftConfiguration::ContactMode::CONTACT_US_ALWAYS;
        bool SearchOnNewConversationEnabled = false;
        bool ConversationResolutionQuestionEnabled = false;
    };

    /// The desk's own credentials. The desk reads them from the application's build, not from here.
    struct InstallData {
        static void Describe(Velder::TypeBuilder<InstallData>& type);

        std::string ApiKey;
        std::string DomainName;
        std::string IosAppId;
        std::string AndroidAppId;
    };

    static void Describe(Velder::TypeBuilder<HelpshiftInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;
    InstallData InstallSettings;

private:
    Velder::Ref<VelderHelpshift> CreateHelpshift(Dependency::IResolutionContainer& container);
    void SetupHelpshift(Dependency::IResolutionContainer& container, const Velder::Ref<VelderHelpshift>& helpshift);
    void OnNewGenericData(const Velder::Ref<Attributes::Attr>& data);

    Velder::Ref<IHelpshift> _helpshift;
    Velder::Weak<Login::ILogin> _login;
};

} // namespace Tessaro::Helpshift

#include "framework/social/services/support/helpshift_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/login/answer/generic_data.h"
#include "framework/backend/login/i_login.h"
#include "framework/device/hardware/i_device_info.h"
#include "framework/device/locale/i_localization_manager.h"
#include "framework/device/notifications/i_notification_services.h"
#include "framework/social/services/support/velder_helpshift.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::Helpshift {

void HelpshiftInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("UseEmpty", &SettingsData::UseEmpty);
    type.Field("Mode", &SettingsData::Mode);
    type.Field("SearchOnNewConversationEnabled", &SettingsData::SearchOnNewConversationEnabled);
    type.Field("ConversationResolutionQuestionEnabled", &SettingsData::ConversationResolutionQuestionEnabled);
}

void HelpshiftInstaller::InstallData::Describe(TypeBuilder<InstallData>& type) {
    type.Field("ApiKey", &InstallData::ApiKey);
    type.Field("DomainName", &InstallData::DomainName);
    type.Field("IosAppId", &InstallData::IosAppId);
    type.Field("AndroidAppId", &InstallData::AndroidAppId);
}

void HelpshiftInstaller::Describe(TypeBuilder<HelpshiftInstaller>& type) {
    type.Field("Settings", &HelpshiftInstaller::Settings);
    type.Field("InstallSettings", &HelpshiftInstaller::InstallSettings);
}
VELDER_REGISTER(HelpshiftInstaller);

void HelpshiftInstaller::InstallBindings(IBindingContainer& container) {
    if (Settings.UseEmpty) {
        container.Bind<IHelpshift>().ToSingle<EmptyHelpshift>();
        return;
    }
    container.Bind<IHelpshift>().ToMethod(this, &HelpshiftInstaller::CreateHelpshift,
                                          &HelpshiftInstaller::SetupHelpshift);
}

Ref<VelderHelpshift> HelpshiftInstaller::CreateHelpshift(IResolutionContainer& container) {
    const HelpshiftConfiguration config{Settings.Mode, Settings.SearchOnNewConversationEnabled,
                                        Settings.ConversationResolutionQuestionEnabled};
    const auto helpshift = Make<VelderHelpshift>(config, container.Resolve<Hardware::IDeviceInfo>({}, nullptr));
    _helpshift = helpshift;
    return helpshift;
}

void HelpshiftInstaller::SetupHelpshift(IResolutionContainer& container, const Ref<VelderHelpshift>& helpshift) {
    helpshift->LocalizationManager = container.Resolve<Locale::ILocalizationManager>({}, nullptr);
    helpshift->NotificationServices = container.Resolve<Notifications::INotificationServices>({}, nullptr);
    const Ref<Login::ILogin> login = container.Resolve<Login::ILogin>({}, nullptr);
    if (login) {
        _login = login;
        login->NewGenericDataEvent.Remove(this, &HelpshiftInstaller::OnNewGenericData);
        login->NewGenericDataEvent.Add(this, &HelpshiftInstaller::OnNewGenericData);
    }
    helpshift->Enable();
}

void HelpshiftInstaller::OnNewGenericData(const Ref<Attributes::Attr>& /*data*/) {
    // The login that raises the event holds the data that it has just read.
    const Ref<Login::ILogin> login = _login;
    if (!login || !_helpshift) {
        return;
    }
    const Ref<Login::GenericData> data = login->Data();
    const std::string importance = data ? data->UserImportance : std::string();
    const std::string userId = std::to_string(login->UserId());
    if (!userId.empty()) {
        _helpshift->SetUserData(Make<HelpshiftCustomer>(userId, std::vector<std::string>{importance}));
    }
}

} // namespace Tessaro::Helpshift

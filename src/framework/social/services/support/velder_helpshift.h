#pragma once

#include "framework/social/services/support/i_helpshift.h"

namespace Tessaro::Hardware {
class IDeviceInfo;
}
namespace Tessaro::Locale {
class ILocalizationManager;
}
namespace Tessaro::Notifications {
class INotificationServices;
}

namespace Tessaro::Helpshift {

/// The support desk of the device, told who the player is and which language they read.
class VelderHelpshift final : public Velder::Object, public IHelpshift {
public:
    VelderHelpshift(HelpshiftConfiguration config, Velder::Ref<Hardware::IDeviceInfo> deviceInfo);

    static std::string GetContactModeString(HelpshiftConfiguration::ContactMode mode);

    HelpshiftConfiguration Configuration() const override { return _config; }
    Velder::Ref<HelpshiftCustomer> UserData() const override { return _userData; }
    void SetUserData(Velder::Ref<HelpshiftCustomer> customer) override;
    bool IsEnabled() const override { return _enabled; }
    void Enable() override;
    void ShowFAQ(const std::string& sectionId = {}) override;
    void ShowConversation() override;
    void OpenFromPush(const std::string& issueId) override;
    int PendingNotificationsCount() const override;
    void AddFlows(std::vector<ValueMap> flows) override;

    /// What every screen of the desk is opened with.
    const ValueMap& ConfigMap() const { return _configMap; }

    Velder::Ref<Locale::ILocalizationManager> LocalizationManager;
    Velder::Ref<Notifications::INotificationServices> NotificationServices;

private:
    void OnDeviceTokenReceived(bool validToken, const std::string& deviceToken);
    void UpdateLanguage();
    void UpdateCustomerData();
    void IdentifyCustomer();

    Velder::Ref<Hardware::IDeviceInfo> _deviceInfo;
    HelpshiftConfiguration _config;
    bool _enabled = false;
    ValueMap _configMap;
    Velder::Ref<HelpshiftCustomer> _userData;
};

/// Bound when the game has no support desk: no screen ever opens.
class EmptyHelpshift final : public Velder::Object, public IHelpshift {
public:
    HelpshiftConfiguration Configuration() const override { return {}; }
    Velder::Ref<HelpshiftCustomer> UserData() const override;
    void SetUserData(Velder::Ref<HelpshiftCustomer> customer) override;
    bool IsEnabled() const override { return false; }
    void Enable() override {}
    void ShowFAQ(const std::string& = {}) override {}
    void ShowConversation() override {}
    void OpenFromPush(const std::string&) override {}
    int PendingNotificationsCount() const override { return 0; }
    void AddFlows(std::vector<ValueMap>) override {}
};

} // namespace Tessaro::Helpshift

#include "framework/social/services/support/velder_helpshift.h"

#include "engine/core/exception.h"
#include "framework/device/hardware/i_device_info.h"
#include "framework/device/locale/i_localization_manager.h"
#include "framework/device/notifications/i_notification_services.h"
#include "host/social/support_desk.h"

using namespace Velder;

namespace Tessaro::Helpshift {
namespace {

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

/// Shared by every empty desk, as the game sees only one.
Ref<HelpshiftCustomer>& EmptyCustomer() {
    static Ref<HelpshiftCustomer> customer = Make<HelpshiftCustomer>("0");
    return customer;
}

} // namespace

VelderHelpshift::VelderHelpshift(HelpshiftConfiguration config, Ref<Hardware::IDeviceInfo> deviceInfo)
    : _deviceInfo(std::move(deviceInfo)), _config(config) {}

std::string VelderHelpshift::GetContactModeString(HelpshiftConfiguration::ContactMode mode) {
    switch (mode) {
    case HelpshiftConfiguration::ContactMode::CONTACT_US_NEVER:
        return "never";
    case HelpshiftConfiguration::ContactMode::CONTACT_US_AFTER_VIEWING_FAQS:
        return "after_viewing_faqs";
    case HelpshiftConfiguration::ContactMode::CONTACT_US_ALWAYS:
        break;
    }
    return "always";
}

void VelderHelpshift::Enable() {
    if (_enabled) {
        throw InvalidOperationException("Already initialized Helpshift");
    }
    _configMap.Set("enableContactUs", GetContactModeString(_config.Mode));
    _configMap.Set("showSearchOnNewConversation", YesNo(_config.SearchOnNewConversationEnabled));
    _configMap.Set("showConversationResolutionQuestion", YesNo(_config.ConversationResolutionQuestionEnabled));
    UpdateCustomerData();
    Host::SupportDesk::Install();
    _enabled = true;
    if (NotificationServices) {
        NotificationServices->RegisterForRemoteToken({this, &VelderHelpshift::OnDeviceTokenReceived});
    }
    UpdateLanguage();
}

void VelderHelpshift::OnDeviceTokenReceived(bool validToken, const std::string& deviceToken) {
    if (!_enabled) {
        return;
    }
    Host::SupportDesk::RegisterDelegates();
    if (validToken) {
        Host::SupportDesk::RegisterDeviceToken(deviceToken);
    }
}

void VelderHelpshift::UpdateLanguage() {
    if (_enabled && LocalizationManager) {
        Host::SupportDesk::SetLanguage(LocalizationManager->SelectedLanguage());
    }
}

void VelderHelpshift::SetUserData(Ref<HelpshiftCustomer> customer) {
    _userData = std::move(customer);
    UpdateCustomerData();
}

void VelderHelpshift::UpdateCustomerData() {
    if (!_enabled || !_userData) {
        return;
    }
    if (!_userData->UserId.empty()) {
        Host::SupportDesk::SetUserIdentifier(_userData->UserId);
    }
    ValueMap metadata;
    if (!_userData->CustomerTags.empty()) {
        metadata.Set("hs-tags", _userData->CustomerTags);
    }
    _userData->CustomMetaData.Set("ifda", _deviceInfo ? _deviceInfo->AdvertisingId() : std::string());
    for (const Host::SupportEntry& entry : _userData->CustomMetaData.Entries()) {
        metadata.Set(entry.Key, entry.Value);
    }
    _configMap.Set("hs-custom-metadata", std::move(metadata));
}

void VelderHelpshift::IdentifyCustomer() {
    if (_userData) {
        Host::SupportDesk::SetUserIdentifier(_userData->UserId);
    }
}

void VelderHelpshift::ShowFAQ(const std::string& sectionId) {
    if (!_enabled) {
        return;
    }
    UpdateLanguage();
    IdentifyCustomer();
    if (sectionId.empty()) {
        Host::SupportDesk::ShowFAQs(_configMap);
    } else {
        Host::SupportDesk::ShowSingleFAQ(sectionId, _configMap);
    }
}

void VelderHelpshift::ShowConversation() {
    if (!_enabled) {
        return;
    }
    IdentifyCustomer();
    UpdateLanguage();
    Host::SupportDesk::ShowConversation(_configMap);
}

void VelderHelpshift::OpenFromPush(const std::string& issueId) {
    if (_enabled) {
        Host::SupportDesk::HandlePush(issueId);
    }
}

int VelderHelpshift::PendingNotificationsCount() const {
    return _enabled ? Host::SupportDesk::UnreadCount() : 0;
}

void VelderHelpshift::AddFlows(std::vector<ValueMap> flows) {
    _configMap.Set("customContactUsFlows", std::move(flows));
}

Ref<HelpshiftCustomer> EmptyHelpshift::UserData() const {
    return EmptyCustomer();
}

void EmptyHelpshift::SetUserData(Ref<HelpshiftCustomer> customer) {
    EmptyCustomer() = std::move(customer);
}

} // namespace Tessaro::Helpshift

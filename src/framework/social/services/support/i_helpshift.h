#pragma once

#include "engine/core/object.h"
#include "host/support/support_values.h"

namespace Tessaro::Helpshift {

using ValueMap = Host::SupportMap;

/// How the support desk's screens behave.
struct HelpshiftConfiguration {
    enum class ContactMode { CONTACT_US_ALWAYS, CONTACT_US_NEVER, CONTACT_US_AFTER_VIEWING_FAQS };

    ContactMode Mode = ContactMode::CONTACT_US_ALWAYS;
    bool SearchOnNewConversationEnabled = false;
    bool ConversationResolutionQuestionEnabled = false;
};

/// The player, as the support team sees them.
class HelpshiftCustomer final : public Velder::Object {
public:
    explicit HelpshiftCustomer(std::string userId, std::vector<std::string> tags = {}, ValueMap customMetaData = {})
        : UserId(std::move(userId)), CustomerTags(std::move(tags)), CustomMetaData(std::move(customMetaData)) {}

    std::string UserId;
    std::vector<std::string> CustomerTags;
    ValueMap CustomMetaData;
};

/// The help centre: frequent questions, and a conversation with the support team.
class IHelpshift {
public:
    virtual ~IHelpshift() = default;

    virtual HelpshiftConfiguration Configuration() const = 0;
    virtual Velder::Ref<HelpshiftCustomer> UserData() const = 0;
    virtual void SetUserData(Velder::Ref<HelpshiftCustomer> customer) = 0;

    virtual bool IsEnabled() const = 0;
    /// Once only. Until then no screen opens.
    virtual void Enable() = 0;

    /// The single question with that id or, without one, all of them.
    virtual void ShowFAQ(const std::string& sectionId = {}) = 0;
    virtual void ShowConversation() = 0;
    virtual void OpenFromPush(const std::string& issueId) = 0;
    /// The replies that the player has not read.
    virtual int PendingNotificationsCount() const = 0;
    /// Ways to contact the team that replace the plain conversation.
    virtual void AddFlows(std::vector<ValueMap> flows) = 0;
};

} // namespace Tessaro::Helpshift

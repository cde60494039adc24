/*
 * Declares the Google Play link, which fills in the account lookups that ServiceLink builds on and
 * holds its service weakly.
 */
#pragma once

#include "framework/backend/login/links/kinds/service_link.h"

namespace Tessaro::Social {
class IGoogle;
}

namespace Tessaro::Login {

/// The link to the player's Google Play Games account.
class GooglePlayLink final : public ServiceLink {
public:
    static constexpr const char* LinkName = "gp";

    explicit GooglePlayLink(Velder::Weak<Social::IGoogle> google, LinkMode mode = LinkMode::Auto,
                            bool silentLogin = false);

    void Login(Base::ErrorDelegate callback) override;
    void UpdateUser(const Velder::Ref<User>& user) override;
    Velder::Ref<Attributes::AttrDic> GetLinkData() override;
    // Says no for everyone, even for those whom FriendAccounts lists; the friends still reach the
    // backend mappings through GetFriendsData in the base.
    bool IsFriend(const Velder::Ref<User>&) override { return false; }
    void Dispose() override;

private:
    bool IsServiceConnected() const override;
    std::optional<Account> OwnAccount() const override;
    std::vector<Account> FriendAccounts() const override;

    Velder::Weak<Social::IGoogle> _google;
    bool _silentLogin;
};

} // namespace Tessaro::Login

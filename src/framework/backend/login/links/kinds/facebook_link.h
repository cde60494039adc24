#pragma once

#include "framework/backend/login/links/kinds/service_link.h"

namespace Tessaro::Social {
class IFacebook;
}

namespace Tessaro::Login {

/// The link to the player's Facebook account.
class FacebookLink final : public ServiceLink {
public:
    static constexpr const char* LinkName = "fb";

    explicit FacebookLink(Velder::Weak<Social::IFacebook> facebook, LinkMode mode = LinkMode::Auto,
                          bool loginWithUi = true);

    /// Not being logged in is no failure for a login that may not show the dialog.
    void Login(Base::ErrorDelegate callback) override;
    void Logout() override { Logout({}); }
    void Logout(Base::ErrorDelegate callback);
    void NotifyAppRequestRecipients(const Velder::Ref<AppRequest>& request, Base::ErrorDelegate callback) override;
    Velder::Ref<Attributes::AttrDic> GetLinkData() override;
    void UpdateUserPhoto(const Velder::Ref<User>& user, std::uint32_t photoSize, Base::ErrorDelegate callback) override;
    void Dispose() override;

private:
    bool IsServiceConnected() const override;
    std::optional<Account> OwnAccount() const override;
    std::vector<Account> FriendAccounts() const override;
    void OnServiceStateChanged();

    Velder::Weak<Social::IFacebook> _facebook;
    bool _loginWithUi;
};

} // namespace Tessaro::Login

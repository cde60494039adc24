/*
 * Connects Google Play to the common link code in ServiceLink, which asks it for the connection,
 * the player's account and the friends. It also supplies the account data that the backend needs.
 */
#include "framework/backend/login/links/kinds/google_play_link.h"

#include "framework/data/attributes/attr.h"
#include "framework/social/google/i_google.h"

using namespace Velder;
using namespace Tessaro::Social;
using Tessaro::Attributes::AttrDic;

namespace Tessaro::Login {

GooglePlayLink::GooglePlayLink(Weak<IGoogle> google, LinkMode mode, bool silentLogin)
    : ServiceLink(LinkName, mode, google->IsConnected()), _google(std::move(google)), _silentLogin(silentLogin) {
    // Bound straight to UpdateState, so every event of the service raises the link's state to its
    // listeners, even if it is the same as before.
    _google->StateChangeEvent.Add(this, &GooglePlayLink::UpdateState);
}

void GooglePlayLink::Dispose() {
    if (_google) {
        _google->StateChangeEvent.Remove(this, &GooglePlayLink::UpdateState);
    }
}

void GooglePlayLink::Login(Base::ErrorDelegate callback) {
    _google->Login(std::move(callback), _silentLogin);
}

void GooglePlayLink::UpdateUser(const Ref<User>& user) {
    // The base looks the user up among the service's accounts, so this is skipped until there is a
    // signed-in player.
    if (_google->IsConnected() && _google->User()) {
        ServiceLink::UpdateUser(user);
    }
}

Ref<AttrDic> GooglePlayLink::GetLinkData() {
    const Ref<GoogleUser> user = _google->User();
    // An empty result tells AccountLinks::Report that there is no account to send.
    if (!user || user->UserId.empty()) {
        return Make<AttrDic>();
    }
    return AttrDic::Of(
        {{"gp_external_id", user->UserId}, {"gp_user_name", user->Name}, {"gp_access_token", _google->AccessToken()}});
}

bool GooglePlayLink::IsServiceConnected() const {
    return _google->IsConnected();
}

std::optional<ServiceLink::Account> GooglePlayLink::OwnAccount() const {
    const Ref<GoogleUser> user = _google->User();
    return user ? std::optional(Account{user->UserId, user->Name}) : std::nullopt;
}

std::vector<ServiceLink::Account> GooglePlayLink::FriendAccounts() const {
    std::vector<Account> accounts;
    for (const Ref<GoogleUser>& user : _google->Friends()) {
        accounts.push_back({user->UserId, user->Name});
    }
    return accounts;
}

} // namespace Tessaro::Login

/*
 * Holds what the links to the services have in common: the state and its listeners, and the
 * writing of accounts into users and friend mappings. A subclass supplies IsServiceConnected,
 * OwnAccount and FriendAccounts, and calls UpdateState when its service changes.
 */
#include "framework/backend/login/links/kinds/service_link.h"

#include "framework/data/attributes/attr.h"

using namespace Velder;
using Tessaro::Base::Error;
using Tessaro::Base::ErrorDelegate;

namespace Tessaro::Login {

ServiceLink::ServiceLink(std::string name, LinkMode mode, bool connected)
    : _name(std::move(name)), _mode(mode), _state(connected ? LinkState::Connected : LinkState::Disconnected) {}

void ServiceLink::UpdateState() {
    _state = IsServiceConnected() ? LinkState::Connected : LinkState::Disconnected;
    _stateChanged.Raise(_state);
}

ErrorDelegate ServiceLink::Ignoring(int code, ErrorDelegate callback) {
    // Only the given code is turned into an empty error; any other error passes through unchanged.
    return {this, [code, callback](const Error& error) { callback(error.Code == code ? Error() : error); }};
}

void ServiceLink::UpdateUser(const Ref<User>& user) {
    if (const std::optional<Account> account = FindAccount(*user)) {
        user->AddName(account->name);
    }
}

void ServiceLink::UpdateLocalUser(const Ref<LocalUser>& user) {
    // The service may still know an account while it is not connected, so both are checked before
    // the user gets the link.
    if (const std::optional<Account> own = OwnAccount(); own && IsServiceConnected()) {
        user->AddLink(own->id, _name);
        user->AddName(own->name, _name);
    }
}

void ServiceLink::GetFriendsData(std::vector<UserMapping>& mappings) {
    for (const Account& account : FriendAccounts()) {
        mappings.push_back({account.id, _name});
    }
}

std::optional<ServiceLink::Account> ServiceLink::FindAccount(const User& user) const {
    // The player's own account is tried before the friends.
    if (std::optional<Account> own = OwnAccount(); own && user.HasLink(_name, own->id)) {
        return own;
    }
    for (const Account& account : FriendAccounts()) {
        if (user.HasLink(_name, account.id)) {
            return account;
        }
    }
    return std::nullopt;
}

void ServiceLink::GetUserIdsFromLinkData(Ref<Attributes::Attr> linkData, std::vector<std::string>& ids) const {
    // Goes down through nested dictionaries under the link's name until something else is found.
    // For the name "fb", {"fb": "1"} adds 1 and {"fb": ["1", "2"]} adds both.
    while (linkData && linkData->IsDic()) {
        linkData = linkData->AsDic()->Get(_name);
    }
    if (Attributes::Attr::IsNullOrEmpty(linkData)) {
        return;
    }
    if (linkData->IsValue()) {
        ids.push_back(linkData->ToString());
        return;
    }
    for (const Ref<Attributes::Attr>& id : linkData->AsList()) {
        ids.push_back(id->AsValue()->ToString());
    }
}

} // namespace Tessaro::Login

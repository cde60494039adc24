#pragma once

#include "engine/core/event.h"
#include "framework/backend/login/links/i_link.h"
#include "framework/backend/login/users/user.h"

namespace Tessaro::Attributes {
class Attr;
}

namespace Tessaro::Login {

/// What the links to the social services share: the mode, the state with its listeners, and matching the game's users
/// with the service's accounts. By default a service has no logout, no app requests and no photos.
class ServiceLink : public Velder::Object, public ILink {
public:
    std::string Name() const override { return _name; }
    LinkState State() const override { return _state; }
    LinkMode Mode() const override { return _mode; }
    void SetMode(LinkMode mode) override { _mode = mode; }
    void AddStateChangeDelegate(StateChangeDelegate callback) override { _stateChanged.Add(std::move(callback)); }
    void ClearStateChangeDelegate() override { _stateChanged.Clear(); }

    void Logout() override {}
    void NotifyAppRequestRecipients(const Velder::Ref<AppRequest>&, Base::ErrorDelegate callback) override {
        callback({});
    }
    void UpdateUserPhoto(const Velder::Ref<User>&, std::uint32_t, Base::ErrorDelegate callback) override {
        callback({});
    }

    void UpdateUser(const Velder::Ref<User>& user) override;
    void UpdateLocalUser(const Velder::Ref<LocalUser>& user) override;
    void GetFriendsData(std::vector<UserMapping>& mappings) override;
    bool IsFriend(const Velder::Ref<User>& user) override { return FindAccount(*user).has_value(); }

    /// Appends the ids that grouped link data holds under this link's name.
    void GetUserIdsFromLinkData(Velder::Ref<Attributes::Attr> linkData, std::vector<std::string>& ids) const;

protected:
    struct Account {
        std::string id;
        std::string name;
    };

    ServiceLink(std::string name, LinkMode mode, bool connected);

    virtual bool IsServiceConnected() const = 0;
    virtual std::optional<Account> OwnAccount() const = 0;
    virtual std::vector<Account> FriendAccounts() const = 0;

    bool HasStateListeners() const { return _stateChanged.HasListeners(); }
    /// Takes the state from the service and tells the listeners, changed or not.
    void UpdateState();
    /// A callback that passes an error of this code on as success.
    Base::ErrorDelegate Ignoring(int code, Base::ErrorDelegate callback);

private:
    std::optional<Account> FindAccount(const User& user) const;

    std::string _name;
    LinkMode _mode;
    LinkState _state;
    Velder::Event<LinkState> _stateChanged;
};

} // namespace Tessaro::Login

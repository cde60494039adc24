#pragma once

#include "framework/backend/login/users/user_mapping.h"
#include "framework/core/base/error.h"
#include "framework/core/disposable.h"

#include <vector>

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::Login {

class AppRequest;
class LocalUser;
class User;

enum class LinkState { Connected, Disconnected, Unknown };
/// When a link signs in: after every login, when the game asks for the links, or only when asked for by itself.
enum class LinkMode { Auto, Normal, Manual };
/// A conflict between this user and the account's owner; "loose" is a user or an account without a link.
enum class LinkConfirmType { None, LinkedToLoose, LinkedToLinked, LooseToLinked };
enum class LinkConfirmDecision { Cancel, Keep, Change };

using StateChangeDelegate = Velder::Delegate<void(LinkState)>;

/// Ties the player's backend account to an account at a social service. An operation with nothing to do calls back
/// at once.
class ILink : public virtual IDisposable {
public:
    /// The provider's name.
    virtual std::string Name() const = 0;
    virtual LinkState State() const = 0;
    virtual LinkMode Mode() const = 0;
    virtual void SetMode(LinkMode mode) = 0;
    virtual void AddStateChangeDelegate(StateChangeDelegate callback) = 0;
    virtual void ClearStateChangeDelegate() = 0;

    virtual void Login(Base::ErrorDelegate callback) = 0;
    virtual void Logout() = 0;
    virtual void NotifyAppRequestRecipients(const Velder::Ref<AppRequest>& request, Base::ErrorDelegate callback) = 0;

    /// Adds the name under which the service knows the user.
    virtual void UpdateUser(const Velder::Ref<User>& user) = 0;
    /// Adds the player's account and name at the service.
    virtual void UpdateLocalUser(const Velder::Ref<LocalUser>& user) = 0;
    /// What the backend needs to verify the account; empty when there is none.
    virtual Velder::Ref<Attributes::AttrDic> GetLinkData() = 0;
    /// Appends one mapping per friend.
    virtual void GetFriendsData(std::vector<UserMapping>& mappings) = 0;
    virtual void UpdateUserPhoto(const Velder::Ref<User>& user, std::uint32_t photoSize,
                                 Base::ErrorDelegate callback) = 0;
    virtual bool IsFriend(const Velder::Ref<User>& user) = 0;
};

namespace LinkExtensions {

inline void OnNewLocalUser(ILink& link, const Velder::Ref<LocalUser>& user) {
    link.UpdateLocalUser(user);
}

} // namespace LinkExtensions
} // namespace Tessaro::Login

/*
 * Defines the contract between the game and whichever Facebook service is bound, along with the
 * callback types and error codes they share. Operations report through callbacks that carry the
 * request object and an error, so one callback serves success and failure, and the answer is read
 * from the request itself. Login comes first for most work: it supplies the user, the friends and
 * the permissions that the other calls consult. Listeners of the state event learn about changes
 * that they did not start.
 */
#pragma once

#include "engine/core/event.h"
#include "framework/core/base/error.h"
#include "framework/social/facebook/facebook_user.h"

namespace Velder {
// A forward declaration is enough here, since the class appears only inside a Ref in a callback
// type. Code that touches a texture's members needs the full header.
class Texture;
}

namespace Tessaro::Social {

class FacebookAppRequest;
class FacebookGraphQuery;
class FacebookWallPost;

using FacebookAppRequestDelegate = Velder::Callback<const Velder::Ref<FacebookAppRequest>&, const Base::Error&>;
using FacebookWallPostDelegate = Velder::Callback<const Velder::Ref<FacebookWallPost>&, const Base::Error&>;
using FacebookGraphQueryDelegate = Velder::Callback<const Velder::Ref<FacebookGraphQuery>&, const Base::Error&>;
using FacebookPhotoDelegate = Velder::Callback<const Velder::Ref<Velder::Texture>&, const Base::Error&>;
using FacebookPermissionsDelegate = Velder::Callback<const std::vector<std::string>&, const Base::Error&>;
using FacebookFriendFilterDelegate = Velder::Delegate<bool(const Velder::Ref<FacebookUser>&)>;

namespace FacebookErrors {
// Reported when a login without ui finds no access token; calling Login() again with ui can get
// past it.
inline constexpr int LoginNeedsUI = 100;
// Marks the player's own choice to close a login or request dialog, so callers can tell it from a
// real failure.
inline constexpr int DialogCancelled = 101;
} // namespace FacebookErrors

/// The game's one way to Facebook.
class IFacebook {
public:
    virtual ~IFacebook() = default;

    virtual void Login(Base::ErrorDelegate cbk, bool withUi = true) = 0;
    virtual void Logout(Base::ErrorDelegate cbk = {}) = 0;
    virtual bool IsConnected() const = 0;
    virtual bool IsConnecting() const = 0;
    /// The logged-in player, or none.
    virtual Velder::Ref<FacebookUser> User() const = 0;

    // Returned by reference, so the contents change under the caller when friends are loaded or a
    // logout clears them.
    virtual const std::vector<Velder::Ref<FacebookUser>>& Friends() const = 0;
    /// Joined with commas.
    virtual std::string GetFriendsIds(FacebookFriendFilterDelegate includeFriend = {}) const = 0;
    virtual void RefreshFriends(Base::ErrorDelegate cbk = {}) = 0;
    virtual void LoadPhoto(const std::string& userId, FacebookPhotoDelegate cbk) = 0;

    virtual void SendAppRequest(const Velder::Ref<FacebookAppRequest>& req, FacebookAppRequestDelegate cbk = {}) = 0;
    virtual void PostOnWall(const Velder::Ref<FacebookWallPost>& post, FacebookWallPostDelegate cbk = {}) = 0;
    virtual void PostOnWallWithDialog(const Velder::Ref<FacebookWallPost>& pub, FacebookWallPostDelegate cbk = {}) = 0;
    virtual void QueryGraph(const Velder::Ref<FacebookGraphQuery>& req, FacebookGraphQueryDelegate cbk) = 0;

    virtual bool HasPermissions(const std::vector<std::string>& permissions) const = 0;
    virtual void AskForPermission(const std::string& permission, FacebookPermissionsDelegate cbk = {}) = 0;
    virtual void AskForPermissions(const std::vector<std::string>& permissions,
                                   FacebookPermissionsDelegate cbk = {}) = 0;

    virtual std::string AppId() const = 0;
    virtual void SetAppId(const std::string& appId) = 0;
    virtual std::string ApiVersion() const = 0;
    virtual void SetApiVersion(const std::string& version) = 0;

    // Carries no arguments; a listener reads the new state from the service.
    Velder::Event<> StateChangeEvent;
    /// Whether the friends have been loaded since the last logout.
    bool InitializedFriends = false;
    /// The read permissions that a login asks for.
    std::vector<std::string> LoginPermissions;
};

} // namespace Tessaro::Social

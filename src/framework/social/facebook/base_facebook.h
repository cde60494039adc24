/*
 * Splits the Facebook service into a shared layer and an implementation that works without the
 * SDK. BaseFacebook overrides three of the interface's operations and leaves the rest pure, so a
 * concrete service still has to supply login, dialogs, photos and Graph queries. EmptyFacebook
 * fills those in with local state, so game code can hold an IFacebook without asking whether the
 * feature is on.
 */
#pragma once

#include "framework/social/facebook/i_facebook.h"

namespace Tessaro::Social {

/// What both Facebook services share: the operations that the others express.
class BaseFacebook : public Velder::Object, public IFacebook {
public:
    std::string GetFriendsIds(FacebookFriendFilterDelegate includeFriend = {}) const override;
    /// Through the Graph, without a dialog and without asking whether the player is logged in.
    void PostOnWall(const Velder::Ref<FacebookWallPost>& post, FacebookWallPostDelegate cbk = {}) override;
    void AskForPermission(const std::string& permission, FacebookPermissionsDelegate cbk = {}) override;

protected:
    // Call this after the service's own fields are updated, because a listener may read
    // IsConnected() or User() from inside the event.
    void NotifyStateChanged() { StateChangeEvent.Raise(); }
    void DoPostOnWall(const Velder::Ref<FacebookWallPost>& post, FacebookWallPostDelegate cbk);
    // Static, so it depends on no service instance: the post, the query, the error and the
    // callback all arrive as arguments.
    static void PostOnWallGraphQueryFinish(const Velder::Ref<FacebookWallPost>& post,
                                           const Velder::Ref<FacebookGraphQuery>& query, const Base::Error& error,
                                           const FacebookWallPostDelegate& cbk);
};

/// Bound when the feature is off: everything succeeds at once, and nothing leaves the device.
class EmptyFacebook final : public BaseFacebook {
public:
    // The empty user exists from the start, so User() has an object to return before any login.
    EmptyFacebook() : _user(Velder::Make<FacebookUser>()) {}

    void Login(Base::ErrorDelegate cbk, bool withUi = true) override;
    void Logout(Base::ErrorDelegate cbk = {}) override;
    bool IsConnected() const override { return _isConnected; }
    bool IsConnecting() const override { return false; }
    Velder::Ref<FacebookUser> User() const override { return _user; }
    const std::vector<Velder::Ref<FacebookUser>>& Friends() const override { return _friends; }
    void RefreshFriends(Base::ErrorDelegate cbk = {}) override { cbk({}); }
    void LoadPhoto(const std::string& userId, FacebookPhotoDelegate cbk) override;
    void SendAppRequest(const Velder::Ref<FacebookAppRequest>& req, FacebookAppRequestDelegate cbk = {}) override;
    void PostOnWallWithDialog(const Velder::Ref<FacebookWallPost>& pub, FacebookWallPostDelegate cbk = {}) override;
    void QueryGraph(const Velder::Ref<FacebookGraphQuery>& req, FacebookGraphQueryDelegate cbk) override;
    // False even for an empty list, where VelderFacebook answers true.
    bool HasPermissions(const std::vector<std::string>&) const override { return false; }
    void AskForPermissions(const std::vector<std::string>& permissions, FacebookPermissionsDelegate cbk = {}) override;
    std::string AppId() const override { return {}; }
    // The value is dropped, so AppId() stays empty afterwards.
    void SetAppId(const std::string&) override {}
    std::string ApiVersion() const override { return {}; }
    void SetApiVersion(const std::string&) override {}

private:
    std::vector<Velder::Ref<FacebookUser>> _friends;
    Velder::Ref<FacebookUser> _user;
    bool _isConnected = false;
};

} // namespace Tessaro::Social

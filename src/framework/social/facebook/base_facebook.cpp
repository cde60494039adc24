/*
 * Posts to a wall by way of a Graph query, and answers requests locally in EmptyFacebook.
 * DoPostOnWall copies the post's fields into a POST query and hands it to QueryGraph; on the
 * answer, the returned id is stored in the same post object, which then goes to the caller's
 * callback with the error. The EmptyFacebook methods run their callbacks before returning, so
 * callers must be ready for an answer inside the call.
 */
#include "framework/social/facebook/base_facebook.h"

#include "framework/data/attributes/attr.h"
#include "framework/social/facebook/facebook_app_request.h"
#include "framework/social/facebook/facebook_graph_query.h"
#include "framework/social/facebook/facebook_wall_post.h"

using namespace Velder;
using Tessaro::Base::Error;
using Tessaro::Base::ErrorDelegate;

namespace Tessaro::Social {

std::string BaseFacebook::GetFriendsIds(FacebookFriendFilterDelegate includeFriend) const {
    std::string ids;
    for (const Ref<FacebookUser>& user : Friends()) {
        // Without a filter every friend is kept; the ids 10 and 20 give "10,20", and no friends
        // give an empty string.
        if (includeFriend && !includeFriend(user)) {
            continue;
        }
        ids += (ids.empty() ? "" : ",") + user->UserId;
    }
    return ids;
}

void BaseFacebook::PostOnWall(const Ref<FacebookWallPost>& post, FacebookWallPostDelegate cbk) {
    DoPostOnWall(post, std::move(cbk));
}

void BaseFacebook::DoPostOnWall(const Ref<FacebookWallPost>& post, FacebookWallPostDelegate cbk) {
    const auto query = Make<FacebookGraphQuery>(post->To + "/feed", FacebookGraphQuery::MethodType::POST);
    query->AddParam("picture", post->Picture);
    query->AddParam("link", post->Link);
    query->AddParam("name", post->Name);
    query->AddParam("caption", post->Caption);
    query->AddParam("message", post->Message);
    query->AddParam("description", post->Description);
    query->AddParam("actions", post->GetActionsJson());
    // The lambda holds its own copies of the reference and the callback, so both last until the
    // answer comes.
    QueryGraph(query, {this, [post, cbk](const Ref<FacebookGraphQuery>& answered, const Error& error) {
                           PostOnWallGraphQueryFinish(post, answered, error, cbk);
                       }});
}

void BaseFacebook::PostOnWallGraphQueryFinish(const Ref<FacebookWallPost>& post, const Ref<FacebookGraphQuery>& query,
                                              const Error& error, const FacebookWallPostDelegate& cbk) {
    post->PostId = query->Response->GetValue("post_id")->ToString();
    cbk(post, error);
}

void BaseFacebook::AskForPermission(const std::string& permission, FacebookPermissionsDelegate cbk) {
    // One permission goes as a list of one, so both kinds of request take a single path.
    AskForPermissions({permission}, std::move(cbk));
}

void EmptyFacebook::Login(ErrorDelegate cbk, bool /*withUi*/) {
    // Set before the callback so that it already sees the new state; the state notification comes
    // after it.
    _isConnected = true;
    cbk({});
    NotifyStateChanged();
}

void EmptyFacebook::Logout(ErrorDelegate cbk) {
    _isConnected = false;
    cbk({});
    NotifyStateChanged();
}

void EmptyFacebook::LoadPhoto(const std::string&, FacebookPhotoDelegate cbk) {
    // The callback gets a null photo with a default error, so it has to accept a missing photo.
    cbk(nullptr, {});
}

void EmptyFacebook::SendAppRequest(const Ref<FacebookAppRequest>& req, FacebookAppRequestDelegate cbk) {
    cbk(req, {});
}

void EmptyFacebook::PostOnWallWithDialog(const Ref<FacebookWallPost>& pub, FacebookWallPostDelegate cbk) {
    cbk(pub, {});
}

void EmptyFacebook::QueryGraph(const Ref<FacebookGraphQuery>& req, FacebookGraphQueryDelegate cbk) {
    cbk(req, {});
}

void EmptyFacebook::AskForPermissions(const std::vector<std::string>&, FacebookPermissionsDelegate cbk) {
    cbk({}, {});
}

} // namespace Tessaro::Social

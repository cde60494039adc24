/*
 * Connects the Facebook service to the common link code in ServiceLink, which asks it for the
 * connection, the player's own account and the friends. The service's state events end in
 * UpdateState, which tells the listeners. Logins, app requests and photos are passed to the
 * service, whose answers come back through the caller's callback.
 */
#include "framework/backend/login/links/kinds/facebook_link.h"

#include "engine/core/text/format.h"
#include "framework/backend/login/users/app_request.h"
#include "framework/collections/native/image_utils.h"
#include "framework/data/files/paths_manager.h"
#include "framework/data/query/percent_encoding.h"
#include "framework/social/facebook/facebook_app_request.h"
#include "framework/social/facebook/i_facebook.h"

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Social;
using Tessaro::Base::Error;
using Tessaro::Base::ErrorDelegate;

namespace Tessaro::Login {
namespace {

/// Those who do not play all have the id 0, so their files are told apart by their Facebook id.
std::string PhotoFile(const User& user, const std::string& facebookId, std::uint32_t photoSize) {
    // User 42 at size 100 gets 42_100.png, while a friend who does not play and has the Facebook
    // id 777 gets 0-777_100.png.
    const std::string owner = user.UsesApp() ? std::to_string(user.Id) : "0-" + PercentEncoding::Encode(facebookId, "");
    return IO::PathsManager::Combine(IO::PathsManager::TemporaryDataPath(),
                                     Format("TQLoginFacebook/{0}_{1}.png", owner, photoSize));
}

} // namespace

// The base is built before the members, so IsConnected is asked while the parameter still holds
// the service; the move comes after.
FacebookLink::FacebookLink(Weak<IFacebook> facebook, LinkMode mode, bool loginWithUi)
    : ServiceLink(LinkName, mode, facebook->IsConnected()), _facebook(std::move(facebook)), _loginWithUi(loginWithUi) {
    _facebook->StateChangeEvent.Add(this, &FacebookLink::OnServiceStateChanged);
}

void FacebookLink::Dispose() {
    // The service is held weakly and may be gone before the link.
    if (_facebook) {
        _facebook->StateChangeEvent.Remove(this, &FacebookLink::OnServiceStateChanged);
    }
}

void FacebookLink::OnServiceStateChanged() {
    // While the service is still connecting, IsConnected does not give the final result, so the
    // listeners wait for the event that follows.
    if (HasStateListeners() && !_facebook->IsConnecting()) {
        UpdateState();
    }
}

void FacebookLink::Login(ErrorDelegate callback) {
    _facebook->Login(Ignoring(FacebookErrors::LoginNeedsUI, std::move(callback)), _loginWithUi);
}

void FacebookLink::Logout(ErrorDelegate callback) {
    _facebook->Logout(std::move(callback));
}

void FacebookLink::NotifyAppRequestRecipients(const Ref<AppRequest>& request, ErrorDelegate callback) {
    const auto outgoing = Make<FacebookAppRequest>(request->Description);
    outgoing->Title = request->Title;
    outgoing->FrictionLess = true;
    // A recipient adds all of their Facebook ids, or nothing if they have none. If nobody has one,
    // nothing is sent and the callback gets an empty error.
    for (const Ref<User>& recipient : request->Recipients) {
        const std::vector<std::string> ids = recipient->GetExternalIds(LinkName);
        outgoing->To.insert(outgoing->To.end(), ids.begin(), ids.end());
    }
    if (outgoing->To.empty()) {
        callback({});
        return;
    }
    _facebook->SendAppRequest(
        outgoing, {this, [callback](const Ref<FacebookAppRequest>&, const Error& error) { callback(error); }});
}

Ref<AttrDic> FacebookLink::GetLinkData() {
    const Ref<FacebookUser> user = _facebook->User();
    // A user without an id cannot be verified. The empty result makes AccountLinks::Report stop
    // before it sends anything.
    if (!user || user->UserId.empty()) {
        return Make<AttrDic>();
    }
    return AttrDic::Of({{"external_id", user->UserId}, {"fb_access_token", user->AccessToken}});
}

void FacebookLink::UpdateUserPhoto(const Ref<User>& user, std::uint32_t photoSize, ErrorDelegate callback) {
    const std::string facebookId = user->GetExternalId(LinkName).value_or("");
    if (facebookId.empty()) {
        callback({});
        return;
    }
    const auto save = [user, facebookId, photoSize, callback](const Ref<Texture>& photo, const Error& loadError) {
        // A missing photo without an error ends as a success that adds no path.
        if (loadError.HasError() || !photo) {
            callback(loadError);
            return;
        }
        const std::string path = PhotoFile(*user, facebookId, photoSize);
        const Error saveError = Utils::ImageUtils::SaveTextureToFile(photo, path);
        // The path is added only once the file is written, so the user does not point to a photo
        // that failed to save.
        if (!saveError.HasError()) {
            user->AddPhotoPath(path, LinkName);
        }
        callback(saveError);
    };
    _facebook->LoadPhoto(facebookId, {this, save});
}

bool FacebookLink::IsServiceConnected() const {
    return _facebook->IsConnected();
}

std::optional<ServiceLink::Account> FacebookLink::OwnAccount() const {
    const Ref<FacebookUser> user = _facebook->User();
    return user ? std::optional(Account{user->UserId, user->Name}) : std::nullopt;
}

std::vector<ServiceLink::Account> FacebookLink::FriendAccounts() const {
    std::vector<Account> accounts;
    for (const Ref<FacebookUser>& user : _facebook->Friends()) {
        accounts.push_back({user->UserId, user->Name});
    }
    return accounts;
}

} // namespace Tessaro::Login

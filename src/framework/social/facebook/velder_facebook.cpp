/*
 * Runs the Facebook service on top of the host SDK, turning its callbacks into records and errors.
 * A login passes through SDK initialization, an existing token or the login dialog, the profile,
 * the friends and then the invitable friends, and EndLogin() closes it. The user, friend list and
 * permissions gathered on the way are what LoadPhoto() and HasPermissions() consult later. Steps
 * that need the service after an SDK call hold it weakly, while dialogs and Graph queries capture
 * just the request and the callback.
 */
#include "framework/social/facebook/velder_facebook.h"

#include "engine/core/exception.h"
#include "engine/render/texture/texture.h"
#include "framework/core/scheduling/runners/downloads.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/json/json_attr_serializer.h"
#include "framework/social/facebook/facebook_app_request.h"
#include "framework/social/facebook/facebook_graph_query.h"
#include "framework/social/facebook/facebook_wall_post.h"
#include "host/social/facebook.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Attributes;
using Tessaro::Base::Error;
using Tessaro::Base::ErrorDelegate;
namespace Sdk = Host::Facebook;

namespace Tessaro::Social {
namespace {

constexpr const char* NotLoggedIn = "Facebook is not logged in";

// Starts with the question mark, so it can only be appended to a path that has no query yet. The
// requested fields are the ones that ParseUser() reads; "installed" ends up as UsesApp.
std::string UserFields() {
    const std::string size = std::to_string(VelderFacebook::UserPhotoSize);
    return "?fields=id,name,installed,picture.width(" + size + ").height(" + size + ")";
}

// The SDK reports failure as text, and empty text means success.
Error FromText(const std::string& text) {
    return text.empty() ? Error() : Error(text);
}

/// An answer that is no JSON is a failure of the request, not of the game.
Ref<AttrDic> ParseAnswer(const std::string& raw, Error& error) {
    try {
        const Ref<Attr> parsed = JsonAttrParser().ParseString(raw);
        // A null parse result counts as an empty answer and sets no error; only an exception does.
        return parsed ? parsed->AsDic() : Make<AttrDic>();
    } catch (const std::exception& failure) {
        error = Error(std::string("Unreadable answer: ") + failure.what());
        return Make<AttrDic>();
    }
}

// Has no default case, so a compiler can warn when MethodType gains a value that is not handled.
// GET leaves the switch and shares the final return.
Sdk::HttpMethod SdkMethod(FacebookGraphQuery::MethodType method) {
    switch (method) {
    case FacebookGraphQuery::MethodType::POST:
        return Sdk::HttpMethod::Post;
    case FacebookGraphQuery::MethodType::DELETE:
        return Sdk::HttpMethod::Delete;
    case FacebookGraphQuery::MethodType::GET:
        break;
    }
    return Sdk::HttpMethod::Get;
}

// A named filter passes through unchanged, while a group becomes a JSON object. A group "Team"
// with the ids 7 and 8 turns into an object whose name is Team and whose user_ids list holds 7 and
// 8.
std::string FilterText(const FacebookAppRequest::FilterEntry& entry) {
    if (const auto* name = std::get_if<std::string>(&entry)) {
        return *name;
    }
    const auto& group = std::get<Ref<FacebookAppRequestFilterGroup>>(entry);
    return JsonAttrSerializer().SerializeString(
        AttrDic::Of({{"name", group->Name}, {"user_ids", Make<AttrList>(group->UserIds)}}));
}

} // namespace

VelderFacebook::VelderFacebook(Ref<Utils::ICoroutineRunner> runner) : _runner(std::move(runner)) {}

// The SDK may already count the player as logged in while the profile and friends are still
// loading. After a login through LoginWithSdk(), _connecting keeps this false until EndLogin().
bool VelderFacebook::IsConnected() const {
    return Sdk::IsLoggedIn() && !_connecting;
}

void VelderFacebook::Login(ErrorDelegate cbk, bool withUi) {
    if (Sdk::IsInitialized()) {
        LoginAfterInit(std::move(cbk), withUi);
        return;
    }
    // Initialization may finish after the service is gone. The weak reference does not prolong its
    // life, and in that case cbk is not called.
    const Weak<VelderFacebook> self(this);
    Sdk::Init([self, cbk, withUi] {
        if (const Ref<VelderFacebook> facebook = self) {
            facebook->LoginAfterInit(cbk, withUi);
        }
    });
}

// With a token at hand no dialog is needed, so withUi does not matter and the login goes straight
// on to the profile.
void VelderFacebook::LoginAfterInit(ErrorDelegate cbk, bool withUi) {
    if (Sdk::CurrentAccessToken()) {
        OnSdkLogin(std::move(cbk), {});
        return;
    }
    LoginWithSdk(std::move(cbk), withUi);
}

void VelderFacebook::LoginWithSdk(ErrorDelegate cbk, bool withUi) {
    if (IsConnected()) {
        cbk({});
        return;
    }
    // Without a token only the dialog can log the player in. This return comes before _connecting
    // is set, so no state has to be undone and no event is raised.
    if (!withUi && !Sdk::CurrentAccessToken()) {
        cbk(Error(FacebookErrors::LoginNeedsUI, "Login needs ui."));
        return;
    }
    _connecting = true;
    const Weak<VelderFacebook> self(this);
    Sdk::LogInWithReadPermissions(LoginPermissions, [self, cbk](const std::string& errorText) {
        const Ref<VelderFacebook> facebook = self;
        if (!facebook) {
            return;
        }
        Error error = FromText(errorText);
        // The SDK gives no error text when the player closes the dialog; being still logged out is
        // the only sign. The separate code keeps OnSdkLogin() from retrying.
        if (!error.HasError() && !Sdk::IsLoggedIn()) {
            error = Error(FacebookErrors::DialogCancelled, "Login cancelled.");
        }
        facebook->OnSdkLogin(cbk, error);
    });
}

// Retries any failure but a cancelled dialog. Counting from zero with a limit of 2, the first and
// second failures each start another attempt and the third ends the login with its error.
void VelderFacebook::OnSdkLogin(ErrorDelegate cbk, const Error& error) {
    if (!error.HasError()) {
        QueryProfile(std::move(cbk));
        return;
    }
    if (error.Code != FacebookErrors::DialogCancelled && _loginRetries < kMaxLoginRetries) {
        ++_loginRetries;
        Sdk::LogOut();
        // Asks for ui whatever the first call wanted, since after the logout a missing token would
        // otherwise end the attempt with LoginNeedsUI.
        LoginWithSdk(std::move(cbk), true);
        return;
    }
    EndLogin(cbk, error);
}

void VelderFacebook::QueryProfile(ErrorDelegate cbk) {
    const Weak<VelderFacebook> self(this);
    Sdk::GraphRequest("me" + UserFields(), Sdk::HttpMethod::Get, [self, cbk](const Sdk::GraphResult& result) {
        const Ref<VelderFacebook> facebook = self;
        if (!facebook) {
            return;
        }
        // A failed profile request ends the login at once; retries cover only the SDK's own login
        // step.
        if (!result.Error.empty()) {
            facebook->EndLogin(cbk, Error(result.Error));
            return;
        }
        facebook->OnProfile(cbk, result.RawResult);
    });
}

// Stores the user, token and permissions first, then loads the two friend lists one after the
// other. An error in the first list ends the login without asking for the second.
void VelderFacebook::OnProfile(ErrorDelegate cbk, const std::string& rawResult) {
    Error error;
    const Ref<FacebookUser> user = ParseUser(ParseAnswer(rawResult, error));
    if (!user) {
        // Prefers the parse error, which says why the answer was unreadable; the general text
        // covers valid JSON without a usable id or name.
        EndLogin(cbk, error.HasError() ? error : Error("Could not read the user json"));
        return;
    }
    _user = user;
    const std::optional<Sdk::AccessToken> token = Sdk::CurrentAccessToken();
    _user->AccessToken = token ? token->Token : std::string();
    _userPermissions = token ? token->Permissions : std::vector<std::string>();
    const Weak<VelderFacebook> self(this);
    QueryFriends("/me/friends", {this, [self, cbk](const Error& friendsError) {
                                     if (friendsError.HasError()) {
                                         self->EndLogin(cbk, friendsError);
                                         return;
                                     }
                                     self->QueryFriends("/me/invitable_friends",
                                                        {self, [self, cbk](const Error& invitableError) {
                                                             self->EndLogin(cbk, invitableError);
                                                         }});
                                 }});
}

// The flag is cleared before the event and the callback, so both see the final value of
// IsConnected(). Listeners hear of the change before the caller does, and they are told about
// failed logins too.
void VelderFacebook::EndLogin(const ErrorDelegate& cbk, const Error& error) {
    _connecting = false;
    NotifyStateChanged();
    cbk(error);
}

// Merges one list into _friends by user id, so somebody who appears in both the friends and the
// invitable friends is kept once, as first read. Existing entries are neither updated nor removed.
void VelderFacebook::QueryFriends(const std::string& path, ErrorDelegate cbk) {
    const Weak<VelderFacebook> self(this);
    Sdk::GraphRequest(path + UserFields(), Sdk::HttpMethod::Get, [self, cbk](const Sdk::GraphResult& result) {
        const Ref<VelderFacebook> facebook = self;
        if (!facebook) {
            return;
        }
        Error error = FromText(result.Error);
        if (!error.HasError()) {
            const Ref<AttrDic> answer = ParseAnswer(result.RawResult, error);
            for (const Ref<Attr>& element : answer->Get("data")->AsList()) {
                const Ref<FacebookUser> user = ParseUser(element->AsDic());
                const auto known = [&user](const Ref<FacebookUser>& other) { return other->UserId == user->UserId; };
                // The null check must come first, because the predicate reads the new user's id.
                if (user && std::ranges::none_of(facebook->_friends, known)) {
                    facebook->_friends.push_back(user);
                }
            }
            facebook->InitializedFriends = true;
        }
        cbk(error);
    });
}

void VelderFacebook::RefreshFriends(ErrorDelegate cbk) {
    QueryFriends("/me/friends", std::move(cbk));
}

// Returns null for an entry that cannot be used, and callers have to check. The other fields are
// optional.
Ref<FacebookUser> VelderFacebook::ParseUser(const Ref<AttrDic>& dic) {
    // An id or a name that is missing or null stands for a user that the answer does not describe.
    const auto hasText = [&dic](std::string_view key) {
        const Ref<Attr> node = dic->Get(key);
        return node->IsValue() && node->AsValue()->AttrValueType != AttrValueType::EMPTY;
    };
    if (!hasText("id") || !hasText("name")) {
        return nullptr;
    }
    const auto user = Make<FacebookUser>(dic->GetValue("id")->ToString(), dic->GetValue("name")->ToString(),
                                         dic->GetValue("installed")->ToBool());
    const Ref<AttrDic> picture = dic->Get("picture")->AsDic()->Get("data")->AsDic();
    // A silhouette leaves PhotoUrl empty, which sends LoadPhoto() to the Graph instead of a direct
    // download.
    if (!picture->GetValue("is_silhouette")->ToBool()) {
        user->PhotoUrl = picture->GetValue("url")->ToString();
    }
    return user;
}

void VelderFacebook::Logout(ErrorDelegate cbk) {
    if (Sdk::IsLoggedIn()) {
        Sdk::LogOut();
    }
    // Leaves an empty user instead of null, and does so before the event, so listeners no longer
    // see the old player or friends.
    _user = Make<FacebookUser>();
    _friends.clear();
    if (!IsConnected()) {
        NotifyStateChanged();
    }
    cbk({});
    InitializedFriends = false;
    _connecting = false;
}

// Builds the dialog from the request and later writes the answer into the same request. The
// callback holds req by reference count, so it stays alive while the dialog is open, whether or
// not the service does.
void VelderFacebook::SendAppRequest(const Ref<FacebookAppRequest>& req, FacebookAppRequestDelegate cbk) {
    if (!IsConnected()) {
        cbk(req, Error(NotLoggedIn));
        return;
    }
    Sdk::AppRequestDialog dialog;
    if (req->Filters) {
        std::ranges::transform(*req->Filters, std::back_inserter(dialog.Filters), &FilterText);
    }
    // Everybody adds no entry, since it restricts nothing. Entries from Filters come first, then
    // this one, then the groups.
    if (req->Filter == FacebookAppRequest::FilterType::AppUsers) {
        dialog.Filters.emplace_back(AppUsersValue);
    } else if (req->Filter == FacebookAppRequest::FilterType::AppNonUsers) {
        dialog.Filters.emplace_back(AppNonUsersValue);
    }
    if (req->FilterGroups) {
        for (const Ref<FacebookAppRequestFilterGroup>& group : *req->FilterGroups) {
            dialog.Filters.push_back(FilterText(group));
        }
    }
    dialog.Message = req->Message;
    dialog.To = req->ArrayTo();
    dialog.ExcludeIds = req->ArrayExcludeIds();
    dialog.Data = req->AdditionalDataJson();
    dialog.Title = req->Title;
    Sdk::ShowAppRequest(std::move(dialog), [req, cbk](const std::string& errorText, const std::string& raw) {
        Error error = FromText(errorText);
        if (!raw.empty()) {
            try {
                req->SetResultUrl(raw);
            } catch (const std::exception& failure) {
                error = Error(std::string("Unreadable answer: ") + failure.what());
            }
            // Checked after parsing, because the cancel flag comes from the answer. It replaces
            // any earlier error, so the caller sees DialogCancelled.
            if (req->RequestCancelled) {
                error = Error(FacebookErrors::DialogCancelled);
            }
        }
        cbk(req, error);
    });
}

void VelderFacebook::PostOnWallWithDialog(const Ref<FacebookWallPost>& pub, FacebookWallPostDelegate cbk) {
    if (!IsConnected()) {
        cbk(pub, Error(NotLoggedIn));
        return;
    }
    Sdk::FeedDialog feed;
    // The player's own wall is passed as an empty id, so "me" and an unset To lead to the same
    // dialog.
    feed.ToId = pub->To == "me" ? std::string() : pub->To;
    feed.Link = pub->Link;
    feed.LinkName = pub->Name;
    feed.Caption = pub->Caption;
    feed.Description = pub->Description;
    feed.Picture = pub->Picture;
    Sdk::ShowFeed(std::move(feed), [pub, cbk](const std::string& errorText, const std::string& postId) {
        // The record's PostId is left as it was when the dialog returns no id.
        if (!postId.empty()) {
            pub->PostId = postId;
        }
        cbk(pub, FromText(errorText));
    });
}

// Does not check for a login itself; a refusal arrives as the error of the result. The parameters
// are sent as flat form fields.
void VelderFacebook::QueryGraph(const Ref<FacebookGraphQuery>& req, FacebookGraphQueryDelegate cbk) {
    Host::SocialWeb::Fields form;
    for (const auto& [key, value] : req->FlatParams()) {
        form.emplace_back(key, value);
    }
    Sdk::GraphRequest(
        req->Path, SdkMethod(req->Method),
        [req, cbk](const Sdk::GraphResult& result) {
            Error error = FromText(result.Error);
            // An empty answer leaves Response untouched, whereas an unreadable one replaces it
            // with an empty dictionary and sets the error.
            if (!error.HasError() && !result.RawResult.empty()) {
                req->Response = ParseAnswer(result.RawResult, error);
            }
            cbk(req, error);
        },
        form);
}

// Tries the cheapest source first: the player's known photo address, then a friend's, then the
// Graph. For a friend without an address the search finds nothing and the Graph is asked by id.
void VelderFacebook::LoadPhoto(const std::string& userId, FacebookPhotoDelegate cbk) {
    if (_user) {
        if (_user->UserId == userId && !_user->PhotoUrl.empty()) {
            Download(_user->PhotoUrl, std::move(cbk));
            return;
        }
        const auto known = std::ranges::find_if(_friends, [&userId](const Ref<FacebookUser>& user) {
            return user->UserId == userId && !user->PhotoUrl.empty();
        });
        if (known != _friends.end()) {
            Download((*known)->PhotoUrl, std::move(cbk));
            return;
        }
    }
    const std::string size = std::to_string(UserPhotoSize);
    Sdk::GraphRequest(userId + "/picture", Sdk::HttpMethod::Get,
                      [cbk](const Sdk::GraphResult& result) {
                          // Stays null when no picture bytes came, so the callback must check the
                          // texture as well as the error.
                          Ref<Texture> photo;
                          if (!result.Picture.empty()) {
                              photo = Texture::FromBytes(std::string_view(result.Picture));
                          }
                          cbk(photo, FromText(result.Error));
                      },
                      {{"redirect", "1"}, {"type", "square"}, {"width", size}, {"height", size}});
}

void VelderFacebook::Download(const std::string& url, FacebookPhotoDelegate cbk) {
    Utils::VelderCoroutineRunnerExtensions::DownloadTexture(*_runner, url, std::move(cbk));
}

// An empty list is granted even before a login. Otherwise every requested permission must be among
// those stored with the last profile; holding only "email", a request for "email" and
// "user_friends" gives false.
bool VelderFacebook::HasPermissions(const std::vector<std::string>& permissions) const {
    if (permissions.empty()) {
        return true;
    }
    if (!_userPermissions) {
        return false;
    }
    return std::ranges::all_of(permissions, [this](const std::string& permission) {
        return std::ranges::find(*_userPermissions, permission) != _userPermissions->end();
    });
}

void VelderFacebook::AskForPermissions(const std::vector<std::string>& permissions, FacebookPermissionsDelegate cbk) {
    if (!IsConnected()) {
        cbk({}, Error(NotLoggedIn));
        return;
    }
    // Opens no dialog: the answer comes from the stored permissions. The granted list is passed
    // along with the error as well, so the caller can work out what is missing.
    const std::vector<std::string> granted = _userPermissions.value_or(std::vector<std::string>());
    cbk(granted, HasPermissions(permissions) ? Error() : Error("User does not have the requested permissions."));
}

std::string VelderFacebook::AppId() const {
    return Sdk::AppId();
}

// Throws for any value, while EmptyFacebook ignores the call, so code that works with either
// service must be ready for the exception.
void VelderFacebook::SetAppId(const std::string&) {
    throw InvalidOperationException("Velder Facebook SDK does not have the option to set the app id programatically.");
}

std::string VelderFacebook::ApiVersion() const {
    return Sdk::GraphApiVersion();
}

// Goes straight to the SDK and keeps no copy here, so ApiVersion() reports whatever the SDK holds.
void VelderFacebook::SetApiVersion(const std::string& version) {
    Sdk::SetGraphApiVersion(version);
}

} // namespace Tessaro::Social

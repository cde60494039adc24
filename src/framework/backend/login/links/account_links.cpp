/*
 * Keeps a record for each social link and runs three flows over them: signing in, telling the
 * backend about a connected account, and settling a conflict over it. Sign-in goes through the
 * records one at a time, each answer starting the next. A state change leads to Report, whose
 * answer ends in Refresh or puts the record in the queue of confirms. The front of that queue is
 * put to the player, and its settled answer brings up the next one. A decision to change may swap
 * the login's user and restart it.
 */
#include "framework/backend/login/links/account_links.h"

#include "engine/core/reflection/enum_names.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/login/errors/login_errors.h"
#include "framework/backend/login/login_utils.h"
#include "framework/backend/login/tessaro_login.h"
#include "framework/data/attributes/attr.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Network;
using Tessaro::Base::Error;
using Tessaro::Base::ErrorDelegate;

namespace Tessaro::Login {
namespace {

constexpr const char* SecurityTokenKey = "security_token";
constexpr const char* ProviderKey = "provider_type";
constexpr const char* ConfirmTokenKey = "confirm_link_token";

struct Conflict {
    int status;
    LinkConfirmType type;
};

// Read in both directions, so each status and each type may stand here only once: the first match
// wins.
constexpr Conflict Conflicts[] = {
    {TessaroLogin::LooseToLinkedError, LinkConfirmType::LooseToLinked},
    {TessaroLogin::LinkedToLooseError, LinkConfirmType::LinkedToLoose},
    {TessaroLogin::LinkedToLinkedError, LinkConfirmType::LinkedToLinked},
};

// A status outside the table gives None, which OnReportAnswer takes to mean that there is no
// conflict and leaves to the ordinary error check.
LinkConfirmType ConfirmTypeOf(int status) {
    const Conflict* conflict = std::ranges::find(Conflicts, status, &Conflict::status);
    return conflict == std::end(Conflicts) ? LinkConfirmType::None : conflict->type;
}

// The way back from type to status. None is not in the table, so a record without an open conflict
// gives 0.
int ChangeCodeOf(LinkConfirmType type) {
    const Conflict* conflict = std::ranges::find(Conflicts, type, &Conflict::type);
    return conflict == std::end(Conflicts) ? 0 : conflict->status;
}

} // namespace

void AccountLinks::Add(const Ref<ILink>& link) {
    // A second record for the same link would add a second delegate and report every new account
    // twice.
    if (Find(link)) {
        return;
    }
    // The delegate holds the record weakly. The record owns the link, so a strong reference kept
    // by the link would make a cycle, and OnStateChanged can tell from an empty record that it is
    // gone.
    const Weak<LinkInfo> info = _links.emplace_back(Make<LinkInfo>(link));
    link->AddStateChangeDelegate({this, [this, info](LinkState state) { OnStateChanged(info, state); }});
}

bool AccountLinks::Remove(const Ref<ILink>& link) {
    return std::erase_if(_links, [&](const Info& info) { return info->Link == link; }) > 0;
}

void AccountLinks::Clear() {
    // The member is emptied before the first delegate is cleared, so code that runs during the
    // loop already finds no links, and cannot disturb the list being walked.
    for (const Info& info : std::exchange(_links, {})) {
        info->Link->ClearStateChangeDelegate();
    }
    _pendingConfirms.clear();
}

std::vector<Ref<ILink>> AccountLinks::All() const {
    std::vector<Ref<ILink>> links;
    for (const Info& info : _links) {
        links.push_back(info->Link);
    }
    return links;
}

std::vector<UserMapping> AccountLinks::FriendMappings() const {
    std::vector<UserMapping> mappings;
    // All returns its own list, so the walk does not depend on _links staying unchanged while a
    // link gathers its friends.
    for (const Ref<ILink>& link : All()) {
        link->GetFriendsData(mappings);
    }
    return mappings;
}

AccountLinks::Info AccountLinks::Find(const Ref<ILink>& link) const {
    const auto found = std::ranges::find_if(_links, [&](const Info& info) { return info->Link == link; });
    return found == _links.end() ? nullptr : *found;
}

// Without a current record the first match is taken. Otherwise the filter counts only behind the
// current one: with A, B, C and current A, A is tested while passed is still false, then sets it,
// and B is the first that can be returned. A current record no longer in the list is never met, so
// the result is none.
AccountLinks::Info AccountLinks::NextAfter(const Info& current, LinkInfo::Filter filter) const {
    bool passed = !current;
    for (const Info& info : _links) {
        if (passed && info->MatchesFilter(filter)) {
            return info;
        }
        passed = passed || info == current;
    }
    return nullptr;
}

void AccountLinks::SignInAll(LinkInfo::Filter filter, const ErrorDelegate& callback) {
    SignInFrom(NextAfter(nullptr, filter), filter, callback);
}

void AccountLinks::SignInOne(const Ref<ILink>& link, const ErrorDelegate& callback) {
    if (const Info info = Find(link)) {
        SignInFrom(info, LinkInfo::Filter::None, callback);
    }
}

// Calls itself from each login's answer, so one login starts only after the one before it has
// answered. With A and B matching, the order is A, B, then no record, which leads to FinishSignIn.
void AccountLinks::SignInFrom(const Info& info, LinkInfo::Filter filter, const ErrorDelegate& callback) {
    if (!info) {
        FinishSignIn(callback);
        return;
    }
    // The name is copied and the record held weakly because the link may be removed before its
    // login answers. The error can still be notified by name, and the chain then ends, as its
    // place in the list is lost.
    const auto onSignedIn = [this, current = Weak<LinkInfo>(info), name = info->Link->Name(), filter,
                             callback](const Error& error) {
        if (error.HasError()) {
            _login->_errors->Notify(ErrorType::LinkLogin, error, AttrDic::Of({{ProviderKey, name}}));
        }
        SignInFrom(current ? NextAfter(current, filter) : nullptr, filter, callback);
    };
    info->Link->Login({this, onSignedIn});
}

void AccountLinks::FinishSignIn(const ErrorDelegate& callback) {
    const std::uint32_t photoSize = _login->AutoUpdateFriendsPhotosSize;
    // Without a photo to fetch, the sign-in still has to report its end, so the callback gets an
    // empty error at once.
    if (!_login->AutoUpdateFriends || photoSize == 0 || !_login->User()) {
        callback({});
        return;
    }
    _login->GetUsersPhotos({_login->User()}, photoSize,
                           {this, [callback](const UserList&, const Error& error) { callback(error); }});
}

void AccountLinks::OnStateChanged(const Info& info, LinkState state) {
    if (!info || _login->IsReadOnly()) {
        return;
    }
    if (state == LinkState::Disconnected) {
        _login->_users->DropUnlinkedFriends();
    } else if (state == LinkState::Connected) {
        // The link writes into a copy, so the comparison shows whether it brings an account that
        // the user does not have yet, without touching the real user. A known account only needs a
        // refresh; a new one, or any account while there is no user, has to be reported first.
        const Ref<LocalUser> current = _login->User();
        const auto updated = current ? Make<LocalUser>(*current) : Make<LocalUser>();
        info->Link->UpdateLocalUser(updated);
        if (current && updated->Links == current->Links) {
            Refresh(info, true);
        } else {
            Report(info);
        }
    }
}

void AccountLinks::Report(const Info& info) {
    // Kept in the record because it is needed after the request: a conflict that waits in the
    // queue is shown with it, and an unreadable answer is notified with it.
    info->LinkData = info->Link->GetLinkData();
    if (info->LinkData->Count() == 0) {
        return;
    }
    // With no backend to object, the account counts as accepted.
    if (!_login->HasBackend()) {
        Refresh(info, true);
        return;
    }
    const Ref<HttpRequest> request = _login->NewRequest("user/link");
    request->AddParam(SecurityTokenKey, _login->SecurityToken());
    request->AddParam(ProviderKey, info->Link->Name());
    for (const auto& [key, value] : info->LinkData) {
        request->AddParam(key, value);
    }
    _login->_client->Send(request,
                          {this, [this, info](const Ref<HttpResponse>& response) { OnReportAnswer(info, *response); }});
}

void AccountLinks::OnReportAnswer(const Info& info, const HttpResponse& response) {
    // Must come before the status is judged. Report asks the link for its data again, so the retry
    // sends what the link knows by then.
    if (response.HasRecoverableError() && _login->SpendConnectivityRetry()) {
        Report(info);
        return;
    }
    // Conflicts are picked out before CheckLink, since they call for a decision by the player and
    // not for an error.
    const LinkConfirmType conflict = ConfirmTypeOf(response.StatusCode);
    if (conflict == LinkConfirmType::None) {
        if (!_login->_errors->CheckLink(response).HasError()) {
            Refresh(info, true);
        }
        return;
    }

    Ref<Attr> answer;
    try {
        answer = LoginUtils::ParseBody(response);
    } catch (const std::exception& failure) {
        _login->_errors->Notify(ErrorType::LinkParse, LoginErrors::FromException(failure), info->LinkData);
        return;
    }
    // Token and type must be in place before ShowConfirm, which reads both. Only a queue that was
    // empty shows its entry now; a second conflict makes the size 2 and waits for
    // OnConfirmSettled.
    info->Token = answer->AsDic()->GetValue(ConfirmTokenKey)->ToString();
    info->ConfirmType = conflict;
    _pendingConfirms.push_back(info);
    if (_pendingConfirms.size() == 1) {
        ShowConfirm(info, answer);
    }
}

// Writes the account into the real user, then raises the two events around the friends' update.
// The second event follows in either case: at once when friends are not updated, or else from the
// update's answer, even if that is an error.
void AccountLinks::Refresh(const Info& info, bool updateFriends) {
    const Ref<ILink> link = info->Link;
    if (const Ref<LocalUser> user = _login->User()) {
        link->UpdateLocalUser(user);
    }
    _login->NewLinkBeforeFriendsEvent.Raise(link);
    if (!updateFriends || !_login->AutoUpdateFriends) {
        _login->NewLinkAfterFriendsEvent.Raise(link);
        return;
    }
    std::vector<UserMapping> friends;
    link->GetFriendsData(friends);
    _login->UpdateFriends(std::move(friends), {this, [this, link](const UserList&, const Error&) {
                                                   _login->NewLinkAfterFriendsEvent.Raise(link);
                                               }});
}

void AccountLinks::ShowConfirm(const Info& info, const Ref<Attr>& data) {
    if (!_login->ConfirmLinkEvent.HasListeners()) {
        info->Link->Logout();
        return;
    }
    // The token is copied when the conflict is shown and compared when the decision comes. Once an
    // answer has cleared the record's token, or a later conflict has replaced it, an old decision
    // no longer matches and does nothing.
    const auto decide = [this, info, token = info->Token](LinkConfirmDecision decision) {
        if (info->Token == token) {
            Confirm(token, decision, {this, [this, info](const Error&) { OnConfirmSettled(info); }});
        }
    };
    _login->ConfirmLinkEvent.Raise(info->Link, info->ConfirmType, data, {this, decide});
}

void AccountLinks::OnConfirmSettled(const Info& info) {
    // A link that conflicted twice before it was answered is queued twice, with one token.
    if (std::erase(_pendingConfirms, info) > 0 && !_pendingConfirms.empty()) {
        // Copied, as showing it can change the queue. The erase took out every entry of the
        // settled record, so A, A, B goes on with B. The queue keeps no backend answers, hence the
        // link's own data.
        const Info next = _pendingConfirms.front();
        ShowConfirm(next, next->LinkData);
    }
}

void AccountLinks::Confirm(const std::string& token, LinkConfirmDecision decision, const ErrorDelegate& callback) {
    if (!_login->HasBackend()) {
        callback(Error("Not supported"));
        return;
    }
    // A token that matches no link is still sent. The answer then has no record to update, but can
    // change the user all the same.
    const auto found = std::ranges::find_if(_links, [&](const Info& info) { return info->Token == token; });
    const Info info = found == _links.end() ? nullptr : *found;

    const Ref<HttpRequest> request = _login->NewRequest("user/link/confirm");
    request->AddParam(SecurityTokenKey, _login->SecurityToken());
    request->AddParam(ConfirmTokenKey, token);
    request->AddParam("decision", Strings::ToLower(EnumName(decision)));
    const auto onAnswer = [this, info, token, decision, callback](const Ref<HttpResponse>& response) {
        if (response->HasRecoverableError() && _login->_config.EnableOnLinkConfirm &&
            _login->SpendConnectivityRetry()) {
            Confirm(token, decision, callback);
        } else {
            OnConfirmAnswer(info, decision, *response, callback);
        }
    };
    _login->_client->Send(request, {this, onAnswer});
}

void AccountLinks::OnConfirmAnswer(const Info& info, LinkConfirmDecision decision, const HttpResponse& response,
                                   const ErrorDelegate& callback) {
    const Error refusal = _login->_errors->CheckLink(response);
    int changeCode = 0;
    if (info) {
        // Taken before the refusal is looked at, so the conflict is closed whatever the backend
        // answered. The old type is still needed for the change code.
        changeCode = ChangeCodeOf(std::exchange(info->ConfirmType, LinkConfirmType::None));
        info->Token.clear();
    }
    if (refusal.HasError()) {
        callback(refusal);
        return;
    }

    // Keep and Cancel leave the user alone and carry no error.
    const UserChange change = decision == LinkConfirmDecision::Change ? ChangeUser(response, changeCode) : UserChange();
    if (info && decision == LinkConfirmDecision::Cancel) {
        info->Link->Logout();
    } else if (info) {
        // Friends are not fetched for a user who is about to be replaced.
        Refresh(info, !change.restart);
    }
    // The caller hears the outcome before the restart begins.
    callback(change.error);
    if (change.restart) {
        if (info) {
            info->Pending = true;
        }
        _login->RestartAsOtherUser();
    }
}

// Suppose the current user is 42. An answer of 42 changes nothing, 7 is stored and restarts
// without an error, and 0 clears the stored user and restarts with an error notified. An
// unreadable body leaves userId empty, which equals no id and is not above 0, so it is only
// notified.
AccountLinks::UserChange AccountLinks::ChangeUser(const HttpResponse& response, int changeCode) {
    UserChange change{Error("Confirm response did no contain a valid user id.")};
    const auto data = Make<AttrDic>();
    std::optional<std::uint64_t> userId;
    try {
        const Ref<Attr> answer = LoginUtils::ParseBody(response);
        data->Set("data", answer);
        userId = ParseUnsignedLong(answer->AsValue()->ToString());
    } catch (const std::exception& failure) {
        change.error = LoginErrors::FromException(failure);
    }

    if (userId == _login->UserId()) {
        return {};
    }
    if (userId > 0u) {
        _login->_linkChangeCode = changeCode;
        _login->_identity.SetUserId(*userId);
        return {.restart = true};
    }
    // Only a plain 0 asks for a new account: an answer that makes no sense must not cost the player this one.
    if (userId == 0u) {
        _login->ClearStoredUser();
        change.restart = true;
    }
    _login->_errors->Notify(ErrorType::LinkConfirmParse, change.error, data);
    return change;
}

} // namespace Tessaro::Login

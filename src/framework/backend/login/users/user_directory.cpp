/*
 * Looks people up through the backend and keeps them in two lists, the friends and a cache.
 * UpdateFriends and GetById both go through Resolve, which splits the mappings into blocks;
 * ReadUsers then puts the users of each answer into a shared target, either the friends list
 * itself or a list made for one call. Photos come afterwards, link by link for each user. Lookups
 * by id or TempId search the player and the cache, and hand out copies.
 */
#include "framework/backend/login/users/user_directory.h"

#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/login/errors/login_errors.h"
#include "framework/backend/login/login_utils.h"
#include "framework/backend/login/tessaro_login.h"
#include "framework/backend/login/users/step_chain.h"
#include "framework/backend/login/users/user_forms.h"
#include "framework/data/json/json_attr_serializer.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Network;
using Tessaro::Base::Error;
using Tessaro::Base::ErrorDelegate;

namespace Tessaro::Login {

void UserDirectory::UpdateFriends(std::vector<UserMapping> mappings, const UsersDelegate& callback) {
    if (!_login->HasBackend()) {
        callback({}, {});
    } else if (mappings.empty()) {
        callback(UserList(Friends()), {});
    } else {
        Resolve(mappings, ErrorType::Friends, _friends, {this, [this, mappings, callback](const Error& error) {
                                                             OnFriendsResolved(mappings, error, callback);
                                                         }});
    }
}

void UserDirectory::OnFriendsResolved(const std::vector<UserMapping>& mappings, const Error& error,
                                      const UsersDelegate& callback) {
    UserList updated;
    // Picks the friends that have a link among the mappings asked for, so photos aren't fetched
    // for the rest.
    std::ranges::copy_if(Friends(), std::back_inserter(updated), [&](const Ref<User>& user) {
        return std::ranges::find_first_of(user->Links, mappings) != user->Links.end();
    });
    if (const std::uint32_t photoSize = _login->AutoUpdateFriendsPhotosSize; photoSize != 0 && !updated.empty()) {
        // Photos that load do not make up for friends that could not be looked up.
        GetPhotos(updated, photoSize, {this, [error, callback](const UserList& users, const Error& photoError) {
                                           callback(users, error.HasError() ? error : photoError);
                                       }});
    } else if (callback) {
        Remember(updated);
        callback(UserList(Friends()), error);
    }
}

void UserDirectory::DropUnlinkedFriends() {
    const std::vector<Ref<ILink>> links = _login->_links->All();
    // With no links at all, none_of holds for everybody and the list ends up empty. The cache
    // isn't touched.
    std::erase_if(*_friends, [&](const Ref<User>& user) {
        return std::ranges::none_of(links, [&](const Ref<ILink>& link) { return link->IsFriend(user); });
    });
}

// Known users come first and looked-up ones follow, so the order of ids isn't kept: for 5 and 7
// with only 7 known, the result is 7, 5. When all are known, Resolve has no blocks and calls back
// without a request.
void UserDirectory::GetById(const std::vector<std::uint64_t>& ids, std::uint32_t photoSize,
                            const UsersDelegate& callback) {
    const auto users = std::make_shared<UserList>();
    std::vector<UserMapping> unknown;
    for (const std::uint64_t id : ids) {
        if (const Ref<User> known = CopyById(id)) {
            users->push_back(known);
        } else {
            unknown.push_back({std::to_string(id), UserMapping::BackendProvider});
        }
    }
    const auto onResolved = [this, users, photoSize, callback](const Error& error) {
        Remember(*users);
        if (photoSize != 0 && !error.HasError()) {
            GetPhotos(*users, photoSize, callback);
        } else {
            callback(*users, error);
        }
    };
    Resolve(std::move(unknown), ErrorType::Users, users, {this, onResolved});
}

void UserDirectory::GetPhotos(UserList users, std::uint32_t photoSize, const UsersDelegate& callback) {
    const std::vector<Ref<ILink>> links = _login->_links->All();
    const auto fetch = [users, links, photoSize](std::size_t index, const ErrorDelegate& done) {
        // The step number holds both indexes: 3 users and 2 links make 6 steps, and step 3 is user
        // 1 with link 1. Without links there are no steps, so nothing is divided by zero.
        links[index % links.size()]->UpdateUserPhoto(users[index / links.size()], photoSize, done);
    };
    const auto finish = [this, users, callback](const Error& error) {
        Remember(users);
        callback(users, error);
    };
    StepChain::Run(users.size() * links.size(), StepChain::OnError::GoOn, {this, fetch}, {this, finish});
}

void UserDirectory::Resolve(std::vector<UserMapping> mappings, ErrorType errorType, const SharedUsers& target,
                            ErrorDelegate callback) {
    const std::size_t total = mappings.size();
    const std::size_t blockSize = _login->UserMappingsBlock != 0 ? _login->UserMappingsBlock : total;
    // Rounds up: 250 mappings in blocks of 100 give (250 + 99) / 100 = 3 blocks, the last with 50.
    // The check for 0 also avoids dividing by a block size of 0, which arises when neither a block
    // setting nor a mapping is there.
    const std::size_t blockCount = total == 0 ? 0 : (total + blockSize - 1) / blockSize;
    const auto resolve = [this, mappings = std::move(mappings), blockSize, errorType,
                          target](std::size_t index, const ErrorDelegate& done) {
        const std::span rest = std::span(mappings).subspan(index * blockSize);
        ResolveBlock(rest.first(std::min(blockSize, rest.size())), errorType, target, done);
    };
    StepChain::Run(blockCount, StepChain::OnError::Stop, {this, resolve}, std::move(callback));
}

// The block is written into the request before this returns and the answer's lambda doesn't
// capture it, so the span need only last for the call.
void UserDirectory::ResolveBlock(std::span<const UserMapping> block, ErrorType errorType, const SharedUsers& target,
                                 const ErrorDelegate& callback) {
    const Ref<HttpRequest> request = _login->NewRequest("user/link/mapping");
    request->AddParam("ids", JsonAttrSerializer().SerializeString(UserForms::GroupIds(block)));
    const auto onAnswer = [this, errorType, target, callback](const Ref<HttpResponse>& response) {
        const Error error = _login->_errors->CheckResponse(*response, errorType);
        callback(error.HasError() ? error : ReadUsers(*response, *target));
    };
    _login->_client->Send(request, {this, onAnswer});
}

Error UserDirectory::ReadUsers(const HttpResponse& response, UserList& target) {
    try {
        for (const Ref<Attr>& entry : LoginUtils::ParseBody(response)->AsList()) {
            const Ref<User> user = UserForms::ReadUser(entry);
            if (!user) {
                continue;
            }
            for (const Ref<ILink>& link : _login->_links->All()) {
                link->UpdateUser(user);
            }
            // The fresh user replaces the known one. Several can go at once, as one may match by
            // id and another by account.
            std::erase_if(target, [&](const Ref<User>& known) { return known->Equals(*user); });
            target.push_back(user);
        }
        return {};
    } catch (const std::exception& failure) {
        // Users read before the bad entry stay in the target.
        return _login->_errors->Notify(ErrorType::UsersParse, LoginErrors::FromException(failure));
    }
}

/// A user who is cached already stays as first met.
void UserDirectory::Remember(const UserList& users) {
    for (const Ref<User>& user : users) {
        if (std::ranges::none_of(_cache, [&](const Ref<User>& known) { return known->Equals(*user); })) {
            _cache.push_back(user);
        }
    }
}

template <class Test>
Ref<User> UserDirectory::CopyFirst(Test matches) const {
    Ref<User> found = _login->User();
    if (!found || !matches(found)) {
        const auto cached = std::ranges::find_if(_cache, matches);
        if (cached == _cache.end()) {
            return nullptr;
        }
        found = *cached;
    }
    const auto copy = Make<User>();
    // A new user has no id and no links and so equals nobody, which means Combine does copy. It
    // also gives the copy its own names, which the copy constructor would share.
    copy->Combine(*found);
    return copy;
}

Ref<User> UserDirectory::CopyById(std::uint64_t id) const {
    return CopyFirst([id](const Ref<User>& user) { return user->Id == id; });
}

Ref<User> UserDirectory::CopyByTempId(const std::string& tempId) const {
    // Combine carries the TempId over, so the TempId of a copy finds the same user again.
    return CopyFirst([&tempId](const Ref<User>& user) { return user->TempId == tempId; });
}

void UserDirectory::Clear() {
    _cache.clear();
    _friends->clear();
}

} // namespace Tessaro::Login

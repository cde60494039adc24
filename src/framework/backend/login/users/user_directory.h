#pragma once

#include "framework/backend/login/errors/error_type.h"
#include "framework/backend/login/users/user.h"
#include "framework/core/base/error.h"

#include <span>

namespace Tessaro::Network {
class HttpResponse;
}

namespace Tessaro::Login {

class TessaroLogin;

using UsersDelegate = Velder::Delegate<void(const UserList&, const Base::Error&)>;

/// The people that the login knows: it has the backend turn ids and social accounts into users, has the links fetch
/// their photos, and remembers the friends and everybody else that it has met.
class UserDirectory final : public Velder::Object {
public:
    explicit UserDirectory(Velder::Weak<TessaroLogin> login) : _login(std::move(login)) {}

    const UserList& Friends() const { return *_friends; }
    void UpdateFriends(std::vector<UserMapping> mappings, const UsersDelegate& callback);
    /// Keeps the friends that some link still knows.
    void DropUnlinkedFriends();

    /// A photo size of 0 fetches no photos.
    void GetById(const std::vector<std::uint64_t>& ids, std::uint32_t photoSize, const UsersDelegate& callback);
    /// Reports the outcome of the last photo only.
    void GetPhotos(UserList users, std::uint32_t photoSize, const UsersDelegate& callback);

    /// A copy of the player or of a cached user, or none.
    Velder::Ref<User> CopyById(std::uint64_t id) const;
    Velder::Ref<User> CopyByTempId(const std::string& tempId) const;

    void ClearCache() { _cache.clear(); }
    void Clear();

private:
    using SharedUsers = std::shared_ptr<UserList>;

    /// Asks the backend block by block, and adds the users of each answer to the target.
    void Resolve(std::vector<UserMapping> mappings, ErrorType errorType, const SharedUsers& target,
                 Base::ErrorDelegate callback);
    void ResolveBlock(std::span<const UserMapping> block, ErrorType errorType, const SharedUsers& target,
                      const Base::ErrorDelegate& callback);
    Base::Error ReadUsers(const Network::HttpResponse& response, UserList& target);
    void OnFriendsResolved(const std::vector<UserMapping>& mappings, const Base::Error& error,
                           const UsersDelegate& callback);
    void Remember(const UserList& users);
    template <class Test>
    Velder::Ref<User> CopyFirst(Test matches) const;

    Velder::Weak<TessaroLogin> _login;
    const SharedUsers _friends = std::make_shared<UserList>();
    UserList _cache;
};

} // namespace Tessaro::Login

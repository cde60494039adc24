#pragma once

#include "framework/backend/login/i_login.h"

namespace Tessaro::Login {

/// What the logins without a backend have in common: no identity, no session and no links, so that the operations
/// on those do nothing. The user and the data are whatever a caller sets.
class SessionlessLogin : public Velder::Object, public ILogin {
public:
    void SetBaseUrl(const std::string& url) override;
    std::string BaseUrl() const override { return _baseUrl; }
    /// Sets the address only.
    void SetupHttpRequest(const Velder::Ref<Network::HttpRequest>& request, const std::string& uri) override;

    Velder::Ref<LocalUser> User() const override { return _user; }
    void SetUser(Velder::Ref<LocalUser> user) { _user = std::move(user); }
    const std::vector<Velder::Ref<Login::User>>& Friends() const override { return _friends; }
    void SetFriends(std::vector<Velder::Ref<Login::User>> friends) { _friends = std::move(friends); }
    std::uint64_t UserId() override { return _userId; }
    void SetUserId(std::uint64_t userId) { _userId = userId; }
    Velder::Ref<GenericData> Data() const override { return _data; }
    void SetData(Velder::Ref<GenericData> data) { _data = std::move(data); }

    std::string SessionId() const override { return {}; }
    std::string SecurityToken() override { return {}; }
    std::string PrivilegeToken() const override { return {}; }
    bool IsReadOnly() const override { return false; }
    void ClearStoredUser() override {}
    void ClearUser() override {}
    void AddLink(const Velder::Ref<ILink>&) override {}
    void LoginLinks(Base::ErrorDelegate = {}) override {}
    void LoginLink(const Velder::Ref<ILink>&, Base::ErrorDelegate = {}) override {}
    void Dispose() override {}

protected:
    explicit SessionlessLogin(const std::string& baseUrl);

private:
    std::string _baseUrl;
    Velder::Ref<LocalUser> _user;
    std::vector<Velder::Ref<Login::User>> _friends;
    std::uint64_t _userId = 0;
    Velder::Ref<GenericData> _data;
};

} // namespace Tessaro::Login

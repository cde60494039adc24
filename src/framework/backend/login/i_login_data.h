#pragma once

#include "engine/core/object.h"

#include <vector>

namespace Tessaro::Network {
class HttpRequest;
}

namespace Tessaro::Login {

class GenericData;
class LocalUser;
class User;

/// What other services need of the login: who the player is, and how to make an authorised request.
/// A text that is not known is empty.
class ILoginData {
public:
    virtual ~ILoginData() = default;

    /// None after an offline login.
    virtual Velder::Ref<LocalUser> User() const = 0;
    virtual const std::vector<Velder::Ref<Login::User>>& Friends() const = 0;
    /// The identity is made on first use, which is why these two are not const.
    virtual std::uint64_t UserId() = 0;
    virtual std::string SecurityToken() = 0;
    virtual std::string SessionId() const = 0;
    virtual std::string PrivilegeToken() const = 0;
    /// None until an answer has carried generic data.
    virtual Velder::Ref<GenericData> Data() const = 0;
    virtual std::string BaseUrl() const = 0;
    /// True while support staff have loaded somebody else's account, whose state must be neither synced nor saved.
    virtual bool IsReadOnly() const = 0;

    /// Addresses the request to a backend path, with the session if there is one.
    virtual void SetupHttpRequest(const Velder::Ref<Network::HttpRequest>& request, const std::string& uri) = 0;
};

} // namespace Tessaro::Login

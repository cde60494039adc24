#pragma once

#include "engine/core/object.h"

#include <optional>
#include <string>

namespace Tessaro::Attributes {
class Attr;
class IAttrStorage;
} // namespace Tessaro::Attributes

namespace Tessaro::Login {

/// The user id and the security token that the device makes for itself, and keeps between runs.
class LoginIdentity {
public:
    static constexpr const char* UserIdStorageKey = "TessaroLoginUserId";
    static constexpr const char* SecurityTokenStorageKey = "TessaroLoginClientToken";
    static constexpr const char* UserHasRegisteredStorageKey = "TessaroLoginHasRegistered";

    /// The impersonated id, or else the device's own, which is made when there is none.
    std::uint64_t UserId();
    /// The same, but 0 when none has been made yet.
    std::uint64_t KnownUserId();
    /// Takes the id that the backend names. Ignored during a support session.
    void SetUserId(std::uint64_t id);
    /// Forgets the user but not the token, and ends a support session.
    void ClearUser();

    std::string SecurityToken();
    /// None removes the stored token. The token is held once stored, never before.
    void SetSecurityToken(const std::optional<std::string>& token);

    /// Makes and stores the id and the token where there are none yet, as a login needs them. Gives none once both
    /// are kept, or else why the storage refused them: a login with an identity that the device loses would make the
    /// backend keep the player's progress for an account that no later start can open.
    std::optional<std::string> Keep();

    /// Whether the backend has ever accepted this identity.
    bool HasRegistered();
    void SetHasRegistered(bool registered);

    /// Without storage the identity lives in memory only. A storage that keeps secrets apart is told that the token is
    /// one.
    void SetStorage(Velder::Weak<Attributes::IAttrStorage> storage);

    /// The user that a support session has loaded, or 0.
    std::uint64_t ImpersonatedUserId = 0;

private:
    /// Saves the value unless the storage holds it already.
    void Store(const char* key, const Velder::Ref<Attributes::Attr>& value);
    /// None when the key is missing or cannot be read.
    Velder::Ref<Attributes::Attr> TryLoad(const char* key) const;

    Velder::Weak<Attributes::IAttrStorage> _storage;
    std::uint64_t _userId = 0;
    std::optional<bool> _hasRegistered;
    std::string _securityToken;
};

} // namespace Tessaro::Login

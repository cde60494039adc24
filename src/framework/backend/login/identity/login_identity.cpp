#include "framework/backend/login/identity/login_identity.h"

#include "engine/core/text/format.h"
#include "framework/core/random/random_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/storage/attr_storage.h"
#include "framework/data/storage/transition_attr_storage.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Login {

void LoginIdentity::SetStorage(Weak<IAttrStorage> storage) {
    // The token is the player's password, so it is kept out of the player preferences. The user id and the
    // registered flag are no secrets: the id is in the address of every request, and neither opens the account.
    if (const auto mirrored = storage.As<TransitionAttrStorage>()) {
        mirrored->KeepSecret(SecurityTokenStorageKey);
    }
    _storage = std::move(storage);
}

std::uint64_t LoginIdentity::UserId() {
    if (KnownUserId() == 0) {
        // A new id, as a new token, is held once stored: a storage that refuses it leaves none, and the next read
        // makes one and tries again.
        const std::uint64_t id = Utils::RandomUtils::GenerateUserId();
        SetHasRegistered(false);
        Store(UserIdStorageKey, Make<AttrString>(std::to_string(id)));
        _userId = id;
    }
    return KnownUserId();
}

std::uint64_t LoginIdentity::KnownUserId() {
    if (ImpersonatedUserId != 0) {
        return ImpersonatedUserId;
    }
    if (_userId == 0) {
        if (const Ref<Attr> stored = TryLoad(UserIdStorageKey)) {
            _userId = ParseUnsignedLong(stored->ToString()).value_or(0);
        }
    }
    return _userId;
}

void LoginIdentity::SetUserId(std::uint64_t id) {
    if (ImpersonatedUserId != 0) {
        return;
    }
    // The backend has named the user, whom the rest of this run plays as even if the storage refuses the id.
    _userId = id;
    SetHasRegistered(id != 0);
    Store(UserIdStorageKey, Make<AttrString>(std::to_string(id)));
}

void LoginIdentity::ClearUser() {
    _userId = 0;
    ImpersonatedUserId = 0;
    _hasRegistered = false;
    if (_storage) {
        _storage->Remove(UserIdStorageKey);
        _storage->Remove(UserHasRegisteredStorageKey);
    }
}

std::string LoginIdentity::SecurityToken() {
    if (_securityToken.empty()) {
        const Ref<Attr> stored = TryLoad(SecurityTokenStorageKey);
        if (stored && stored->AsValue()->AttrValueType == AttrValueType::STRING) {
            _securityToken = stored->ToString();
        }
    }
    if (_securityToken.empty()) {
        SetSecurityToken(Utils::RandomUtils::GenerateSecurityToken());
    }
    return _securityToken;
}

void LoginIdentity::SetSecurityToken(const std::optional<std::string>& token) {
    // Held before it is stored, a token that the storage refused would be sent all the same by every later login of
    // this run, and the next run, which knows only the stored one, could no longer open the account.
    if (_storage && token) {
        _storage->Save(SecurityTokenStorageKey, Make<AttrString>(*token));
    } else if (_storage) {
        _storage->Remove(SecurityTokenStorageKey);
    }
    _securityToken = token.value_or("");
}

std::optional<std::string> LoginIdentity::Keep() {
    // Each platform's storage refuses in its own way: a file that takes no write, or the key store's bridge.
    try {
        UserId();
        SecurityToken();
        return std::nullopt;
    } catch (const std::exception& refused) {
        return refused.what();
    }
}

bool LoginIdentity::HasRegistered() {
    if (_hasRegistered || !_storage) {
        return _hasRegistered.value_or(false);
    }
    if (!_storage->Has(UserHasRegisteredStorageKey)) {
        _hasRegistered = false;
    } else if (const Ref<Attr> stored = TryLoad(UserHasRegisteredStorageKey); stored && stored->IsValue()) {
        _hasRegistered = stored->AsValue()->ToBool();
    } else {
        SetHasRegistered(_storage->Has(UserIdStorageKey));
    }
    return *_hasRegistered;
}

void LoginIdentity::SetHasRegistered(bool registered) {
    _hasRegistered = registered;
    Store(UserHasRegisteredStorageKey, Make<AttrBool>(registered));
}

void LoginIdentity::Store(const char* key, const Ref<Attr>& value) {
    // What is stored already is not written again: every login confirms the same identity, and a store that cannot
    // take the write (a directory where its file was) would otherwise fail every login of a player that it still
    // knows.
    if (const Ref<Attr> stored = TryLoad(key); !_storage || (stored && *stored == *value)) {
        return;
    }
    _storage->Save(key, value);
}

Ref<Attr> LoginIdentity::TryLoad(const char* key) const {
    try {
        const Ref<Attr> stored = _storage ? _storage->Load(key) : nullptr;
        return Attr::IsNullOrEmpty(stored) ? nullptr : stored;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace Tessaro::Login

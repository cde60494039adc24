#include "framework/backend/login/identity/login_identity.h"

#include "engine/core/text/format.h"
#include "framework/core/random/random_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/storage/attr_storage.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Login {

std::uint64_t LoginIdentity::UserId() {
    if (KnownUserId() == 0) {
        StoreUserId(Utils::RandomUtils::GenerateUserId(), false);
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
    if (ImpersonatedUserId == 0) {
        StoreUserId(id, id != 0);
    }
}

void LoginIdentity::StoreUserId(std::uint64_t id, bool registered) {
    _userId = id;
    SetHasRegistered(registered);
    Store(UserIdStorageKey, Make<AttrString>(std::to_string(id)));
}

void LoginIdentity::ClearUser() {
    _userId = 0;
    ImpersonatedUserId = 0;
    _hasRegistered = false;
    if (Storage) {
        Storage->Remove(UserIdStorageKey);
        Storage->Remove(UserHasRegisteredStorageKey);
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
    _securityToken = token.value_or("");
    if (!Storage) {
        return;
    }
    if (token) {
        Storage->Save(SecurityTokenStorageKey, Make<AttrString>(*token));
    } else {
        Storage->Remove(SecurityTokenStorageKey);
    }
}

bool LoginIdentity::HasRegistered() {
    if (_hasRegistered || !Storage) {
        return _hasRegistered.value_or(false);
    }
    if (!Storage->Has(UserHasRegisteredStorageKey)) {
        _hasRegistered = false;
    } else if (const Ref<Attr> stored = TryLoad(UserHasRegisteredStorageKey); stored && stored->IsValue()) {
        _hasRegistered = stored->AsValue()->ToBool();
    } else {
        SetHasRegistered(Storage->Has(UserIdStorageKey));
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
    if (const Ref<Attr> stored = TryLoad(key); !Storage || (stored && *stored == *value)) {
        return;
    }
    Storage->Save(key, value);
}

Ref<Attr> LoginIdentity::TryLoad(const char* key) const {
    try {
        const Ref<Attr> stored = Storage ? Storage->Load(key) : nullptr;
        return Attr::IsNullOrEmpty(stored) ? nullptr : stored;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace Tessaro::Login

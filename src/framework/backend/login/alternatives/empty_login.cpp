/*
 * Announces an empty user and then reports success, all within the call itself.
 */
#include "framework/backend/login/alternatives/empty_login.h"

#include "framework/backend/login/login_utils.h"

namespace Tessaro::Login {

void EmptyLogin::Login(Base::ErrorDelegate callback) {
    LoginUtils::AnnounceEmptyUser(*this);
    callback({});
}

} // namespace Tessaro::Login

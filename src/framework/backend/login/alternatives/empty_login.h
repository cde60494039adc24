#pragma once

#include "framework/backend/login/alternatives/sessionless_login.h"

namespace Tessaro::Login {

/// Succeeds at once, with no data.
class EmptyLogin final : public SessionlessLogin {
public:
    explicit EmptyLogin(const std::string& baseUrl = {}) : SessionlessLogin(baseUrl) {}

    void Login(Base::ErrorDelegate callback = {}) override;
};

} // namespace Tessaro::Login

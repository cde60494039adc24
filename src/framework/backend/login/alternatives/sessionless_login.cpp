/*
 * Keeps the base address in a normalized form and builds request addresses from it.
 */
#include "framework/backend/login/alternatives/sessionless_login.h"

#include "framework/backend/http/http_request.h"
#include "framework/backend/login/login_utils.h"
#include "framework/backend/login/users/user.h"

using namespace Velder;

namespace Tessaro::Login {

SessionlessLogin::SessionlessLogin(const std::string& baseUrl)
    : _baseUrl(LoginUtils::WithTrailingSlash(baseUrl)), _user(Make<LocalUser>()) {}

void SessionlessLogin::SetBaseUrl(const std::string& url) {
    _baseUrl = LoginUtils::WithTrailingSlash(url);
}

void SessionlessLogin::SetupHttpRequest(const Ref<Network::HttpRequest>& request, const std::string& uri) {
    // One side ends with a slash and the other has none in front, so "host/a" and "/b" join as
    // "host/a/b".
    request->SetUrl(Network::Uri::TryParse(_baseUrl + LoginUtils::WithoutLeadingSlashes(uri)));
}

} // namespace Tessaro::Login

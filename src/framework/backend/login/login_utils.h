#pragma once

#include "framework/backend/login/i_login.h"

namespace Tessaro::Network {
class HttpResponse;
}

/// The steps that all logins have in common.
namespace Tessaro::Login::LoginUtils {

/// An empty address stays empty.
std::string WithTrailingSlash(std::string url);
std::string WithoutLeadingSlashes(const std::string& path);

/// Tells the game that a login without a backend has no data for it.
void AnnounceEmptyUser(ILogin& login);

/// Throws when the body is not JSON. An empty body gives an `AttrEmpty`.
Velder::Ref<Attributes::Attr> ParseBody(const Network::HttpResponse& response);
/// None when the body is not JSON.
Velder::Ref<Attributes::Attr> TryParseBody(const Network::HttpResponse& response);

} // namespace Tessaro::Login::LoginUtils

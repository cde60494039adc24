#pragma once

#include "framework/backend/login/errors/error_type.h"
#include "framework/core/base/error.h"

namespace Tessaro::Attributes {
class Attr;
class IStreamReader;
} // namespace Tessaro::Attributes
namespace Tessaro::Network {
class HttpResponse;
}

namespace Tessaro::Login {

class TessaroLogin;

/// Reads one login answer into the login, key by key, so that the large game data is never built as one tree.
class LoginAnswerReader {
public:
    LoginAnswerReader(TessaroLogin& login, const Network::HttpResponse& response)
        : _login(login), _response(response) {}

    /// A failure has been notified by the time that it is returned.
    Base::Error Read();

private:
    using Reader = Velder::Ref<Attributes::IStreamReader>;

    Base::Error ReadOnline();
    Base::Error ReadProperties(const Reader& reader);
    Base::Error ReadLoginData(const Reader& reader);
    Base::Error ReadGameData(const Reader& reader);
    Base::Error ReadGenericData(const Reader& reader);

    TessaroLogin& _login;
    const Network::HttpResponse& _response;
    ErrorType _failureType = ErrorType::UserParse;
    Velder::Ref<Attributes::Attr> _gameData;
    bool _userChanged = false;
};

} // namespace Tessaro::Login

/*
 * Downloads a configuration with one request and announces its content through the events of a new
 * user. Login sends the request, ReadAnswer sorts the outcome into success or error, and
 * AnnounceConfiguration positions a reader on the data for the listeners. Listeners must therefore
 * be attached before the answer comes in, and they run before the login's callback.
 */
#include "framework/backend/login/alternatives/config_login.h"

#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/login/errors/login_errors.h"
#include "framework/backend/login/login_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/config_stream_reader.h"
#include "framework/data/json/stream_reader_extensions.h"

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Network;
using Tessaro::Base::Error;

namespace Tessaro::Login {

void ConfigLogin::Login(Base::ErrorDelegate callback) {
    const auto request = Make<HttpRequest>();
    SetupHttpRequest(request, "");
    // Raised before sending, so listeners can still change the request.
    HttpRequestEvent.Raise(request);
    const auto onAnswer = [this, callback](const Ref<HttpResponse>& response) {
        const Error error = ReadAnswer(*response);
        if (error.HasError()) {
            const Ref<Attr> body = LoginUtils::TryParseBody(*response);
            ErrorEvent.Raise(ErrorType::GameDataParse, error,
                             AttrDic::Of({{"signature", body ? body->ToString() : ""}}));
        }
        callback(error);
    };
    _client->Send(request, {this, onAnswer});
}

Error ConfigLogin::ReadAnswer(const HttpResponse& response) {
    try {
        // A failed connection counts as success: listeners get a null reader, which they must
        // handle, and the callback gets no error.
        if (response.ErrorCode() == HttpResponse::ConnectionFailedError) {
            NewUserStreamEvent.Raise(nullptr);
        } else if (response.HasError()) {
            return response.Error.HasError() ? response.Error : Error(response.StatusCode);
        } else {
            AnnounceConfiguration(response);
        }
        return {};
    } catch (const std::exception& failure) {
        // Also catches what the listeners throw while they read the configuration.
        return LoginErrors::FromException(failure);
    }
}

void ConfigLogin::AnnounceConfiguration(const HttpResponse& response) {
    const auto reader = Make<ConfigStreamReader>(response.Body());
    // The document's only property is the game data.
    while (reader->Read() && reader->Token() != StreamToken::PropertyName) {
    }
    // Moves from the name to its value: for {"a": {...}} the reader now stands on the inner
    // object's start.
    reader->Read();
    // The reader can be consumed once, so just one event is raised, and the stream has priority.
    if (NewUserStreamEvent.HasListeners()) {
        NewUserStreamEvent.Raise(reader);
    } else if (NewUserEvent.HasListeners()) {
        NewUserEvent.Raise(StreamReaderExtensions::ParseElement(*reader), false);
    }
}

} // namespace Tessaro::Login

#include "framework/backend/login/answer/login_answer_reader.h"

#include "framework/backend/http/http_response.h"
#include "framework/backend/login/answer/generic_data.h"
#include "framework/backend/login/errors/login_errors.h"
#include "framework/backend/login/login_utils.h"
#include "framework/backend/login/tessaro_login.h"
#include "framework/backend/login/users/user_forms.h"
#include "framework/data/json/json_stream_reader.h"
#include "framework/data/json/stream_reader_extensions.h"

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Attributes::StreamReaderExtensions;
using Tessaro::Base::Error;

namespace Tessaro::Login {
namespace {

constexpr const char* NoUserMessage = "Could not load the user.";

} // namespace

Error LoginAnswerReader::Read() {
    _login._user = nullptr;
    const auto data = Make<AttrDic>();
    Error error;
    try {
        if (_response.ErrorCode() == Network::HttpResponse::ConnectionFailedError) {
            _login.NewUserStreamEvent.Raise(nullptr);
        } else {
            error = ReadOnline();
        }
    } catch (const std::exception& failure) {
        error = LoginErrors::FromException(failure);
        if (const Ref<Attr> body = LoginUtils::TryParseBody(_response)) {
            data->Set("data", body);
        }
    }
    return error.HasError() ? _login._errors->Notify(_failureType, error, data) : error;
}

Error LoginAnswerReader::ReadOnline() {
    if (const Error error = ReadProperties(Make<JsonStreamReader>(_response.Body())); error.HasError()) {
        return error;
    }
    if (!_login._user) {
        return Error(NoUserMessage);
    }
    _login.NewUserEvent.Raise(_gameData, _userChanged);
    _login.NewUserChangeEvent.Raise(_userChanged);
    _login._identity.SetHasRegistered(true);
    for (const Ref<ILink>& link : _login._links->All()) {
        LinkExtensions::OnNewLocalUser(*link, _login._user);
    }
    return {};
}

Error LoginAnswerReader::ReadProperties(const Reader& reader) {
    if (!reader->Read() || reader->Token() != StreamToken::ObjectStart) {
        return Error("Empty login response");
    }
    while (reader->Read()) {
        if (reader->Token() == StreamToken::ObjectEnd) {
            return {};
        }
        if (reader->Token() != StreamToken::PropertyName) {
            return Error("Trying to parse object without property name.");
        }
        const std::string key = GetStringValue(*reader);
        if (!reader->Read()) {
            break;
        }
        Error error;
        if (key == "login_data") {
            error = ReadLoginData(reader);
        } else if (key == "game_data") {
            error = ReadGameData(reader);
        } else if (key == "generic_data") {
            error = ReadGenericData(reader);
        } else {
            SkipElement(*reader);
        }
        if (error.HasError()) {
            return error;
        }
    }
    return Error("The login response is cut short.");
}

Error LoginAnswerReader::ReadLoginData(const Reader& reader) {
    _login._user = UserForms::ReadLocalUser(ParseElement(*reader));
    if (!_login._user) {
        return Error(NoUserMessage);
    }
    _userChanged = _login.UserId() != _login._user->Id;
    _login._identity.SetUserId(_login._user->Id);
    return {};
}

Error LoginAnswerReader::ReadGameData(const Reader& reader) {
    if (_login.NewUserStreamEvent.HasListeners()) {
        if (!_login.NewUserStreamEvent.Raise(reader)) {
            _failureType = ErrorType::GameDataParse;
            return Error("Could not load Game Data");
        }
    } else if (_login.NewUserEvent.HasListeners()) {
        _gameData = ParseElement(*reader);
    } else {
        SkipElement(*reader);
    }
    return {};
}

Error LoginAnswerReader::ReadGenericData(const Reader& reader) {
    if (_login.NewGenericDataEvent.HasListeners()) {
        _login.LoadGenericData(ParseElement(*reader));
    } else {
        _login.LoadGenericData(*reader);
    }
    if (!_login._data->ForcedUpgradeRequired()) {
        return {};
    }
    _failureType = ErrorType::Upgrade;
    // An error without a message would count as a success.
    const std::string message = _login._data->Upgrade->Message.value_or("");
    return Error(message.empty() ? LoginErrors::UpgradeMessage : message);
}

} // namespace Tessaro::Login

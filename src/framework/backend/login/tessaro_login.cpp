#include "framework/backend/login/tessaro_login.h"

#include "engine/core/text/format.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/login/answer/generic_data.h"
#include "framework/backend/login/answer/login_answer_reader.h"
#include "framework/backend/login/errors/login_errors.h"
#include "framework/backend/login/identity/device_parameters.h"
#include "framework/backend/login/login_utils.h"
#include "framework/backend/sync/i_command_queue.h"
#include "framework/core/restart/restarter.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/query/percent_encoding.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/hardware/i_device_info.h"
#include "framework/device/locale/i_localization_manager.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Network;
using Tessaro::Base::Error;
using Tessaro::Base::ErrorDelegate;

namespace Tessaro::Login {
namespace {

constexpr const char* LoginUri = "user/login";
constexpr const char* StandInBaseUrl = "http://localhost/";
constexpr const char* SupportLinkHost = "load-external-user";
constexpr double BytesPerKilobyte = 1024;

/// A login whose identity the device cannot keep, told to the player as what to mend; a retry once it is mended
/// goes on.
Error IdentityNotKept(const std::string& reason) {
    Error error("The device cannot keep the identity that the login sends. " + reason);
    error.ClientMsg = "This device cannot keep your account: its storage is full or locked. Free some space, then "
                      "retry.";
    error.ClientLocalize = "gameloading.identity_not_kept_message";
    return error;
}

} // namespace

TessaroLogin::TessaroLogin(Ref<IHttpClient> client, LoginConfig config)
    : _config(std::move(config)),
      _client(std::move(client)),
      _user(Make<LocalUser>()),
      _errors(Make<LoginErrors>(this)),
      _links(Make<AccountLinks>(this)),
      _users(Make<UserDirectory>(this)),
      _appRequests(Make<AppRequestService>(this)) {
    SetBaseUrl(_config.BaseUrl);
    ResetRetryBudgets();
}

void TessaroLogin::SetBaseUrl(const std::string& url) {
    if (!url.empty() && !Uri::TryParse(url)) {
        throw InvalidOperationException("Invalid base Url.");
    }
    _baseUrl = LoginUtils::WithTrailingSlash(url);
}

void TessaroLogin::ClearUser() {
    _user = Make<LocalUser>();
}

void TessaroLogin::Dispose() {
    _users->Clear();
    _links->Clear();
    _client->Dispose();
    NewUserStreamEvent.Clear();
    ConfirmLinkEvent.Clear();
}

void TessaroLogin::SetupHttpRequest(const Ref<HttpRequest>& request, const std::string& uri) {
    Address(*request, uri);
    if (const std::string session = SessionId(); !session.empty()) {
        request->AddQueryParam("session_id", session);
    }
}

Ref<HttpRequest> TessaroLogin::NewRequest(const std::string& uri) {
    const auto request = Make<HttpRequest>();
    SetupHttpRequest(request, uri);
    return request;
}

void TessaroLogin::Address(HttpRequest& request, const std::string& uri) {
    if (request.Timeout == 0) {
        request.Timeout = Timeout;
    }
    if (request.ActivityTimeout == 0) {
        request.ActivityTimeout = ActivityTimeout;
    }
    request.Method = HttpRequest::MethodType::POST;
    const std::string device = DeviceInfo ? PercentEncoding::Encode(DeviceInfo->Uid()) : "0";
    request.SetUrl(Uri::TryParse(Format("{0}{1}/{2}/{3}", HasBackend() ? _baseUrl : StandInBaseUrl, UserId(), device,
                                        LoginUtils::WithoutLeadingSlashes(uri))));
}

void TessaroLogin::Login(ErrorDelegate callback) {
    TrackEvent("game.loading", Make<AttrDic>(), {});
    Attempt(callback, 0);
}

void TessaroLogin::Attempt(const ErrorDelegate& callback, int lastErrorCode) {
    ApplySupportLink();
    _links->ClearPendingConfirms();
    if (const Error exhausted = CheckRetryBudgets(lastErrorCode); exhausted.HasError()) {
        Finish(exhausted, callback);
    } else if (!HasBackend()) {
        LoginUtils::AnnounceEmptyUser(*this);
        Finish({}, callback);
    } else if (const std::optional<std::string> refused = _identity.Keep()) {
        Finish(_errors->Notify(ErrorType::Login, IdentityNotKept(*refused)), callback);
    } else {
        SendLoginRequest(callback);
    }
}

Error TessaroLogin::CheckRetryBudgets(int lastErrorCode) {
    if (_securityTokenRetries < 0) {
        return _errors->Notify(ErrorType::LoginMaxRetries,
                               Error(lastErrorCode, "Max amount of login retries reached."));
    }
    if (_connectivityRetries < 0) {
        return _errors->Notify(ErrorType::Connection, Error(lastErrorCode, "There was an error with the connection."));
    }
    return {};
}

void TessaroLogin::ResetRetryBudgets() {
    _securityTokenRetries = _config.SecurityTokenErrors;
    _connectivityRetries = _config.ConnectivityErrors;
}

bool TessaroLogin::SpendConnectivityRetry() {
    if (_connectivityRetries < 1) {
        return false;
    }
    --_connectivityRetries;
    return true;
}

Ref<HttpRequest> TessaroLogin::NewLoginRequest() {
    const auto parameters = AttrDic::Of(
        {{"security_token", SecurityToken()}, {"ts", Utils::TimeUtils::GetTimestamp(Utils::DateTime::UtcNow())}});
    if (DeviceInfo) {
        const std::string language = Localization ? Localization->CurrentLanguage() : "";
        for (const auto& [key, value] : DeviceParameters(*DeviceInfo, language, _privilegeToken)) {
            parameters->Set(key, value);
        }
    }
    parameters->SetValue("link_change", _linkChangeCode ? "1" : "0");
    parameters->SetValue("link_change_code", _linkChangeCode.value_or(0));

    const auto request = Make<HttpRequest>();
    Address(*request, LoginUri);
    request->AddHeader(HttpRequest::AcceptHeader, HttpRequest::ContentTypeJson);
    request->SetParams(parameters);
    return request;
}

void TessaroLogin::SendLoginRequest(const ErrorDelegate& callback) {
    const Ref<HttpRequest> request = NewLoginRequest();
    HttpRequestEvent.Raise(request);

    const unsigned number = ++_loginNumber;
    if (const Ref<IHttpConnection> abandoned = std::exchange(_loginConnection, nullptr)) {
        abandoned->Release();
        abandoned->Cancel();
    }
    // A retrying client's later attempts cannot be released, hence the number.
    const auto onAnswer = [this, callback, number](const Ref<HttpResponse>& response) {
        if (number == _loginNumber) {
            ++_loginNumber;
            _loginConnection = nullptr;
            OnLoginAnswer(*response, callback);
        }
    };
    const Ref<IHttpConnection> connection = _client->Send(request, {this, onAnswer});
    // A request that fails at once has been answered by now, and perhaps been followed by another.
    if (number == _loginNumber) {
        _loginConnection = connection;
    }
}

void TessaroLogin::OnLoginAnswer(HttpResponse& response, const ErrorDelegate& callback) {
    const int status = response.StatusCode;
    if (status == InvalidSecurityTokenError && !_identity.HasRegistered()) {
        ClearStoredUser();
        --_securityTokenRetries;
        Attempt(callback, response.ErrorCode());
        return;
    }
    if (response.HasRecoverableError() && status != MaintenanceMode && status != HttpResponse::ConnectionFailedError) {
        --_connectivityRetries;
        Attempt(callback, response.ErrorCode());
        return;
    }

    // With no connection the game goes on from its local copy.
    if (response.ErrorCode() == HttpResponse::ConnectionFailedError) {
        response.StatusCode = HttpResponse::Success;
    }
    _data = nullptr;
    Error error = _errors->CheckLogin(response);
    if (!error.HasError()) {
        error = LoginAnswerReader(*this, response).Read();
    }
    if (!error.HasError()) {
        TrackLogin(response);
    }
    Finish(error, callback);
}

void TessaroLogin::TrackLogin(const HttpResponse& response) const {
    const auto figures = AttrDic::Of({{"duration", response.Duration()},
                                      {"transfer_duration", response.TransferDuration},
                                      {"connection_duration", response.ConnectionDuration},
                                      {"download_size", response.DownloadSize / BytesPerKilobyte},
                                      {"download_speed", response.DownloadSpeed / BytesPerKilobyte}});
    TrackEvent("game.login", AttrDic::Of({{"login", figures}}), {});
}

void TessaroLogin::Finish(const Error& error, const ErrorDelegate& callback) {
    ResetRetryBudgets();
    if (!error.HasError()) {
        _linkChangeCode.reset();
    }
    callback(error);
    if (!error.HasError() && !IsReadOnly()) {
        _links->SignInAll(LinkInfo::Filter::Auto, {});
    }
}

void TessaroLogin::LoadGenericData(Ref<Attr> data) {
    if (Attr::IsNullOrEmpty(data)) {
        data = Make<AttrDic>();
    }
    const Ref<GenericData> loaded = _data = _data ? _data : Make<GenericData>();
    loaded->Load(data);
    NewGenericDataEvent.Raise(data);
    Utils::TimeUtils::SetOffset(loaded->DeltaTime);
}

void TessaroLogin::LoadGenericData(IStreamReader& reader) {
    if (!_data) {
        _data = Make<GenericData>();
    }
    _data->Load(reader);
    Utils::TimeUtils::SetOffset(_data->DeltaTime);
}

void TessaroLogin::ApplySupportLink() {
    const auto source = AppEvents ? AppEvents->Source() : std::nullopt;
    if (!source || source->Host() != SupportLinkHost || source->ToString() == _refusedSupportLink) {
        return;
    }
    const auto parameters = source->Parameters();
    const std::string url = LoginUtils::WithTrailingSlash(parameters.GetOr("envurl"));
    if (!url.empty() && std::ranges::count(EnvironmentUrls, url, LoginUtils::WithTrailingSlash) > 0) {
        SetBaseUrl(url);
    }
    _privilegeToken = parameters.GetOr("privilegedToken", _privilegeToken);
    if (const auto userId = ParseUnsignedLong(parameters.GetOr("userId")); userId && *userId != UserId()) {
        _identity.ImpersonatedUserId = *userId;
    }
}

void TessaroLogin::EndSupportSession() {
    _privilegeToken.clear();
    _identity.ImpersonatedUserId = 0;
    // The link stays the application's launch source, and would open the session again at the next login.
    if (const auto source = AppEvents ? AppEvents->Source() : std::nullopt) {
        _refusedSupportLink = source->ToString();
    }
}

/// The running game holds the old user's state, which must not reach the new user's account.
void TessaroLogin::RestartAsOtherUser() {
    if (CommandQueue) {
        CommandQueue->Stop();
    }
    ClearUser();
    RestartEvent.Raise();
    if (Restarter) {
        Restarter->RestartGame();
    } else if (AppEvents) {
        AppEvents->RestartGame();
    } else {
        Login();
    }
}

void TessaroLogin::GetUsersPhotosByTempId(const std::vector<std::string>& userIds, std::uint32_t photoSize,
                                          UsersDelegate callback) {
    UserList users;
    GetCachedUsersByTempId(userIds, users);
    GetUsersPhotos(std::move(users), photoSize, std::move(callback));
}

void TessaroLogin::GetCachedUsersById(const std::vector<std::uint64_t>& ids, UserList& users) const {
    for (const std::uint64_t id : ids) {
        if (const auto user = _users->CopyById(id)) {
            users.push_back(user);
        }
    }
}

void TessaroLogin::GetCachedUsersByTempId(const std::vector<std::string>& userIds, UserList& users) const {
    for (const std::string& tempId : userIds) {
        if (const auto user = _users->CopyByTempId(tempId)) {
            users.push_back(user);
        }
    }
}

void TessaroLogin::GetFriendsByTempId(const std::vector<std::string>& userIds, UserList& users) const {
    std::ranges::copy_if(Friends(), std::back_inserter(users),
                         [&](const auto& user) { return std::ranges::count(userIds, user->TempId) > 0; });
}

} // namespace Tessaro::Login

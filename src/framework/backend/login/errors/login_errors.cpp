#include "framework/backend/login/errors/login_errors.h"

#include "engine/core/text/format.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/login/answer/generic_data.h"
#include "framework/backend/login/login_utils.h"
#include "framework/backend/login/tessaro_login.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/attributes/attr_utils.h"
#include "framework/device/hardware/i_device_info.h"

using namespace Velder;
using namespace Tessaro::Attributes;
using Tessaro::Base::Error;
using Tessaro::Network::HttpResponse;

namespace Tessaro::Login {
namespace {

constexpr const char* HttpCodeKey = "http_code";
constexpr std::size_t SignatureDeviceLength = 8;

/// What the backend itself says about a failure.
Error PayloadError(const HttpResponse& response) {
    const Ref<Attr> payload = LoginUtils::TryParseBody(response);
    return AttrUtils::GetError(payload).value_or(Error());
}

/// The best description of a failed answer; never empty.
Error AnswerError(const HttpResponse& response) {
    if (Error error = PayloadError(response); error.HasError()) {
        return error;
    }
    return response.Error.HasError() ? response.Error : Error(response.StatusCode, "The request failed.");
}

} // namespace

Error LoginErrors::FromException(const std::exception& failure) {
    const std::string text = failure.what();
    return Error(text.empty() ? "An exception was thrown." : text);
}

Error LoginErrors::CheckLogin(const HttpResponse& response) {
    switch (response.StatusCode) {
    case TessaroLogin::ForceUpgradeError:
        LoadForcedUpgrade(response);
        return NotifyAnswer(ErrorType::Upgrade, Error(UpgradeMessage), response);
    case TessaroLogin::RootedDeviceError:
        LoadGenericData(response);
        return NotifyAnswer(ErrorType::Rooted, Error("The device has been rooted."), response);
    case TessaroLogin::NotSupportedDeviceError:
        LoadGenericData(response);
        return NotifyAnswer(ErrorType::DeviceNotSupported, Error(response.StatusCode, "The device is not supported."),
                            response);
    case TessaroLogin::InvalidSecurityTokenError:
        return NotifyAnswer(ErrorType::InvalidSecurityToken, Error("The user cannot be recovered."), response);
    case TessaroLogin::InvalidPrivilegeTokenError:
        _login->EndSupportSession();
        return NotifyAnswer(ErrorType::InvalidPrivilegeToken, Error("Privilege token is invalid."), response);
    case TessaroLogin::MaintenanceMode:
        // A backend that says what went wrong is failing, not under maintenance.
        if (!PayloadError(response).HasError()) {
            return CheckResponse(response, ErrorType::Login);
        }
        [[fallthrough]];
    default:
        return response.HasError() ? NotifyAnswer(ErrorType::Login, AnswerError(response), response) : Error();
    }
}

Error LoginErrors::CheckLink(const HttpResponse& response) {
    switch (response.StatusCode) {
    case TessaroLogin::InvalidLinkDataError:
        return NotifyAnswer(ErrorType::InvalidLinkData, Error("Link data is invalid."), response);
    case TessaroLogin::InvalidProviderTokenError:
        return NotifyAnswer(ErrorType::InvalidProviderToken, Error("Provider token is invalid."), response);
    default:
        return response.HasError() ? NotifyAnswer(ErrorType::Link, AnswerError(response), response) : Error();
    }
}

Error LoginErrors::CheckResponse(const HttpResponse& response, ErrorType type) {
    if (response.StatusCode == TessaroLogin::MaintenanceMode) {
        LoadGenericData(response);
        return NotifyAnswer(ErrorType::MaintenanceMode, Error("Game is under maintenance."), response);
    }
    if (response.StatusCode == TessaroLogin::InvalidSessionError) {
        return NotifyAnswer(ErrorType::InvalidSession, Error("Session is invalid."), response);
    }
    if (response.HasConnectionError()) {
        const char* message = response.StatusCode == HttpResponse::TimeOutError
                                  ? "The connection timed out."
                                  : "The connection could not be established.";
        return NotifyAnswer(ErrorType::Connection, Error(response.ErrorCode(), message), response);
    }
    return response.HasError() ? NotifyAnswer(type, AnswerError(response), response) : Error();
}

void LoginErrors::LoadGenericData(const HttpResponse& response) {
    const Ref<Attr> payload = LoginUtils::TryParseBody(response);
    _login->LoadGenericData(payload ? payload->AsDic()->Get("generic_data") : nullptr);
}

/// The upgrade popup needs a record even when the answer has none.
void LoginErrors::LoadForcedUpgrade(const HttpResponse& response) {
    LoadGenericData(response);
    UpgradeData& upgrade = *_login->Data()->Upgrade;
    upgrade.Type = UpgradeType::Forced;
    if (!upgrade.Message) {
        upgrade.Message = UpgradeMessage;
    }
}

Error LoginErrors::NotifyAnswer(ErrorType type, Error error, const HttpResponse& response) {
    return Notify(type, std::move(error), AttrDic::Of({{HttpCodeKey, response.StatusCode}}));
}

Error LoginErrors::Notify(ErrorType type, Error error, Ref<AttrDic> data) {
    if (!data) {
        data = Make<AttrDic>();
    }
    data->SetValue("signature", Signature(type, *data));
    Track(type, error, *data);
    (ErrorTypeExtensions::IsLinkError(type) ? _login->LinkErrorEvent : _login->ErrorEvent).Raise(type, error, data);
    return error;
}

/// What the player reads out to support, such as "19-503:FF:devc0042".
std::string LoginErrors::Signature(ErrorType type, const AttrDic& data) const {
    std::string signature = std::to_string(static_cast<int>(type));
    if (data.ContainsKey(HttpCodeKey)) {
        signature += "-" + data.GetValue(HttpCodeKey)->ToString();
    }
    const std::uint64_t userId = _login->_identity.KnownUserId();
    const std::string device = _login->DeviceInfo ? _login->DeviceInfo->Uid() : "";
    if (userId == 0) {
        return signature + ":" + device;
    }
    signature += ":" + ToText(userId, "X");
    if (_login->DeviceInfo) {
        signature += ":" + (device.size() < SignatureDeviceLength ? "" : device.substr(0, SignatureDeviceLength));
    }
    return signature;
}

void LoginErrors::Track(ErrorType type, const Error& error, const AttrDic& data) {
    const std::int64_t now = Utils::TimeUtils::Timestamp();
    if (!_login->TrackEvent ||
        (_lastTrackedCode == error.Code && now - _lastTrackedTimestamp < TrackErrorMinElapsedTime)) {
        return;
    }
    _lastTrackedCode = error.Code;
    _lastTrackedTimestamp = now;

    const auto details = AttrDic::Of({{"error_type", static_cast<int>(type)},
                                      {"error_code", error.Code},
                                      {"error_desc", error.Msg},
                                      {HttpCodeKey, data.GetValue(HttpCodeKey)->ToInt()}});
    _login->TrackEvent(ErrorTypeExtensions::IsLinkError(type) ? "errors.link_error" : "errors.login_error",
                       AttrDic::Of({{"error", AttrDic::Of({{"login", details}})}}), {});
}

} // namespace Tessaro::Login

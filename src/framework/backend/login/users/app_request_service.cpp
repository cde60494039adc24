/*
 * Sends, reads and deletes app requests at a single backend address. Sending has two stages: the
 * backend must accept the request first, and then the social links are asked one by one to tell
 * the recipients. Reading and deleting end with the backend's answer. Outcomes go to the caller's
 * callback, straight away when there is no backend.
 */
#include "framework/backend/login/users/app_request_service.h"

#include "engine/core/text/strings.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/login/errors/login_errors.h"
#include "framework/backend/login/login_utils.h"
#include "framework/backend/login/tessaro_login.h"
#include "framework/backend/login/users/step_chain.h"
#include "framework/backend/login/users/user_forms.h"
#include "framework/data/json/json_attr_serializer.h"

using namespace Velder;
using namespace Tessaro::Network;
using Tessaro::Base::Error;
using Tessaro::Base::ErrorDelegate;

namespace Tessaro::Login {
namespace {

constexpr const char* AppRequestsUri = "requests";
constexpr const char* NotSupported = "Not supported";

} // namespace

void AppRequestService::Send(const Ref<AppRequest>& appRequest, const ErrorDelegate& callback) {
    if (!_login->HasBackend()) {
        callback(Error(NotSupported));
        return;
    }
    const Ref<HttpRequest> request = _login->NewRequest(AppRequestsUri);
    request->AddHeader(HttpRequest::ContentTypeHeader, HttpRequest::ContentTypeJson);
    request->SetBody(Attributes::JsonAttrSerializer().Serialize(UserForms::WriteAppRequest(*appRequest)));
    // The lambda holds appRequest, so it is still there when the answer arrives and the links need
    // it.
    const auto onAnswer = [this, appRequest, callback](const Ref<HttpResponse>& response) {
        if (const Error error = _login->_errors->CheckResponse(*response, ErrorType::AppRequest); error.HasError()) {
            callback(error);
        } else {
            NotifyRecipients(appRequest, callback);
        }
    };
    _login->_client->Send(request, {this, onAnswer});
}

// The links are listed once up front, so the step count and the indexes agree for as long as the
// chain runs. With no links there are no steps, and the callback gets a blank Error at once.
void AppRequestService::NotifyRecipients(const Ref<AppRequest>& appRequest, const ErrorDelegate& callback) {
    const std::vector<Ref<ILink>> links = _login->_links->All();
    const auto notify = [links, appRequest](std::size_t index, const ErrorDelegate& done) {
        links[index]->NotifyAppRequestRecipients(appRequest, done);
    };
    StepChain::Run(links.size(), StepChain::OnError::Stop, {this, notify}, callback);
}

void AppRequestService::GetReceived(const AppRequestDelegate& callback) {
    if (!_login->HasBackend()) {
        // Unlike sending and deleting, reading without a backend gives an empty list and no error.
        callback({}, {});
        return;
    }
    const Ref<HttpRequest> request = _login->NewRequest(AppRequestsUri);
    request->Method = HttpRequest::MethodType::GET;
    _login->_client->Send(
        request, {this, [this, callback](const Ref<HttpResponse>& response) { OnReceived(*response, callback); }});
}

void AppRequestService::OnReceived(const HttpResponse& response, const AppRequestDelegate& callback) {
    std::vector<Ref<AppRequest>> received;
    Error error = _login->_errors->CheckResponse(response, ErrorType::ReceiveAppRequests);
    if (!error.HasError()) {
        try {
            received = UserForms::ReadAppRequests(LoginUtils::ParseBody(response));
        } catch (const std::exception& failure) {
            // A body that can't be parsed becomes an error too, and the list stays empty because
            // the assignment was never reached.
            error = _login->_errors->Notify(ErrorType::ReceiveAppRequests, LoginErrors::FromException(failure));
        }
    }
    // Called outside the try block, so an exception from the callback isn't mistaken for a bad
    // body.
    callback(received, error);
}

void AppRequestService::Delete(const std::vector<std::string>& ids, const ErrorDelegate& callback) {
    if (!_login->HasBackend()) {
        callback(Error(NotSupported));
        return;
    }
    const Ref<HttpRequest> request = _login->NewRequest(AppRequestsUri);
    request->Method = HttpRequest::MethodType::DELETE;
    // The ids travel in one parameter: 12 and 15 are joined as 12,15.
    request->AddQueryParam("request_ids", Strings::Join(ids, ","));
    const auto onAnswer = [this, callback](const Ref<HttpResponse>& response) {
        callback(_login->_errors->CheckResponse(*response, ErrorType::ReceiveAppRequests));
    };
    _login->_client->Send(request, {this, onAnswer});
}

} // namespace Tessaro::Login

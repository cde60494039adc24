/*
 * Carries one request through the platform in steps: post the body if there is one, wait for the
 * response, read its content, deliver the outcome. The platform request is built in the
 * constructor, so later changes to the HttpRequest have no effect, but it is begun only when the
 * routine runs. Every path through the routine ends in one OnResponse.
 */
#include "framework/backend/http/webrequest/web_request_http_connection.h"

#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/http/webrequest/web_async.h"
#include "framework/backend/http/webrequest/web_request_utils.h"

using namespace Velder;

namespace Tessaro::Network {

WebRequestHttpConnection::WebRequestHttpConnection(const HttpRequest& request, HttpResponseDelegate callback)
    : BaseYieldHttpConnection(std::move(callback)),
      _body(request.Body().value_or(std::vector<std::uint8_t>())),
      _request(WebRequestUtils::ConvertRequest(request)) {}

Routine WebRequestHttpConnection::Update() {
    // The overall limit wins, and the activity limit stands in when it is 0. WebAsync takes
    // seconds, so 60000 is passed as 60 and converted back there.
    const int limit =
        _request->TimeoutMilliseconds != 0 ? _request->TimeoutMilliseconds : _request->ReadWriteTimeoutMilliseconds;
    const auto web = Make<WebAsync>(*_request, static_cast<float>(limit) / 1000);

    // Without a body, GetResponse begins the request itself.
    if (!_body.empty()) {
        co_yield web->PostData(std::move(_body));
        if (web->ErrorMessage) {
            Fail(HttpResponse::ConnectionFailedError, web->ErrorMessage);
            co_return;
        }
    }

    co_yield web->GetResponse();
    if (web->WebResponse) {
        co_yield web->GetResponseText();
    }

    // The time-out is tested first because GetResponse sets an error message for it as well.
    if (web->IsResponseTimeOut) {
        Fail(HttpResponse::TimeOutError, web->ErrorMessage);
    } else if (web->ErrorMessage) {
        Fail(HttpResponse::MinClientUnknownErrorStatusCode, web->ErrorMessage);
    } else {
        OnResponse(WebRequestUtils::ConvertResponse(web->WebResponse, std::move(web->ResponseBody)));
    }
}

void WebRequestHttpConnection::Fail(int status, const std::optional<std::string>& message) {
    const auto response = Make<HttpResponse>(status);
    response->Error = Base::Error(status, message.value_or(""));
    OnResponse(response);
}

} // namespace Tessaro::Network

#include "framework/backend/http/native/curl_exchange.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/enum_names.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "host/transfer/web_request.h"

using namespace Velder;

namespace Tessaro::Network::CurlExchange {

bool Start(const Curl::Connection& connection, const HttpRequest& request) {
    std::string url = request.Url() ? request.Url()->UpToPath() : "";
    if (url.ends_with('/')) {
        url.pop_back();
    }
    const std::string method = EnumName(request.Method);
    const std::string headers = request.ToStringHeaders();

    Curl::RequestStruct record;
    record.Id = connection.Id;
    record.Url = url.c_str();
    record.Query = request.Url() ? request.Url()->Query().c_str() : "";
    record.Method = method.c_str();
    record.Timeout = Maths::ToInt(request.Timeout);
    record.ActivityTimeout = Maths::ToInt(request.ActivityTimeout);
    record.Proxy = request.Proxy ? request.Proxy->c_str() : "";
    record.Headers = headers.c_str();
    if (const auto& body = request.Body()) {
        record.Body = body->data();
        record.BodyLength = static_cast<std::int32_t>(body->size());
    }
    return connection.Send(record) != 0;
}

Ref<HttpResponse> Close(Curl::Connection& connection, bool cancelled) {
    const auto response = Make<HttpResponse>(connection.Code());
    for (auto& [name, value] : Host::ParseHeaderBlock(connection.Headers())) {
        response->Headers.Set(std::move(name), std::move(value));
    }

    if (cancelled) {
        response->Error = Base::Error(HttpResponse::CancelledError, "Connection was cancelled");
    } else if (const std::optional<Base::Error> failure = connection.Error()) {
        response->Error = *failure;
        response->StatusCode = failure->Code;
    } else if (response->HasError()) {
        response->Error = Base::Error(response->StatusCode, "HTTP Server responded with error code.");
    }

    response->OriginalBody = connection.Body();
    response->DownloadSize = connection.DownloadSize();
    response->DownloadSpeed = connection.DownloadSpeed();
    response->ConnectionDuration = connection.ConnectTime();
    response->TransferDuration = connection.TotalTime() - response->ConnectionDuration;
    connection.Dispose();
    return response;
}

} // namespace Tessaro::Network::CurlExchange

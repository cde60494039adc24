#include "framework/backend/http/native/curl_http_connection.h"

#include "framework/backend/http/native/curl_exchange.h"

using namespace Velder;

namespace Tessaro::Network {

CurlHttpConnection::CurlHttpConnection(Ref<Curl::Connection> connection, const HttpRequest& request,
                                       HttpResponseDelegate callback)
    : BaseYieldHttpConnection(std::move(callback)), _connection(std::move(connection)) {
    if (!CurlExchange::Start(*_connection, request)) {
        Finish(false);
    }
}

Routine CurlHttpConnection::Update() {
    while (_connection->IsOpen() && !_connection->Update()) {
        co_yield NextFrame();
    }
    Finish(false);
}

void CurlHttpConnection::Finish(bool cancelled) {
    if (_connection->IsOpen()) {
        OnResponse(CurlExchange::Close(*_connection, cancelled));
    }
}

} // namespace Tessaro::Network

/*
 * Supplies the base class's queue with platform connections, each built from the request as the
 * setup listeners and BeforeSend have left it.
 */
#include "framework/backend/http/webrequest/web_request_http_client.h"

#include "framework/backend/http/webrequest/web_request_http_connection.h"

using namespace Velder;

namespace Tessaro::Network {

Ref<BaseYieldHttpConnection> WebRequestHttpClient::CreateConnection(const Ref<HttpRequest>& request,
                                                                    HttpResponseDelegate callback) {
    return Make<WebRequestHttpConnection>(*request, std::move(callback));
}

} // namespace Tessaro::Network

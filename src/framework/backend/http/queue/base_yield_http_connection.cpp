/*
 * Holds what the queued and the streaming clients share: delivering a response through a callback
 * at most once, and turning away requests that cannot be sent.
 */
#include "framework/backend/http/queue/base_yield_http_connection.h"

#include "engine/core/debug.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"

using namespace Velder;

namespace Tessaro::Network {

void BaseYieldHttpConnection::OnResponse(const Ref<HttpResponse>& response) {
    DeliverOnce(_callback, response);
}

void DeliverOnce(HttpResponseDelegate& callback, const Ref<HttpResponse>& response) {
    try {
        // The callback is emptied before it runs, so a second delivery started from within it does
        // not reach it again.
        std::exchange(callback, nullptr)(response);
    } catch (const std::exception& failure) {
        Debug::LogWarning(std::string("The callback of an HTTP request failed: ") + failure.what());
    }
}

bool RejectUnaddressed(const Ref<HttpRequest>& request, const HttpResponseDelegate& callback) {
    if (request && request->Url()) {
        return false;
    }
    // The answer comes inside the caller's own call, before any connection exists; the clients
    // then return null.
    callback(Make<HttpResponse>(HttpResponse::BadRequestError));
    return true;
}

} // namespace Tessaro::Network

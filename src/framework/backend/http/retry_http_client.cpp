/*
 * Wraps another client and chains attempts through its callbacks: each answer either starts the
 * next attempt or goes to the caller. The setup listeners run once for each Send, not for each
 * attempt.
 */
#include "framework/backend/http/retry_http_client.h"

#include "framework/backend/http/http_response.h"

using namespace Velder;

namespace Tessaro::Network {

Ref<IHttpConnection> RetryHttpClient::Send(const Ref<HttpRequest>& request, HttpResponseDelegate callback) {
    _requestSetup.Raise(request);
    return Attempt(request, callback, 0);
}

Ref<IHttpConnection> RetryHttpClient::Attempt(const Ref<HttpRequest>& request, const HttpResponseDelegate& callback,
                                              int retries) {
    const auto onResponse = [this, request, callback, retries](const Ref<HttpResponse>& response) {
        // With MaxRetries at 2 the attempts carry retries 0, 1, 2 and 3. The first three may lead
        // to another; the fourth answer is handed over unexamined.
        if (retries > MaxRetries) {
            callback(response);
            RetryFailed(request, response);
        } else if (ShouldRetry ? ShouldRetry(response) : response->HasRecoverableError()) {
            Attempt(request, callback, retries + 1);
        } else {
            callback(response);
        }
    };
    return _client->Send(request, {this, onResponse});
}

} // namespace Tessaro::Network

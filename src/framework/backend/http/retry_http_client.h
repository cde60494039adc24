#pragma once

#include "framework/backend/http/i_http_client.h"

namespace Tessaro::Network {

/// Sends a request again, at once, while the answer is worth retrying, and hands over only the last answer.
class RetryHttpClient final : public Velder::Object, public IHttpClient {
public:
    explicit RetryHttpClient(Velder::Ref<IHttpClient> client) : _client(std::move(client)) {}

    /// The connection is that of the first attempt only.
    Velder::Ref<IHttpConnection> Send(const Velder::Ref<HttpRequest>& request,
                                      HttpResponseDelegate callback = {}) override;
    void SetConfig(const std::string& config) override { _client->SetConfig(config); }
    HttpRequestEvent& RequestSetup() override { return _requestSetup; }
    void Dispose() override { _client->Dispose(); }

    /// A request is sent at most this many times plus two.
    int MaxRetries = 2;
    /// Unset retries the recoverable errors.
    Velder::Delegate<bool(const Velder::Ref<HttpResponse>&)> ShouldRetry;
    /// Called after the last possible attempt, whatever came of it.
    Velder::Callback<const Velder::Ref<HttpRequest>&, const Velder::Ref<HttpResponse>&> RetryFailed;

private:
    Velder::Ref<IHttpConnection> Attempt(const Velder::Ref<HttpRequest>& request, const HttpResponseDelegate& callback,
                                         int retries);

    Velder::Ref<IHttpClient> _client;
    HttpRequestEvent _requestSetup;
};

} // namespace Tessaro::Network

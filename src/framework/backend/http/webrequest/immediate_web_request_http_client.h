#pragma once

#include "framework/backend/http/i_http_client.h"

namespace Tessaro::Network {

/// A request that was over before its handle was given out.
class ImmediateWebRequestHttpConnection final : public Velder::Object, public IHttpConnection {
public:
    void Cancel() override {}
    void Release() override {}
};

/// Carries each request out inside `Send`, blocking, for tools that run no frames. Bodies are sent unencoded, and a
/// failure on the way throws `Host::WebException`.
class ImmediateWebRequestHttpClient final : public Velder::Object, public IHttpClient {
public:
    static constexpr std::size_t BufferLength = 16384;

    ImmediateWebRequestHttpClient();

    Velder::Ref<IHttpConnection> Send(const Velder::Ref<HttpRequest>& request,
                                      HttpResponseDelegate callback = {}) override;
    /// The platform's request has nothing to configure.
    void SetConfig(const std::string&) override {}
    HttpRequestEvent& RequestSetup() override { return _requestSetup; }
    void Dispose() override;

private:
    HttpRequestEvent _requestSetup;
};

} // namespace Tessaro::Network

#pragma once

#include "framework/backend/http/queue/base_yield_http_client.h"

namespace Tessaro::Network {

/// A queued client on the platform's own web request, for builds without the native transfer module.
class WebRequestHttpClient final : public BaseYieldHttpClient {
public:
    explicit WebRequestHttpClient(Velder::Weak<Utils::ICoroutineRunner> runner)
        : BaseYieldHttpClient(std::move(runner)) {}

    /// The platform's request has nothing to configure.
    void SetConfig(const std::string&) override {}

private:
    Velder::Ref<BaseYieldHttpConnection> CreateConnection(const Velder::Ref<HttpRequest>& request,
                                                          HttpResponseDelegate callback) override;
};

} // namespace Tessaro::Network

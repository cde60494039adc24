#pragma once

#include "framework/backend/http/queue/base_yield_http_client.h"

namespace Tessaro::AppEvents {
class IAppEvents;
}

namespace Tessaro::Network {

class Curl;

/// The HTTP client of the shipped game, on the native transfer module.
class CurlHttpClient final : public BaseYieldHttpClient {
public:
    /// Last of all, so that what the other services send on their way to the background still leaves.
    static constexpr int WillGoBackgroundEventPriority = -1000;

    explicit CurlHttpClient(Velder::Weak<Utils::ICoroutineRunner> runner, bool supportHttp2 = false);

    void SetAppEvents(Velder::Weak<AppEvents::IAppEvents> appEvents);
    void SetConfig(const std::string& config) override;
    void Dispose() override;

private:
    Velder::Ref<BaseYieldHttpConnection> CreateConnection(const Velder::Ref<HttpRequest>& request,
                                                          HttpResponseDelegate callback) override;
    void OnWillGoBackground();
    void OnWasOnBackground();

    Velder::Weak<AppEvents::IAppEvents> _appEvents;
    Velder::Ref<Curl> _curl;
};

} // namespace Tessaro::Network

#pragma once

#include "framework/backend/http/http_request.h"
#include "framework/backend/http/queue/base_yield_http_connection.h"
#include "framework/collections/containers/priority_queue.h"

namespace Tessaro::Utils {
class ICoroutineRunner;
}

namespace Tessaro::Network {

/// Prepares requests and completes their connections one at a time, by priority. The transfers may overlap; it is
/// the callbacks that take turns.
class BaseYieldHttpClient : public Velder::Object, public IHttpClient {
public:
    static constexpr float DefaultTimeout = 60;

    Velder::Ref<IHttpConnection> Send(const Velder::Ref<HttpRequest>& request,
                                      HttpResponseDelegate callback = {}) override;
    HttpRequestEvent& RequestSetup() override { return _requestSetup; }
    /// Cancels the connections that wait. The current one is never answered.
    void Dispose() override;

protected:
    explicit BaseYieldHttpClient(Velder::Weak<Utils::ICoroutineRunner> runner) : _runner(std::move(runner)) {}

    virtual Velder::Ref<BaseYieldHttpConnection> CreateConnection(const Velder::Ref<HttpRequest>& request,
                                                                  HttpResponseDelegate callback) = 0;
    virtual void SetupHttpRequest(const Velder::Ref<HttpRequest>& request);

    Velder::Ref<BaseYieldHttpConnection> Current;
    Utils::PriorityQueue<HttpRequestPriority, Velder::Ref<BaseYieldHttpConnection>> Pending;

private:
    /// It holds the client weakly, so that requests still pending at the end keep nothing alive.
    static Velder::Routine Update(Velder::Weak<BaseYieldHttpClient> client);

    Velder::Weak<Utils::ICoroutineRunner> _runner;
    Velder::Routine _routine;
    HttpRequestEvent _requestSetup;
};

} // namespace Tessaro::Network

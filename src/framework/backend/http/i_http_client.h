#pragma once

#include "engine/core/event.h"
#include "framework/core/disposable.h"

#include <string>

namespace Tessaro::Network {

class HttpRequest;
class HttpResponse;

using HttpRequestEvent = Velder::Event<const Velder::Ref<HttpRequest>&>;
using HttpRequestDelegate = HttpRequestEvent::Listener;
using HttpResponseDelegate = Velder::Delegate<void(const Velder::Ref<HttpResponse>&)>;

/// The handle of one sent request. Both operations are harmless once it has been answered.
class IHttpConnection {
public:
    virtual ~IHttpConnection() = default;

    /// Stops the transfer; the callback gets a failure.
    virtual void Cancel() = 0;
    /// Lets the transfer run on, but forgets the callback.
    virtual void Release() = 0;
};

/// The one service through which the client talks HTTP. Failures come back as responses. It may be disposed twice.
class IHttpClient : public virtual IDisposable {
public:
    /// The callback can run before this returns. A request without an address gives no connection.
    virtual Velder::Ref<IHttpConnection> Send(const Velder::Ref<HttpRequest>& request,
                                              HttpResponseDelegate callback = {}) = 0;
    virtual void SetConfig(const std::string& config) = 0;
    /// Raised with each request before it is sent, so that listeners can change it.
    virtual HttpRequestEvent& RequestSetup() = 0;
};

} // namespace Tessaro::Network

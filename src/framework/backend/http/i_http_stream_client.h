#pragma once

#include "framework/backend/http/i_http_client.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Tessaro::Network {

using HttpStreamRequestDelegate = HttpRequestDelegate;
using HttpStreamClosedDelegate = HttpResponseDelegate;

/// A transfer that stays open and carries messages both ways.
class IHttpStream : public IHttpConnection {
public:
    virtual bool Active() const = 0;
    /// Does nothing once the stream has ended.
    virtual void SendData(std::span<const std::uint8_t> data) = 0;

    /// One message a frame. Messages wait while nobody listens.
    Velder::Event<const std::vector<std::uint8_t>&> DataReceived;
};

/// Opens streams. Unlike requests they do not wait for each other.
class IHttpStreamClient : public virtual IDisposable {
public:
    /// `onClosed` runs once, when the stream ends. A request without an address gives no stream.
    virtual Velder::Ref<IHttpStream> Connect(const Velder::Ref<HttpRequest>& request,
                                             HttpStreamClosedDelegate onClosed = {}) = 0;
    virtual void SetConfig(const std::string& config) = 0;
    virtual HttpRequestEvent& RequestSetup() = 0;
};

} // namespace Tessaro::Network

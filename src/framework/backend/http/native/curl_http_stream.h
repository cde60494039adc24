#pragma once

#include "framework/backend/http/i_http_stream_client.h"
#include "framework/backend/http/native/curl.h"

namespace Tessaro::Network {

/// One open stream of the native transfer module.
class CurlHttpStream final : public Velder::Object, public IHttpStream {
public:
    /// Sends the request. Throws when the connection already carries a stream.
    CurlHttpStream(Velder::Ref<Curl::Connection> connection, const HttpRequest& request,
                   HttpStreamClosedDelegate onClosed);

    bool Active() const override { return _connection->IsOpen(); }
    void SendData(std::span<const std::uint8_t> data) override;
    void Cancel() override { Finish(true); }
    void Release() override { _onClosed = nullptr; }

    /// Hands over the next message, and closes the stream when it has ended.
    void Update();

private:
    void Finish(bool cancelled);

    Velder::Ref<Curl::Connection> _connection;
    HttpStreamClosedDelegate _onClosed;
};

} // namespace Tessaro::Network

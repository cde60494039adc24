#include "framework/backend/http/native/curl_http_stream.h"

#include "engine/core/debug.h"
#include "framework/backend/http/native/curl_exchange.h"
#include "framework/backend/http/queue/base_yield_http_connection.h"

using namespace Velder;

namespace Tessaro::Network {

CurlHttpStream::CurlHttpStream(Ref<Curl::Connection> connection, const HttpRequest& request,
                               HttpStreamClosedDelegate onClosed)
    : _connection(std::move(connection)), _onClosed(std::move(onClosed)) {
    if (std::exchange(_connection->Streamed, true)) {
        throw InvalidOperationException("Http is already streamed");
    }
    if (!CurlExchange::Start(*_connection, request)) {
        Finish(false);
    }
}

void CurlHttpStream::SendData(std::span<const std::uint8_t> data) {
    if (Active()) {
        _connection->SendStreamMessage({{data.data(), static_cast<std::int32_t>(data.size())}});
    }
}

void CurlHttpStream::Update() {
    if (Active() && DataReceived.HasListeners()) {
        if (const auto message = _connection->Incoming()) {
            // An exception would end the routine that all streams share.
            try {
                DataReceived.Raise(*message);
            } catch (const std::exception& failure) {
                Debug::LogException(failure);
            }
        }
    }
    if (Active() && _connection->Finished()) {
        Finish(false);
    }
}

void CurlHttpStream::Finish(bool cancelled) {
    if (Active()) {
        DeliverOnce(_onClosed, CurlExchange::Close(*_connection, cancelled));
    }
}

} // namespace Tessaro::Network

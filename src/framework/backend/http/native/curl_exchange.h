#pragma once

#include "framework/backend/http/native/curl.h"

namespace Tessaro::Network {
class HttpRequest;
class HttpResponse;
} // namespace Tessaro::Network

/// The two ends of a native transfer, which requests and streams have in common.
namespace Tessaro::Network::CurlExchange {

/// Returns whether the transfer started. The module copies what it needs of the request.
bool Start(const Curl::Connection& connection, const HttpRequest& request);
/// Makes a response of what has arrived so far, and disposes the connection.
Velder::Ref<HttpResponse> Close(Curl::Connection& connection, bool cancelled);

} // namespace Tessaro::Network::CurlExchange

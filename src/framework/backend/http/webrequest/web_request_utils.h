#pragma once

#include "engine/core/object.h"
#include "host/transfer/web_request.h"

namespace Tessaro::Network {
class HttpRequest;
class HttpResponse;
} // namespace Tessaro::Network

/// Converts to and from the platform's own web request.
namespace Tessaro::Network::WebRequestUtils {

/// Everything but the body.
std::unique_ptr<Host::WebRequest> ConvertRequest(const HttpRequest& request);
Velder::Ref<HttpResponse> ConvertResponse(const std::optional<Host::WebResponse>& response,
                                          std::vector<std::uint8_t> body);

} // namespace Tessaro::Network::WebRequestUtils

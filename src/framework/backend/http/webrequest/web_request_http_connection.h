#pragma once

#include "framework/backend/http/queue/base_yield_http_connection.h"
#include "host/transfer/web_request.h"

namespace Tessaro::Network {

/// A request through the platform's web request. Nothing is transmitted before it is its turn.
class WebRequestHttpConnection final : public BaseYieldHttpConnection {
public:
    WebRequestHttpConnection(const HttpRequest& request, HttpResponseDelegate callback);

    Velder::Routine Update() override;
    /// The failure is delivered later, by the connection's routine.
    void Cancel() override { _request->Abort(); }

private:
    void Fail(int status, const std::optional<std::string>& message);

    std::vector<std::uint8_t> _body;
    std::unique_ptr<Host::WebRequest> _request;
};

} // namespace Tessaro::Network

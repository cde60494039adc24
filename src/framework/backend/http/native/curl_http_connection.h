#pragma once

#include "framework/backend/http/native/curl.h"
#include "framework/backend/http/queue/base_yield_http_connection.h"

namespace Tessaro::Network {

/// A request in the native transfer module. It is sent on construction and polled once it is its turn.
class CurlHttpConnection final : public BaseYieldHttpConnection {
public:
    CurlHttpConnection(Velder::Ref<Curl::Connection> connection, const HttpRequest& request,
                       HttpResponseDelegate callback);

    Velder::Routine Update() override;
    /// Calls back at once, with what has arrived so far.
    void Cancel() override { Finish(true); }

private:
    void Finish(bool cancelled);

    Velder::Ref<Curl::Connection> _connection;
};

} // namespace Tessaro::Network

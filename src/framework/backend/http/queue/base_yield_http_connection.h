#pragma once

#include "engine/scene/routine.h"
#include "framework/backend/http/i_http_client.h"

namespace Tessaro::Network {

/// A request that a routine carries to its end over several frames.
class BaseYieldHttpConnection : public Velder::Object, public IHttpConnection {
public:
    void Release() override { _callback = nullptr; }
    /// A new routine that ends once the response has been delivered.
    virtual Velder::Routine Update() = 0;

protected:
    explicit BaseYieldHttpConnection(HttpResponseDelegate callback) : _callback(std::move(callback)) {}

    void OnResponse(const Velder::Ref<HttpResponse>& response);

private:
    HttpResponseDelegate _callback;
};

/// Calls back and forgets the callback. What it throws goes no further: one caller must not hold up the others.
void DeliverOnce(HttpResponseDelegate& callback, const Velder::Ref<HttpResponse>& response);

/// Answers a missing request, or one without an address, with status 400, and returns whether it did.
bool RejectUnaddressed(const Velder::Ref<HttpRequest>& request, const HttpResponseDelegate& callback);

} // namespace Tessaro::Network

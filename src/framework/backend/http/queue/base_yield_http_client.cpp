/*
 * Queues connections and steps their routines one after another inside a single coroutine. Send
 * prepares the request, creates its connection straight away and puts it in Pending; Update takes
 * one out, makes it Current and carries its routine to the end before it takes the next. With
 * nothing pending the coroutine empties its own field and ends, so the next Send starts another.
 */
#include "framework/backend/http/queue/base_yield_http_client.h"

#include "framework/core/scheduling/coroutine_runner.h"

using namespace Velder;

namespace Tessaro::Network {

Ref<IHttpConnection> BaseYieldHttpClient::Send(const Ref<HttpRequest>& request, HttpResponseDelegate callback) {
    if (RejectUnaddressed(request, callback)) {
        return nullptr;
    }
    SetupHttpRequest(request);
    request->BeforeSend();
    const HttpRequestPriority priority = request->Priority;
    const Ref<BaseYieldHttpConnection> connection = CreateConnection(request, std::move(callback));
    Pending.Add(priority, connection);
    if (!_routine) {
        const Routine routine = _routine = Update(Weak<BaseYieldHttpClient>(this));
        _runner->StartCoroutine(routine);
    }
    return connection;
}

void BaseYieldHttpClient::SetupHttpRequest(const Ref<HttpRequest>& request) {
    // A time-out of 0 counts as unset and becomes 60 seconds. The listeners run afterwards and can
    // still change it.
    if (request->Timeout == 0) {
        request->Timeout = DefaultTimeout;
    }
    _requestSetup.Raise(request);
}

void BaseYieldHttpClient::Dispose() {
    for (const Ref<BaseYieldHttpConnection>& connection : Pending.All()) {
        connection->Cancel();
    }
    Pending.Clear();
    if (const Ref<BaseYieldHttpConnection> current = std::exchange(Current, nullptr)) {
        current->Release();
    }
    if (const Routine routine = std::exchange(_routine, {}); routine && _runner) {
        _runner->StopCoroutine(routine);
    }
}

Routine BaseYieldHttpClient::Update(Weak<BaseYieldHttpClient> client) {
    while (true) {
        Routine steps;
        // The strong reference lives only in this block. Held across a yield, it would keep the
        // client alive for as long as requests are queued.
        if (const Ref<BaseYieldHttpClient> self = client; self && self->Pending.Count() > 0) {
            self->Current = self->Pending.Remove();
            steps = self->Current->Update();
        } else {
            if (self) {
                self->_routine = {};
            }
            co_return;
        }
        while (true) {
            // The reference is gone again before the yield below. A destroyed client or an emptied
            // Current ends the loop before MoveNext can run any more of the connection's code.
            if (const Ref<BaseYieldHttpClient> self = client; !self || !self->Current || !steps.MoveNext()) {
                break;
            }
            co_yield steps.Current();
        }
        if (const Ref<BaseYieldHttpClient> self = client) {
            self->Current = nullptr;
        }
    }
}

} // namespace Tessaro::Network

/*
 * Performs the whole transfer on the calling thread: setup, conversion, start, a blocking wait,
 * reading the body and the callback, all before Send returns. A failure or a missing response
 * throws instead, and the callback is then not called. The constructor registers the proxy
 * listener that Dispose takes away.
 */
#include "framework/backend/http/webrequest/immediate_web_request_http_client.h"

#include "framework/backend/http/http_request.h"
#include "framework/backend/http/webrequest/editor_proxy.h"
#include "framework/backend/http/webrequest/web_request_utils.h"

#include <array>

using namespace Velder;

namespace Tessaro::Network {
namespace {

void ApplyEditorProxy(const Ref<HttpRequest>& request) {
    const std::string proxy = EditorProxy::GetProxy().value_or("");
    // An unset and an empty proxy count alike; one that the request already names is kept.
    if (request->Proxy.value_or("").empty() && !proxy.empty()) {
        request->Proxy = proxy;
    }
}

std::vector<std::uint8_t> ReadToEnd(Host::WebRequest& request) {
    std::vector<std::uint8_t> body;
    std::array<std::uint8_t, ImmediateWebRequestHttpClient::BufferLength> buffer;
    while (const std::size_t count = request.Read(buffer)) {
        // A read may fill only part of the buffer, so just the first count bytes are taken. A
        // count of 0 ends the loop.
        body.insert(body.end(), buffer.begin(), buffer.begin() + count);
    }
    return body;
}

} // namespace

ImmediateWebRequestHttpClient::ImmediateWebRequestHttpClient() {
    _requestSetup.Add(&ApplyEditorProxy);
}

Ref<IHttpConnection> ImmediateWebRequestHttpClient::Send(const Ref<HttpRequest>& request,
                                                         HttpResponseDelegate callback) {
    _requestSetup.Raise(request);
    // Zeros make the conversion leave both time limits alone, whatever the caller or the listeners
    // had set.
    request->Timeout = 0;
    request->ActivityTimeout = 0;

    const std::unique_ptr<Host::WebRequest> web = WebRequestUtils::ConvertRequest(*request);
    if (const auto& body = request->Body()) {
        // The real size replaces any length taken from the request's headers.
        web->ContentLength = std::ssize(*body);
        web->Begin(*body);
    } else {
        web->Begin();
    }

    const Host::WebRequest::Status status = web->WaitUntilFinished();
    if (status.failure) {
        throw Host::WebException(*status.failure);
    }
    if (!status.response) {
        throw InvalidOperationException("Could not get a response object.");
    }
    callback(WebRequestUtils::ConvertResponse(status.response, ReadToEnd(*web)));
    return Make<ImmediateWebRequestHttpConnection>();
}

void ImmediateWebRequestHttpClient::Dispose() {
    _requestSetup.Remove(&ApplyEditorProxy);
}

} // namespace Tessaro::Network

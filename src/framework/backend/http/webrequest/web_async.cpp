/*
 * Turns polling of a platform request into routines that look at its progress once a frame and
 * leave their results in public fields. PostData, where there is a body, comes before GetResponse,
 * and GetResponseText follows once there is a response.
 */
#include "framework/backend/http/webrequest/web_async.h"

#include "engine/core/maths/maths.h"

using namespace Velder;

namespace Tessaro::Network {

WebAsync::WebAsync(Host::WebRequest& request, float timeout) : _request(request) {
    _request.TimeoutMilliseconds = Maths::ToInt(timeout * 1000);
}

Routine WebAsync::PostData(std::vector<std::uint8_t> body) {
    BeginOnce(body);
    Host::WebRequest::Status status;
    // The comma refreshes the status before each test, so the code after the loop sees the latest
    // one.
    while (status = _request.Progress(), !status.bodySent && !status.finished) {
        co_yield NextFrame();
    }
    if (!status.bodySent) {
        ErrorMessage = status.failure;
    }
}

Routine WebAsync::GetResponse() {
    IsResponseCompleted = false;
    BeginOnce({});
    Host::WebRequest::Status status;
    while (status = _request.Progress(), !status.response && !status.finished) {
        co_yield NextFrame();
    }
    WebResponse = status.response;
    if (!WebResponse) {
        IsResponseTimeOut = status.timedOut;
        // The prefix makes the message present even when the platform names no failure, so a
        // missing response always counts as an error.
        ErrorMessage = "From callback, " + status.failure.value_or("");
    }
    IsResponseCompleted = true;
}

Routine WebAsync::GetResponseText() {
    while (!_request.Progress().finished) {
        ReadWhatHasArrived();
        co_yield NextFrame();
    }
    // Bytes may arrive between the last read and the report that the request has finished; this
    // read collects them.
    ReadWhatHasArrived();
    ErrorMessage = _request.Progress().failure;
}

void WebAsync::BeginOnce(std::span<const std::uint8_t> body) {
    // Whichever step comes first starts the request. After PostData, GetResponse finds it begun
    // and its empty body is ignored.
    if (!std::exchange(_begun, true)) {
        _request.Begin(body);
    }
}

void WebAsync::ReadWhatHasArrived() {
    while (const std::size_t count = _request.Read(BufferRead)) {
        ResponseBody.insert(ResponseBody.end(), BufferRead.begin(), BufferRead.begin() + count);
    }
}

} // namespace Tessaro::Network

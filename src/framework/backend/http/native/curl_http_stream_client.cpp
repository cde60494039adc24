/*
 * Opens streams on one native client and drives them with a single coroutine, which Connect starts
 * when none is stored and which ends once Running is empty. Each pass updates the native client
 * first, then lets the streams hand over their messages, then drops those no longer active. Going
 * to the background runs one more pass before the native client is paused, and coming back lifts
 * the pause.
 */
#include "framework/backend/http/native/curl_http_stream_client.h"

#include "framework/backend/http/http_request.h"
#include "framework/backend/http/native/curl_http_stream.h"
#include "framework/backend/http/queue/base_yield_http_connection.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/device/appevents/i_app_events.h"

using namespace Velder;

namespace Tessaro::Network {

CurlHttpStreamClient::CurlHttpStreamClient(Weak<Utils::ICoroutineRunner> runner, Weak<AppEvents::IAppEvents> appEvents)
    : _runner(std::move(runner)), _appEvents(std::move(appEvents)), _curl(Make<Curl>(true)) {
    if (_appEvents) {
        _appEvents->WillGoBackground().Add(WillGoBackgroundEventPriority,
                                           Callback<>{this, &CurlHttpStreamClient::OnWillGoBackground});
        _appEvents->WasOnBackground().Add(0, Callback<>{this, &CurlHttpStreamClient::OnWasOnBackground});
    }
}

Ref<IHttpStream> CurlHttpStreamClient::Connect(const Ref<HttpRequest>& request, HttpStreamClosedDelegate onClosed) {
    if (RejectUnaddressed(request, onClosed)) {
        return nullptr;
    }
    // The setup listeners and BeforeSend come before the stream is made, because its constructor
    // sends the request and later changes would miss it.
    SetupHttpRequest(request);
    request->BeforeSend();
    const auto stream = Make<CurlHttpStream>(_curl->CreateConnection(), *request, std::move(onClosed));
    Running.push_back(stream);
    if (!_routine) {
        // The field is set before the start, so if the runner takes the first step at once,
        // whatever that step does to the field is not overwritten here.
        const Routine routine = _routine = Update();
        _runner->StartCoroutine(routine);
    }
    return stream;
}

void CurlHttpStreamClient::SetConfig(const std::string& config) {
    _curl->SetConfig(config);
}

void CurlHttpStreamClient::SetVerbose(bool verbose) {
    _curl->SetVerbose(verbose);
}

std::string CurlHttpStreamClient::Info() const {
    return _curl->VersionInfo();
}

void CurlHttpStreamClient::Dispose() {
    // Running is emptied before the first Cancel, so a callback that touches the list cannot
    // disturb this loop.
    for (const Ref<CurlHttpStream>& stream : std::exchange(Running, {})) {
        stream->Cancel();
    }
    if (const Routine routine = std::exchange(_routine, {}); routine && _runner) {
        _runner->StopCoroutine(routine);
    }
    if (_appEvents) {
        _appEvents->WillGoBackground().Remove(Callback<>{this, &CurlHttpStreamClient::OnWillGoBackground});
        _appEvents->WasOnBackground().Remove(Callback<>{this, &CurlHttpStreamClient::OnWasOnBackground});
    }
    _curl->Dispose();
}

Routine CurlHttpStreamClient::Update() {
    while (!Running.empty()) {
        UpdateStreams();
        co_yield NextFrame();
    }
    // An empty field tells the next Connect to start a new routine.
    _routine = {};
}

void CurlHttpStreamClient::UpdateStreams() {
    _curl->Update();
    // A listener may open another stream.
    for (const Ref<CurlHttpStream>& stream : std::vector(Running)) {
        stream->Update();
    }
    // A stream opened by a listener during the loop stays in the list while active and gets its
    // first update in the next pass.
    std::erase_if(Running, [](const Ref<CurlHttpStream>& stream) { return !stream->Active(); });
}

void CurlHttpStreamClient::OnWillGoBackground() {
    UpdateStreams();
    _curl->SetPause(true);
}

void CurlHttpStreamClient::OnWasOnBackground() {
    _curl->SetPause(false);
}

} // namespace Tessaro::Network

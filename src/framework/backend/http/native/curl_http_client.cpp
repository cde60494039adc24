#include "framework/backend/http/native/curl_http_client.h"

#include "framework/backend/http/native/curl_http_connection.h"
#include "framework/device/appevents/i_app_events.h"

using namespace Velder;

namespace Tessaro::Network {

CurlHttpClient::CurlHttpClient(Weak<Utils::ICoroutineRunner> runner, bool supportHttp2)
    : BaseYieldHttpClient(std::move(runner)), _curl(Make<Curl>(supportHttp2)) {}

void CurlHttpClient::SetAppEvents(Weak<AppEvents::IAppEvents> appEvents) {
    const Callback<> leaving{this, &CurlHttpClient::OnWillGoBackground};
    const Callback<> returning{this, &CurlHttpClient::OnWasOnBackground};
    if (_appEvents) {
        _appEvents->WillGoBackground().Remove(leaving);
        _appEvents->WasOnBackground().Remove(returning);
    }
    _appEvents = std::move(appEvents);
    if (_appEvents) {
        _appEvents->WillGoBackground().Add(WillGoBackgroundEventPriority, leaving);
        _appEvents->WasOnBackground().Add(0, returning);
    }
}

void CurlHttpClient::SetConfig(const std::string& config) {
    _curl->SetConfig(config);
}

void CurlHttpClient::Dispose() {
    BaseYieldHttpClient::Dispose();
    SetAppEvents(nullptr);
    _curl->Dispose();
}

Ref<BaseYieldHttpConnection> CurlHttpClient::CreateConnection(const Ref<HttpRequest>& request,
                                                              HttpResponseDelegate callback) {
    return Make<CurlHttpConnection>(_curl->CreateConnection(), *request, std::move(callback));
}

void CurlHttpClient::OnWillGoBackground() {
    if (Current) {
        Current->Update().MoveNext();
    }
    _curl->SetPause(true);
}

void CurlHttpClient::OnWasOnBackground() {
    _curl->SetPause(false);
}

} // namespace Tessaro::Network

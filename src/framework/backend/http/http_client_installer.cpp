/*
 * Sets up the HTTP clients that the container hands out. InstallBindings binds factories for the
 * normal and the stream client, and can wrap the normal one in a retrying client. Each factory
 * adds ApplyProxy to its client's request setup. ApplyProxy relies on the network info that
 * Initialize stores; until then requests keep the proxy they came with.
 */
#include "framework/backend/http/http_client_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/http/native/curl_http_client.h"
#include "framework/backend/http/native/curl_http_stream_client.h"
#include "framework/backend/http/retry_http_client.h"
#include "framework/backend/http/webrequest/web_request_http_client.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/hardware/i_network_info.h"

using namespace Velder;
using namespace Tessaro::Dependency;
using Tessaro::AppEvents::IAppEvents;
using Tessaro::Utils::ICoroutineRunner;

namespace Tessaro::Network {

VELDER_REGISTER(HttpClientInstaller);

void HttpClientInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("Config", &SettingsData::Config);
    type.Field("EnableHttpStreamPinning", &SettingsData::EnableHttpStreamPinning);
    type.Field("EnableRetryHttpClient", &SettingsData::EnableRetryHttpClient);
}

void HttpClientInstaller::Describe(TypeBuilder<HttpClientInstaller>& type) {
    type.Field("Settings", &HttpClientInstaller::Settings);
}

void HttpClientInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);

    container.Bind<IHttpClient>().ToMethod(this, &HttpClientInstaller::CreateCurlHttpClient);
    // The curl factory stays as it is: the retry client receives the finished client and stands in
    // front of it under the same interface.
    if (Settings.EnableRetryHttpClient) {
        container.Decorate<IHttpClient>().WithMethod<RetryHttpClient>(
            [](IResolutionContainer&, const Ref<IHttpClient>& client) { return Make<RetryHttpClient>(client); });
    }
    container.Bind<IDisposable>().ToLookup<IHttpClient>();

    // The concrete type has the only factory. The interface and the disposal are lookups that lead
    // back to it, so the stream client is configured in a single place.
    container.Bind<CurlHttpStreamClient>().ToMethod(this, &HttpClientInstaller::CreateStreamClient);
    container.Bind<IHttpStreamClient>().ToLookup<CurlHttpStreamClient>();
    container.Bind<IDisposable>().ToLookup<IHttpStreamClient>();
}

void HttpClientInstaller::Initialize(IResolutionContainer& container) {
    // Stored as a weak reference, so the installer does not prolong the life of the network info.
    _networkInfo = container.Resolve<Hardware::INetworkInfo>();
}

Ref<CurlHttpClient> HttpClientInstaller::CreateCurlHttpClient(IResolutionContainer& container) {
    const auto client = Make<CurlHttpClient>(container.Resolve<ICoroutineRunner>());
    client->SetAppEvents(container.Resolve<IAppEvents>());
    client->RequestSetup().Add(this, &HttpClientInstaller::ApplyProxy);
    client->SetConfig(Settings.Config);
    return client;
}

Ref<WebRequestHttpClient> HttpClientInstaller::CreateWebRequestHttpClient(IResolutionContainer& container) {
    const auto client = Make<WebRequestHttpClient>(container.Resolve<ICoroutineRunner>());
    client->RequestSetup().Add(this, &HttpClientInstaller::ApplyProxy);
    client->SetConfig(Settings.Config);
    return client;
}

Ref<CurlHttpStreamClient> HttpClientInstaller::CreateStreamClient(IResolutionContainer& container) {
    const auto client =
        Make<CurlHttpStreamClient>(container.Resolve<ICoroutineRunner>(), container.Resolve<IAppEvents>());
    client->RequestSetup().Add(this, &HttpClientInstaller::ApplyProxy);
    // The normal client gets the config in any case, the stream client just with this setting.
    if (Settings.EnableHttpStreamPinning) {
        client->SetConfig(Settings.Config);
    }
    return client;
}

void HttpClientInstaller::ApplyProxy(const Ref<HttpRequest>& request) {
    // An unset proxy and an empty one both count as none; a request that names its own proxy keeps
    // it.
    if (!_networkInfo || !request->Proxy.value_or("").empty()) {
        return;
    }
    // The device is asked again for each request. An empty answer leaves the request as it was.
    if (std::string proxy = _networkInfo->Proxy(); !proxy.empty()) {
        request->Proxy = std::move(proxy);
    }
}

} // namespace Tessaro::Network

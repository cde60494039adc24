/*
 * Registers factories for a websocket client and for the connection manager that uses it.
 * InstallBindings chooses the client type while installing, and the factories run later, when the
 * container resolves something. Each factory comes with a setup function: the client's applies a
 * proxy, the manager's passes in the services it works with. The manager finds its client through
 * a tagged binding, so neither factory needs to know which client type was chosen.
 */
#include "framework/realtime/installer/connection_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/http/webrequest/editor_proxy.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/hardware/i_device_info.h"
#include "framework/device/hardware/i_network_info.h"
#include "framework/device/locale/localization.h"
#include "framework/realtime/callisk/callisk_client.h"
#include "framework/realtime/manager/connection_manager.h"
#include "framework/realtime/players/i_player_data.h"
#include "framework/realtime/websocket/web_socket.h"
#include "framework/realtime/websocket/web_socket_client.h"

namespace Tessaro::Connection {

using Dependency::IResolutionContainer;
using Velder::Make;
using Velder::Ref;

namespace {

/// The development proxy, or else the device's; none leaves the client as it is.
void SetupWebSocket(IResolutionContainer& container, const Ref<IWebSocketClient>& client) {
    const Ref<Hardware::IDeviceInfo> deviceInfo = container.Resolve<Hardware::IDeviceInfo>({}, nullptr);
    // The development proxy wins when both are set, and the device's is then not looked at. Device
    // information may be missing, in which case only the development proxy can apply.
    std::optional<std::string> proxy = Network::EditorProxy::GetProxy();
    if (!proxy) {
        const Ref<Hardware::INetworkInfo> network = deviceInfo ? deviceInfo->NetworkInfo() : nullptr;
        if (!network || network->Proxy().empty()) {
            return;
        }
        proxy = network->Proxy();
    }
    client->SetProxy(*proxy);
}

template <class Client>
Ref<Client> CreateClient(IResolutionContainer& container, const ConnectionInstaller::SettingsData& settings) {
    // The scheduler is resolved without a fallback, unlike the optional services below, because
    // the client's dispatching depends on it. Both client types have to accept these three
    // arguments in this order.
    return Make<Client>(settings.Endpoints, settings.Protocols, container.Resolve<Utils::IUpdateScheduler>());
}

Ref<WebSocketClient> CreateWebSocket(IResolutionContainer& container,
                                     const ConnectionInstaller::SettingsData& settings) {
    return CreateClient<WebSocketClient>(container, settings);
}

Ref<CalliskClient> CreateCallisk(IResolutionContainer& container, const ConnectionInstaller::SettingsData& settings) {
    return CreateClient<CalliskClient>(container, settings);
}

template <class Client, class Create>
void BindClient(Dependency::IBindingContainer& container, const ConnectionInstaller::SettingsData& settings,
                Create create) {
    // The settings are captured by value, so the factory does not depend on the installer staying
    // alive, and changes made to the installer's settings after this do not reach it.
    container.Bind<Client>().ToMethod(
        [settings, create](IResolutionContainer& resolver) { return create(resolver, settings); },
        [](IResolutionContainer& resolver, const Ref<Client>& client) { SetupWebSocket(resolver, client); });
    // The lookups lead back to the binding above, so a client asked for by interface is created
    // and given its proxy by the same two functions. The tag has to be the one that
    // CreateConnectionManager resolves with.
    container.Bind<IWebSocketClient>(ConnectionInstaller::ConnectionManagerTag).template ToLookup<Client>();
    container.Bind<IDisposable>().template ToLookup<Client>();
}

Ref<ConnectionManager> CreateConnectionManager(IResolutionContainer& container, const ConnectionManagerConfig& config) {
    return Make<ConnectionManager>(container.Resolve<IWebSocketClient>(ConnectionInstaller::ConnectionManagerTag),
                                   config);
}

void SetupConnectionManager(IResolutionContainer& container, const Ref<ConnectionManager>& manager) {
    // Only the scheduler is required. The other services are resolved with a null fallback, so the
    // manager can be built in an application that does not bind them.
    manager->SetAppEvents(container.Resolve<AppEvents::IAppEvents>({}, nullptr));
    manager->SetScheduler(container.Resolve<Utils::IUpdateScheduler>());
    manager->SetLoginData(container.Resolve<Login::ILoginData>({}, nullptr));
    manager->SetPlayerData(container.Resolve<SocialFramework::IPlayerData>({}, nullptr));
    manager->SetDeviceInfo(container.Resolve<Hardware::IDeviceInfo>({}, nullptr));
    manager->SetLocalization(container.Resolve<Locale::Localization>({}, nullptr));
}

} // namespace

void ConnectionInstaller::SettingsData::Describe(Velder::TypeBuilder<SettingsData>& type) {
    // Ties each setting to the name that reflection knows it by; a field added to SettingsData
    // needs a line here to be described as well.
    type.Field("Endpoints", &SettingsData::Endpoints);
    type.Field("Protocols", &SettingsData::Protocols);
    type.Field("UseNativeWebsocketIfSupported", &SettingsData::UseNativeWebsocketIfSupported);
    type.Field("Config", &SettingsData::Config);
}

void ConnectionInstaller::Describe(Velder::TypeBuilder<ConnectionInstaller>& type) {
    type.Field("Settings", &ConnectionInstaller::Settings);
}
VELDER_REGISTER(ConnectionInstaller);

void ConnectionInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    // Native needs both the setting and platform support: with the setting on but no support, or
    // with support but the setting off, CalliskClient is bound. Only one of the two types is ever
    // bound by a call, so the tagged lookup has a single target.
    if (Settings.UseNativeWebsocketIfSupported && WebSocket::IsSupported()) {
        BindClient<WebSocketClient>(container, Settings, CreateWebSocket);
    } else {
        BindClient<CalliskClient>(container, Settings, CreateCallisk);
    }
    container.Bind<ConnectionManager>().ToMethod(
        [config = Settings.Config](IResolutionContainer& resolver) {
            return CreateConnectionManager(resolver, config);
        },
        SetupConnectionManager);
    container.Bind<IConnectionManager>().ToLookup<ConnectionManager>();
    // Leads through IConnectionManager to ConnectionManager, beside the client's own IDisposable
    // binding, so both can be found for disposal.
    container.Bind<IDisposable>().ToLookup<IConnectionManager>();
}

} // namespace Tessaro::Connection

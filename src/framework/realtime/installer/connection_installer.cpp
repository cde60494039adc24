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
void BindClient(Dependency::IBindingContainer& container, const ConnectionInstaller::SettingsData& settings) {
    container.Bind<Client>().ToMethod(
        [settings](IResolutionContainer& resolver) {
            return Make<Client>(settings.Endpoints, settings.Protocols, resolver.Resolve<Utils::IUpdateScheduler>());
        },
        [](IResolutionContainer& resolver, const Ref<Client>& client) { SetupWebSocket(resolver, client); });
    container.Bind<IWebSocketClient>(ConnectionInstaller::ConnectionManagerTag).template ToLookup<Client>();
    container.Bind<IDisposable>().template ToLookup<Client>();
}

} // namespace

void ConnectionInstaller::SettingsData::Describe(Velder::TypeBuilder<SettingsData>& type) {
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
    if (Settings.UseNativeWebsocketIfSupported && WebSocket::IsSupported()) {
        BindClient<WebSocketClient>(container, Settings);
    } else {
        BindClient<CalliskClient>(container, Settings);
    }
    container.Bind<ConnectionManager>().ToMethod(
        [config = Settings.Config](IResolutionContainer& resolver) {
            return Make<ConnectionManager>(resolver.Resolve<IWebSocketClient>(ConnectionManagerTag), config);
        },
        [](IResolutionContainer& resolver, const Ref<ConnectionManager>& manager) {
            manager->SetAppEvents(resolver.Resolve<AppEvents::IAppEvents>({}, nullptr));
            manager->SetScheduler(resolver.Resolve<Utils::IUpdateScheduler>());
            manager->SetLoginData(resolver.Resolve<Login::ILoginData>({}, nullptr));
            manager->SetPlayerData(resolver.Resolve<SocialFramework::IPlayerData>({}, nullptr));
            manager->SetDeviceInfo(resolver.Resolve<Hardware::IDeviceInfo>({}, nullptr));
            manager->SetLocalization(resolver.Resolve<Locale::Localization>({}, nullptr));
        });
    container.Bind<IConnectionManager>().ToLookup<ConnectionManager>();
    container.Bind<IDisposable>().ToLookup<IConnectionManager>();
}

} // namespace Tessaro::Connection

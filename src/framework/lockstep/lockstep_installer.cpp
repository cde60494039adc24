/*
 * Binds the lockstep services in the dependency container and builds each one from its settings
 * and the other bindings. Configs come from Settings when given there and are default-made
 * otherwise. The client, replay and network objects resolve what they need from the container
 * while they are being created, so a request for a network server also brings in the configs and,
 * if enabled, the local client. The scheduler, network factories, matchmaking server and event
 * tracker are not bound here and must come from elsewhere.
 */
#include "framework/lockstep/lockstep_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/tracking/i_event_tracker.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/lockstep/lockstep_client.h"
#include "framework/lockstep/lockstep_config.h"
#include "framework/lockstep/lockstep_network_client.h"
#include "framework/lockstep/lockstep_network_server.h"
#include "framework/lockstep/lockstep_replay.h"
#include "framework/lockstep/lockstep_server.h"
#include "framework/network/matchmaking/matchmaking.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::Lockstep {

void LockstepInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("Config", &SettingsData::Config);
    type.Field("ServerConfig", &SettingsData::ServerConfig);
    type.Field("ClientConfig", &SettingsData::ClientConfig);
    type.Field("RunLocalServerClient", &SettingsData::RunLocalServerClient);
}

void LockstepInstaller::Describe(TypeBuilder<LockstepInstaller>& type) {
    type.Field("Settings", &LockstepInstaller::Settings);
}
VELDER_REGISTER(LockstepInstaller);

// Binding only records which method creates a type; the methods resolve their dependencies when
// they are called, so the order of these lines does not have to follow the dependencies.
void LockstepInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<LockstepConfig>().ToMethod(this, &LockstepInstaller::CreateConfig);
    container.Bind<LockstepServerConfig>().ToMethod(this, &LockstepInstaller::CreateServerConfig);
    container.Bind<LockstepClientConfig>().ToMethod(this, &LockstepInstaller::CreateClientConfig);
    container.Bind<LockstepClient>().ToMethod(this, &LockstepInstaller::CreateClientController);
    // Leads to the LockstepClient binding instead of describing a second way to create a client.
    container.Bind<IDisposable>().ToLookup<LockstepClient>();
    container.Bind<LockstepCommandFactory>().ToMethod(this, &LockstepInstaller::CreateCommandFactory);
    container.Bind<LockstepReplay>().ToMethod(this, &LockstepInstaller::CreateReplay);
    container.Bind<LockstepNetworkClient>().ToMethod(this, &LockstepInstaller::CreateClientNetworkController);
    container.Bind<LockstepNetworkServer>().ToMethod(this, &LockstepInstaller::CreateServerNetworkController);
}

// A config from Settings is handed out itself, not as a copy, so changing it changes Settings too.
// Without one, the defaults give 100 / 10 = 10 simulation steps per command turn.
Ref<LockstepConfig> LockstepInstaller::CreateConfig(Resolver&) const {
    return Settings.Config ? Settings.Config : Make<LockstepConfig>();
}

Ref<LockstepServerConfig> LockstepInstaller::CreateServerConfig(Resolver&) const {
    return Settings.ServerConfig ? Settings.ServerConfig : Make<LockstepServerConfig>();
}

Ref<LockstepClientConfig> LockstepInstaller::CreateClientConfig(Resolver&) const {
    return Settings.ClientConfig ? Settings.ClientConfig : Make<LockstepClientConfig>();
}

// The config is set before the client is returned, so whoever resolves the client gets it already
// configured.
Ref<LockstepClient> LockstepInstaller::CreateClientController(Resolver& container) const {
    const auto client = Make<LockstepClient>(container.Resolve<Utils::IUpdateScheduler>());
    client->Config = container.Resolve<LockstepConfig>();
    return client;
}

// The factory starts without codes. The game has to register its command classes on it before
// commands are written or read; until then both raise.
Ref<LockstepCommandFactory> LockstepInstaller::CreateCommandFactory(Resolver&) const {
    return Make<LockstepCommandFactory>();
}

Ref<LockstepReplay> LockstepInstaller::CreateReplay(Resolver& container) const {
    return Make<LockstepReplay>(container.Resolve<LockstepClient>(), container.Resolve<LockstepCommandFactory>());
}

Ref<LockstepNetworkClient> LockstepInstaller::CreateClientNetworkController(Resolver& container) const {
    const auto client =
        Make<LockstepNetworkClient>(container.Resolve<Network::INetworkClientFactory>()->Create(),
                                    container.Resolve<LockstepClient>(), container.Resolve<LockstepCommandFactory>());
    // Tracking is optional: without a tracker SendTrack is left as the client made it.
    if (const Ref<ServerEvents::IEventTracker> tracker = container.Resolve<ServerEvents::IEventTracker>()) {
        // The client keeps the delegate, so a strong reference here would keep the tracker alive
        // for as long as the client exists.
        const Weak<ServerEvents::IEventTracker> weakTracker = tracker;
        client->SendTrack = [weakTracker](const std::string& name, const Ref<Attributes::AttrDic>& data,
                                          Base::ErrorDelegate callback) {
            // Holds the tracker for the length of the call. Once the tracker is gone the event is
            // dropped and its callback is not called.
            if (const Ref<ServerEvents::IEventTracker> target = weakTracker) {
                target->TrackSystemEvent(name, data, std::move(callback));
            }
        };
    }
    return client;
}

// Both configs are set before a local client is registered, so the server already has its timing
// and match rules at that point.
Ref<LockstepNetworkServer> LockstepInstaller::CreateServerNetworkController(Resolver& container) const {
    const auto server = Make<LockstepNetworkServer>(container.Resolve<Network::INetworkServerFactory>()->Create(),
                                                    container.Resolve<Matchmaking::IMatchmakingServer>(),
                                                    container.Resolve<Utils::IUpdateScheduler>());
    server->SetConfig(container.Resolve<LockstepConfig>());
    server->ServerConfig = container.Resolve<LockstepServerConfig>();
    // Lets one process play on the server it hosts. The factory goes along with the client because
    // ClientTurnData and ServerTurnData need one to convert into each other.
    if (Settings.RunLocalServerClient) {
        server->RegisterLocalClient(container.Resolve<LockstepClient>(), container.Resolve<LockstepCommandFactory>());
    }
    return server;
}

// Needs only the scheduler and the shared timing; network, matchmaking and LockstepServerConfig
// belong to the network server above.
Ref<LockstepServer> LockstepInstaller::CreateServerController(IResolutionContainer& container) {
    const auto server = Make<LockstepServer>(container.Resolve<Utils::IUpdateScheduler>());
    server->Config = container.Resolve<LockstepConfig>();
    return server;
}

} // namespace Tessaro::Lockstep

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

void LockstepInstaller::InstallBindings(IBindingContainer& container) {
    // The methods run on first resolution, perhaps after the installer has gone: they keep the settings themselves.
    container.Bind<LockstepConfig>().ToMethod(
        [config = Settings.Config](IResolutionContainer&) { return config ? config : Make<LockstepConfig>(); });
    container.Bind<LockstepServerConfig>().ToMethod([config = Settings.ServerConfig](IResolutionContainer&) {
        return config ? config : Make<LockstepServerConfig>();
    });
    container.Bind<LockstepClientConfig>().ToMethod([config = Settings.ClientConfig](IResolutionContainer&) {
        return config ? config : Make<LockstepClientConfig>();
    });
    container.Bind<LockstepClient>().ToMethod([](IResolutionContainer& resolver) {
        const auto client = Make<LockstepClient>(resolver.Resolve<Utils::IUpdateScheduler>());
        client->Config = resolver.Resolve<LockstepConfig>();
        return client;
    });
    container.Bind<IDisposable>().ToLookup<LockstepClient>();
    container.Bind<LockstepCommandFactory>().ToMethod(
        [](IResolutionContainer&) { return Make<LockstepCommandFactory>(); });
    container.Bind<LockstepReplay>().ToMethod([](IResolutionContainer& resolver) {
        return Make<LockstepReplay>(resolver.Resolve<LockstepClient>(), resolver.Resolve<LockstepCommandFactory>());
    });
    container.Bind<LockstepNetworkClient>().ToMethod([](IResolutionContainer& resolver) {
        const auto client =
            Make<LockstepNetworkClient>(resolver.Resolve<Network::INetworkClientFactory>()->Create(),
                                        resolver.Resolve<LockstepClient>(), resolver.Resolve<LockstepCommandFactory>());
        if (const Ref<ServerEvents::IEventTracker> tracker = resolver.Resolve<ServerEvents::IEventTracker>()) {
            const Weak<ServerEvents::IEventTracker> weakTracker = tracker;
            client->SendTrack = [weakTracker](const std::string& name, const Ref<Attributes::AttrDic>& data,
                                              Base::ErrorDelegate callback) {
                if (const Ref<ServerEvents::IEventTracker> target = weakTracker) {
                    target->TrackSystemEvent(name, data, std::move(callback));
                }
            };
        }
        return client;
    });
    container.Bind<LockstepNetworkServer>().ToMethod([runLocal = Settings.RunLocalServerClient](
                                                         IResolutionContainer& resolver) {
        const auto server = Make<LockstepNetworkServer>(resolver.Resolve<Network::INetworkServerFactory>()->Create(),
                                                        resolver.Resolve<Matchmaking::IMatchmakingServer>(),
                                                        resolver.Resolve<Utils::IUpdateScheduler>());
        server->SetConfig(resolver.Resolve<LockstepConfig>());
        server->ServerConfig = resolver.Resolve<LockstepServerConfig>();
        if (runLocal) {
            server->RegisterLocalClient(resolver.Resolve<LockstepClient>(), resolver.Resolve<LockstepCommandFactory>());
        }
        return server;
    });
}

Ref<LockstepServer> LockstepInstaller::CreateServerController(IResolutionContainer& container) {
    const auto server = Make<LockstepServer>(container.Resolve<Utils::IUpdateScheduler>());
    server->Config = container.Resolve<LockstepConfig>();
    return server;
}

} // namespace Tessaro::Lockstep

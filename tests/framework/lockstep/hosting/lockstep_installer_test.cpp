#include "framework/core/dependency/dependency_container.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/lockstep/lockstep_client.h"
#include "framework/lockstep/lockstep_config.h"
#include "framework/lockstep/lockstep_installer.h"
#include "framework/lockstep/lockstep_network_client.h"
#include "framework/lockstep/lockstep_network_server.h"
#include "framework/lockstep/lockstep_replay.h"
#include "framework/network/simulated/local_network_installer.h"
#include "support/naming_tracker.h"

#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Lockstep;

namespace {

Ref<Dependency::DependencyContainer> Container(const Ref<LockstepInstaller>& installer) {
    const auto container = Make<Dependency::DependencyContainer>();
    container->Bind<Utils::IUpdateScheduler>().ToInstance(Make<Utils::UpdateScheduler>());
    container->Install(Make<Network::LocalNetworkInstaller>());
    container->Install(installer);
    return container;
}

/// The sides and their transports hold each other until they are disposed.
void Dispose(const Ref<LockstepNetworkServer>& server, const Ref<LockstepNetworkClient>& client = nullptr) {
    server->Dispose();
    server->NetworkServer()->Dispose();
    if (client) {
        client->Dispose();
        client->Network()->Dispose();
    }
}

TEST(LockstepInstaller, OneEngineServesTheNetworkClientTheReplayAndTheServersOwnPlayer) {
    const auto installer = Make<LockstepInstaller>();
    installer->Settings.Config = Make<LockstepConfig>();
    const auto container = Container(installer);
    const auto engine = container->Resolve<LockstepClient>();
    EXPECT_EQ(engine->Config, installer->Settings.Config);
    const auto client = container->Resolve<LockstepNetworkClient>();
    EXPECT_EQ(client->Lockstep(), engine);
    EXPECT_TRUE(container->Resolve<LockstepReplay>());

    const auto server = container->Resolve<LockstepNetworkServer>();
    EXPECT_EQ(server->Config(), installer->Settings.Config);
    server->LocalPlayerReady("referee");
    EXPECT_EQ(server->PlayerIds(), std::vector<std::string>{"referee"});
    Dispose(server, client);
    container->Dispose();
}

TEST(LockstepInstaller, WithoutTheServersOwnPlayerOnlyNetworkPlayersCount) {
    const auto installer = Make<LockstepInstaller>();
    installer->Settings.RunLocalServerClient = false;
    const auto container = Container(installer);
    const auto server = container->Resolve<LockstepNetworkServer>();
    server->LocalPlayerReady("referee");
    EXPECT_TRUE(server->PlayerIds().empty());
    EXPECT_NE(server->ServerConfig, nullptr);
    Dispose(server);
    container->Dispose();
}

TEST(LockstepInstaller, TheGameGetsTheClientSettingsAndTheEngineIsAmongTheDisposables) {
    const auto installer = Make<LockstepInstaller>();
    installer->Settings.ClientConfig = Make<LockstepClientConfig>();
    const auto tracker = Make<Testing::NamingTracker>();
    const auto container = Container(installer);
    container->Bind<ServerEvents::IEventTracker>().ToInstance(tracker);

    EXPECT_EQ(container->Resolve<LockstepClientConfig>(), installer->Settings.ClientConfig);
    const auto engine = container->Resolve<LockstepClient>();
    // The engine keeps its own client settings until the game hands it these.
    EXPECT_NE(engine->ClientConfig, installer->Settings.ClientConfig);
    EXPECT_NE(container->Resolve<LockstepConfig>(), nullptr);
    EXPECT_EQ(container->Resolve<IDisposable>(), Ref<IDisposable>(engine));

    const auto client = container->Resolve<LockstepNetworkClient>();
    ASSERT_TRUE(client->SendTrack);
    client->SendTrack("log_battle_start_lockstep", nullptr, {});
    EXPECT_EQ(tracker->names, std::vector<std::string>{"log_battle_start_lockstep"});
    client->Dispose();
    client->Network()->Dispose();
    container->Dispose();
}

TEST(LockstepInstaller, ItsSettingsStillServeOnceTheInstallerHasBeenLetGo) {
    const auto config = Make<LockstepServerConfig>();
    Ref<Dependency::DependencyContainer> container;
    {
        const auto installer = Make<LockstepInstaller>();
        installer->Settings.ServerConfig = config;
        container = Container(installer);
    }
    EXPECT_EQ(container->Resolve<LockstepServerConfig>(), config);
    container->Dispose();
}

} // namespace

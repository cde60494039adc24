/*
 * Runs a debug session inside one process and then takes it apart. The process-wide services
 * supply the client and server controllers, a test behaviour joins the client's scene and brings
 * up its own server and client transports, and an inspector must turn up that holds the two
 * resolved controllers. The second half ends the session and disposes in a fixed order:
 * controllers first, then the transports, then the in-process server, and last a scheduler pass.
 */
#include "engine/scene/velder_entity.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/multiplayer/controllers/network_server_scene_controller.h"
#include "framework/multiplayer/debug/velder_debug_components.h"
#include "framework/multiplayer/debug/velder_network_debug_draw_behaviour.h"
#include "framework/multiplayer/installer/multiplayer_installer.h"
#include "framework/multiplayer/views/velder_network_client_scene_controller.h"
#include "framework/network/simulated/local_network_installer.h"
#include "support/engine_test.h"

using namespace Tessaro::Multiplayer;
using Velder::Make;
using Velder::Ref;

namespace Testing {
namespace {

/// What a developer's scene installs: a frame, the in-process transport and the replicated scene.
class DebugSessionInstaller final : public Tessaro::Dependency::SubInstaller {
public:
    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override {
        container.Bind<Tessaro::Utils::IUpdateScheduler>().ToInstance(Make<Tessaro::Utils::UpdateScheduler>());
        container.Install(Make<Tessaro::Network::LocalNetworkInstaller>());
        container.Install(Make<MultiplayerInstaller>());
    }
};

using DebugSession = EngineTest;

} // namespace

TEST_F(DebugSession, TheTestBehaviourStartsAServerConnectsAClientAndShowsBothControllers) {
    WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml",
               "type: GlobalDependencyConfigurer\nInstallers: []");
    // Installed into the process-wide services rather than a container of the test's own, so the
    // inspector's controllers can be compared by identity with the two resolved here.
    Tessaro::Dependency::Services::Instance()->Install(Make<DebugSessionInstaller>());
    const auto client = Tessaro::Dependency::Services::Resolve<VelderNetworkClientSceneController>();
    const auto server = Tessaro::Dependency::Services::Resolve<NetworkServerSceneController>();
    // A client controller has no scene before its first restart, and the session is added through
    // Scene() below, so this has to come first.
    client->Restart(client->Client());

    const auto session = Make<MultiplayerTestVelderBehaviour>();
    client->Scene()->AddBehaviour(session);
    // A single update is all the session gets before it must have a running server and a connected
    // client.
    client->Update(0.02f);
    ASSERT_TRUE(session->Server() && session->Client());
    EXPECT_TRUE(session->Server()->Running());
    EXPECT_TRUE(session->Client()->Connected());
    const auto inspector = Velder::FindObjectOfType<VelderDebugSceneVelderBehaviour>();
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->Client, client.As<NetworkClientSceneController>());
    EXPECT_EQ(inspector->Server, server);
    EXPECT_EQ(inspector->ServerScene(), server->Scene());

    session->OnDestroy();
    EXPECT_FALSE(client->Scene()->Behaviours()->Contains(Ref<INetworkSceneBehaviour>(session)));

    // The controllers and the transports hold each other until each is disposed: the transports are their owners',
    // and the in-process server under them stays open. The scheduler lets go of what left it at its next pass.
    const auto transports = {client->Client(), session->Client()};
    // Both lists are filled while the controllers are still alive, so the loops below need not ask
    // a disposed controller for its transport.
    const auto servers = {server->NetworkServer(), session->Server()};
    client->Dispose();
    server->Dispose();
    for (const auto& transport : transports) {
        transport->Dispose();
    }
    for (const auto& transport : servers) {
        transport->Dispose();
    }
    Tessaro::Dependency::Services::Resolve<Tessaro::Network::LocalNetworkServerFactory>()->CreateTyped()->Dispose();
    // A pass of zero length moves no time on; it is run only for the removals it carries out.
    Tessaro::Dependency::Services::Resolve<Tessaro::Utils::IUpdateScheduler>()
        .As<Tessaro::Utils::UpdateScheduler>()
        ->Update(0, 0);
}

} // namespace Testing

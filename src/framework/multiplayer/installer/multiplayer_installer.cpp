/*
 * Wires the server and client scene controllers into the dependency container. Each controller is
 * built in two steps: a create method resolves the transport and the scene context, then a setup
 * method attaches the scene behaviours bound under that side's tag. The server's behaviours go
 * straight into its scene, while the client's are handed to the controller as a list. Game time
 * and the crash reporter are optional, and their absence does not stop creation.
 */
#include "framework/multiplayer/installer/multiplayer_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/crash/i_crash_reporter.h"
#include "framework/core/scheduling/updateable.h"
#include "framework/core/time/game_time.h"
#include "framework/multiplayer/controllers/network_server_scene_controller.h"
#include "framework/multiplayer/scene/network_scene_context.h"
#include "framework/multiplayer/views/velder_network_client_scene_controller.h"
#include "framework/network/network_interfaces.h"

namespace Tessaro::Multiplayer {

using namespace Tessaro::Dependency;
using Velder::Make;
using Velder::Ref;

void MultiplayerInstaller::SettingsData::Describe(Velder::TypeBuilder<SettingsData>& type) {
    type.Field("MultiplayerParentTag", &SettingsData::MultiplayerParentTag);
    type.Field("ServerBufferSize", &SettingsData::ServerBufferSize);
    type.Field("SyncGroupsSettings", &SettingsData::SyncGroupsSettings);
}

void MultiplayerInstaller::Describe(Velder::TypeBuilder<MultiplayerInstaller>& type) {
    type.Field("Settings", &MultiplayerInstaller::Settings);
}
VELDER_REGISTER(MultiplayerInstaller);

void MultiplayerInstaller::InstallBindings(IBindingContainer& container) {
    // The methods run on first resolution, perhaps after the installer has gone: they keep the settings themselves.
    container.Bind<NetworkServerSceneController>().ToMethod(
        [settings = Settings](IResolutionContainer& resolver) {
            return CreateServerSceneController(resolver, settings);
        },
        &SetupServerSceneController);
    // A lookup of the binding above rather than a second creation method, so the frame updates the
    // same controller that other code resolves.
    container.Bind<Utils::IDeltaUpdateable<>>().ToLookup<NetworkServerSceneController>();
    container.Bind<VelderNetworkClientSceneController>().ToMethod(&CreateClientSceneController,
                                                                  &SetupClientSceneController);
    // Code that knows only the general client controller type reaches the engine-specific one
    // through this lookup.
    container.Bind<NetworkClientSceneController>().ToLookup<VelderNetworkClientSceneController>();
    container.Bind<Utils::IDeltaUpdateable<>>().ToLookup<VelderNetworkClientSceneController>();
    container.BindDefault<NetworkSceneContext>().ToMethod(&CreateContext);
}

Ref<NetworkServerSceneController> MultiplayerInstaller::CreateServerSceneController(IResolutionContainer& container,
                                                                                    const SettingsData& settings) {
    const auto server = container.Resolve<Network::INetworkServerFactory>()->Create();
    const auto context = container.Resolve<NetworkSceneContext>();
    // Resolved with a null fallback: when no game time is bound, the controller is constructed
    // with null. The server factory and the context have no such fallback.
    const auto gameTime = container.Resolve<Utils::IGameTime>({}, nullptr);
    const auto ctrl = Make<NetworkServerSceneController>(server, context, gameTime);
    // With the default settings this is 0; a game that wants older scene copies has to raise
    // `ServerBufferSize`.
    ctrl->BufferSize = settings.ServerBufferSize;
    return ctrl;
}

// Runs with the finished controller, whose scene must already exist because the behaviours are
// added to it directly.
void MultiplayerInstaller::SetupServerSceneController(IResolutionContainer& container,
                                                      const Ref<NetworkServerSceneController>& ctrl) {
    for (const auto& behaviour : container.ResolveList<INetworkSceneBehaviour>(ServerTag)) {
        ctrl->Scene()->AddBehaviour(behaviour);
    }
}

Ref<VelderNetworkClientSceneController>
MultiplayerInstaller::CreateClientSceneController(IResolutionContainer& container) {
    const auto client = container.Resolve<Network::INetworkClientFactory>()->Create();
    const auto ctrl = Make<VelderNetworkClientSceneController>(client, container.Resolve<NetworkSceneContext>());
    // Without a bound reporter no handler is added here, and the controller is returned just the
    // same.
    if (const Ref<Crash::ICrashReporter> reporter = container.Resolve<Crash::ICrashReporter>({}, nullptr)) {
        // The handler holds the reporter weakly, so the controller's event does not keep it alive.
        const Velder::Weak<Crash::ICrashReporter> weakReporter = reporter;
        ctrl->HandleException.Add(ctrl, [weakReporter](const BehaviourParseException& e) {
            // Taking a strong reference keeps the reporter alive during the call; if it has
            // already gone, the exception is not reported here.
            if (const Ref<Crash::ICrashReporter> target = weakReporter) {
                target->ReportHandledException(e);
            }
        });
    }
    return ctrl;
}

void MultiplayerInstaller::SetupClientSceneController(IResolutionContainer& container,
                                                      const Ref<VelderNetworkClientSceneController>& ctrl) {
    // The controller has no scene yet: it adds these to the client scene of every restart.
    ctrl->SetClientSceneBehaviours(container.ResolveList<INetworkSceneBehaviour>(ClientTag));
}

// The resolver goes unused and is there only to fit the signature the binding calls. The context
// is cleared before it is handed out, so both controllers start from that state.
Ref<NetworkSceneContext> MultiplayerInstaller::CreateContext(IResolutionContainer&) {
    const auto context = Make<NetworkSceneContext>();
    context->Clear();
    return context;
}

} // namespace Tessaro::Multiplayer

#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/multiplayer/scene/network_scene.h"

#include <string>
#include <vector>

namespace Tessaro::Multiplayer {

class NetworkSceneContext;
class NetworkServerSceneController;
class VelderNetworkClientSceneController;

/// Binds the replicated scene's controllers and their shared context, and lets the frame update both controllers.
/// The transport comes from the transport installer of the same list. The server controller is ready once resolved;
/// the client one waits for the application's `Restart`.
class MultiplayerInstaller final : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        /// For the game's own use.
        std::string MultiplayerParentTag = "MultiplayerParent";
        /// How many scene copies the server keeps to judge actions by.
        int ServerBufferSize = 0;
        /// For the game's own use.
        std::vector<SyncGroupSettings> SyncGroupsSettings{{0.3f}, {0.1f}, {0.05f}};
    };

    /// The tags under which scene behaviours for either side are bound.
    static constexpr const char* ServerTag = "Server";
    static constexpr const char* ClientTag = "Client";

    static void Describe(Velder::TypeBuilder<MultiplayerInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    static Velder::Ref<NetworkServerSceneController>
    CreateServerSceneController(Dependency::IResolutionContainer& container, const SettingsData& settings);
    static void SetupServerSceneController(Dependency::IResolutionContainer& container,
                                           const Velder::Ref<NetworkServerSceneController>& ctrl);
    static Velder::Ref<VelderNetworkClientSceneController>
    CreateClientSceneController(Dependency::IResolutionContainer& container);
    static void SetupClientSceneController(Dependency::IResolutionContainer& container,
                                           const Velder::Ref<VelderNetworkClientSceneController>& ctrl);
    static Velder::Ref<NetworkSceneContext> CreateContext(Dependency::IResolutionContainer& container);

    SettingsData Settings;
};

} // namespace Tessaro::Multiplayer

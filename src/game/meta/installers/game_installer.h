#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/resolution_container.h"
#include "framework/realtime/players/i_player_data.h"

class GameLoader;
class PlayerModel;

namespace Tessaro::Login {
class ILoginData;
}

/// Binds the game's own services: the game model and the economy, the loader, the error handler, the player hub and
/// what they share. Each is made on its first resolution.
class GameInstaller final : public Tessaro::Dependency::Installer, public Tessaro::Dependency::IInitializable {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        /// The name of the local file and of the built-in text of each.
        std::string InitialJsonGameResource = "game";
        std::string InitialJsonPlayerResource = "player";
        bool EditorDebug = true;
        /// Builds the game model from local data as soon as the container is ready, before any login.
        bool LoadLocalJson = false;
    };

    /// The local player as the social layer sees it.
    class PlayerDataProvider final : public Tessaro::SocialFramework::IPlayerData {
    public:
        PlayerDataProvider(Velder::Weak<Tessaro::Login::ILoginData> loginData, Velder::Weak<PlayerModel> playerModel)
            : _loginData(std::move(loginData)), _playerModel(std::move(playerModel)) {}

        std::string Id() const override;
        std::string Name() const override { return "Player Name"; }
        int Level() const override;

    private:
        Velder::Weak<Tessaro::Login::ILoginData> _loginData;
        Velder::Weak<PlayerModel> _playerModel;
    };

    static void Describe(Velder::TypeBuilder<GameInstaller>& type);

    /// Lets the command queue take its snapshots of the player from the loader.
    static void SetupGameLoader(Tessaro::Dependency::IResolutionContainer& container,
                                const Velder::Ref<GameLoader>& loader);

    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override;
    void Initialize(Tessaro::Dependency::IResolutionContainer& container) override;

    SettingsData Settings;
};

#pragma once

#include "engine/core/event.h"
#include "framework/core/disposable.h"

class ConfigModel;
class NewsModel;
class PlayerModel;

/// The root of the meta game's data. It lives for the whole run, and every load fills the same objects.
class GameModel final : public Velder::Object, public Tessaro::IDisposable {
public:
    static constexpr const char* kCoreResolutionNarrative = "narrative";
    static constexpr const char* kCoreResolutionDragons = "dragons";

    /// What the backend's A/B tests have chosen for this player.
    struct ABResolutions final : Velder::Object {
        bool IsCoreDragons() const { return Core == kCoreResolutionDragons; }

        std::string Core = kCoreResolutionNarrative;
        std::string Match3 = "classic";
        bool Dragons = false;
    };

    GameModel();

    /// Announces that a load is complete.
    Velder::Ref<GameModel> Init();
    void LoadPlayer(Velder::Ref<PlayerModel> player);
    void Cleanup();
    void Dispose() override { Cleanup(); }
    std::string ToString() const;

    Velder::Ref<ConfigModel> Config;
    Velder::Ref<PlayerModel> Player;
    Velder::Ref<NewsModel> News;
    Velder::Event<const Velder::Ref<GameModel>&> Initialized;
    std::string ConfigChecksum;
    std::string DeployTS;
    const Velder::Ref<ABResolutions> ABResults = Velder::Make<ABResolutions>();
};

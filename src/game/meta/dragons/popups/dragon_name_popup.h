#pragma once

#include "game/meta/dragons/popups/dragon_popup.h"

class DragonModel;
class MapManager;
class TrackManager;

namespace Velder {
class InputField;
}

/// Lets the player name one of their dragons.
class DragonNamePopup final : public DragonPopup {
public:
    static void Describe(Velder::TypeBuilder<DragonNamePopup>& type);

    /// For a dragon that has just come to the map. Outside a cutscene, closing it leads to the list of dragons.
    void Init(int dragonId, const StackRef& stackController, const Velder::Ref<PlayerManager>& playerManager,
              const LocalizationRef& localization, bool isCutsceneEnabled);
    void InitFromDetailView(int dragonId, const StackRef& stackController,
                            const Velder::Ref<PlayerManager>& playerManager, const LocalizationRef& localization,
                            Velder::Callback<> closeAction);
    void InitCommon(int dragonId, const StackRef& stackController, const Velder::Ref<PlayerManager>& playerManager,
                    const LocalizationRef& localization, bool isCutsceneEnabled);

    void OnRename();
    void OnClose() override;
    /// The back button closes it as the close button does: the name it offered stays, and what follows the naming
    /// (the dragons' missions, the lesson after a hatching, the story) follows.
    void Close() override { OnClose(); }

    Velder::Callback<> DisableMapHUD;
    Velder::Callback<> ShowMissionsPopup;

private:
    /// Up to this level the map's HUD stays hidden afterwards, and the template says how the popup covers the map.
    static constexpr int kLastIntroLevel = 2;
    static constexpr const char* kTutorialAfterHatching = "cutscene_after_hatching";

    void OnStart() override;
    int PlayerLevel() const;
    Velder::Ref<DragonModel> Dragon() const;

    Velder::Ref<Velder::InputField> _inputField;
    Velder::Ref<Velder::Transform> _dragonPoint;

    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<MapManager> _mapManager;
    Velder::Weak<TrackManager> _trackManager;
    std::string _previousName;
    int _dragonId = 0;
    bool _isCutsceneEnabled = false;
};

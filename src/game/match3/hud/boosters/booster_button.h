#pragma once

#include "engine/scene/velder_behaviour.h"

#include <string>

class BoosterItem;
class BoosterItemCell;
class IBooster;
class PlayerManager;

/// The hammer button of the level: a tap starts or cancels the booster, opens its purchase when none is held, or
/// says at which level it unlocks.
class BoosterButton final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BoosterButton>& type);

    void SetPrefab(const Velder::Ref<PlayerManager>& playerManager, const Velder::Ref<BoosterItem>& boosterItem,
                   bool boosterInactive);
    void Refresh();
    void UpdateButton();
    void OnBoosterClicked(const std::string& boosterId);
    void BoosterBought(const std::string& boosterId);
    void ActiveBoosters(bool active) { _activeButton = active; }
    void DisableBooster();

    bool IsActiveButton() const { return _activeButton; }

    Velder::Ref<BoosterItemCell> boosterItemCell;
    Velder::Ref<IBooster> prefab;

private:
    void OnEnable() override;
    void OnDisable() override;
    Velder::Routine LockedNotice();

    bool _boosterInactive = false;
    bool _active = false;
    bool _activeButton = true;
    bool _notificationRunning = false;
    Velder::Ref<PlayerManager> _playerManager;
    Velder::Ref<BoosterItem> _boosterItem;
};

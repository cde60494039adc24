#pragma once

#include "engine/core/delegate.h"
#include "engine/core/maths/vector.h"
#include "game/meta/missions/cells/mission_cell.h"

class BaseMissionManager;
class GlobalPerSessionDataManager;
class TutorialManager;

namespace Tessaro::GUIControl {
class UIStackController;
}

/// What a missions popup asks of its list, whichever map's cells it shows.
class BaseMissionScrollView {
public:
    using PressCallback = Velder::Callback<int, Velder::Vector3>;

    virtual ~BaseMissionScrollView() = default;
    virtual void InitMissions(const Velder::Ref<PlayerManager>& playerManager,
                              Velder::Weak<Tessaro::Locale::Localization> localization,
                              Velder::Weak<Tessaro::GUIControl::UIStackController> stackController,
                              PressCallback missionPressCallback) = 0;
    /// Builds the rows again from the player's missions.
    virtual void RefreshData() = 0;
    /// These act on the visible cell of the mission, and do nothing when it is out of sight.
    virtual void ShowCompletionCheck(int missionId, float spawnDuration, float delay) = 0;
    /// Whether the mission's card slides out, and so calls `animationCompletedCallback` once it is back.
    virtual bool PlayCompleteMission(int missionId, Velder::Callback<> animationCompletedCallback) = 0;
    virtual void SetShown(bool shown) = 0;
};

/// The narrative map's list of open missions.
class MissionScrollView final : public Velder::RecyclingList<MissionCellData, MissionCellItemViews>,
                                public BaseMissionScrollView {
public:
    static constexpr const char* kTutorialDragonRequired = "dragon_required_tutorial";

    void InitMissions(const Velder::Ref<PlayerManager>& playerManager,
                      Velder::Weak<Tessaro::Locale::Localization> localization,
                      Velder::Weak<Tessaro::GUIControl::UIStackController> stackController,
                      PressCallback missionPressCallback) override;
    void RefreshData() override;
    void ShowCompletionCheck(int missionId, float spawnDuration, float delay) override;
    bool PlayCompleteMission(int missionId, Velder::Callback<> animationCompletedCallback) override;
    void SetShown(bool shown) override;
    void OnButtonMissionPressed(int missionId, Velder::Vector3 positionButton);
    /// On whichever map runs.
    static bool IsDragonObtained(const Velder::Ref<PlayerManager>& hub, int dragonId);

private:
    void Start() override {}
    Velder::Ref<MissionCellItemViews> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(MissionCellItemViews& holder) override;
    void FetchItemsFromDataSourceAndUpdate();
    void CheckIfUserHasRequiredDragon();
    Velder::Ref<MissionCellItemViews> VisibleCellOf(int missionId) const;

    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<BaseMissionManager> _missionManager;
    PressCallback _missionPressedCallback;
};

/*
 * Declares a recycling list that shows core map missions and that a popup drives through
 * BaseMissionScrollView. InitMissions receives the player, the localization and the tap callback,
 * and later refreshes go through FetchItemsFromDataSourceAndUpdate, either for every row or for a
 * given count. The list creates its cell holders through CreateViewsHolder and fills them through
 * UpdateViewsHolder. Taps arrive with a mission id and leave through the stored callback.
 */
#pragma once

#include "game/meta/missions/cells/mission_core_cell.h"
#include "game/meta/missions/popups/mission_scroll_view.h"

class BreedingManager;
class ConfigModel;
class HatchingManager;
class MapCoreManager;
class MissionCoreManager;

/// The core map's list of open missions.
class MissionCoreScrollView final : public Velder::RecyclingList<MissionCoreCellData, MissionCoreCellItemViews>,
                                    public BaseMissionScrollView {
public:
    // The same string as in MissionScrollView, so both lists ask for one and the same tutorial.
    static constexpr const char* kTutorialDragonRequired = "dragon_required_tutorial";

    /// The core popup needs no position with a tap; the callback gets none.
    void InitMissions(const Velder::Ref<PlayerManager>& playerManager,
                      Velder::Weak<Tessaro::Locale::Localization> localization,
                      Velder::Weak<Tessaro::GUIControl::UIStackController> stackController,
                      PressCallback missionPressCallback) override;
    void RefreshData() override { RetrieveDataAndUpdate(-1); }
    /// A negative count lists every row.
    void RetrieveDataAndUpdate(int count) { FetchItemsFromDataSourceAndUpdate(count); }
    void ShowCompletionCheck(int missionId, float spawnDuration, float delay) override;
    bool PlayCompleteMission(int missionId, Velder::Callback<> animationCompletedCallback) override;
    void SetShown(bool shown) override;
    void OnButtonMissionPressed(int missionId);

    void AddItemsAt(int index, const std::vector<MissionCoreCellItemModel>& models);
    void RemoveItemFrom(int index, int count);
    void SetItems(std::vector<MissionCoreCellItemModel> items);

private:
    // The empty body replaces any start-up work of the base list, so setup has to come from an
    // explicit call.
    void Start() override {}
    Velder::Ref<MissionCoreCellItemViews> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(MissionCoreCellItemViews& holder) override;
    void FetchItemsFromDataSourceAndUpdate(int count);
    void OnDataRetrieved();
    void CheckIfUserHasRequiredDragon();
    // May be null, because a mission can be listed while its cell is scrolled out of sight.
    Velder::Ref<MissionCoreCellItemViews> VisibleCellOf(int missionId) const;

    // The references to managers are weak, so the list keeps none of them alive; take a Ref and
    // test it before each use.
    Velder::Weak<ConfigModel> _configModel;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<TutorialManager> _tutorialManager;
    Velder::Weak<GlobalPerSessionDataManager> _tutorialData;
    Velder::Weak<HatchingManager> _hatchingManager;
    Velder::Weak<BreedingManager> _breedingManager;
    Velder::Weak<MapCoreManager> _mapManager;
    Velder::Weak<MissionCoreManager> _missionManager;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    PressCallback _missionPressedCallback;
};

/*
 * Turns the player's open missions into rows for a recycling list and passes taps on to the popup.
 * InitMissions stores weak references and must run before a refresh, since RefreshData reads the
 * missions through them. A refresh rebuilds Params().Data, resets the list to that size and then
 * looks for a cell that the required-dragon tutorial can point at. Cells are recycled, so code
 * that wants a mission's cell searches the visible holders by mission id and has to accept finding
 * none.
 */
#include "game/meta/missions/popups/mission_scroll_view.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "framework/device/locale/localization.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/missions/managers/mission_core_manager.h"
#include "game/meta/missions/managers/mission_manager.h"
#include "game/meta/missions/model/mission_model.h"
#include "game/meta/missions/model/mission_type_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/tutorials/global_per_session_data_manager.h"
#include "game/meta/tutorials/tutorial_manager.h"

using namespace Velder;

VELDER_REGISTER(MissionScrollView);

void MissionScrollView::InitMissions(const Ref<PlayerManager>& playerManager,
                                     Weak<Tessaro::Locale::Localization> localization,
                                     Weak<Tessaro::GUIControl::UIStackController>, PressCallback missionPressCallback) {
    _playerManager = playerManager;
    _localization = localization;
    // Without a map the mission manager stays unset, and a refresh then shows an empty list.
    if (playerManager && playerManager->MapManager) {
        _missionManager = playerManager->MapManager->MissionManager;
    }
    _missionPressedCallback = std::move(missionPressCallback);
    // Start is empty in this class, so the list is initialised here, once the references that
    // CreateViewsHolder passes to its cells are in place.
    Init();
}

// Switches the whole entity. CheckIfUserHasRequiredDragon tests that active state, so a refresh
// while hidden skips the tutorial step.
void MissionScrollView::SetShown(bool shown) {
    Entity()->SetActive(shown);
}

void MissionScrollView::RefreshData() {
    FetchItemsFromDataSourceAndUpdate();
}

// Rebuilds all rows from nothing instead of patching them, so a row's index is valid only until
// the next refresh.
void MissionScrollView::FetchItemsFromDataSourceAndUpdate() {
    Params().Data.clear();
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<BaseMissionManager> manager = _missionManager;
    const Ref<ConfigModel> config = hub ? Ref<ConfigModel>(hub->ConfigModel) : nullptr;
    const Ref<Tessaro::Locale::Localization> localization = _localization;
    if (!manager || !manager->Missions()) {
        // The data is already cleared, so the count has to drop to 0 as well, or the list would
        // keep rows with nothing behind them.
        ResetItems(0);
        return;
    }
    // Gives null when the configuration is absent, which leaves the row without that dragon
    // instead of failing.
    const auto dragonRow = [&config](int id) {
        return config && config->Dragons ? config->Dragons->GetDragonTypeById(id) : nullptr;
    };
    for (const Ref<MissionModel>& mission : manager->Missions()->Missions()) {
        // A mission with no steps left stays listed while its progress is pending, so that its
        // cell is still there for the completion animation.
        if (!mission->HasStepsLeft() && !mission->ProgressPending) {
            continue;
        }
        const MissionTypeModel& row = *mission->TypeModel;
        int missingDragon = 0;
        // Keeps the first listed dragon that the running map does not count as obtained. With ids
        // 4 and 7, where 4 is obtained, missingDragon becomes 7 and the row is marked as lacking a
        // requirement.
        for (const int id : manager->MissingDragonsByMissionId(row.Id)) {
            if (!IsDragonObtained(hub, id)) {
                missingDragon = id;
                break;
            }
        }
        MissionCellItemModel item;
        item.Id = row.Id;
        item.Name = localization ? localization->Get(row.Name) : row.Name;
        item.Resources = mission->CurrentStep;
        item.Cost = row.Cost;
        item.Steps = row.Steps;
        item.MissionIcon = row.Icon;
        // A configured 0 stands for no dragon.
        if (!row.DragonsRequired.empty() && row.DragonsRequired.front() != 0) {
            item.DragonTypeModelRequirement = dragonRow(row.DragonsRequired.front());
        }
        // Values below 1 mean that the mission gives no egg, so the reward stays unset.
        if (row.ReceiveAnEgg >= 1) {
            item.DragonTypeModelReward = dragonRow(row.ReceiveAnEgg);
        }
        if (row.BuildingRequired >= 1) {
            item.BuildingTypeRequirement = std::to_string(row.BuildingRequired);
        }
        item.MissingRequirement = missingDragon > 0;
        Params().Data.push_back(std::move(item));
    }
    // The data must be complete before this call, because UpdateViewsHolder indexes into it. The
    // tutorial check comes after it, since it needs the cells that the reset brings up.
    ResetItems(static_cast<int>(Params().Data.size()));
    CheckIfUserHasRequiredDragon();
}

// Picks the map by the player's mode, as the two maps keep separate records. A missing player or
// map counts as not obtained.
bool MissionScrollView::IsDragonObtained(const Ref<PlayerManager>& hub, int dragonId) {
    if (hub && hub->IsCoreDragons()) {
        return hub->MapCoreManager && hub->MapCoreManager->IsDragonObtained(dragonId);
    }
    return hub && hub->MapManager && hub->MapManager->IsDragonObtained(dragonId);
}

// Stores the name of a cell's root entity for the tutorial, so that it can find the cell of a
// mission whose dragon is missing. Relies on the refresh having returned early if the manager had
// no missions, as that is not tested again here.
void MissionScrollView::CheckIfUserHasRequiredDragon() {
    // A list behind the dragons tab shows no cell to point at; the lesson waits until the list is shown.
    if (!Entity()->IsActiveInHierarchy()) {
        return;
    }
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<BaseMissionManager> manager = _missionManager;
    if (!hub || !manager || !hub->TutorialManager) {
        return;
    }
    for (const Ref<MissionModel>& mission : manager->Missions()->Missions()) {
        if (manager->MissingDragonsByMissionId(mission->Id()).empty()) {
            continue;
        }
        const Ref<MissionCellItemViews> holder = VisibleCellOf(mission->Id());
        // The cell is tested first, so the tutorial is not even queried while there is nothing to
        // point at.
        if (holder && hub->TutorialManager->CheckSpecificTutorial(kTutorialDragonRequired) &&
            hub->GlobalPerSessionDataManager) {
            hub->GlobalPerSessionDataManager->Tutorials.NamePrefabMission = holder->root->Entity()->Name();
        }
        // Only the first mission with a missing dragon is considered; if its cell is out of sight,
        // later missions are not tried.
        return;
    }
}

// Compares mission ids, not positions, because the index here counts visible holders and not rows
// of the data.
Ref<MissionCellItemViews> MissionScrollView::VisibleCellOf(int missionId) const {
    for (int index = 0; index < VisibleItemsCount(); ++index) {
        const Ref<MissionCellItemViews> holder = GetItemViewsHolder(index);
        if (holder && holder->MissionId() == missionId) {
            return holder;
        }
    }
    return nullptr;
}

void MissionScrollView::ShowCompletionCheck(int missionId, float spawnDuration, float delay) {
    if (const Ref<MissionCellItemViews> holder = VisibleCellOf(missionId); holder && holder->Cell()) {
        holder->Cell()->ShowCellCompletionCheck(spawnDuration, delay);
    }
}

// On false the callback is dropped without being called, so the caller must carry on by itself
// instead of waiting for it.
bool MissionScrollView::PlayCompleteMission(int missionId, Callback<> animationCompletedCallback) {
    const Ref<MissionCellItemViews> holder = VisibleCellOf(missionId);
    if (!holder || !holder->Cell()) {
        return false;
    }
    holder->Cell()->TriggerCompletedAnimation(std::move(animationCompletedCallback));
    return true;
}

void MissionScrollView::OnButtonMissionPressed(int missionId, Vector3 positionButton) {
    if (_missionPressedCallback) {
        _missionPressedCallback(missionId, positionButton);
    }
}

Ref<MissionCellItemViews> MissionScrollView::CreateViewsHolder(int itemIndex) {
    // The cell gets the stored localization and player, so a holder made before InitMissions would
    // receive empty references.
    const Ref<MissionCellItemViews> holder = Make<MissionCellItemViews>(_localization, _playerManager);
    holder->OnButtonPress = {this, &MissionScrollView::OnButtonMissionPressed};
    InitViewsHolder(holder, itemIndex);
    // Activated explicitly, so the row shows even if the object it was made from was inactive.
    holder->root->Entity()->SetActive(true);
    return holder;
}

void MissionScrollView::UpdateViewsHolder(MissionCellItemViews& holder) {
    // A recycled holder can carry an index that the current data no longer covers. With 3 rows,
    // indices 0 to 2 are drawn and any other leaves the cell as it was.
    if (holder.Cell() && holder.itemIndex >= 0 && holder.itemIndex < static_cast<int>(Params().Data.size())) {
        holder.Cell()->UpdateView(Params().Data[holder.itemIndex]);
    }
}

/*
 * Feeds a scrolling list with the core map's open missions and passes taps on its cells to the
 * popup that owns it. FetchItemsFromDataSourceAndUpdate rebuilds Params().Data from the mission
 * manager and resets the items; CreateViewsHolder and UpdateViewsHolder turn those rows into
 * cells. The completion effects and the required-dragon lesson work on visible cells only, found
 * through VisibleCellOf. Params().Data and the list's item count have to change together, data
 * first.
 */
#include "game/meta/missions/popups/mission_core_scroll_view.h"

#include <algorithm>

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "framework/device/locale/localization.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/missions/managers/mission_core_manager.h"
#include "game/meta/missions/model/mission_model.h"
#include "game/meta/missions/model/mission_type_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/tutorials/global_per_session_data_manager.h"
#include "game/meta/tutorials/tutorial_manager.h"

using namespace Velder;

VELDER_REGISTER(MissionCoreScrollView);

// Init comes last, since the cells made by CreateViewsHolder take the localization and the player
// manager from the fields set here. Without a player manager the list stays empty.
void MissionCoreScrollView::InitMissions(const Ref<PlayerManager>& playerManager,
                                         Weak<Tessaro::Locale::Localization> localization,
                                         Weak<Tessaro::GUIControl::UIStackController> stackController,
                                         PressCallback missionPressCallback) {
    _playerManager = playerManager;
    _localization = localization;
    _stackController = stackController;
    if (playerManager) {
        _configModel = playerManager->ConfigModel;
        _mapManager = playerManager->MapCoreManager;
        _missionManager = playerManager->MapCoreManager ? playerManager->MapCoreManager->MissionManager : nullptr;
        _breedingManager = playerManager->BreedingManager;
        _hatchingManager = playerManager->HatchingManager;
        _tutorialManager = playerManager->TutorialManager;
        _tutorialData = playerManager->GlobalPerSessionDataManager;
    }
    _missionPressedCallback = std::move(missionPressCallback);
    Init();
}

void MissionCoreScrollView::SetShown(bool shown) {
    Entity()->SetActive(shown);
}

// A negative count means no limit. The limit applies to rows added, not missions visited: with a
// count of 2 and a finished mission ahead of three open ones, the first two open ones are listed.
void MissionCoreScrollView::FetchItemsFromDataSourceAndUpdate(int count) {
    Params().Data.clear();
    const Ref<MissionCoreManager> manager = _missionManager;
    const Ref<MapCoreManager> map = _mapManager;
    const Ref<ConfigModel> config = _configModel;
    const Ref<Tessaro::Locale::Localization> localization = _localization;
    if (manager && manager->Missions()) {
        const auto dragonRow = [&config](int id) {
            return config && config->Dragons ? config->Dragons->GetDragonTypeById(id) : nullptr;
        };
        for (const Ref<MissionModel>& mission : manager->Missions()->Missions()) {
            if (count >= 0 && static_cast<int>(Params().Data.size()) >= count) {
                break;
            }
            // A mission with no steps left stays listed while its progress is pending, so that the
            // completion show still has a cell to mark and slide out.
            if (!mission->HasStepsLeft() && !mission->ProgressPending) {
                continue;
            }
            const MissionTypeModel& row = *mission->TypeModel;
            // Keeps the first dragon that the map does not report as obtained. Without a map, the
            // first id in the list counts as missing.
            int missingDragon = 0;
            for (const int id : manager->MissingDragonsByMissionId(row.Id)) {
                if (!map || !map->IsDragonObtained(id)) {
                    missingDragon = id;
                    break;
                }
            }
            // A configured 0 stands for no dragon.
            Ref<DragonTypeModel> required;
            if (!row.DragonsRequired.empty() && row.DragonsRequired.front() != 0) {
                required = dragonRow(row.DragonsRequired.front());
            }
            // ReceiveAnEgg holds the id of the dragon whose egg is the reward; values below 1 mean
            // no egg.
            Ref<DragonTypeModel> reward = row.ReceiveAnEgg >= 1 ? dragonRow(row.ReceiveAnEgg) : nullptr;
            std::string building = row.BuildingRequired >= 1 ? std::to_string(row.BuildingRequired) : std::string();
            // A building to buy is always still to do.
            const bool missing = row.BuildingRequired >= 1 || missingDragon > 0;
            Params().Data.emplace_back(row.Id, localization ? localization->Get(row.Name) : row.Name,
                                       mission->CurrentStep, row.Cost, row.Steps, row.Icon, std::move(required),
                                       std::move(reward), std::move(building), missing, mission->New);
        }
    }
    // The items are reset before the lesson check, because that check looks for the mission's cell
    // among the visible ones.
    OnDataRetrieved();
    CheckIfUserHasRequiredDragon();
}

void MissionCoreScrollView::OnDataRetrieved() {
    ResetItems(static_cast<int>(Params().Data.size()));
}

// Looks only at the first mission with missing dragons and stops there, whether or not its cell is
// visible; later missions wait for another refresh.
void MissionCoreScrollView::CheckIfUserHasRequiredDragon() {
    // A list behind the dragons tab shows no cell to point at; the lesson waits until the list is shown.
    if (!Entity()->IsActiveInHierarchy()) {
        return;
    }
    const Ref<MissionCoreManager> manager = _missionManager;
    const Ref<TutorialManager> tutorials = _tutorialManager;
    if (!manager || !manager->Missions() || !tutorials) {
        return;
    }
    for (const Ref<MissionModel>& mission : manager->Missions()->Missions()) {
        if (manager->MissingDragonsByMissionId(mission->Id()).empty()) {
            continue;
        }
        const Ref<MissionCoreCellItemViews> holder = VisibleCellOf(mission->Id());
        // The cell is tested first, so the tutorial is not even asked for when there is nothing to
        // point at. Once it agrees, the name of the cell's entity is stored in the session data.
        if (holder && tutorials->CheckSpecificTutorial(kTutorialDragonRequired)) {
            if (const Ref<GlobalPerSessionDataManager> data = _tutorialData) {
                data->Tutorials.NamePrefabMission = holder->root->Entity()->Name();
            }
        }
        return;
    }
}

// The index counts visible cells, not rows of Params().Data, so a listed mission that is scrolled
// out of view gives null. Callers have to expect that.
Ref<MissionCoreCellItemViews> MissionCoreScrollView::VisibleCellOf(int missionId) const {
    for (int index = 0; index < VisibleItemsCount(); ++index) {
        const Ref<MissionCoreCellItemViews> holder = GetItemViewsHolder(index);
        if (holder && holder->MissionId() == missionId) {
            return holder;
        }
    }
    return nullptr;
}

void MissionCoreScrollView::ShowCompletionCheck(int missionId, float spawnDuration, float delay) {
    if (const Ref<MissionCoreCellItemViews> holder = VisibleCellOf(missionId)) {
        holder->ShowCellCompletionCheck(spawnDuration, delay);
    }
}

// On false the callback is dropped and will not be called, so the caller must not wait for it. On
// true the cell has taken it over.
bool MissionCoreScrollView::PlayCompleteMission(int missionId, Callback<> animationCompletedCallback) {
    const Ref<MissionCoreCellItemViews> holder = VisibleCellOf(missionId);
    if (!holder) {
        return false;
    }
    holder->TriggerCompletedAnimation(std::move(animationCompletedCallback));
    return true;
}

void MissionCoreScrollView::OnButtonMissionPressed(int missionId) {
    if (_missionPressedCallback) {
        // This list passes a zero vector, not the position of the tapped cell.
        _missionPressedCallback(missionId, Vector3{});
    }
}

// The index is clamped to the list: with 5 rows, 9 becomes 5 and appends, while -1 becomes 0. The
// models must not be the list's own data, since a vector cannot insert a range of itself.
void MissionCoreScrollView::AddItemsAt(int index, const std::vector<MissionCoreCellItemModel>& models) {
    auto& data = Params().Data;
    index = std::clamp(index, 0, static_cast<int>(data.size()));
    data.insert(data.begin() + index, models.begin(), models.end());
    InsertItems(index, static_cast<int>(models.size()));
}

// With 5 rows, index 3 and count 4, the count is cut to 2; an index of 9 becomes 5, which leaves
// nothing to remove. The list is told the clamped numbers, so both sides stay equal.
void MissionCoreScrollView::RemoveItemFrom(int index, int count) {
    auto& data = Params().Data;
    index = std::clamp(index, 0, static_cast<int>(data.size()));
    count = std::clamp(count, 0, static_cast<int>(data.size()) - index);
    data.erase(data.begin() + index, data.begin() + index + count);
    RemoveItems(index, count);
}

// Replaces all rows without consulting the mission manager or checking for the lesson; the next
// fetch overwrites them.
void MissionCoreScrollView::SetItems(std::vector<MissionCoreCellItemModel> items) {
    Params().Data = std::move(items);
    ResetItems(static_cast<int>(Params().Data.size()));
}

// The root is touched only after InitViewsHolder, which is given the new holder to set up. The
// press handler is already in place by then.
Ref<MissionCoreCellItemViews> MissionCoreScrollView::CreateViewsHolder(int itemIndex) {
    const Ref<MissionCoreCellItemViews> holder = Make<MissionCoreCellItemViews>(_localization, _playerManager);
    holder->OnButtonPress = {this, &MissionCoreScrollView::OnButtonMissionPressed};
    InitViewsHolder(holder, itemIndex);
    holder->root->Entity()->SetActive(true);
    return holder;
}

void MissionCoreScrollView::UpdateViewsHolder(MissionCoreCellItemViews& holder) {
    // A holder whose index lies outside the data is left as it is, which keeps the access below
    // within bounds.
    if (holder.itemIndex >= 0 && holder.itemIndex < static_cast<int>(Params().Data.size())) {
        holder.UpdateView(Params().Data[holder.itemIndex]);
    }
}

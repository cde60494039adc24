/*
 * Opens the core map's missions popup and decides where a tap on a mission leads. Init hands the
 * core map's mission manager to the shared Open step. FollowMission then either progresses a
 * finished mission, focuses a building, or goes to the hatching, detail or breeding screen for the
 * required dragon. The detail and building routes close this popup before they show anything else.
 * References to the player are weak, so each method resolves them again and copes with null.
 */
#include "game/meta/missions/popups/missions_core_popup.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/meta/dragons/breeding/breeding_manager.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/detail/dragon_detail_view.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/missions/managers/mission_core_manager.h"
#include "game/meta/missions/mission_events.h"
#include "game/meta/missions/model/mission_model.h"
#include "game/meta/missions/model/mission_type_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/missions/popups/mission_core_scroll_view.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"

using namespace Velder;

void MissionsCorePopup::Describe(TypeBuilder<MissionsCorePopup>& type) {
    // The registered name is missionsContainer, but it fills _missionsList; the inherited
    // _missionsContainer is a different member, which Init sets.
    type.Field("missionsContainer", &MissionsCorePopup::_missionsList);
}
VELDER_REGISTER(MissionsCorePopup);

void MissionsCorePopup::Init(const Ref<PlayerManager>& playerManager, Weak<Tessaro::Locale::Localization> localization,
                             Weak<Tessaro::GUIControl::UIStackController> stackController,
                             Weak<Tessaro::ScriptEvents::IEventDispatcher> eventDispatcher, MissionTab tabSelected) {
    _eventDispatcher = eventDispatcher;
    // Gives the base popup its list through the common interface. It is set before Open so that
    // the base already has a list when it starts.
    _missionsContainer = _missionsList;
    Ref<BaseMissionManager> manager;
    if (playerManager && playerManager->MapCoreManager) {
        // If the core map is absent, Open receives a null manager.
        manager = playerManager->MapCoreManager->MissionManager;
    }
    Open(playerManager, manager, localization, stackController, tabSelected);
}

void MissionsCorePopup::OnMissionsTabOpened() {
    if (const Ref<Tessaro::ScriptEvents::IEventDispatcher> events = _eventDispatcher) {
        events->Raise(MissionsTabOpened{});
    }
}

// Tells whether either parent is unowned or below the level that the dragon asks of its parents.
// When the player's data or the breeding manager is missing it answers false, which steers
// FollowMission to breeding and not to the detail view.
bool MissionsCorePopup::LacksParents(const Ref<DragonTypeModel>& dragon) const {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    if (!hub || !hub->BreedingManager || !player || !player->Dragons) {
        return false;
    }
    Ref<DragonTypeModel> left;
    Ref<DragonTypeModel> right;
    hub->BreedingManager->GetParentsFromDragon(dragon, left, right);
    for (const Ref<DragonTypeModel>& parent : {left, right}) {
        const Ref<DragonModel> owned = parent ? player->Dragons->GetDragonById(parent->Id) : nullptr;
        // A null parent counts as lacking too, since it yields no owned dragon. With a
        // ParentRequirement of 4, parents at levels 5 and 3 give true because of the second, while
        // levels 4 and 4 give false.
        if (!owned || owned->Level() < dragon->ParentRequirement) {
            return true;
        }
    }
    return false;
}

// The order of the tests matters: a due completion comes first, then missions without a dragon,
// then the dragon's own state. The tap position is ignored, as no branch needs it.
void MissionsCorePopup::FollowMission(const MissionTypeModel& mission, Vector3) {
    // A done mission's egg can go in: the completion is due, not the dragon that the mission asked for.
    const Ref<MissionModel> played = _missions ? _missions->GetMissionById(mission.Id) : nullptr;
    // Both conditions are needed: progress must be pending and no step may be left. RefreshAll is
    // passed as the callback so that the lists can be rebuilt afterwards.
    if (played && played->ProgressPending && !played->HasStepsLeft() && _missionManager) {
        _missionManager->ProgressMission(played, {this, &BaseMissionsPopup::RefreshAll});
        return;
    }
    // A configured 0 stands for no dragon.
    const int dragonId = mission.DragonsRequired.empty() ? 0 : mission.DragonsRequired.front();
    // Only the first required dragon is looked at. Without one, a building id above 0 moves the
    // focus to that building, and a mission with neither does nothing.
    if (dragonId == 0) {
        if (mission.BuildingRequired > 0) {
            OnFocusBuilding(mission.BuildingRequired);
        }
        return;
    }
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    const Ref<ConfigModel> config = hub ? Ref<ConfigModel>(hub->ConfigModel) : nullptr;
    const Ref<DragonTypeModel> dragon =
        config && config->Dragons ? config->Dragons->GetDragonTypeById(dragonId) : nullptr;
    // An egg already in the hatchery wins over the parent check, since the wanted dragon is then
    // on its way whatever its parents are.
    if (hub && hub->HatchingManager && hub->HatchingManager->HatchingDragonId() == dragonId) {
        GoToHatchingScreen();
    } else if (dragon && player && player->Dragons &&
               player->Dragons->GetDragonState(dragon) == DragonModel::State::LockedByParents && LacksParents(dragon)) {
        GoToDetailView(dragonId);
    } else {
        // Also the fallback when the dragon's configuration or the player's dragons cannot be
        // found.
        GoToBreedingScreen(dragonId);
    }
}

// Closes first and looks up the data second, so the popup goes away even when the dragon cannot be
// shown.
void MissionsCorePopup::GoToDetailView(int dragonRequired) {
    OnClose();
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    const Ref<ConfigModel> config = hub ? Ref<ConfigModel>(hub->ConfigModel) : nullptr;
    const Ref<DragonTypeModel> dragon =
        config && config->Dragons ? config->Dragons->GetDragonTypeById(dragonRequired) : nullptr;
    // A dragon found here also proves that config is set, so config->Elements can be read below
    // without another test.
    if (!dragon || !player || !player->Dragons) {
        return;
    }
    PopupCreationUtils::CreateDragonDetailView()->Init(
        this, config, hub, dragon, player->Dragons->GetDragonState(dragon), player->Dragons, config->Elements);
}

void MissionsCorePopup::OnFocusBuilding(int buildingId) {
    const Ref<PlayerManager> hub = _playerManager;
    // The map is taken before closing and held in a local Ref, so the steps after OnClose do not
    // depend on the popup's own fields.
    const Ref<MapCoreManager> map = hub ? hub->MapCoreManager : nullptr;
    OnClose();
    if (!map) {
        return;
    }
    const std::vector<int> nodes = map->FindUnlockableBuildingsByType(buildingId);
    // The random pick below uses the size as its upper bound, so an empty list would leave no
    // valid index. With 3 nodes the index has to be 0, 1 or 2.
    if (nodes.empty()) {
        return;
    }
    // The popup is gone by the time the camera arrives; the map's manager owns the selection.
    map->OfferBuilding(nodes[Random::Range(0, static_cast<int>(nodes.size()))]);
}

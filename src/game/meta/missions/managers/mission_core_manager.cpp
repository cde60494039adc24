#include "game/meta/missions/managers/mission_core_manager.h"

#include <algorithm>

#include "framework/core/dependency/services.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_controller.h"
#include "game/meta/dragons/breeding/breeding_model.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/hatching/hatching_model.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/buildings/model/buildings_core_model.h"
#include "game/meta/map/islands/islands_core_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/missions/mission_events.h"
#include "game/meta/missions/model/mission_model.h"
#include "game/meta/missions/model/mission_type_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/missions/model/missions_type_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/scenery/velder_entity_utils.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::ScriptEvents::IEventDispatcher;

namespace {

constexpr const char* kTimelineResource = "GUI_Timeline";

} // namespace

MissionCoreManager::MissionCoreManager(Ref<MissionsTypeModel> missionsConfig,
                                       Weak<Tessaro::Locale::Localization> localization,
                                       Weak<Tessaro::GUIControl::UIStackController> stackController,
                                       const Ref<PlayerManager>& playerManager, Weak<IEventDispatcher> dispatcher)
    : BaseMissionManager(std::move(missionsConfig), localization, stackController, playerManager),
      _dispatcher(dispatcher) {
    if (const Ref<IEventDispatcher> events = dispatcher) {
        events->AddListener<::BuildingBought>({this, &MissionCoreManager::BuildingBought});
    }
}

void MissionCoreManager::Load() {
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && hub->MapCoreManager) {
        // Each map start hooks the placements again; the same handler is kept once, or one placement would advance
        // a mission once for every map start so far.
        hub->MapCoreManager->ObtainDragonSuccess.Remove({this, &MissionCoreManager::DragonPlaced});
        hub->MapCoreManager->ObtainDragonSuccess.Add({this, &MissionCoreManager::DragonPlaced});
    }
    _uiTimelineController = VelderEntityUtils::SpawnPrefabResource<UITimelineController>(kTimelineResource);
    StartNextAvailableMission();
    Services::Instance()->StartRoutine(MoveOnMissionsMetWhileAway());
    Services::Instance()->StartRoutine(GiveEggOwedFromBefore());
}

Routine MissionCoreManager::MoveOnMissionsMetWhileAway() {
    const Weak<MissionCoreManager> self(this);
    // A claimed dragon is saved at once, the step of its mission only with the next save: a game stopped in between
    // finds the mission open with what it asks for at hand, and no placement would come to move it on. It moves on
    // as it would have then, once the banner that tells so can be shown.
    co_yield NextFrame{};
    if (!self) {
        co_return;
    }
    bool movedOn = false;
    for (const Ref<MissionModel>& mission : _missions->Missions()) {
        const Ref<MissionTypeModel> row = mission->TypeModel;
        if (mission->CurrentStep == 0 && !mission->Completed() && IsRequirementMet(*row)) {
            CountStep(*mission);
            ShowBanner(row, true);
            movedOn = true;
        }
    }
    if (movedOn) {
        AnnounceDone();
        StartNextAvailableMission();
        Sync();
    }
}

Routine MissionCoreManager::GiveEggOwedFromBefore() {
    const Weak<MissionCoreManager> self(this);
    // A game saved before its missions gave eggs holds missions done without theirs. Each is owed while its dragon is
    // neither owned, nor in the hatchery, nor being bred, so the egg comes once, and again only if it was lost. It
    // waits for what came up with the map, and a frame more for an island that opens then, whose egg goes in first.
    co_yield WaitEndOfFrame{};
    while (self && IsMapBusy()) {
        co_yield WaitEndOfFrame{};
    }
    co_yield WaitEndOfFrame{};
    if (!self || IsMapBusy() || !IsHatcheryFree()) {
        co_return;
    }
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    const int breeding = player && player->Breeding ? player->Breeding->BreedingDragonId : 0;
    for (const Ref<MissionModel>& mission : _missions->Missions()) {
        const int egg = mission->TypeModel->ReceiveAnEgg;
        if (mission->Completed() && egg > 0 && !OwnsDragon(egg) && egg != breeding) {
            GiveEgg(mission);
            Sync();
            co_return;
        }
    }
}

bool MissionCoreManager::IsMapBusy() const {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<MapCoreManager> map = hub ? hub->MapCoreManager : nullptr;
    // The map's HUD goes with its scene: without it the player has gone on to a level.
    return !map || !map->HUDTileMap || !map->IslandsManager || map->IslandsManager->IsMapBusy();
}

bool MissionCoreManager::IsHatcheryFree() const {
    const Ref<PlayerManager> hub = _playerManager;
    return hub && hub->HatchingManager &&
           hub->HatchingManager->HatchingState() == HatchingModel::HatchingStateEnum::EMPTY;
}

void MissionCoreManager::CountStep(MissionModel& mission) {
    const bool finishes = mission.HasStepsLeft() && mission.CurrentStep + 1 >= mission.TypeModel->Steps;
    ++mission.CurrentStep;
    // Its egg is given with the completion that the missions show, as on the story map; the hatchery holds one egg,
    // and one given now would replace the egg of an island that this very dragon opened.
    if (finishes && mission.TypeModel->ReceiveAnEgg > 0) {
        mission.ProgressPending = true;
    }
}

void MissionCoreManager::Dispose() {
    LetGoOfTheMapHeldForTheEgg();
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && hub->MapCoreManager) {
        hub->MapCoreManager->ObtainDragonSuccess.Remove({this, &MissionCoreManager::DragonPlaced});
    }
    if (const Ref<IEventDispatcher> events = _dispatcher) {
        events->RemoveListener<::BuildingBought>({this, &MissionCoreManager::BuildingBought});
    }
}

bool MissionCoreManager::CanStart(const MissionTypeModel& missionConfig) const {
    const Ref<PlayerManager> hub = _playerManager;
    const bool islandUnlocked = hub && hub->MapCoreManager && hub->MapCoreManager->IslandsManager &&
                                hub->MapCoreManager->IslandsManager->IsIslandUnlocked(missionConfig.Group);
    return AreRequiredMissionsCompleted(missionConfig) && islandUnlocked &&
           !_missions->ContainsMissionId(missionConfig.Id);
}

void MissionCoreManager::StartNextAvailableMission() {
    bool advanced = true;
    while (advanced) {
        advanced = false;
        std::vector<Ref<MissionTypeModel>> newMissions;
        std::vector<Ref<MissionTypeModel>> waitingMissions;
        for (const auto& [id, row] : *_missionsConfig) {
            if (!CanStart(*row)) {
                continue;
            }
            if (StartMission(row)) {
                advanced = true;
                // Done as it came, its egg waits in the list: the player hears of it as of a mission done on the map,
                // and the missions button counts it, for nothing else comes after it until the list is visited.
                if (const Ref<MissionModel> started = _missions->GetMissionById(row->Id);
                    started && started->ProgressPending) {
                    if (const Ref<IEventDispatcher> events = _dispatcher) {
                        events->Raise(MissionAdded{});
                    }
                    waitingMissions.push_back(row);
                }
            } else {
                if (const Ref<IEventDispatcher> events = _dispatcher) {
                    events->Raise(MissionAdded{});
                }
                newMissions.push_back(row);
            }
        }
        for (const Ref<MissionTypeModel>& row : newMissions) {
            ShowBanner(row, false);
        }
        for (const Ref<MissionTypeModel>& row : waitingMissions) {
            ShowBanner(row, true);
        }
    }
}

bool MissionCoreManager::StartMission(const Ref<MissionTypeModel>& missionTypeModel) {
    if (_missions->ContainsMissionId(missionTypeModel->Id)) {
        return true;
    }
    const Ref<MissionModel> mission = Make<MissionModel>(missionTypeModel);
    const bool met = IsRequirementMet(*missionTypeModel);
    if (met) {
        CountStep(*mission);
    }
    _missions->Add(mission);
    Sync();
    return met;
}

bool MissionCoreManager::IsRequirementMet(const MissionTypeModel& missionConfig) const {
    const bool dragons = std::ranges::all_of(missionConfig.DragonsRequired, [this](int id) { return OwnsDragon(id); });
    if (missionConfig.BuildingRequired < 1) {
        return dragons;
    }
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    return dragons && player && player->Buildings && player->Buildings->GetBuildingById(missionConfig.BuildingRequired);
}

template <class Test>
void MissionCoreManager::AdvanceFirstMission(Test asksForIt) {
    for (const Ref<MissionModel>& mission : _missions->Missions()) {
        if (asksForIt(*mission->TypeModel)) {
            CountStep(*mission);
            ShowBanner(mission->TypeModel, true);
            AnnounceDone();
            break;
        }
    }
    StartNextAvailableMission();
    if (OnCompleteMissionSuccess.HasListeners()) {
        OnCompleteMissionSuccess.Raise(false);
    }
}

void MissionCoreManager::DragonPlaced(int dragonId) {
    AdvanceFirstMission([dragonId](const MissionTypeModel& row) {
        return std::ranges::find(row.DragonsRequired, dragonId) != row.DragonsRequired.end();
    });
}

void MissionCoreManager::BuildingBought(const ::BuildingBought& event) {
    AdvanceFirstMission([&event](const MissionTypeModel& row) { return row.BuildingRequired == event.BuildingId; });
}

void MissionCoreManager::AnnounceDone() const {
    // The missions button counts the new missions still to do; the last of all has none after it to recount them.
    if (const Ref<IEventDispatcher> events = _dispatcher) {
        events->Raise(MissionDone{});
    }
}

void MissionCoreManager::ShowBanner(const Ref<MissionTypeModel>& missionConfig, bool completed) const {
    if (_uiTimelineController) {
        _uiTimelineController->SetCoreMission(missionConfig, completed);
    }
}

#include "game/meta/missions/managers/mission_core_manager.h"

#include <algorithm>

#include "framework/core/dependency/services.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_controller.h"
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
            mission->CurrentStep = 1;
            ShowBanner(row, true);
            movedOn = true;
        }
    }
    if (movedOn) {
        StartNextAvailableMission();
        Sync();
    }
}

void MissionCoreManager::Dispose() {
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
        for (const auto& [id, row] : *_missionsConfig) {
            if (!CanStart(*row)) {
                continue;
            }
            if (StartMission(row)) {
                advanced = true;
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
    }
}

bool MissionCoreManager::StartMission(const Ref<MissionTypeModel>& missionTypeModel) {
    if (_missions->ContainsMissionId(missionTypeModel->Id)) {
        return true;
    }
    const Ref<MissionModel> mission = Make<MissionModel>(missionTypeModel);
    const bool met = IsRequirementMet(*missionTypeModel);
    if (met) {
        mission->CurrentStep = 1;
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
            ++mission->CurrentStep;
            ShowBanner(mission->TypeModel, true);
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

void MissionCoreManager::ShowBanner(const Ref<MissionTypeModel>& missionConfig, bool completed) const {
    if (_uiTimelineController) {
        _uiTimelineController->SetCoreMission(missionConfig, completed);
    }
}

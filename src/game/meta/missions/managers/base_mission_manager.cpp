/*
 * Runs a mission from the tap that pays for a step to the rewards at its end, and rebuilds the map
 * from the saved missions at start. A step is paid once the star animation arrives, announced to
 * listeners, and counted in CompleteMission after its cutscene or tutorial. The last paid step
 * marks the mission as pending; ProgressMission clears that mark and either shows the island popup
 * or starts the next mission. The mission being played and the progress callback are shared
 * between these calls, so their order matters.
 */
#include "game/meta/missions/managers/base_mission_manager.h"

#include <algorithm>
#include <utility>

#include "framework/core/dependency/services.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/popups/dragon_egg_obtained_popup.h"
#include "game/meta/economy/popups/not_enough_stars_popup.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/loading/game_loader.h"
#include "game/meta/map/islands/island_controller.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/missions/model/mission_group_type_model.h"
#include "game/meta/missions/model/mission_model.h"
#include "game/meta/missions/model/mission_type_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/missions/model/missions_type_model.h"
#include "game/meta/missions/popups/dragon_required_mission_popup.h"
#include "game/meta/missions/popups/popup_island_complete.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/semidurables/semidurables_manager.h"
#include "game/meta/tutorials/tutorial_manager.h"
#include "game/meta/unlocks/unlock_features_manager.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;

namespace {

// Tags the group's rewards by both routes, the resources added at once and the timed items handed
// to their manager.
constexpr const char* kGroupRewardCategory = "MissionGroupReward";

Ref<MapManager> NarrativeMap(const Ref<PlayerManager>& hub) {
    return hub ? hub->MapManager : nullptr;
}

} // namespace

// `playerManager` must not be null here. Without a player model there are no missions, and
// GetCurrentlyActiveMission then answers null.
BaseMissionManager::BaseMissionManager(Ref<MissionsTypeModel> missionsConfig,
                                       Weak<Tessaro::Locale::Localization> localization,
                                       Weak<UIStackController> stackController, const Ref<PlayerManager>& playerManager)
    : _missionsConfig(std::move(missionsConfig)),
      _playerManager(playerManager),
      _stackController(stackController),
      _localization(localization) {
    if (const Ref<PlayerModel> player = playerManager->PlayerModel) {
        _missions = player->Missions;
    }
}

Ref<MissionModel> BaseMissionManager::GetCurrentlyActiveMission() const {
    return _missions ? _missions->PendingMission() : nullptr;
}

bool BaseMissionManager::IsValidMissionId(int missionId) const {
    return _missionsConfig && _missionsConfig->GetMissionById(missionId);
}

bool BaseMissionManager::OwnsDragon(int dragonId) const {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    return player && player->Dragons && player->Dragons->GetDragonById(dragonId);
}

// The mission must already be in the player's list. A 0 in the config means no dragon: a
// requirement of {0, 12, 15} with 12 owned gives {15}.
std::vector<int> BaseMissionManager::MissingDragonsByMissionId(int missionId) const {
    std::vector<int> missing;
    const Ref<MissionModel> mission = _missions->GetMissionById(missionId);
    for (const int dragon : mission->TypeModel->DragonsRequired) {
        if (dragon != 0 && !OwnsDragon(dragon)) {
            missing.push_back(dragon);
        }
    }
    return missing;
}

// A mission without prerequisites passes, since all_of is true for an empty list.
bool BaseMissionManager::AreRequiredMissionsCompleted(const MissionTypeModel& missionConfig) const {
    return std::ranges::all_of(missionConfig.MissionsRequired,
                               [this](int id) { return _missions->IsMissionCompleted(id); });
}

void BaseMissionManager::Sync() const {
    if (const Ref<PlayerManager> hub = _playerManager) {
        hub->SyncProgress();
    }
}

void BaseMissionManager::SyncHeldBack() const {
    const Ref<PlayerManager> hub = _playerManager;
    if (const Ref<GameLoader> loader = hub ? Ref<GameLoader>(hub->GameLoader) : nullptr) {
        loader->SyncHeldBack();
    }
}

// Checks the steps left, then the dragons, then the stars, and stops at the first that fails. A
// player who lacks both a dragon and stars therefore sees the dragon popup. Nothing is paid here:
// the stars are taken when the animation arrives.
void BaseMissionManager::TryStepMissionById(int missionId, Vector3 positionButton) {
    const Ref<MissionModel> mission = _missions->GetMissionById(missionId);
    const Ref<PlayerManager> hub = _playerManager;
    if (!mission->HasStepsLeft()) {
        // A cell can still be tapped while its completion waits; paying again would count a step past the end.
        if (mission->ProgressPending) {
            ProgressMission(mission);
        }
        return;
    }
    const std::vector<int> missing = MissingDragonsByMissionId(missionId);
    if (!missing.empty()) {
        PopupCreationUtils::CreateDragonRequiredPopup()->Init(missing, _localization, _stackController, hub);
        return;
    }
    const ResourcePool cost{{ResourcePool::kStarResource, mission->TypeModel->Cost}};
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    if (!player || !player->Resources || !player->Resources->CanSubstract(cost)) {
        PopupCreationUtils::CreateNotEnoughStarsPopup()->Init(hub, Ref<UIStackController>(_stackController));
        return;
    }
    // Holds back further taps while the star flies, so that the same step is not started twice.
    // AnnounceStep destroys it, which is why it travels along in the callback.
    const Ref<VelderEntity> blockScreen = PopupCreationUtils::CreateBlockScreen();
    const Ref<MapManager> map = NarrativeMap(hub);
    const int stars = mission->TypeModel->Cost;
    const Callback<> arrived(this, [this, mission, cost, missionId, blockScreen] {
        OnFinishAnimationStart(mission, cost, missionId, blockScreen);
    });
    // Without a map or its HUD there is no animation to wait for, so the step is paid at once.
    if (map && map->HUDTileMap) {
        map->HUDTileMap->SpendStar(arrived, positionButton, stars);
    } else {
        arrived();
    }
}

void BaseMissionManager::OnFinishAnimationStart(const Ref<MissionModel>& mission, const ResourcePool& missionStep,
                                                int missionId, const Ref<VelderEntity>& blockScreen) {
    // CurrentStep rises only in CompleteMission, so the step being paid is one ahead: with one
    // step done, it is reported as step 2.
    PayStep(missionStep, missionId, mission->CurrentStep + 1);
    AnnounceStep(mission, blockScreen);
}

void BaseMissionManager::PayStep(const ResourcePool& missionStep, int missionId, int step) const {
    if (const Ref<PlayerManager> hub = _playerManager) {
        hub->RemoveResources(missionStep, "CompleteMission", std::to_string(missionId), std::to_string(step));
    }
}

// Tells the listeners whether the step has a cutscene to play, with the mission still at the step
// just paid for. The screen is released only after they have run, so that they can react before
// the player taps again.
void BaseMissionManager::AnnounceStep(const Ref<MissionModel>& mission, const Ref<VelderEntity>& blockScreen) {
    if (OnCompleteMissionSuccess.HasListeners()) {
        OnCompleteMissionSuccess.Raise(!mission->CurrentCutsceneName().empty());
    }
    if (blockScreen) {
        Destroy(blockScreen);
    }
}

void BaseMissionManager::OnCheckTutorials(const std::string& cutsceneName, bool) {
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && hub->TutorialManager) {
        hub->TutorialManager->CheckTutorialsAfterCutscene(cutsceneName);
    }
}

// Ends a step whose cutscene has played or was skipped; a cutscene that belongs to no mission in
// play is ignored. The tracking comes first because CompleteMission moves CurrentStep on, and the
// name has to be read at the step that was played.
void BaseMissionManager::OnCompleteMission(const std::string&, bool isSkipped) {
    if (!_playlineMission) {
        return;
    }
    const Ref<PlayerManager> hub = _playerManager;
    if (const Ref<TrackManager> track = hub ? Ref<TrackManager>(hub->TrackManager) : nullptr) {
        track->EndCinematic(_playlineMission->CurrentCutsceneName(), isSkipped);
    }
    CompleteMission();
}

void BaseMissionManager::CompleteMission() {
    const Ref<MissionModel> mission = _playlineMission;
    if (!mission) {
        return;
    }
    const int before = mission->CurrentStep;
    ++mission->CurrentStep;
    // True once the last step is counted: with 3 steps and a cost of 1, going from 2 to 3 sets it
    // and going from 1 to 2 does not. A mission that costs nothing is not marked here, whatever
    // its step.
    mission->ProgressPending = before >= mission->TypeModel->Steps - 1 && mission->TypeModel->Cost > 0;
    // Comes before Sync, so that what the hook changes is already in place when progress is
    // synced.
    OnStepCounted(mission);
    Sync();
}

void BaseMissionManager::CompleteMissionFromTutorial() {
    // Nothing has been played since this map started, as when a tutorial is replayed after a restart.
    if (!_playlineMission) {
        return;
    }
    CompleteMission();
    // There may be no pending mission, as after a step in the middle; then only the step is
    // counted.
    if (const Ref<MissionModel> pending = GetCurrentlyActiveMission()) {
        ProgressMission(pending);
    }
}

// Closes a pending mission and calls `onProgressMissionCompleted` when that is over. With steps
// left it is called at once. For a finished group it waits until the island popup reports back
// through OnMissionGroupComplete. Otherwise it follows the next mission, the egg and the unlocks.
// The stored callback replaces an earlier one.
void BaseMissionManager::ProgressMission(Ref<MissionModel> pendingMission, Callback<> onProgressMissionCompleted) {
    _onProgressMissionCompleted = std::move(onProgressMissionCompleted);
    pendingMission->ProgressPending = false;
    if (pendingMission->HasStepsLeft()) {
        InvokeProgressCompleted();
        return;
    }
    if (_missions->IsGroupComplete(pendingMission->TypeModel->Group)) {
        ShowIslandComplete(*pendingMission);
        // ShowIslandComplete has set IslandRewardPending by now, so this sync carries the flag
        // while the popup is still open.
        Sync();
        return;
    }
    StartNextAvailableMission();
    // The value is the dragon's id, and 0 means that the mission gives no egg.
    if (pendingMission->TypeModel->ReceiveAnEgg > 0) {
        GiveEgg(pendingMission);
    }
    CheckPostMissionUnlocks();
    // A lesson that those checks start holds saving back until it ends; a quit meanwhile must keep what the mission
    // gave.
    SyncHeldBack();
    InvokeProgressCompleted();
}

// Calls a copy, so that a callback which stores another one does not destroy itself while it is
// still running.
void BaseMissionManager::InvokeProgressCompleted() {
    // The callback may store another one, which this call clears as well.
    const Callback<> callback = _onProgressMissionCompleted;
    if (callback) {
        callback();
    }
    _onProgressMissionCompleted = nullptr;
}

void BaseMissionManager::ShowIslandComplete(MissionModel& mission) {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<MissionGroupTypeModel> group = _missions->GetGroupByMissionId(mission.Id());
    // Saved as pending until the reward is paid, so that a quit while the popup shows loses nothing.
    mission.IslandRewardPending = true;
    const Ref<PopupIslandComplete> popup = PopupCreationUtils::CreateIslandCompletePopup();
    if (const Ref<TrackManager> track = hub ? Ref<TrackManager>(hub->TrackManager) : nullptr) {
        track->IslandComplete(group ? group->Id : mission.TypeModel->Group);
    }
    popup->Init(hub, _stackController, group, {this, &BaseMissionManager::OnMissionGroupComplete});
}

// Starts the hatching before it notifies the listeners, so that they find the egg in place. The
// result is null when the config has no such dragon, although the hatching was requested all the
// same.
Ref<DragonTypeModel> BaseMissionManager::ReceiveAnEgg(const Ref<MissionModel>& mission) {
    const Ref<PlayerManager> hub = _playerManager;
    const int dragonId = mission->TypeModel->ReceiveAnEgg;
    if (hub && hub->HatchingManager) {
        hub->HatchingManager->StartHatch(dragonId, false);
    }
    if (OnReceiveEggAfterMission.HasListeners()) {
        OnReceiveEggAfterMission.Raise();
    }
    const Ref<ConfigModel> config = hub ? Ref<ConfigModel>(hub->ConfigModel) : nullptr;
    return config && config->Dragons ? config->Dragons->GetDragonTypeById(dragonId) : nullptr;
}

// The egg is given in any case; only the popup depends on a coroutine runner. Without one the
// screen is not blocked either, as nothing would release it.
void BaseMissionManager::GiveEgg(const Ref<MissionModel>& mission) {
    const Ref<DragonTypeModel> dragon = ReceiveAnEgg(mission);
    if (const auto runner = Services::Resolve<Tessaro::Utils::ICoroutineRunner>({}, nullptr)) {
        // The missions popup has left for the egg already, and the egg's popup comes a frame later: a tap meanwhile
        // would reach the map beneath, and its level button would open a start popup under the egg.
        if (!Ref<VelderEntity>(_heldForTheEgg)) {
            _heldForTheEgg = PopupCreationUtils::CreateBlockScreen();
        }
        runner->StartCoroutine(ShowEggPopup(this, dragon));
    }
}

// The field is emptied before the entity is destroyed, so a repeated call finds nothing to do.
void BaseMissionManager::LetGoOfTheMapHeldForTheEgg() {
    if (const Ref<VelderEntity> hold = std::exchange(_heldForTheEgg, nullptr)) {
        Destroy(hold);
    }
}

// Static, with a weak manager, so that the waiting routine does not keep the manager alive; if it
// is gone after the frame, no popup appears.
Routine BaseMissionManager::ShowEggPopup(Weak<BaseMissionManager> manager, Ref<DragonTypeModel> dragon) {
    co_yield NextFrame{};
    const Ref<BaseMissionManager> self = manager;
    if (!self) {
        co_return;
    }
    // The stack holds the taps from the push on, so the popup's first frame is its own.
    self->LetGoOfTheMapHeldForTheEgg();
    // Checked only after the hold is released, so an unknown dragon cannot leave the map blocked.
    if (!dragon) {
        co_return;
    }
    const Ref<DragonEggObtainedPopup> popup = PopupCreationUtils::CreateDragonEggObtainedPopup();
    popup->Init(Ref<UIStackController>(self->_stackController), self->_playerManager, dragon,
                {self.Get(), &BaseMissionManager::RefreshHatchingSystem});
}

void BaseMissionManager::RefreshHatchingSystem() {
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && hub->HatchingManager) {
        hub->HatchingManager->RefreshHatching();
    }
}

// Unlocks features before it looks for tutorials, so that a tutorial about a new feature finds it
// unlocked.
void BaseMissionManager::CheckPostMissionUnlocks() {
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub) {
        return;
    }
    if (hub->UnlockFeaturesManager) {
        hub->UnlockFeaturesManager->UnlockFeatureByMissionLevel();
    }
    if (hub->TutorialManager) {
        hub->TutorialManager->CheckTutorialsAfterMission();
    }
}

// Runs when the island popup is done with, and `group` must not be null. It pays the rewards,
// clears the pending mark and goes on with what ProgressMission left waiting.
void BaseMissionManager::OnMissionGroupComplete(const Ref<MissionGroupTypeModel>& group) {
    const Ref<PlayerManager> hub = _playerManager;
    const std::string groupId = std::to_string(group->Id);
    // Timed items are handed out inside this call already; what comes back still has to be added
    // below. A group without rewards gives an empty pool.
    const Ref<ResourcePool> rewards = ReceiveRewards(group->Rewards ? *group->Rewards : ResourcePool(), groupId);
    for (const Ref<MissionModel>& mission : _missions->Missions()) {
        // ShowIslandComplete marked a single mission, but only the group is known here, so the
        // mark is cleared on all of its missions.
        if (mission->TypeModel->Group == group->Id) {
            mission->IslandRewardPending = false;
        }
    }
    if (hub) {
        hub->AddResources(*rewards, kGroupRewardCategory, groupId, "");
    }
    FinishProgress();
}

// The second half of ProgressMission for a completed group, put off until the reward is paid. The
// next mission starts before the unlock checks, as on the path without a popup.
void BaseMissionManager::FinishProgress() {
    StartNextAvailableMission();
    CheckPostMissionUnlocks();
    // A lesson that those checks start holds saving back until it ends; a quit meanwhile must keep what the mission
    // gave.
    SyncHeldBack();
    InvokeProgressCompleted();
}

// Splits a reward by kind. From 50 of a resource and one timed item, the result holds only the 50,
// while the item goes straight to its manager. A key of no known kind is dropped.
Ref<ResourcePool> BaseMissionManager::ReceiveRewards(const ResourcePool& resourcePool, const std::string& groupId) {
    const Ref<ResourcePool> rewards = Make<ResourcePool>();
    const Ref<PlayerManager> hub = _playerManager;
    for (const auto& [key, amount] : resourcePool) {
        if (ResourcePool::IsResource(key) || ResourcePool::IsBooster(key)) {
            rewards->Set(key, amount);
        } else if (ResourcePool::IsSemidurable(key) && hub && hub->SemidurablesManager) {
            hub->SemidurablesManager->ReceiveSemidurableItem(amount, kGroupRewardCategory, groupId);
        }
    }
    return rewards;
}

// Resets the islands and then replays the saved missions on them, so that the map depends on the
// progress alone and not on what it showed before.
void BaseMissionManager::LoadWorldProgress() {
    const Ref<MapManager> map = NarrativeMap(_playerManager);
    if (map && map->IslandController) {
        map->IslandController->ResetToDefaults();
    }
    std::unordered_set<int> processed;
    // Preparing a mission may append its prerequisites; they are visited too.
    for (std::size_t index = 0; index < _missions->MissionList.size(); ++index) {
        const Ref<MissionModel> mission = _missions->MissionList[index];
        // A mission reached earlier as a prerequisite was completed by force, effects included, so
        // it must not be applied a second time. If the list holds only 7 and 7 requires 5,
        // preparing 7 appends 5, and the loop skips it here.
        if (processed.contains(mission->Id())) {
            continue;
        }
        PrepareMission(mission->Id(), processed, false);
        if (mission->CurrentStep > 0) {
            ApplyMissionEffects(mission);
        }
    }
    Sync();
}

// Returns the player's mission or adds a new one from the config. An id that the player does not
// have yet must exist in the config.
Ref<MissionModel> BaseMissionManager::ObtainMission(int missionId) {
    if (Ref<MissionModel> mission = _missions->GetMissionById(missionId)) {
        return mission;
    }
    const Ref<MissionModel> mission = Make<MissionModel>(_missionsConfig->GetMissionById(missionId));
    _missions->Add(mission);
    return mission;
}

// Brings a mission into the list with everything it builds on. Prerequisites go first and
// recursively, so the oldest is completed before those that need it. Their dragons are added by
// force, since a completed mission must have had them; LoadWorldProgress passes false for the
// mission itself, which may still be waiting for its dragons.
void BaseMissionManager::PrepareMission(int missionId, std::unordered_set<int>& processedMissions,
                                        bool forceAddDragons) {
    // Marked before the recursion, so that two missions which require each other end the descent
    // instead of repeating it forever.
    processedMissions.insert(missionId);
    const Ref<MissionTypeModel> row = _missionsConfig->GetMissionById(missionId);
    if (!row) {
        return;
    }
    for (const int required : row->MissionsRequired) {
        if (!processedMissions.contains(required)) {
            PrepareMission(required, processedMissions, true);
            ForceCompleteMission(required);
        }
    }
    ForceRequiredTutorial(row);
    const Ref<MapManager> map = NarrativeMap(_playerManager);
    if (forceAddDragons && map) {
        for (const int dragon : row->DragonsRequired) {
            map->ForceAddDragon(dragon);
        }
    }
    ObtainMission(missionId);
}

// Sets the mission to its last step without payment, popup or callback, and applies all of its
// cutscenes. ProgressPending is cleared, as otherwise the mission would be progressed again and
// give its rewards a second time.
void BaseMissionManager::ForceCompleteMission(int missionId) {
    const Ref<MissionModel> mission = ObtainMission(missionId);
    mission->CurrentStep = mission->TypeModel->Steps;
    mission->ProgressPending = false;
    ApplyCutscenes(mission->TypeModel, mission->TypeModel->Steps);
    const Ref<PlayerManager> hub = _playerManager;
    if (const Ref<MapManager> map = NarrativeMap(hub)) {
        map->ForceAddDragon(mission->TypeModel->ReceiveAnEgg);
    }
    if (hub && hub->UnlockFeaturesManager) {
        hub->UnlockFeaturesManager->UnlockFeatureByMissionLevel();
    }
}

// Replays only the steps done: with 2 of 3 steps the cutscenes are applied up to 2 and no feature
// is unlocked yet.
void BaseMissionManager::ApplyMissionEffects(const Ref<MissionModel>& missionInstance) {
    ApplyCutscenes(missionInstance->TypeModel, missionInstance->CurrentStep);
    const Ref<PlayerManager> hub = _playerManager;
    if (missionInstance->Completed() && hub && hub->UnlockFeaturesManager) {
        hub->UnlockFeaturesManager->UnlockFeatureByMissionLevel();
    }
}

// Completes every mission that waits for this tutorial, with the same effects as
// ForceCompleteMission. Their prerequisites are not prepared here. ObtainMission may add to the
// player's missions during the loop, but not to the config that is being walked.
void BaseMissionManager::OnForcedCompleteTutorial(int tutorialId) {
    const Ref<PlayerManager> hub = _playerManager;
    for (const auto& [id, row] : *_missionsConfig) {
        if (row->TutorialTriggerRequired != tutorialId) {
            continue;
        }
        const Ref<MissionModel> mission = ObtainMission(row->Id);
        mission->CurrentStep = row->Steps;
        mission->ProgressPending = false;
        ApplyCutscenes(row, row->Steps);
        if (const Ref<MapManager> map = NarrativeMap(hub)) {
            map->ForceAddDragon(row->ReceiveAnEgg);
        }
        if (hub && hub->UnlockFeaturesManager) {
            hub->UnlockFeaturesManager->UnlockFeatureByMissionLevel();
        }
    }
}

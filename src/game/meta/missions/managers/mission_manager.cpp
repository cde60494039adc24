/*
 * Carries each mission step from start to payment. A scan adds the configured missions that may
 * start; a free one is queued, and a coroutine plays its step once no other cutscene runs, while a
 * paid step enters through OnFinishAnimationStart. Both paths meet in StartCinematic, and the end
 * of the cutscene leads to OnCompleteMission. OnStepCounted then spends the stars and moves on to
 * what follows. The queue, the playing flag and the mission being played are shared by these
 * methods and keep a step from being played twice.
 */
#include "game/meta/missions/managers/mission_manager.h"

#include <algorithm>

#include "framework/core/dependency/services.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/cutscenes/player/timeline_controller.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/loading/game_loader.h"
#include "game/meta/missions/model/mission_model.h"
#include "game/meta/missions/model/mission_type_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/missions/model/missions_type_model.h"
#include "game/meta/tutorials/tutorial_manager.h"

using namespace Velder;
using Tessaro::Dependency::Services;

MissionManager::MissionManager(Ref<MissionsTypeModel> missionsConfig, Weak<Tessaro::Locale::Localization> localization,
                               Weak<Tessaro::GUIControl::UIStackController> stackController,
                               const Ref<PlayerManager>& playerManager, Weak<TimelineController> timelineController)
    : BaseMissionManager(std::move(missionsConfig), localization, stackController, playerManager),
      _playTimeline(timelineController) {}

void MissionManager::Load() {
    StartNextAvailableMission();
    // The scan above can come first: a cutscene that it queues starts a frame later at the
    // earliest, when this handler is in place.
    if (const Ref<TimelineController> timeline = _playTimeline) {
        timeline->OnCompleteTimeline.Add({this, &BaseMissionManager::OnCheckTutorials});
    }
}

void MissionManager::Dispose() {
    LetGoOfTheMapHeldForTheEgg();
    if (const Ref<TimelineController> timeline = _playTimeline) {
        timeline->OnCompleteTimeline.Remove({this, &BaseMissionManager::OnCheckTutorials});
        // This handler is subscribed only while a cutscene plays, so it matters when the map
        // closes in the middle of one.
        timeline->OnCompleteTimeline.Remove({this, &MissionManager::OnCompleteMission});
    }
}

bool MissionManager::CheckTutorialRequirement(const Ref<MissionTypeModel>& missionConfig) const {
    const int trigger = missionConfig->TutorialTriggerRequired;
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<TutorialManager> tutorials = hub ? hub->TutorialManager : nullptr;
    // A trigger of 0 means that the mission asks for no tutorial. A missing tutorial manager also
    // lets the mission through.
    if (trigger == 0 || !tutorials || !tutorials->IsTutorialEnabled(trigger)) {
        return true;
    }
    return tutorials->IsTutorialCompleted(trigger);
}

void MissionManager::StartNextAvailableMission() {
    for (const auto& [id, row] : *_missionsConfig) {
        if (!AreRequiredMissionsCompleted(*row) || !CheckTutorialRequirement(row)) {
            // The scan ends here and does not skip the row: if mission 2 waits for an unfinished
            // mission 1, mission 3 is not started either, even if it requires nothing.
            return;
        }
        if (!_missions->ContainsMissionId(row->Id)) {
            StartMission(row);
        } else if (IsActiveZeroCostMission(row->Id)) {
            // Picks up a free mission that was started earlier and still has steps, for example
            // one read from the save.
            StartDelayedCinematic(row->Id);
        }
    }
}

void MissionManager::StartMission(const Ref<MissionTypeModel>& missionTypeModel) {
    if (_missions->ContainsMissionId(missionTypeModel->Id)) {
        return;
    }
    // Added before the cutscene is queued, because the coroutine finds the mission by its id in
    // this list.
    _missions->Add(Make<MissionModel>(missionTypeModel));
    if (missionTypeModel->Cost == 0) {
        StartDelayedCinematic(missionTypeModel->Id);
    }
    Sync();
}

bool MissionManager::IsActiveZeroCostMission(int missionId) const {
    const Ref<MissionModel> mission = _missions->GetMissionById(missionId);
    return mission && mission->TypeModel->Cost == 0 && mission->HasStepsLeft() && !mission->ProgressPending;
}

// Looks past completions that are not applied yet. A pending mission with 3 steps stands at step
// 2, and 2 >= 3 - 1 lets it count as done. Unlike the scan, this skips a blocked row and tries the
// next one.
Ref<MissionTypeModel> MissionManager::GetNextActiveZeroCostMission() const {
    const auto doneOrLastPlayed = [this](int id) {
        const Ref<MissionModel> mission = _missions->GetMissionById(id);
        return mission && (mission->Completed() ||
                           (mission->ProgressPending && mission->CurrentStep >= mission->TypeModel->Steps - 1));
    };
    for (const auto& [id, row] : *_missionsConfig) {
        if (row->Cost == 0 && !_missions->ContainsMissionId(row->Id) &&
            std::ranges::all_of(row->MissionsRequired, doneOrLastPlayed) && CheckTutorialRequirement(row)) {
            return row;
        }
    }
    return nullptr;
}

void MissionManager::StartDelayedCinematic(int missionId) {
    // Two scans before the step plays would otherwise count it twice.
    const bool playing = IsPlaying() && _playlineMission && _playlineMission->Id() == missionId;
    if (playing || _queuedMissions.contains(missionId)) {
        return;
    }
    // The id stays in the set until the coroutine's turn comes, which is what turns away a second
    // request.
    _queuedMissions.insert(missionId);
    if (const auto runner = Services::Resolve<Tessaro::Utils::ICoroutineRunner>({}, nullptr)) {
        runner->StartCoroutine(DelayedCinematic(this, missionId));
    } else {
        // With no coroutine to erase it, the id would block this mission from being queued again.
        _queuedMissions.erase(missionId);
    }
}

// Static and given a weak reference, because the manager can go away while this waits. The loop's
// references last only for the check, so waiting does not keep the manager alive.
Routine MissionManager::DelayedCinematic(Weak<MissionManager> manager, int missionId) {
    co_yield NextFrame{};
    // One cutscene plays at a time; the next waits for it.
    while (Ref<MissionManager>(manager) && Ref<MissionManager>(manager)->IsPlaying()) {
        co_yield NextFrame{};
    }
    const Ref<MissionManager> self = manager;
    if (!self) {
        co_return;
    }
    // Erased before playing, so that the mission's next step can be queued even from within
    // StartCinematic.
    self->_queuedMissions.erase(missionId);
    // A step that something else has played meanwhile is not played again.
    if (self->IsActiveZeroCostMission(missionId)) {
        self->StartCinematic(missionId);
    }
}

void MissionManager::StartCinematic(int missionId) {
    const Ref<PlayerManager> hub = _playerManager;
    if (const Ref<TrackManager> track = hub ? Ref<TrackManager>(hub->TrackManager) : nullptr) {
        track->StartCinematic();
    }
    _playlineMission = _missions->GetMissionById(missionId);
    const Ref<TimelineController> timeline = _playTimeline;
    const std::string cutscene = _playlineMission ? _playlineMission->CurrentCutsceneName() : std::string();
    if (!timeline || cutscene.empty()) {
        // A step without a cutscene, or one whose timeline is gone, ends at once as if played
        // without skipping, so the mission does not stall.
        OnCompleteMission({}, false);
        return;
    }
    _isPlaying = true;
    // Subscribed before Play, so that the end of the cutscene cannot be missed.
    timeline->OnCompleteTimeline.Add({this, &MissionManager::OnCompleteMission});
    timeline->ResetAnimations();
    timeline->Play(cutscene);
}

void MissionManager::OnFinishAnimationStart(const Ref<MissionModel>& mission, const ResourcePool& missionStep,
                                            int missionId, const Ref<VelderEntity>& blockScreen) {
    // The stars go when the step counts, so a game closed during the cutscene keeps them for the next try.
    _unpaidStep = missionStep;
    AnnounceStep(mission, blockScreen);
    // Must come after the cost is stored, since a step without a cutscene ends inside this call.
    StartCinematic(missionId);
}

void MissionManager::OnCompleteMission(const std::string& cutsceneComplete, bool isSkipped) {
    // The flag and the handler are cleared before the base class goes on, so whatever it starts
    // next finds the timeline free and subscribes afresh.
    _isPlaying = false;
    if (const Ref<TimelineController> timeline = _playTimeline) {
        timeline->OnCompleteTimeline.Remove({this, &MissionManager::OnCompleteMission});
    }
    BaseMissionManager::OnCompleteMission(cutsceneComplete, isSkipped);
}

void MissionManager::OnStepCounted(const Ref<MissionModel>& mission) {
    if (_unpaidStep) {
        PayStep(*_unpaidStep, mission->TypeModel->Id, mission->CurrentStep);
        // Only paid steps fill this; left in place, it would be charged again for the next step,
        // even a free one.
        _unpaidStep.reset();
    }
    // A paid mission is not progressed here. Only the free mission that it makes possible is
    // started, and StartMission queues its cutscene.
    if (mission->TypeModel->Cost != 0) {
        if (const Ref<MissionTypeModel> next = GetNextActiveZeroCostMission()) {
            StartMission(next);
        }
        return;
    }
    ProgressMission(mission);
    CheckPostMissionUnlocks();
}

void MissionManager::ApplyCutscenes(const Ref<MissionTypeModel>& missionConfig, int numSteps) {
    if (const Ref<TimelineController> timeline = _playTimeline) {
        timeline->ApplyMissionCutscenes(missionConfig, numSteps);
    }
}

void MissionManager::ForceRequiredTutorial(const Ref<MissionTypeModel>& missionConfig) {
    const Ref<PlayerManager> hub = _playerManager;
    // An unmet requirement already implies a trigger other than 0 and an enabled tutorial, so
    // nothing else is ever forced.
    if (!CheckTutorialRequirement(missionConfig) && hub && hub->TutorialManager) {
        hub->TutorialManager->ForceCompleteTutorialById(missionConfig->TutorialTriggerRequired);
    }
}

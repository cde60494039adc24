#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/maths/vector.h"
#include "engine/scene/routine.h"

class DragonTypeModel;
class MissionGroupTypeModel;
class MissionModel;
class MissionTypeModel;
class MissionsModel;
class MissionsTypeModel;
class PlayerManager;
class ResourcePool;

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Tessaro::Locale {
class Localization;
}

namespace Velder {
class VelderEntity;
}

/// What the missions of both maps share: paying for a step, applying a completion with its egg or island reward, and
/// rebuilding the world from the saved missions.
class BaseMissionManager : public Velder::Object {
public:
    virtual void StartNextAvailableMission() = 0;

    const Velder::Ref<MissionsModel>& Missions() const { return _missions; }
    /// The mission whose completion is pending, if any.
    Velder::Ref<MissionModel> GetCurrentlyActiveMission() const;
    bool IsValidMissionId(int missionId) const;
    std::vector<int> MissingDragonsByMissionId(int missionId) const;

    /// Pays for the mission's next step, or tells the player what is missing. A mission without steps left costs
    /// nothing; its pending completion is applied.
    void TryStepMissionById(int missionId, Velder::Vector3 positionButton);
    /// Once the stars have arrived.
    virtual void OnFinishAnimationStart(const Velder::Ref<MissionModel>& mission, const ResourcePool& missionStep,
                                        int missionId, const Velder::Ref<Velder::VelderEntity>& blockScreen);
    void OnCheckTutorials(const std::string& cutsceneName, bool isSkipped);
    /// These three count the step of the mission that was played last, and do nothing when there is none.
    virtual void OnCompleteMission(const std::string& cutsceneComplete, bool isSkipped);
    void CompleteMission();
    void CompleteMissionFromTutorial();

    /// When the mission completes its island, the callback waits for the island's popup to close.
    void ProgressMission(Velder::Ref<MissionModel> pendingMission, Velder::Callback<> onProgressMissionCompleted = {});
    /// The egg replaces whatever the hatchery holds.
    Velder::Ref<DragonTypeModel> ReceiveAnEgg(const Velder::Ref<MissionModel>& mission);
    void RefreshHatchingSystem();
    void CheckPostMissionUnlocks();
    void OnMissionGroupComplete(const Velder::Ref<MissionGroupTypeModel>& group);
    /// Grants the timed item at once, and gives the rest for the caller to add.
    Velder::Ref<ResourcePool> ReceiveRewards(const ResourcePool& resourcePool, const std::string& groupId);

    void LoadWorldProgress();
    /// Completes whatever the mission requires, and starts it if need be.
    void PrepareMission(int missionId, std::unordered_set<int>& processedMissions, bool forceAddDragons);
    /// Its dragon is owned at once, and no reward is paid.
    void ForceCompleteMission(int missionId);
    void ApplyMissionEffects(const Velder::Ref<MissionModel>& missionInstance);
    void OnForcedCompleteTutorial(int tutorialId);

    Velder::Event<> OnReceiveEggAfterMission;
    /// After a step, with whether a cutscene follows.
    Velder::Event<bool> OnCompleteMissionSuccess;

protected:
    BaseMissionManager(Velder::Ref<MissionsTypeModel> missionsConfig,
                       Velder::Weak<Tessaro::Locale::Localization> localization,
                       Velder::Weak<Tessaro::GUIControl::UIStackController> stackController,
                       const Velder::Ref<PlayerManager>& playerManager);

    /// `CompleteMission` has counted a step of `mission`, and synchronises next.
    virtual void OnStepCounted(const Velder::Ref<MissionModel>& mission) {}
    /// Where the map has cutscenes: leaves it as the mission's first ones would.
    virtual void ApplyCutscenes(const Velder::Ref<MissionTypeModel>& missionConfig, int numSteps) {}
    /// Where missions wait for tutorials: counts the mission's as completed.
    virtual void ForceRequiredTutorial(const Velder::Ref<MissionTypeModel>& missionConfig) {}

    /// Spends what the mission's step costs, tracked with the number of that step.
    void PayStep(const ResourcePool& missionStep, int missionId, int step) const;
    /// Tells that a paid step goes on, and takes away the screen that held the taps meanwhile.
    void AnnounceStep(const Velder::Ref<MissionModel>& mission, const Velder::Ref<Velder::VelderEntity>& blockScreen);

    /// Puts the mission's egg into the hatchery, and shows it in the next frame.
    void GiveEgg(const Velder::Ref<MissionModel>& mission);
    /// The map takes taps again after the frame before the egg's popup, or as the manager goes. The screen that held
    /// them belongs to the map's scene, and goes with it should the scene change first.
    void LetGoOfTheMapHeldForTheEgg();
    bool AreRequiredMissionsCompleted(const MissionTypeModel& missionConfig) const;
    bool OwnsDragon(int dragonId) const;
    void Sync() const;
    void SyncHeldBack() const;

    Velder::Ref<MissionsModel> _missions;
    Velder::Ref<MissionsTypeModel> _missionsConfig;
    Velder::Weak<PlayerManager> _playerManager;
    /// The mission whose step is being played, or was last.
    Velder::Ref<MissionModel> _playlineMission;

private:
    Velder::Ref<MissionModel> ObtainMission(int missionId);
    void ShowIslandComplete(MissionModel& mission);
    static Velder::Routine ShowEggPopup(Velder::Weak<BaseMissionManager> manager, Velder::Ref<DragonTypeModel> dragon);
    void FinishProgress();
    void InvokeProgressCompleted();

    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Callback<> _onProgressMissionCompleted;
    Velder::Weak<Velder::VelderEntity> _heldForTheEgg;
};

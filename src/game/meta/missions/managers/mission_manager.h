#pragma once

#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/missions/managers/base_mission_manager.h"

#include <optional>

class TimelineController;

/// Runs the missions of the narrative map. Each step plays a cutscene, one at a time: a paid step when the player
/// spends its stars, a free one by itself.
class MissionManager final : public BaseMissionManager {
public:
    MissionManager(Velder::Ref<MissionsTypeModel> missionsConfig,
                   Velder::Weak<Tessaro::Locale::Localization> localization,
                   Velder::Weak<Tessaro::GUIControl::UIStackController> stackController,
                   const Velder::Ref<PlayerManager>& playerManager,
                   Velder::Weak<TimelineController> timelineController);

    void Load();
    void Dispose();

    /// Stops at the first configured mission whose requirements are not met.
    void StartNextAvailableMission() override;
    void StartMission(const Velder::Ref<MissionTypeModel>& missionTypeModel);
    /// A tutorial that is unknown or disabled counts as completed.
    bool CheckTutorialRequirement(const Velder::Ref<MissionTypeModel>& missionConfig) const;
    bool IsActiveZeroCostMission(int missionId) const;
    /// The first free mission that could start once the pending ones are completed; empty when there is none.
    Velder::Ref<MissionTypeModel> GetNextActiveZeroCostMission() const;

    /// Plays the mission's step in the next frame, or after the running one. It does nothing for a mission that is
    /// waiting or playing already.
    void StartDelayedCinematic(int missionId);
    void StartCinematic(int missionId);

    void OnFinishAnimationStart(const Velder::Ref<MissionModel>& mission, const ResourcePool& missionStep,
                                int missionId, const Velder::Ref<Velder::VelderEntity>& blockScreen) override;
    void OnCompleteMission(const std::string& cutsceneComplete, bool isSkipped) override;

private:
    void OnStepCounted(const Velder::Ref<MissionModel>& mission) override;
    void ApplyCutscenes(const Velder::Ref<MissionTypeModel>& missionConfig, int numSteps) override;
    void ForceRequiredTutorial(const Velder::Ref<MissionTypeModel>& missionConfig) override;

    bool IsPlaying() const { return _isPlaying && _playTimeline; }
    static Velder::Routine DelayedCinematic(Velder::Weak<MissionManager> manager, int missionId);

    Velder::Weak<TimelineController> _playTimeline;
    std::unordered_set<int> _queuedMissions;
    /// What the step being played costs; it is spent when the step counts.
    std::optional<ResourcePool> _unpaidStep;
    bool _isPlaying = false;
};

#pragma once

#include "game/meta/missions/managers/base_mission_manager.h"

class UITimelineController;
struct BuildingBought;

namespace Tessaro::ScriptEvents {
class IEventDispatcher;
}

/// Runs the missions of the core map, which advance when the player places a dragon or buys a building.
class MissionCoreManager final : public BaseMissionManager {
public:
    MissionCoreManager(Velder::Ref<MissionsTypeModel> missionsConfig,
                       Velder::Weak<Tessaro::Locale::Localization> localization,
                       Velder::Weak<Tessaro::GUIControl::UIStackController> stackController,
                       const Velder::Ref<PlayerManager>& playerManager,
                       Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> dispatcher);

    /// At each start of the core map.
    void Load();
    void Dispose();

    void StartNextAvailableMission() override;
    /// Says whether the mission advanced at once, because the player has what it asks for.
    bool StartMission(const Velder::Ref<MissionTypeModel>& missionTypeModel);
    void DragonPlaced(int dragonId);
    void BuildingBought(const ::BuildingBought& event);

private:
    bool CanStart(const MissionTypeModel& missionConfig) const;
    bool IsRequirementMet(const MissionTypeModel& missionConfig) const;
    Velder::Routine MoveOnMissionsMetWhileAway();
    Velder::Routine GiveEggOwedFromBefore();
    bool IsMapBusy() const;
    bool IsHatcheryFree() const;
    /// A mission that gives an egg and does its last step is left pending.
    static void CountStep(MissionModel& mission);
    template <class Test>
    void AdvanceFirstMission(Test asksForIt);
    void ShowBanner(const Velder::Ref<MissionTypeModel>& missionConfig, bool completed) const;
    /// Tells that a mission has been done.
    void AnnounceDone() const;

    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> _dispatcher;
    Velder::Ref<UITimelineController> _uiTimelineController;
};

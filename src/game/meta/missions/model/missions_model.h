#pragma once

#include "game/meta/missions/model/mission_model.h"
#include "game/meta/missions/model/missions_type_model.h"

/// The player's missions, in the order in which they started. One that is not completed is active.
class MissionsModel final : public Velder::Object {
public:
    using List = std::vector<Velder::Ref<MissionModel>>;

    Velder::Ref<MissionsModel> Init(List missions, Velder::Ref<MissionsTypeModel> missionsConfig);
    void Add(Velder::Ref<MissionModel> mission) { MissionList.push_back(std::move(mission)); }

    const List& Missions() const { return MissionList; }
    int Count() const { return static_cast<int>(MissionList.size()); }
    /// These three are empty when there is no such mission.
    Velder::Ref<MissionModel> GetMissionById(int missionId) const;
    Velder::Ref<MissionModel> PendingMission() const;
    /// The last of the list, whatever its state.
    Velder::Ref<MissionModel> LastActiveMission() const;
    bool ContainsMissionId(int key) const { return static_cast<bool>(GetMissionById(key)); }
    bool IsMissionCompleted(int missionId) const;
    int ActiveMissions() const;
    /// 0 when none is active.
    int FirstActiveMissionId() const;
    bool AllMissionsCompleted() const;
    bool IsDragonUnlockedById(int id) const;

    /// These five are about the group of the first active mission, and empty or 0 when none is active.
    Velder::Ref<MissionGroupTypeModel> CurrentGroup() const;
    std::string GroupText() const;
    std::string GroupIcon() const;
    int GroupProgress() const;
    int PendingGroupProgress() const;

    Velder::Ref<MissionGroupTypeModel> GetGroupByMissionId(int id) const;
    std::vector<Velder::Ref<MissionTypeModel>> GetGroupMissionsById(int id) const;
    bool IsGroupComplete(int groupId) const;
    /// A percentage, by the missions' weights.
    int GetProgressForGroup(int groupId) const { return WeighGroup(groupId, false); }
    int GetProgressForGroupWithPending(int groupId) const { return WeighGroup(groupId, true); }
    /// The one with the highest id; empty when there is none.
    Velder::Ref<MissionGroupTypeModel> GetLastCompletedGroup() const;

    List MissionList;

private:
    Velder::Ref<MissionModel> FirstActiveMission() const;
    int WeighGroup(int groupId, bool countPending) const;

    Velder::Ref<MissionsTypeModel> _missionsConfig;
};

/*
 * Answers questions about the player's missions by walking the list anew at each call. Nothing is
 * cached, so a changed step or flag shows in the next answer. The group queries join that list
 * with the configured rows, so Init has to supply the configuration before they are used. The
 * current group follows from the first active mission, and the percentages come from WeighGroup.
 */
#include "game/meta/missions/model/missions_model.h"

#include <algorithm>

using namespace Velder;

Ref<MissionsModel> MissionsModel::Init(List missions, Ref<MissionsTypeModel> missionsConfig) {
    MissionList = std::move(missions);
    _missionsConfig = std::move(missionsConfig);
    // Returns itself, so that a parser can hand on the model it has just refilled.
    return Ref<MissionsModel>(this);
}

Ref<MissionModel> MissionsModel::GetMissionById(int missionId) const {
    for (const Ref<MissionModel>& mission : MissionList) {
        if (mission->Id() == missionId) {
            return mission;
        }
    }
    return nullptr;
}

Ref<MissionModel> MissionsModel::PendingMission() const {
    for (const Ref<MissionModel>& mission : MissionList) {
        if (mission->ProgressPending) {
            return mission;
        }
    }
    return nullptr;
}

Ref<MissionModel> MissionsModel::LastActiveMission() const {
    return MissionList.empty() ? nullptr : MissionList.back();
}

bool MissionsModel::IsMissionCompleted(int missionId) const {
    const Ref<MissionModel> mission = GetMissionById(missionId);
    return mission && mission->Completed();
}

Ref<MissionModel> MissionsModel::FirstActiveMission() const {
    for (const Ref<MissionModel>& mission : MissionList) {
        // A pending mission still counts as active here, so the current group does not change
        // until its completion is applied.
        if (!mission->Completed()) {
            return mission;
        }
    }
    return nullptr;
}

int MissionsModel::ActiveMissions() const {
    return static_cast<int>(
        std::ranges::count_if(MissionList, [](const Ref<MissionModel>& mission) { return !mission->Completed(); }));
}

int MissionsModel::FirstActiveMissionId() const {
    const Ref<MissionModel> mission = FirstActiveMission();
    return mission ? mission->Id() : 0;
}

bool MissionsModel::AllMissionsCompleted() const {
    // Walks the configuration and not the player's list, so that a mission not yet started counts
    // as not completed.
    for (const auto& [id, type] : *_missionsConfig) {
        if (!IsMissionCompleted(id)) {
            return false;
        }
    }
    return true;
}

bool MissionsModel::IsDragonUnlockedById(int id) const {
    for (const Ref<MissionModel>& mission : MissionList) {
        // A dragon is unlocked by a recipe or by the egg itself, but not while the mission is
        // pending. The id must be a real one, since ReceiveAnEgg uses 0 for none.
        if (mission->Completed() &&
            (std::ranges::find(mission->TypeModel->UnlockRecipes, id) != mission->TypeModel->UnlockRecipes.end() ||
             mission->TypeModel->ReceiveAnEgg == id)) {
            return true;
        }
    }
    return false;
}

Ref<MissionGroupTypeModel> MissionsModel::CurrentGroup() const {
    const Ref<MissionModel> mission = FirstActiveMission();
    return mission ? GetGroupByMissionId(mission->Id()) : nullptr;
}

std::string MissionsModel::GroupText() const {
    const Ref<MissionGroupTypeModel> group = CurrentGroup();
    return group ? group->Name : std::string();
}

std::string MissionsModel::GroupIcon() const {
    const Ref<MissionGroupTypeModel> group = CurrentGroup();
    return group ? group->Icon : std::string();
}

int MissionsModel::GroupProgress() const {
    const Ref<MissionGroupTypeModel> group = CurrentGroup();
    return group ? GetProgressForGroup(group->Id) : 0;
}

int MissionsModel::PendingGroupProgress() const {
    const Ref<MissionGroupTypeModel> group = CurrentGroup();
    return group ? GetProgressForGroupWithPending(group->Id) : 0;
}

Ref<MissionGroupTypeModel> MissionsModel::GetGroupByMissionId(int id) const {
    const Ref<MissionTypeModel> mission = _missionsConfig->GetMissionById(id);
    return mission ? _missionsConfig->GetGroupById(mission->Group) : nullptr;
}

std::vector<Ref<MissionTypeModel>> MissionsModel::GetGroupMissionsById(int id) const {
    return _missionsConfig->GetGroupMissionsById(id);
}

// A group without missions counts as complete here, although its progress is 0.
bool MissionsModel::IsGroupComplete(int groupId) const {
    for (const Ref<MissionTypeModel>& row : GetGroupMissionsById(groupId)) {
        if (!IsMissionCompleted(row->Id)) {
            return false;
        }
    }
    return true;
}

// With weights 20, 30 and 50, the first mission completed and the second pending, this gives 20,
// or 50 when pending ones count.
int MissionsModel::WeighGroup(int groupId, bool countPending) const {
    int total = 0;
    int done = 0;
    for (const Ref<MissionTypeModel>& row : GetGroupMissionsById(groupId)) {
        total += row->GroupWeight;
        const Ref<MissionModel> mission = GetMissionById(row->Id);
        const bool counts =
            mission && (countPending ? !mission->HasStepsLeft() || mission->ProgressPending : mission->Completed());
        if (counts) {
            done += row->GroupWeight;
        }
    }
    // Multiplies before dividing, as done / total alone would be 0 for an unfinished group. The
    // result is rounded down: two of three equal weights give 66. The check for 0 avoids a
    // division by zero.
    return total == 0 ? 0 : done * 100 / total;
}

Ref<MissionGroupTypeModel> MissionsModel::GetLastCompletedGroup() const {
    Ref<MissionGroupTypeModel> last;
    // Below 0, so that a group with id 0 can be found too.
    int best = -1;
    for (const auto& [id, group] : _missionsConfig->Groups()) {
        // Judged by weight and not by IsGroupComplete: an unfinished mission of weight 0 does not
        // hold its group back, and a group whose weights add up to 0 never qualifies.
        if (GetProgressForGroup(id) == 100 && id > best) {
            last = group;
            best = id;
        }
    }
    return last;
}

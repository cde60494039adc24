#pragma once

#include "game/meta/missions/model/mission_group_type_model.h"
#include "game/meta/missions/model/mission_type_model.h"
#include "game/meta/model/type_table.h"

/// The configured missions by id, and their groups.
class MissionsTypeModel final : public TypeTable<int, MissionTypeModel> {
public:
    using GroupTable = Velder::OrderedMap<int, Velder::Ref<MissionGroupTypeModel>>;

    MissionsTypeModel(Table missions, GroupTable groups) : TypeTable(std::move(missions)), _groups(std::move(groups)) {}

    /// Empty for an unknown id.
    Velder::Ref<MissionTypeModel> GetMissionById(int missionId) const { return _rows.GetOr(missionId); }
    /// Throws `KeyNotFoundException` for an unknown id.
    Velder::Ref<MissionGroupTypeModel> GetGroupById(int id) const { return _groups.At(id); }
    std::vector<Velder::Ref<MissionTypeModel>> GetGroupMissionsById(int id) const;
    const GroupTable& Groups() const { return _groups; }

private:
    GroupTable _groups;
};

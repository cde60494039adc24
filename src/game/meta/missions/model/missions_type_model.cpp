/*
 * Picks one island's missions by filtering a separate list of all rows, so the configuration
 * itself stays whole.
 */
#include "game/meta/missions/model/missions_type_model.h"

using namespace Velder;

std::vector<Ref<MissionTypeModel>> MissionsTypeModel::GetGroupMissionsById(int id) const {
    std::vector<Ref<MissionTypeModel>> missions = _rows.Values();
    std::erase_if(missions, [id](const Ref<MissionTypeModel>& mission) { return mission->Group != id; });
    return missions;
}

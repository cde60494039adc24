/*
 * Keeps the records of the player's buildings and sets the time from which the production of each
 * is counted. A search by building id or dragon walks the map in its order and stops at the first
 * match, while a node leads to its record directly. Records are handed out by reference, so a
 * change made through one shows in the map.
 */
#include "game/meta/map/buildings/model/buildings_core_model.h"

#include "framework/core/time/time_utils.h"

#include <algorithm>

using namespace Velder;

void BuildingCoreModel::Collect() {
    TimestampLastResourceCollection = Tessaro::Utils::TimeUtils::Timestamp();
}

Ref<BuildingCoreModel> BuildingsCoreModel::GetBuildingById(int buildingId) const {
    for (const auto& [node, building] : Buildings) {
        if (building->BuildingId == buildingId) {
            return building;
        }
    }
    return nullptr;
}

// Asked for kNoDragonId, it gives the first building without a dragon, as an empty one stores that
// value.
Ref<BuildingCoreModel> BuildingsCoreModel::GetBuildingByDragonAssignment(int dragonId) const {
    for (const auto& [node, building] : Buildings) {
        if (building->AssignedDragon == dragonId) {
            return building;
        }
    }
    return nullptr;
}

Ref<BuildingCoreModel> BuildingsCoreModel::AddNewBuilding(int nodeId, int buildingId) {
    if (const Ref<BuildingCoreModel> present = GetBuildingByNodeId(nodeId)) {
        return present;
    }
    auto building = Make<BuildingCoreModel>();
    building->NodeId = nodeId;
    building->BuildingId = buildingId;
    // Production counts from here; a farm left at kTimestampInvalid would be taken as full by
    // BuildingProduction::Food.
    building->TimestampLastResourceCollection = Tessaro::Utils::TimeUtils::Timestamp();
    Buildings.Add(nodeId, building);
    return building;
}

int BuildingsCoreModel::GetAmountOfMatchingBuildings(BuildingType type, std::optional<Element> element,
                                                     const BuildingsCoreTypeModel& buildingsConfig) const {
    int amount = 0;
    for (const auto& [node, building] : Buildings) {
        // A record whose row has left the configuration is kept, but counts for nothing.
        const Ref<BuildingCoreTypeModel> row = buildingsConfig.GetBuildingType(building->BuildingId);
        if (row && row->Matches(type, element)) {
            ++amount;
        }
    }
    return amount;
}

void BuildingsCoreModel::LimitCollectionsTo(std::int64_t now) {
    for (const auto& [node, building] : Buildings) {
        // With now at 1000, a stamp of 5000 becomes 1000 and one of 400 stays.
        building->TimestampLastResourceCollection = std::min(building->TimestampLastResourceCollection, now);
    }
}

bool BuildingsCoreModel::AssignDragon(int dragonId, int nodeId) {
    const Ref<BuildingCoreModel> building = GetBuildingByNodeId(nodeId);
    if (!building || building->HasDragon()) {
        return false;
    }
    building->AssignedDragon = dragonId;
    return true;
}

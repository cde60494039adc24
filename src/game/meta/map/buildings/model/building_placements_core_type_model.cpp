/*
 * Indexes building nodes by id and picks out those of one island.
 */
#include "game/meta/map/buildings/model/building_placements_core_type_model.h"

using namespace Velder;

BuildingPlacementsCoreTypeModel::BuildingPlacementsCoreTypeModel(const List& placements) {
    for (const Ref<BuildingPlacementCoreTypeModel>& placement : placements) {
        _buildingPlacements.Add(placement->NodeId, placement);
    }
}

// Scans every node on each call and returns them in map order; an island without nodes gives an
// empty list.
BuildingPlacementsCoreTypeModel::List BuildingPlacementsCoreTypeModel::GetPlacementsForIsland(int islandId) const {
    List placements;
    for (const auto& [id, placement] : _buildingPlacements) {
        if (placement->IslandId == islandId) {
            placements.push_back(placement);
        }
    }
    return placements;
}

#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "game/meta/map/buildings/model/buildings_core_type_model.h"
#include "game/meta/model/element.h"

#include <cstdint>
#include <optional>

/// A building that the player owns.
class BuildingCoreModel final : public Velder::Object {
public:
    static constexpr int kNoDragonId = 0;
    static constexpr std::int64_t kTimestampInvalid = 0;

    bool HasDragon() const { return AssignedDragon != kNoDragonId; }
    /// Starts its production again from now.
    void Collect();
    /// The record alone does not know its rate; see `BuildingProduction`.
    int GetResourceProduction() const { return 0; }

    int NodeId = 0;
    int BuildingId = 0;
    int AssignedDragon = kNoDragonId;
    std::int64_t TimestampLastResourceCollection = kTimestampInvalid;
};

/// The player's buildings, by node. One whose row has left the configuration is kept, and counts for nothing.
class BuildingsCoreModel final : public Velder::Object {
public:
    /// These give the first match, or none.
    Velder::Ref<BuildingCoreModel> GetBuildingByNodeId(int nodeId) const { return Buildings.GetOr(nodeId); }
    Velder::Ref<BuildingCoreModel> GetBuildingById(int buildingId) const;
    Velder::Ref<BuildingCoreModel> GetBuildingByDragonAssignment(int dragonId) const;
    /// A node that has a building keeps it.
    Velder::Ref<BuildingCoreModel> AddNewBuilding(int nodeId, int buildingId);
    int GetAmountOfMatchingBuildings(BuildingType type, std::optional<Element> element,
                                     const BuildingsCoreTypeModel& buildingsConfig) const;
    /// A collection saved under another clock, or seen after the device's clock went back, may lie ahead of `now`:
    /// the building would produce nothing until the clock caught up, for days or years. It produces again from now.
    void LimitCollectionsTo(std::int64_t now);
    /// Moves a dragon into a building that is owned and empty; otherwise it changes nothing and says so.
    bool AssignDragon(int dragonId, int nodeId);

    Velder::OrderedMap<int, Velder::Ref<BuildingCoreModel>> Buildings;
};

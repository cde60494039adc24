#include "game/meta/map/buildings/model/building_production.h"

#include "game/meta/map/buildings/model/buildings_core_model.h"

#include <algorithm>

namespace BuildingProduction {

int Food(const ResourceBuildingData& data, const BuildingCoreModel& building, std::int64_t now) {
    if (building.TimestampLastResourceCollection == BuildingCoreModel::kTimestampInvalid) {
        return data.ResourceCap;
    }
    const std::int64_t elapsed = now - building.TimestampLastResourceCollection;
    // Single precision throughout, as the rate is.
    const float food = static_cast<float>(elapsed) * data.ResourceRate / 3600.0f;
    return std::min(data.ResourceCap, std::max(0, static_cast<int>(food)));
}

int Coins(const ResourceBuildingData& data, const BuildingCoreModel& building, int goldPerHour, std::int64_t now) {
    if (!building.HasDragon()) {
        return 0;
    }
    const std::int64_t coins =
        static_cast<std::int64_t>(goldPerHour) * (now - building.TimestampLastResourceCollection) / 3600;
    return std::min(data.ResourceCap, std::max(0, static_cast<int>(coins)));
}

} // namespace BuildingProduction

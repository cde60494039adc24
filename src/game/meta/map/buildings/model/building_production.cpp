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
    // Compared before the conversion: a clock far off, or a huge rate, gives more than an int holds.
    if (!(food > 0)) {
        return 0;
    }
    if (food >= static_cast<float>(data.ResourceCap)) {
        return std::max(0, data.ResourceCap);
    }
    return static_cast<int>(food);
}

int Coins(const ResourceBuildingData& data, const BuildingCoreModel& building, int goldPerHour, std::int64_t now) {
    if (!building.HasDragon()) {
        return 0;
    }
    const std::int64_t coins =
        static_cast<std::int64_t>(goldPerHour) * (now - building.TimestampLastResourceCollection) / 3600;
    // Clamped in 64 bits, as a long absence would not fit in 32.
    return static_cast<int>(std::clamp<std::int64_t>(coins, 0, std::max(0, data.ResourceCap)));
}

} // namespace BuildingProduction

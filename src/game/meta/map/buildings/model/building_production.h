#pragma once

#include <cstdint>

class BuildingCoreModel;
struct ResourceBuildingData;

/// What a building holds at the time `now`: never less than nothing, nor more than its capacity.
namespace BuildingProduction {

/// A farm that was never collected is full.
int Food(const ResourceBuildingData& data, const BuildingCoreModel& building, std::int64_t now);
int Coins(const ResourceBuildingData& data, const BuildingCoreModel& building, int goldPerHour, std::int64_t now);

} // namespace BuildingProduction

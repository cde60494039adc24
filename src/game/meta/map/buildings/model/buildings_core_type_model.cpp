/*
 * Holds the configured buildings by id and picks out those of a type, for habitats by element too
 * if one is given. Each row decides for itself whether it matches, and the matches are then
 * sorted, so that the first is the one with the lowest AcquisitionOrder.
 */
#include "game/meta/map/buildings/model/buildings_core_type_model.h"

#include <algorithm>

using namespace Velder;

BuildingType BuildingCoreTypeModel::TypeFromString(const std::string& text) {
    return text == "habitat" ? BuildingType::Habitat : BuildingType::Farm;
}

bool BuildingCoreTypeModel::Matches(::BuildingType type, std::optional<::Element> element) const {
    if (BuildingType != type) {
        return false;
    }
    if (type != BuildingType::Habitat || !element) {
        return true;
    }
    // Only the habitat class has an element; a row of another class gives null here and does not
    // match.
    const auto* habitat = dynamic_cast<const HabitatBuildingTypeModel*>(this);
    return habitat && habitat->Element == *element;
}

BuildingsCoreTypeModel::BuildingsCoreTypeModel(const std::vector<Ref<BuildingCoreTypeModel>>& buildings) {
    for (const Ref<BuildingCoreTypeModel>& building : buildings) {
        _buildings.Add(building->Id, building);
    }
}

std::vector<Ref<BuildingCoreTypeModel>>
BuildingsCoreTypeModel::GetMatchingBuildings(BuildingType type, std::optional<Element> element) const {
    std::vector<Ref<BuildingCoreTypeModel>> matching;
    for (const auto& [id, building] : _buildings) {
        if (building->Matches(type, element)) {
            matching.push_back(building);
        }
    }
    // Stable, so rows of equal order stay as the map gives them: orders 2, 1, 1 come out as
    // second, third, first.
    std::ranges::stable_sort(matching, {}, [](const Ref<BuildingCoreTypeModel>& row) { return row->AcquisitionOrder; });
    return matching;
}

Ref<BuildingCoreTypeModel> BuildingsCoreTypeModel::GetFirstMatchingBuilding(BuildingType type,
                                                                            std::optional<Element> element) const {
    const auto matching = GetMatchingBuildings(type, element);
    return matching.empty() ? nullptr : matching.front();
}

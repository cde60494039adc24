#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "game/meta/model/element.h"

#include <optional>
#include <string>
#include <vector>

enum class BuildingType { Habitat, Farm };

/// What a building produces.
struct ResourceBuildingData {
    std::string ResourceType;
    /// The most that it holds.
    int ResourceCap = 0;
    /// For each hour. A habitat's comes from its dragon instead.
    float ResourceRate = 0;
};

/// One building that can be bought.
class BuildingCoreTypeModel : public Velder::Object {
public:
    /// Any text but exactly "habitat" is a farm.
    static ::BuildingType TypeFromString(const std::string& text);

    /// The element counts only for a habitat, and only when it is given.
    bool Matches(::BuildingType type, std::optional<Element> element) const;

    int Id = 0;
    /// How many of its kind the player must own for it to be offered.
    int AcquisitionOrder = 0;
    const ::BuildingType BuildingType;
    std::string BuyResourceType = "s";
    int BuyResourceAmount = 0;
    /// The resource path of its template.
    std::string IslandViewAsset;
    std::string NameTID;
    ::ResourceBuildingData ResourceBuildingData;

protected:
    explicit BuildingCoreTypeModel(::BuildingType type) : BuildingType(type) {}
};

class HabitatBuildingTypeModel final : public BuildingCoreTypeModel {
public:
    explicit HabitatBuildingTypeModel(::Element element)
        : BuildingCoreTypeModel(::BuildingType::Habitat), Element(element) {}

    const ::Element Element;
};

class FarmBuildingTypeModel final : public BuildingCoreTypeModel {
public:
    FarmBuildingTypeModel() : BuildingCoreTypeModel(::BuildingType::Farm) {}
};

/// The buildings that can be bought, by id.
class BuildingsCoreTypeModel final : public Velder::Object {
public:
    static constexpr int kNoBuilding = -1;

    /// A repeated id throws.
    explicit BuildingsCoreTypeModel(const std::vector<Velder::Ref<BuildingCoreTypeModel>>& buildings);

    Velder::Ref<BuildingCoreTypeModel> GetBuildingType(int id) const { return _buildings.GetOr(id); }
    /// By rising `AcquisitionOrder`.
    std::vector<Velder::Ref<BuildingCoreTypeModel>> GetMatchingBuildings(BuildingType type,
                                                                         std::optional<Element> element) const;
    Velder::Ref<BuildingCoreTypeModel> GetFirstMatchingBuilding(BuildingType type,
                                                                std::optional<Element> element) const;

private:
    Velder::OrderedMap<int, Velder::Ref<BuildingCoreTypeModel>> _buildings;
};

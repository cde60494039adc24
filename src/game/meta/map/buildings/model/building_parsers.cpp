/*
 * Converts attribute data into the models for purchasable buildings, island nodes and the player's
 * own buildings. The first two parsers build a fresh model from a list of rows on each call. The
 * third refills the model it was constructed with and can also serialize one, using the same four
 * keys in both directions. A failure part way through a list leaves no half-filled result behind.
 */
#include "game/meta/map/buildings/model/building_parsers.h"

#include "game/meta/map/buildings/model/building_placements_core_type_model.h"
#include "game/meta/map/buildings/model/buildings_core_model.h"
#include "game/meta/model/parsing/parse_utils.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

Ref<BuildingCoreTypeModel> CreateBuildingType(const Ref<AttrDic>& row) {
    Ref<BuildingCoreTypeModel> building;
    // The type picks the class to create: whatever is not a habitat becomes a farm, and the
    // element column is read for habitats alone.
    if (BuildingCoreTypeModel::TypeFromString(row->GetValue("type")->ToString()) == BuildingType::Habitat) {
        building = Make<HabitatBuildingTypeModel>(ParseUtils::ParseElement(row->GetValue("element")->ToString()));
    } else {
        building = Make<FarmBuildingTypeModel>();
    }
    building->Id = row->GetValue("id")->ToInt();
    building->AcquisitionOrder = row->GetValue("amount_owned")->ToInt();
    building->BuyResourceAmount = row->GetValue("cost")->ToInt();
    building->IslandViewAsset = row->GetValue("asset_name")->ToString();
    building->NameTID = row->GetValue("name_key")->ToString();
    // BuildingType is not assigned in this function; it comes from the object created above, so
    // the class and the resource data cannot disagree.
    const bool farm = building->BuildingType == BuildingType::Farm;
    // A farm row with capacity 500 and food_hour 60 gives "f", 500 and 60. A habitat row with the
    // same capacity gives "c", 500 and 0, and its food_hour is not read: a habitat's rate comes
    // from its dragon, in HabitatBuilding::GetCurrentResources.
    building->ResourceBuildingData = {
        .ResourceType = farm ? "f" : "c",
        .ResourceCap = row->GetValue("capacity")->ToInt(),
        .ResourceRate = farm ? row->GetValue("food_hour")->ToFloat() : 0,
    };
    return building;
}

Ref<BuildingPlacementCoreTypeModel> CreatePlacement(const Ref<AttrDic>& row) {
    auto placement = Make<BuildingPlacementCoreTypeModel>();
    placement->NodeId = row->GetValue("id")->ToInt();
    placement->IslandId = row->GetValue("island")->ToInt();
    placement->BuildingType = BuildingCoreTypeModel::TypeFromString(row->GetValue("type")->ToString());
    // An empty element leaves the optional unset, meaning that the node is reserved for none. Text
    // that is present must name a known element.
    if (const std::string element = row->GetValue("element")->ToString(); !element.empty()) {
        placement->Element = ParseUtils::ParseElement(element);
    }
    placement->Position = ParseUtils::ParseVector3(row->GetValue("position")->ToString());
    placement->DragonPosition = ParseUtils::ParseVector3(row->GetValue("dragon_position")->ToString());
    return placement;
}

// Shared by Parse and Serialize. Changing a key makes records written under the old one
// unreadable.
constexpr const char* AttrKeyNodeId = "node_id";
constexpr const char* AttrKeyBuildingId = "building_id";
constexpr const char* AttrKeyDragon = "dragon";
constexpr const char* AttrKeyLastCollection = "last_collection";

} // namespace

Ref<BuildingsCoreTypeModel> BuildingsCoreTypeModelParser::Parse(const Ref<Attr>& data) {
    std::vector<Ref<BuildingCoreTypeModel>> rows;
    for (const auto& node : data->AsList()) {
        rows.push_back(CreateBuildingType(node->AsDic()));
    }
    return Make<BuildingsCoreTypeModel>(rows);
}

Ref<BuildingPlacementsCoreTypeModel> BuildingPlacementsCoreTypeModelParser::Parse(const Ref<Attr>& data) {
    BuildingPlacementsCoreTypeModel::List placements;
    for (const auto& node : data->AsList()) {
        placements.push_back(CreatePlacement(node->AsDic()));
    }
    return Make<BuildingPlacementsCoreTypeModel>(placements);
}

Ref<BuildingsCoreModel> BuildingsCoreModelParser::Parse(const Ref<Attr>& data) {
    // Read everything first, so that a repeated node leaves the player's buildings as they were.
    Velder::OrderedMap<int, Ref<BuildingCoreModel>> buildings;
    for (const auto& node : data->AsList()) {
        const Ref<AttrDic> record = node->AsDic();
        auto building = Make<BuildingCoreModel>();
        building->NodeId = record->GetValue(AttrKeyNodeId)->ToInt();
        building->BuildingId = record->GetValue(AttrKeyBuildingId)->ToInt();
        building->AssignedDragon = record->GetValue(AttrKeyDragon)->ToInt();
        building->TimestampLastResourceCollection = record->GetValue(AttrKeyLastCollection)->ToLong();
        // Throws on a node that is already in the map. With nodes 3, 5 and 3, the third record
        // throws and the assignment below is not reached.
        buildings.Add(building->NodeId, building);
    }
    // The contents are replaced inside the existing model, so whoever already holds that model
    // sees the new buildings; the returned reference is the same object.
    _model->Buildings = std::move(buildings);
    return _model;
}

Ref<Attr> BuildingsCoreModelParser::Serialize(const Ref<BuildingsCoreModel>& model) {
    auto list = Make<AttrList>();
    // Writes the model passed in, which need not be the one that Parse fills.
    for (const auto& [node, building] : model->Buildings) {
        auto record = Make<AttrDic>();
        record->SetValue(AttrKeyNodeId, building->NodeId);
        record->SetValue(AttrKeyBuildingId, building->BuildingId);
        record->SetValue(AttrKeyDragon, building->AssignedDragon);
        record->SetValue(AttrKeyLastCollection, building->TimestampLastResourceCollection);
        list->Add(record);
    }
    return list;
}

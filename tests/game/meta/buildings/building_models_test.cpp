/*
 * Checks how building data is read from JSON and queried: the catalogue rows, the placements on
 * the islands, the buildings a player owns, and what those produce over time. An owned building
 * refers to its catalogue row by building id alone, so counting by type or element needs both the
 * owned model and the rows. The parsers take JSON built inline, and the tests that need a
 * catalogue each parse a fresh copy of the same five rows. Production is computed from plain
 * values and a given time, without the clock.
 */
#include "game/meta/map/buildings/model/building_parsers.h"
#include "game/meta/map/buildings/model/building_placements_core_type_model.h"
#include "game/meta/map/buildings/model/building_production.h"
#include "game/meta/map/buildings/model/buildings_core_model.h"

#include "support/json.h"

#include <gtest/gtest.h>

using namespace Velder;
using Testing::JsonValue;

namespace {

Ref<BuildingsCoreTypeModel> Rows() {
    // The spellings are deliberate: the mixed cases of the elements must all be read, while
    // "Habitat" with a capital must not count as "habitat". Costs run against the listing order of
    // 11 and 12, so that a sort by cost would show.
    return BuildingsCoreTypeModelParser().Parse(JsonValue(R"([
        {"type": "habitat", "id": 10, "amount_owned": 1, "cost": 5, "element": "fire", "capacity": 120},
        {"type": "habitat", "id": 11, "amount_owned": 0, "cost": 3, "element": "Water", "capacity": 100},
        {"type": "habitat", "id": 12, "amount_owned": 0, "cost": 2, "element": "FIRE", "capacity": 80},
        {"type": "Habitat", "id": 20, "amount_owned": 0, "cost": 4, "capacity": 50, "food_hour": 60},
        {"type": "farm", "id": 21, "amount_owned": 1, "cost": 6, "capacity": 70, "food_hour": 30}])"));
}

} // namespace

TEST(BuildingModelsTest, OnlyExactlyHabitatIsAHabitat) {
    const auto rows = Rows();
    ASSERT_EQ(rows->GetBuildingType(20)->BuildingType, BuildingType::Farm);
    EXPECT_FLOAT_EQ(rows->GetBuildingType(20)->ResourceBuildingData.ResourceRate, 60);
    EXPECT_EQ(rows->GetBuildingType(20)->ResourceBuildingData.ResourceType, "f");
    const auto habitat = rows->GetBuildingType(10).As<HabitatBuildingTypeModel>();
    // Stops here if the row is not a habitat, since the lines below dereference the cast's result.
    ASSERT_TRUE(habitat);
    EXPECT_EQ(habitat->Element, Element::Fire);
    EXPECT_EQ(habitat->ResourceBuildingData.ResourceType, "c");
    EXPECT_EQ(habitat->BuyResourceType, "s");
    EXPECT_EQ(habitat->BuyResourceAmount, 5);
}

TEST(BuildingModelsTest, AHabitatRowNeedsAKnownElementAndIdsMustNotRepeat) {
    // A habitat without an element is refused rather than given a default, and so is one whose
    // element has an unknown name.
    EXPECT_ANY_THROW(BuildingsCoreTypeModelParser().Parse(JsonValue(R"([{"type": "habitat", "id": 1}])")));
    EXPECT_ANY_THROW(
        BuildingsCoreTypeModelParser().Parse(JsonValue(R"([{"type": "habitat", "id": 1, "element": "Mud"}])")));
    EXPECT_ANY_THROW(BuildingsCoreTypeModelParser().Parse(JsonValue(R"([{"id": 1}, {"id": 1}])")));
}

TEST(BuildingModelsTest, MatchingRowsGoByAcquisitionOrder) {
    const auto rows = Rows();
    const auto ids = [](const std::vector<Ref<BuildingCoreTypeModel>>& list) {
        std::vector<int> result;
        for (const auto& row : list) {
            result.push_back(row->Id);
        }
        return result;
    };
    // The row not yet owned comes first: 12 has amount_owned 0 and 10 has 1.
    EXPECT_EQ(ids(rows->GetMatchingBuildings(BuildingType::Habitat, Element::Fire)), (std::vector{12, 10}));
    // Cost does not decide: 11 costs 3 and still precedes 12, which costs 2. Both have
    // amount_owned 0 and keep their listed order, and 10 follows with 1.
    EXPECT_EQ(ids(rows->GetMatchingBuildings(BuildingType::Habitat, std::nullopt)), (std::vector{11, 12, 10}));
    // The element narrows habitats only; farms carry none, so asking for fire still returns both.
    EXPECT_EQ(ids(rows->GetMatchingBuildings(BuildingType::Farm, Element::Fire)), (std::vector{20, 21}));
    EXPECT_EQ(rows->GetFirstMatchingBuilding(BuildingType::Habitat, Element::Water)->Id, 11);
    EXPECT_FALSE(rows->GetFirstMatchingBuilding(BuildingType::Habitat, Element::Ice));
}

TEST(BuildingModelsTest, NodesReadTheirElementAndPositions) {
    const auto nodes = BuildingPlacementsCoreTypeModelParser().Parse(JsonValue(R"([
        {"id": 1, "island": 1, "type": "habitat", "element": "FIRE", "position": "1,0,2", "dragon_position": "3,0,4"},
        {"id": 2, "island": 2, "type": "farm", "element": ""},
        {"id": 3, "island": 1, "type": "habitat", "element": "fire"}])"));
    const auto first = nodes->GetBuildingPlacementByNodeId(1);
    EXPECT_EQ(first->BuildingType, BuildingType::Habitat);
    EXPECT_EQ(first->Element, Element::Fire);
    EXPECT_FLOAT_EQ(first->Position.z, 2);
    EXPECT_FLOAT_EQ(first->DragonPosition.x, 3);
    const auto farm = nodes->GetBuildingPlacementByNodeId(2);
    // An empty element reads as no element, and a missing position as zero, where a position with
    // two of its three numbers throws.
    EXPECT_FALSE(farm->Element);
    EXPECT_FLOAT_EQ(farm->Position.x, 0);
    EXPECT_EQ(nodes->GetPlacementsForIsland(1).size(), 2u);
    EXPECT_ANY_THROW(BuildingPlacementsCoreTypeModelParser().Parse(JsonValue(R"([{"id": 1, "position": "1,2"}])")));
}

TEST(BuildingModelsTest, OwnedBuildingsSurviveSavingInOrder) {
    auto owned = Make<BuildingsCoreModel>();
    BuildingsCoreModelParser parser(owned);
    // A null save is an empty set of buildings, and it is written back as an empty list.
    EXPECT_EQ(parser.Parse(JsonValue("null"))->Buildings.size(), 0u);
    EXPECT_EQ(parser.Serialize(owned)->AsList()->Count(), 0);

    parser.Parse(JsonValue(R"([{"node_id": 5, "building_id": 10, "dragon": 3, "last_collection": 1700000000123},
                          {"node_id": 2, "building_id": 10}])"));
    const auto saved = parser.Serialize(owned);
    // A second, empty model shows that what is checked came from the saved JSON. The parser fills
    // the model it was constructed with.
    auto reloaded = Make<BuildingsCoreModel>();
    BuildingsCoreModelParser(reloaded).Parse(saved);
    ASSERT_EQ(reloaded->Buildings.size(), 2u);
    // Node 5 was listed before node 2, so the buildings keep their insertion order and are not
    // sorted by node id.
    EXPECT_EQ(reloaded->Buildings.begin()->first, 5);
    // The value does not fit in 32 bits, so a narrower type anywhere on the way would alter it.
    EXPECT_EQ(reloaded->GetBuildingByNodeId(5)->TimestampLastResourceCollection, 1700000000123);
    // Both buildings have id 10; the lookup returns the first in order.
    EXPECT_EQ(reloaded->GetBuildingById(10)->NodeId, 5);
    EXPECT_EQ(reloaded->GetBuildingByDragonAssignment(3)->NodeId, 5);
}

TEST(BuildingModelsTest, ARepeatedNodeLeavesTheBuildingsAsTheyWere) {
    auto owned = Make<BuildingsCoreModel>();
    BuildingsCoreModelParser parser(owned);
    parser.Parse(JsonValue(R"([{"node_id": 1, "building_id": 10}])"));
    // The failure comes only at the second record, so the records read before it must not have
    // replaced the buildings already held.
    EXPECT_ANY_THROW(parser.Parse(JsonValue(R"([{"node_id": 2}, {"node_id": 2}])")));
    EXPECT_TRUE(owned->GetBuildingByNodeId(1));
}

TEST(BuildingModelsTest, AddingOnAnOccupiedNodeChangesNothing) {
    auto owned = Make<BuildingsCoreModel>();
    const auto first = owned->AddNewBuilding(4, 10);
    EXPECT_EQ(first->AssignedDragon, 0);
    // A new building must not start at 0: production would count from then and the building could
    // be full at once.
    EXPECT_GT(first->TimestampLastResourceCollection, 0);
    // The occupied node's own building is returned, and the id 21 passed here is ignored.
    EXPECT_EQ(owned->AddNewBuilding(4, 21), first);
    EXPECT_EQ(first->BuildingId, 10);
}

TEST(BuildingModelsTest, ABuildingWhoseRowHasLeftCountsForNothing) {
    const auto rows = Rows();
    auto owned = Make<BuildingsCoreModel>();
    owned->AddNewBuilding(1, 10);
    owned->AddNewBuilding(2, 12);
    // No row has id 999, so this building matches no type, yet it stays in the model.
    owned->AddNewBuilding(3, 999);
    owned->AddNewBuilding(4, 21);
    EXPECT_EQ(owned->GetAmountOfMatchingBuildings(BuildingType::Habitat, Element::Fire, *rows), 2);
    EXPECT_EQ(owned->GetAmountOfMatchingBuildings(BuildingType::Habitat, std::nullopt, *rows), 2);
    EXPECT_EQ(owned->GetAmountOfMatchingBuildings(BuildingType::Farm, std::nullopt, *rows), 1);
    EXPECT_TRUE(owned->GetBuildingByNodeId(3));
}

TEST(BuildingModelsTest, FarmsAndHabitatsProduceUpToTheirCapacity) {
    const std::int64_t now = 1'000'000;
    BuildingCoreModel building;
    building.TimestampLastResourceCollection = 0;
    // Capacity 50, at 60 an hour, which is one unit a minute.
    const ResourceBuildingData farm{"f", 50, 60};
    EXPECT_EQ(BuildingProduction::Food(farm, building, now), 50);
    // Fractions are dropped and the total is capped: 59 seconds give 0, 61 give 1, and 100 hours
    // would give 6000 but stop at 50. A collection time 30 seconds ahead of now gives 0, not a
    // negative amount.
    for (const auto& [ago, food] : std::vector<std::pair<int, int>>{{59, 0}, {61, 1}, {100 * 3600, 50}, {-30, 0}}) {
        building.TimestampLastResourceCollection = now - ago;
        EXPECT_EQ(BuildingProduction::Food(farm, building, now), food) << ago;
    }

    // The habitat's own rate is 0; coins accrue at the rate passed to the call, and only with a
    // dragon assigned. At 100 an hour, 90 minutes would make 150 and are capped at 120, while 30
    // minutes make 50.
    const ResourceBuildingData habitat{"c", 120, 0};
    building.TimestampLastResourceCollection = now - 90 * 60;
    EXPECT_EQ(BuildingProduction::Coins(habitat, building, 100, now), 0);
    building.AssignedDragon = 7;
    EXPECT_EQ(BuildingProduction::Coins(habitat, building, 100, now), 120);
    building.TimestampLastResourceCollection = now - 30 * 60;
    EXPECT_EQ(BuildingProduction::Coins(habitat, building, 100, now), 50);
}

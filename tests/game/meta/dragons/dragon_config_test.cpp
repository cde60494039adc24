/*
 * Feeds small JSON sheets to the dragon config parsers and checks the models they return. The
 * cases cover how loosely cell values may be written, which input makes a parse throw, and what a
 * look-up gives when no row matches: an empty reference or a plain number, depending on the model.
 */
#include "game/meta/dragons/config/dragon_config_parsers.h"

#include "support/json.h"

#include <gtest/gtest.h>

using namespace Velder;
using Testing::JsonValue;

namespace {

// Wraps the rows in a sheet with a single tab and points the parser at that tab, so rows "[]"
// become {"dragons": []}. The rows are pasted in as raw JSON and must be a complete array.
Ref<DragonsTypeModel> ParseDragons(std::string_view rows, const std::string& tab = "dragons") {
    DragonsTypeModelParser parser;
    parser.DragonsTabName = tab;
    return parser.Parse(JsonValue(std::string(R"({")") + tab + "\": " + std::string(rows) + "}"));
}

} // namespace

TEST(DragonConfigTest, ReadsEveryFieldOfADragonRow) {
    const auto dragons = ParseDragons(R"([{"id": 7, "elements": ",fire,,WATER,", "breeding_time": 60,
        "hatching_time": 30, "duplicate_coins": 25, "chips_number": 12, "attempts_min": 1, "attemptHs_max": 4,
        "asset_name": "Dragons/Models/steam", "asset_name_egg": "egg_steam", "semidurable_receiving_egg": "3",
        "parents_level_req": 2, "gold_production": "g1", "food_req": "f1", "asset_name_portrait": "p_steam",
        "dragon_name": "LID_STEAM", "dragon_desc": "LID_STEAM_DESC", "map_position": "1.5,0,-2",
        "map_rotation": "", "map_scale": "1,1,1"}])");
    const auto dragon = dragons->GetDragonTypeById(7);
    ASSERT_TRUE(dragon);
    // Empty pieces between commas are skipped and letter case is ignored, so ",fire,,WATER," gives
    // just Fire and Water.
    EXPECT_EQ(dragon->Elements, (std::vector{Element::Fire, Element::Water}));
    EXPECT_EQ(dragon->BreedingTime, 60);
    EXPECT_EQ(dragon->HatchingTime, 30);
    EXPECT_EQ(dragon->DuplicatedCoins, 25);
    EXPECT_EQ(dragon->ChipsNumber, 12);
    EXPECT_EQ(dragon->AttemptsMax, 4);
    EXPECT_EQ(dragon->SemidurableRewardsIds, std::vector{3});
    EXPECT_EQ(dragon->ParentRequirement, 2);
    EXPECT_EQ(dragon->GoldProductionSet, "g1");
    EXPECT_EQ(dragon->FoodRequirementSet, "f1");
    EXPECT_EQ(dragon->DragonName, "LID_STEAM");
    EXPECT_EQ(dragon->Description, "LID_STEAM_DESC");
    // Asset() keeps only the part after the last slash: "Dragons/Models/steam" becomes "steam".
    EXPECT_EQ(dragon->Asset(), "steam");
    EXPECT_FLOAT_EQ(dragon->MapPosition.x, 1.5f);
    EXPECT_FLOAT_EQ(dragon->MapPosition.z, -2);
    // The row's map_rotation is an empty string, which reads as zero rather than failing the
    // parse.
    EXPECT_FLOAT_EQ(dragon->MapRotation.y, 0);
    EXPECT_FLOAT_EQ(dragon->MapScale.y, 1);
}

TEST(DragonConfigTest, TimedItemRewardsComeAsANumberATextOrAList) {
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"12", {12}}, {"\"12\"", {12}}, {"[12, 13]", {12, 13}}, {"\"\"", {}}};
    for (const auto& [value, expected] : cases) {
        // The value goes in unquoted, so each case carries its own JSON type: 12 is a number and
        // "\"12\"" a string. An empty string means no rewards, not a reward with id 0.
        const auto dragons = ParseDragons(R"([{"id": 1, "semidurable_receiving_egg": )" + value + "}]");
        EXPECT_EQ(dragons->GetDragonTypeById(1)->SemidurableRewardsIds, expected) << value;
    }
}

TEST(DragonConfigTest, TheParserReadsTheTabOfItsMapVariant) {
    DragonsTypeModelParser parser;
    const auto sheet = JsonValue(R"({"dragons": [{"id": 1}], "dragons_core": [{"id": 2}, {"id": 3}]})");
    // With no tab name set, the parser reads "dragons_core", which has two rows here against one
    // in "dragons".
    EXPECT_EQ(parser.Parse(sheet)->Count(), 2);
    parser.DragonsTabName = "dragons";
    EXPECT_TRUE(parser.Parse(sheet)->GetDragonTypeById(1));
    // A sheet without the tab gives an empty model instead of an error.
    EXPECT_EQ(parser.Parse(JsonValue(R"({})"))->Count(), 0);
}

TEST(DragonConfigTest, AnUnknownElementOrARepeatedIdFailsTheParse) {
    EXPECT_ANY_THROW(ParseDragons(R"([{"id": 1, "elements": "Fire,Mud"}])"));
    EXPECT_ANY_THROW(ParseDragons(R"([{"id": 1}, {"id": 1}])"));
    EXPECT_ANY_THROW(ElementsTypeModelParser().Parse(JsonValue(R"([{"element_name": "Smoke"}])")));
}

TEST(DragonConfigTest, ElementsMatchInOrderAndTheFirstRowWins) {
    const auto dragons = ParseDragons(R"([{"id": 1, "elements": "Fire,Water", "asset_name": "a/one"},
        {"id": 2, "elements": "Fire,Water", "asset_name": "two"}, {"id": 3, "elements": "Water"}])");
    EXPECT_EQ(dragons->GetDragonTypeByElements({Element::Fire, Element::Water})->Id, 1);
    // The element list is compared as a whole and in order, so neither the swapped pair nor Fire
    // alone finds a row.
    EXPECT_FALSE(dragons->GetDragonTypeByElements({Element::Water, Element::Fire}));
    EXPECT_FALSE(dragons->GetDragonTypeByElements({Element::Fire}));
    EXPECT_EQ(dragons->GetDragonTypeByAsset("a/one")->Id, 1);
    // The look-up by asset takes the full text of the cell, folder included, unlike the shortened
    // name that Asset() returns.
    EXPECT_FALSE(dragons->GetDragonTypeByAsset("one"));
    // Rows keep the order of the tab.
    std::vector<int> ids;
    for (const auto& [id, row] : *dragons) {
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector{1, 2, 3}));
}

TEST(DragonConfigTest, FeedingAndGoldLookUpsByTheirSetAndLevel) {
    const auto food = FoodRequirementsTypeModelParser().Parse(JsonValue(R"([
        {"id": 1, "set": "a", "level": 1, "food_per_step": 5}, {"id": 2, "set": "a", "level": 2, "food_per_step": 8},
        {"id": 3, "set": "a", "level": 4, "food_per_step": 9}, {"id": 4, "set": "b", "level": 1, "food_per_step": 1}])"));
    EXPECT_EQ(food->GetFoodStep("a", 2), 8);
    // Set "a" has no row for level 3, and the gap gives 0 instead of borrowing from level 2 or 4.
    EXPECT_EQ(food->GetFoodStep("a", 3), 0);
    // The maximum is one above the highest level with a row, as each row holds the food for
    // leaving its level: 4 gives 5. A set with no rows stays at level 1.
    EXPECT_EQ(food->GetMaxLevelPerSet("a"), 5);
    EXPECT_EQ(food->GetMaxLevelPerSet("none"), 1);

    const auto gold = GoldProductionsTypeModelParser().Parse(
        JsonValue(R"([{"id": 1, "set": "g", "level": 1, "gold_per_hour": 40}, {"id": 2, "set": "g", "level": 1,
                 "gold_per_hour": 99}])"));
    // Two rows share set "g" and level 1 under different ids; this parses, and the first one wins,
    // so 40 and not 99.
    EXPECT_EQ(gold->GetProductionPerHour("g", 1), 40);
    EXPECT_EQ(gold->GetProductionPerHour("g", 2), 0);
}

TEST(DragonConfigTest, AttemptsAndElementsAreLookedUpExactly) {
    const auto attempts = AttemptsTypeModelParser().Parse(
        JsonValue(R"([{"dragons_owned": 5, "attempts_to_new": 3}, {"dragons_owned": 10, "attempts_to_new": 6}])"));
    EXPECT_EQ(attempts->GetAttempsByDragonAmount(10)->Attempts, 6);
    // Seven lies between the rows for 5 and 10, and is not rounded to either of them.
    EXPECT_FALSE(attempts->GetAttempsByDragonAmount(7));

    const auto elements =
        ElementsTypeModelParser().Parse(JsonValue(R"([{"element_name": "iCe", "icon_name": "ice"}])"));
    EXPECT_EQ(elements->GetElementByType(Element::Ice)->IconName, "ice");
    EXPECT_FALSE(elements->GetElementByType(Element::Fire));
}

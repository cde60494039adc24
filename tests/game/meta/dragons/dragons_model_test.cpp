/*
 * Checks how a player's dragons are loaded, saved, obtained and fed against a small configuration.
 * The fixture builds that configuration once per test, and Load parses stored JSON into the shared
 * `_dragons`, which the tests then read directly. Rules such as the lowest level, the top level
 * and the starting place come from the stored entry and the configured type together, so the
 * expected numbers below follow from the tables in the constructor.
 */
#include "game/meta/dragons/config/dragon_config_parsers.h"
#include "game/meta/dragons/owned/dragons_model_parser.h"
#include "game/meta/model/config_model.h"

#include "support/json.h"

#include <gtest/gtest.h>

using namespace Velder;
using Testing::JsonValue;

namespace {

// Three types cover the cases: 1 has a food set and a map place, 2 has neither, and 3 is a type
// whose stored dragons are dropped.
class DragonsModelTest : public ::testing::Test {
protected:
    DragonsModelTest() {
        ConfigTables tables;
        DragonsTypeModelParser dragons;
        // The table here is keyed "dragons", so the parser must be told its name before it parses.
        dragons.DragonsTabName = "dragons";
        tables.Dragons = dragons.Parse(JsonValue(R"({"dragons": [
            {"id": 1, "elements": "Fire", "asset_name": "Dragons/fire", "food_req": "four", "map_position": "1,2,3"},
            {"id": 2, "elements": "Water", "asset_name": "Dragons/water", "food_req": "none"},
            {"id": 3, "elements": "Ice", "asset_name": ""}]})"));
        tables.FoodRequirements = FoodRequirementsTypeModelParser().Parse(JsonValue(R"([
            {"id": 1, "set": "four", "level": 1}, {"id": 2, "set": "four", "level": 2},
            {"id": 3, "set": "four", "level": 3}, {"id": 4, "set": "four", "level": 4}])"));
        tables.Globals.Add("FEEDING_STEPS", JsonValue("3"));
        // The members' initialisers run before this body, so `_config` already exists. The tables
        // are moved away and must not be used after this line.
        _config->Init(std::move(tables));
    }

    // The parser fills the `_dragons` it is given, so most tests ignore the returned reference.
    Ref<DragonsModel> Load(std::string_view json) {
        return DragonsModelParser(_dragons, _config).Parse(JsonValue(json));
    }

    Ref<ConfigModel> _config = Make<ConfigModel>();
    Ref<DragonsModel> _dragons = Make<DragonsModel>();
};

} // namespace

TEST_F(DragonsModelTest, ALevelBelowOneReadsAndWritesBackAsOne) {
    Load(R"([{"id": 1, "level": 0, "name": "Ember"}, {"id": 2, "level": -3, "name": "Drop"}])");
    EXPECT_EQ(_dragons->GetDragonById(1)->Level(), 1);
    // The saved list keeps the loaded order, so entry 0 is dragon 1 (stored as 0) and entry 1 is
    // dragon 2 (stored as -3).
    const auto saved = DragonsModelParser(_dragons, _config).Serialize(_dragons)->AsList();
    EXPECT_EQ(saved->Get(0)->AsDic()->GetValue("level")->ToInt(), 1);
    EXPECT_EQ(saved->Get(1)->AsDic()->GetValue("level")->ToInt(), 1);
}

TEST_F(DragonsModelTest, StoredDragonsWithoutAConfiguredTypeOrModelAreDropped) {
    Load(R"([{"id": 2, "name": "Drop"}, {"id": 99, "name": "Gone"}, {"id": 3, "name": "NoModel"},
             {"id": 1, "name": "Ember"}])");
    ASSERT_EQ(_dragons->Count(), 2);
    std::vector<int> order;
    for (const auto& [id, dragon] : _dragons->Dragons) {
        order.push_back(id);
    }
    // Dragon 99 has no configured type, and 3 has one but still goes. The survivors stay in stored
    // order, 2 before 1, not sorted by id.
    EXPECT_EQ(order, (std::vector{2, 1}));
}

TEST_F(DragonsModelTest, SavingAndLoadingKeepsEveryValueAndTheOrder) {
    Load(R"([{"id": 2, "level": 3, "feed_step": 2, "name": "Drop", "position": [1, 2, 3], "rotation": [0, 90, 0]},
             {"id": 1, "name": "Ember"}])");
    const auto saved = DragonsModelParser(_dragons, _config).Serialize(_dragons);
    // A fresh model, so that each value read below can only have come from the saved data.
    auto reloaded = Make<DragonsModel>();
    DragonsModelParser(reloaded, _config).Parse(saved);
    ASSERT_EQ(reloaded->Count(), 2);
    // Drop was stored first, so the first entry must be dragon 2 again.
    const auto drop = reloaded->Dragons.begin()->second;
    EXPECT_EQ(drop->Id(), 2);
    EXPECT_EQ(drop->Level(), 3);
    EXPECT_EQ(drop->FeedStep, 2);
    EXPECT_EQ(drop->DragonName, "Drop");
    EXPECT_FLOAT_EQ(drop->Position.z, 3);
    EXPECT_FLOAT_EQ(drop->Rotation.y, 90);
}

TEST_F(DragonsModelTest, FeedingRaisesTheLevelAtTheConfiguredStep) {
    Load("[]");
    const auto dragon = _dragons->ObtainDragonModel(_config->Dragons->GetDragonTypeById(1), "Ember");
    // This is the FEEDING_STEPS value of the configuration.
    EXPECT_EQ(dragon->TotalFeedingSteps, 3);
    EXPECT_FALSE(dragon->Feed());
    EXPECT_FALSE(dragon->Feed());
    // Feed returns true only on the feeding that raises the level: steps 1 and 2 return false, the
    // third returns true, sets the step back to 0 and takes the level from 1 to 2.
    EXPECT_TRUE(dragon->Feed());
    EXPECT_EQ(dragon->FeedStep, 0);
    EXPECT_EQ(dragon->Level(), 2);
}

TEST_F(DragonsModelTest, MaxLevelFollowsTheFoodSet) {
    Load("[]");
    const auto fire = _dragons->ObtainDragonModel(_config->Dragons->GetDragonTypeById(1), "Ember");
    const auto water = _dragons->ObtainDragonModel(_config->Dragons->GetDragonTypeById(2), "Drop");
    // The set "four" has rows for levels 1 to 4, each leading to the next level, so the top is 5.
    // The set "none" has no rows, so dragon 2 starts at its top level, 1.
    EXPECT_EQ(fire->MaxLevel, 5);
    EXPECT_FALSE(fire->IsMaxLevel());
    EXPECT_EQ(water->MaxLevel, 1);
    EXPECT_TRUE(water->IsMaxLevel());
}

TEST_F(DragonsModelTest, ObtainingAnOwnedDragonKeepsItsRecord) {
    Load(R"([{"id": 1, "level": 4, "name": "Ember"}])");
    const auto type = _config->Dragons->GetDragonTypeById(1);
    const auto owned = _dragons->GetDragonById(1);
    // The very same record comes back, and the name passed in is ignored because the dragon
    // already has one.
    EXPECT_EQ(_dragons->ObtainDragonModel(type, "Other"), owned);
    EXPECT_EQ(owned->DragonName, "Ember");
    EXPECT_EQ(owned->Level(), 4);

    const auto water = _dragons->ObtainDragonModel(_config->Dragons->GetDragonTypeById(2), "Drop");
    EXPECT_EQ(water->Level(), 1);
    EXPECT_EQ(_dragons->Count(), 2);
    // The type's asset is "Dragons/water", yet the lookup takes just the last part of that path.
    EXPECT_EQ(_dragons->GetDragonByAsset("water"), water);
}

TEST_F(DragonsModelTest, AStoredDragonWithoutAPlaceStandsInItsTypesPlaceAndOneWithAPlaceKeepsIt) {
    Load(R"([{"id": 1, "name": "Ember"}, {"id": 2, "name": "Drop", "position": [0, 0, 0], "rotation": [0, 0, 0]}])");
    // Ember's entry has no position, so she takes her type's map_position "1,2,3", which makes y 2
    // and z 3.
    EXPECT_FLOAT_EQ(_dragons->GetDragonById(1)->Position.y, 2);
    EXPECT_FLOAT_EQ(_dragons->GetDragonById(1)->Position.z, 3);
    EXPECT_FLOAT_EQ(_dragons->GetDragonById(2)->Position.y, 0) << "a stored place, even the origin, holds";
}

TEST_F(DragonsModelTest, ANewDragonStandsInItsTypesPlace) {
    Load("[]");
    const auto dragon = _dragons->ObtainDragonModel(_config->Dragons->GetDragonTypeById(1), "Ember");
    // The place comes from map_position for a dragon obtained in play too, not just for one read
    // from storage.
    EXPECT_FLOAT_EQ(dragon->Position.y, 2);
}

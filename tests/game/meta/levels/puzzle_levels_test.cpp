/*
 * Parses a small level table and the player's list of levels, and checks what is kept, defaulted
 * or dropped. The configured table comes first: the player's parser looks each id up in it, links
 * the player's level to the configured row, and leaves out ids it does not find. Writing the list
 * back shows exactly which levels survived.
 */
#include "framework/data/attributes/attr.h"
#include "game/meta/levels/puzzle_level_parsers.h"
#include "game/meta/model/config_model.h"
#include "support/json.h"
#include "support/log_recorder.h"

#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro::Attributes;
using Testing::JsonText;
using Testing::JsonValue;

namespace {

// One row with nearly everything set, one with most keys absent, and one whose objective matches
// no known type.
const char* const kTable = R"([
  {"id": 4, "level_path": "Levels/4", "moves": 22, "coin_reward": 30, "objective_1": "apples",
   "objective_1_amount": 12, "objective_2": "", "objective_3": "Order_Red", "objective_3_amount": 5,
   "hints": "3,7,12", "is_hard": true, "chips_multiplier": 1.5},
  {"id": 9, "level_path": "Levels/9", "moves": 30},
  {"id": 11, "objective_1": "dragons"}
])";

} // namespace

TEST(PuzzleLevelsTest, ARowGivesItsObjectivesInAnyCaseItsHintsAndItsNumbers) {
    const Ref<PuzzleLevelTypeModel> row = PuzzleLevelTypeModelParser().Parse(JsonValue(kTable)->AsList()->Get(0));
    EXPECT_EQ(row->Id, 4);
    EXPECT_EQ(row->LevelPath, "Levels/4");
    EXPECT_EQ(row->Moves, 22);
    EXPECT_EQ(row->CoinReward, 30);
    // Names match whatever their case: "apples" gives APPLES and "Order_Red" gives ORDER_RED. An
    // empty name, as in the second objective, gives NONE and is no error.
    EXPECT_EQ(row->Objective1Type, Match3ObjectiveType::APPLES);
    EXPECT_EQ(row->Objective1Amount, 12);
    EXPECT_EQ(row->Objective2Type, Match3ObjectiveType::NONE);
    EXPECT_EQ(row->Objective3Type, Match3ObjectiveType::ORDER_RED);
    EXPECT_EQ(row->Objective3Amount, 5);
    EXPECT_EQ(row->Hints, (std::vector<int>{3, 7, 12}));
    EXPECT_TRUE(row->IsHardLevel);
    EXPECT_FLOAT_EQ(row->ChipsMultiplier, 1.5f);

    // Absent keys read as nothing.
    const Ref<PuzzleLevelTypeModel> plain = PuzzleLevelTypeModelParser().Parse(JsonValue(kTable)->AsList()->Get(1));
    EXPECT_EQ(plain->Objective1Type, Match3ObjectiveType::NONE);
    EXPECT_TRUE(plain->Hints.empty());
    EXPECT_FALSE(plain->IsHardLevel);
}

TEST(PuzzleLevelsTest, TheTableLeavesOutARowWithAnUnknownObjectiveAndCountsMinusOneOnceDisposed) {
    const Testing::LogRecorder log;
    const Ref<PuzzleLevelsTypeModel> levels = PuzzleLevelsTypeModelParser().Parse(JsonValue(kTable));
    // Three rows go in; the one with "dragons" is logged and dropped, so one error and two levels
    // remain. A bad row does not stop the rest of the table.
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(levels->Count(), 2);
    EXPECT_EQ(levels->GetPuzzleLevelById(9)->Moves, 30);
    // A dropped id and an id that was never in the table both give null.
    EXPECT_FALSE(levels->GetPuzzleLevelById(11));
    EXPECT_FALSE(levels->GetPuzzleLevelById(5));

    // This reference keeps the row alive past Dispose, which shows that disposing the table also
    // empties the hints of its rows.
    const Ref<PuzzleLevelTypeModel> row = levels->GetPuzzleLevelById(4);
    levels->Dispose();
    EXPECT_EQ(levels->Count(), -1);
    EXPECT_TRUE(row->Hints.empty());

    // An empty table counts 0, so -1 stays distinct as the mark of a disposed one.
    EXPECT_EQ(PuzzleLevelsTypeModelParser().Parse(JsonValue("[]"))->Count(), 0);
}

TEST(PuzzleLevelsTest, ThePlayersListIsWrittenBackAsItWasLessLevelsThatAreNotConfigured) {
    const Ref<ConfigModel> config = Make<ConfigModel>();
    config->PuzzleLevels = PuzzleLevelsTypeModelParser().Parse(JsonValue(kTable));
    const Ref<PuzzleLevelsModel> model = Make<PuzzleLevelsModel>();
    PuzzleLevelsModelParser parser(model, config);

    // The parser fills the model it was built with and returns that same object, so references
    // already held elsewhere see the new levels.
    const Ref<PuzzleLevelsModel> read = parser.Parse(JsonValue(R"([{"id": 4}, {"id": 9}])"));
    EXPECT_EQ(read, model);
    ASSERT_EQ(model->Count(), 2);
    EXPECT_EQ(model->GetPuzzleLevelById(9)->TypeModel, config->PuzzleLevels->GetPuzzleLevelById(9));
    EXPECT_EQ(JsonText(parser.Serialize(model)), R"([{"id":4},{"id":9}])");

    // A second parse replaces the list instead of adding to it: 4 is gone because it is not in the
    // new text, and 5 because it is not configured.
    parser.Parse(JsonValue(R"([{"id": 9}, {"id": 5}])"));
    EXPECT_EQ(JsonText(parser.Serialize(model)), R"([{"id":9}])");
}

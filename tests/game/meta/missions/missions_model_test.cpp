/*
 * Checks how mission configuration and a player's saved missions are read from JSON, what the
 * resulting model answers about progress, groups and cutscenes, and what it writes back. The
 * fixture's constructor fills `_config` first, because `Load` parses the player's rows against it.
 * The tests then question `_missions`, and two of them pass it through `Serialize` to see the
 * saved form.
 */
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/missions/model/mission_parsers.h"
#include "game/meta/model/config_model.h"

#include "support/json.h"

#include <gtest/gtest.h>

using namespace Velder;
using Testing::JsonValue;

namespace {

// The default set covers the group cases: group 1 has three missions of weight 1, group 2 one
// mission of weight 0, group 3 one of weight 2, and group 4 has none. A change to these rows
// shifts the percentages expected below.
class MissionsModelTest : public ::testing::Test {
protected:
    MissionsModelTest() {
        Configure(R"([
        {"id": 1, "group": 1, "group_weight": 1, "steps": 2, "cutscenes": "intro,meet"},
        {"id": 2, "group": 1, "group_weight": 1, "steps": 1, "requires": 1},
        {"id": 3, "group": 1, "group_weight": 1, "steps": 1, "unlocks_recipes": "4,,7", "receive_an_egg": 9},
        {"id": 4, "group": 2, "group_weight": 0, "steps": 1},
        {"id": 5, "group": 3, "group_weight": 2, "steps": 1}])");
    }

    // Takes just the missions array and wraps it in an object with the same four groups. It may be
    // called again within a test: the later call replaces the missions set by the constructor.
    void Configure(std::string_view missions) {
        ConfigTables tables;
        tables.Missions = MissionsTypeModelParser().Parse(
            JsonValue(std::string(R"({"missions": )") + std::string(missions) + R"(, "groups": [
            {"id": 1, "name": "LID_ISLAND_1", "icon": "i1"}, {"id": 2}, {"id": 3}, {"id": 4}]})"));
        _config->Init(std::move(tables));
    }

    // The parser fills the `_missions` it is given, so most tests drop the returned value and read
    // the field.
    Ref<MissionsModel> Load(std::string_view json) {
        return MissionsModelParser(_missions, _config).Parse(JsonValue(json));
    }

    Ref<ConfigModel> _config = Make<ConfigModel>();
    Ref<MissionsModel> _missions = Make<MissionsModel>();
};

} // namespace

// A list may be written as a single number or as text split at commas. Empty pieces are dropped,
// so `4,,7` gives 4 and 7, but a piece that is no number, as in `2,x`, throws, and so does an id
// used twice.
TEST_F(MissionsModelTest, ListsReadFromCommaSeparatedTexts) {
    const auto config = _config->Missions;
    EXPECT_EQ(config->GetMissionById(2)->MissionsRequired, std::vector{1});
    EXPECT_TRUE(config->GetMissionById(1)->MissionsRequired.empty());
    EXPECT_EQ(config->GetMissionById(3)->UnlockRecipes, (std::vector{4, 7}));
    EXPECT_EQ(config->GetMissionById(1)->Cutscenes, (std::vector<std::string>{"intro", "meet"}));
    EXPECT_EQ(config->GetGroupMissionsById(1).size(), 3u);
    EXPECT_EQ(config->GetGroupById(1)->Name, "LID_ISLAND_1");
    EXPECT_ANY_THROW(MissionsTypeModelParser().Parse(JsonValue(R"({"missions": [{"id": 1}, {"id": 1}]})")));
    EXPECT_ANY_THROW(MissionsTypeModelParser().Parse(JsonValue(R"({"missions": [{"id": 1, "requires": "2,x"}]})")));
}

// Text pieces are not trimmed: ` walk in,,talk ` gives two names that keep their outer spaces. An
// index of -1 gives an empty name instead of failing.
TEST_F(MissionsModelTest, AGroupReadsItsIslandRewardAndListsKeepTheirPiecesAsWritten) {
    const Ref<MissionsTypeModel> config = MissionsTypeModelParser().Parse(JsonValue(R"({"missions": [
        {"id": 1, "group": 1, "requires": "", "dragon_required": ",,", "cutscenes": " walk in,,talk ",
         "island_required": 4, "building_required": 12, "tutorial_trigger_required": 3, "cost": 5},
        {"id": 2, "group": 1, "requires": 1}],
      "groups": [{"id": 1, "complete_island_rewards": {"c": 100, "sd": 5}}, {"id": 2}]})"));
    const Ref<MissionTypeModel> first = config->GetMissionById(1);
    EXPECT_TRUE(first->MissionsRequired.empty());
    EXPECT_TRUE(first->DragonsRequired.empty());
    EXPECT_EQ(first->Cutscenes, (std::vector<std::string>{" walk in", "talk "}));
    EXPECT_EQ(first->CutsceneNameByIdx(-1), "");
    EXPECT_EQ(first->BuildingRequired, 12);
    EXPECT_EQ(first->TutorialTriggerRequired, 3);
    EXPECT_EQ(first->Cost, 5);
    EXPECT_EQ(config->GetMissionById(2)->MissionsRequired, std::vector{1});
    EXPECT_FALSE(config->GetMissionById(3));

    EXPECT_EQ(config->GetGroupById(1)->Rewards->Get("c"), 100);
    EXPECT_EQ(config->GetGroupById(1)->Rewards->Get("sd"), 5);
    // A group without rewards still has a pool, which answers 0, so callers need no null check.
    // Unknown ids differ: a mission comes back as null, while a group throws.
    ASSERT_TRUE(config->GetGroupById(2)->Rewards);
    EXPECT_EQ(config->GetGroupById(2)->Rewards->Get("c"), 0);
    EXPECT_ANY_THROW(config->GetGroupById(9));

    config->Dispose();
    EXPECT_EQ(config->Count(), 0);
    EXPECT_EQ(config->GetGroupById(1)->Id, 1) << "the groups stay";
}

// Mission 1 has both of its steps done and mission 2 none, so one weight of three is complete: 33
// percent. With the other two done it is three of three, 100.
TEST_F(MissionsModelTest, GroupProgressCountsCompletedWeights) {
    Load(R"([{"id": 1, "current_step": 2}, {"id": 2, "current_step": 0}])");
    EXPECT_EQ(_missions->GetProgressForGroup(1), 33);
    EXPECT_FALSE(_missions->IsGroupComplete(1));
    Load(R"([{"id": 1, "current_step": 2}, {"id": 2, "current_step": 1}, {"id": 3, "current_step": 1}])");
    EXPECT_EQ(_missions->GetProgressForGroup(1), 100);
    EXPECT_TRUE(_missions->IsGroupComplete(1));
}

// Step 2 of 2 is reached, but while it is pending the mission counts as active and adds nothing to
// the plain progress. The variant with pending counts its weight: 1 of 3, or 33.
TEST_F(MissionsModelTest, APendingLastStepCountsOnlyWithPending) {
    Load(R"([{"id": 1, "current_step": 2, "pending_progress": true}])");
    const auto mission = _missions->GetMissionById(1);
    EXPECT_FALSE(mission->Completed());
    EXPECT_EQ(_missions->ActiveMissions(), 1);
    EXPECT_EQ(_missions->PendingMission(), mission);
    EXPECT_EQ(_missions->GetProgressForGroup(1), 0);
    EXPECT_EQ(_missions->GetProgressForGroupWithPending(1), 33);
    EXPECT_FALSE(_missions->IsGroupComplete(1));
}

// Group 2 has a total weight of 0, so its progress must be 0 without a division by zero, even with
// its mission done. Group 4 has no missions: its progress is 0, and yet it counts as complete.
TEST_F(MissionsModelTest, GroupsWithoutWeightOrRows) {
    Load(R"([{"id": 4, "current_step": 1}])");
    EXPECT_EQ(_missions->GetProgressForGroup(2), 0);
    EXPECT_EQ(_missions->GetProgressForGroupWithPending(2), 0);
    EXPECT_EQ(_missions->GetProgressForGroup(4), 0);
    EXPECT_TRUE(_missions->IsGroupComplete(4));
}

// With no missions at all, completion holds trivially; the first active id is then 0 and the last
// active mission null, so callers must check before using either.
TEST_F(MissionsModelTest, AnEmptyMissionTab) {
    Configure("[]");
    Load("[]");
    EXPECT_TRUE(_missions->AllMissionsCompleted());
    EXPECT_EQ(_missions->ActiveMissions(), 0);
    EXPECT_EQ(_missions->FirstActiveMissionId(), 0);
    EXPECT_FALSE(_missions->LastActiveMission());
}

TEST_F(MissionsModelTest, SavingKeepsOrderAndValuesAndDropsUnknownMissions) {
    Load(R"([{"id": 3, "current_step": 1, "new": true}, {"id": 77}, {"id": 1, "current_step": 1,
             "pending_progress": true}])");
    ASSERT_EQ(_missions->Count(), 2);
    const auto saved = MissionsModelParser(_missions, _config).Serialize(_missions);
    // Row 3 stays ahead of row 1, as loaded, and flags absent from the input are written out as
    // false. The expected text goes through `JsonValue` too, so its line break and spacing do not
    // matter.
    EXPECT_EQ(saved->ToString(), JsonValue(R"([{"id": 3, "current_step": 1, "pending_progress": false, "new": true},
        {"id": 1, "current_step": 1, "pending_progress": true, "new": false}])")
                                     ->ToString());
}

// The unpaid reward has no field of its own in the saved row: it shares `pending_progress`,
// although the mission itself is already complete.
TEST_F(MissionsModelTest, AnUnpaidIslandRewardIsSavedAsPending) {
    Load(R"([{"id": 1, "current_step": 2}])");
    const auto mission = _missions->GetMissionById(1);
    mission->IslandRewardPending = true;
    EXPECT_TRUE(mission->Completed());
    const auto saved = MissionsModelParser(_missions, _config).Serialize(_missions)->AsList()->Get(0)->AsDic();
    EXPECT_TRUE(saved->GetValue("pending_progress")->ToBool());
}

// `CurrentStep` is the index into the cutscene list: 1 picks `meet`, the second name, and 2 lies
// past the end and gives an empty name.
TEST_F(MissionsModelTest, CutscenesGoByTheStepPlayedNext) {
    Load(R"([{"id": 1, "current_step": 1}])");
    const auto mission = _missions->GetMissionById(1);
    EXPECT_EQ(mission->CurrentCutsceneName(), "meet");
    mission->CurrentStep = 2;
    EXPECT_EQ(mission->CurrentCutsceneName(), "");
    EXPECT_FLOAT_EQ(mission->Progress(), 1);
}

// Groups 1 and 3 are complete, and 3 is the higher. Group 4 has no missions and is not chosen.
// Mission 3 accounts for both unlocked dragons: 7 is in its recipes and 9 is its egg, while 8 is
// in neither.
TEST_F(MissionsModelTest, TheLastCompletedGroupIsTheOneWithTheHighestId) {
    Load(R"([{"id": 1, "current_step": 2}, {"id": 2, "current_step": 1}, {"id": 3, "current_step": 1},
             {"id": 5, "current_step": 1}])");
    EXPECT_EQ(_missions->GetLastCompletedGroup()->Id, 3);
    EXPECT_TRUE(_missions->IsDragonUnlockedById(7));
    EXPECT_TRUE(_missions->IsDragonUnlockedById(9));
    EXPECT_FALSE(_missions->IsDragonUnlockedById(8));
}

// Rows without `current_step` start at 0, so missions 2 and 5 are active. The first, 2, belongs to
// group 1, which supplies the text, the icon and the 33 percent earned by mission 1.
TEST_F(MissionsModelTest, TheCurrentGroupIsThatOfTheFirstActiveMission) {
    Load(R"([{"id": 1, "current_step": 2}, {"id": 2}, {"id": 5}])");
    EXPECT_EQ(_missions->FirstActiveMissionId(), 2);
    EXPECT_EQ(_missions->GroupText(), "LID_ISLAND_1");
    EXPECT_EQ(_missions->GroupIcon(), "i1");
    EXPECT_EQ(_missions->GroupProgress(), 33);
    EXPECT_EQ(_missions->LastActiveMission()->Id(), 5);
}

/*
 * Feeds small JSON rows to the tutorial parsers and checks the models and conditions that come
 * out. The step parser is also handed a condition family, so a step row yields both its own fields
 * and the conditions it waits for. Conditions are then asked directly with an event name and a
 * payload, with no scene or frame running. Progress is the one model that also makes the way back,
 * through Serialize and a second parse.
 */
#include "game/meta/tutorials/model/tutorial_conditions.h"
#include "game/meta/tutorials/model/tutorial_parsers.h"

#include "support/json.h"

#include <gtest/gtest.h>

using namespace Velder;
using Testing::JsonValue;
using namespace Tessaro::ScriptEvents;

namespace {

Ref<TutorialTriggerTypeModel> Trigger(std::string_view row) {
    return TutorialTriggerTypeModelParser().Parse(JsonValue(row));
}

// The row's "type" picks the child parser. A step row without a type ends up with no conditions,
// as the first step of tutorial "a" shows below.
Ref<ConditionFamilyParser> TutorialConditions() {
    return Make<ConditionFamilyParser>(std::vector<Ref<IChildConditionParser>>{Make<ClickTutorialConditionParser>(),
                                                                               Make<FocusTutorialConditionParser>(),
                                                                               Make<WaitTutorialConditionParser>()});
}

Ref<Tessaro::Attributes::Attr> Click(std::string_view id) {
    return Tessaro::Attributes::AttrDic::Of({{"button_id", std::string(id)}});
}

} // namespace

TEST(TutorialModelsTest, TheMapLevelIsKeptAsTheLevelsWon) {
    const auto first = Trigger(R"({"tutorial_step_tab": "Initial_tutorial", "level_triggered_in_map": 1})");
    // The row names the level about to be played and the model keeps the levels won before it: 1
    // is kept as 0.
    EXPECT_EQ(first->LevelTriggeredInMap, 0);
    EXPECT_EQ(first->Trigger, TutorialTriggerTypeModel::TriggerType::IN_MAP);
    // A level of 0 is kept as -1, which stands for no map level, so the trigger falls back to
    // SPECIFIC.
    for (const char* level : {"0", "\"\""}) {
        const auto none = Trigger(std::string(R"({"level_triggered_in_map": )") + level + "}");
        EXPECT_EQ(none->LevelTriggeredInMap, -1) << level;
        EXPECT_EQ(none->Trigger, TutorialTriggerTypeModel::TriggerType::SPECIFIC) << level;
    }
}

TEST(TutorialModelsTest, TheFirstMomentInOrderDecidesTheTrigger) {
    using Type = TutorialTriggerTypeModel::TriggerType;
    // A mission or a match level goes before the map level, and the start popup goes before a
    // cutscene. A popup level of 0 still counts as given, and a row with only an id is SPECIFIC.
    const std::vector<std::pair<std::string, Type>> cases = {
        {R"({"level_triggered_in_map": 3, "level_triggered_after_mission": 2})", Type::AFTER_MISSION},
        {R"({"level_triggered_in_map": 3, "level_triggered_in_match_level": 4})", Type::STARTING_LEVEL},
        {R"({"level_triggered_startlevel_popup": 0, "trigger_after_cutscene": "end"})", Type::STARTLEVEL_POPUP},
        {R"({"trigger_after_cutscene": "end"})", Type::TRIGGER_AFTER_CUTSCENE},
        {R"({"persist_id": 4})", Type::SPECIFIC},
    };
    for (const auto& [row, type] : cases) {
        EXPECT_EQ(Trigger(row)->Trigger, type) << row;
    }
    // Unlike the map level, the popup's level is kept as written, with nothing taken off.
    EXPECT_EQ(Trigger(R"({"level_triggered_startlevel_popup": 0})")->LevelTriggeredStartLevelPopup, 0);
}

TEST(TutorialModelsTest, TriggerTablesRefuseARepeatedNameAndFindById) {
    const auto table = TutorialsTriggerTypeModelParser().Parse(JsonValue(R"([
        {"tutorial_step_tab": "a", "persist_id": 5, "enabled": true, "sync": true},
        {"tutorial_step_tab": "b", "persist_id": 5}])"));
    EXPECT_TRUE(table->GetTutorialByName("a")->Sync);
    EXPECT_TRUE(table->GetTutorialByName("a")->Enabled);
    // Ids may repeat where names may not: both rows carry 5, and the lookup answers with the
    // earlier one.
    EXPECT_EQ(table->GetTutorialById(5)->TutorialStepTab, "a");
    EXPECT_FALSE(table->GetTutorialByName("c"));
    EXPECT_ANY_THROW(TutorialsTriggerTypeModelParser().Parse(
        JsonValue(R"([{"tutorial_step_tab": "a"}, {"tutorial_step_tab": "a"}])")));
}

TEST(TutorialModelsTest, StepsGroupByTutorialInTabOrder) {
    // The rows of "a" stand on both sides of the row of "b" and their ids run backwards, so
    // grouping must follow the order of the rows: "a" holds ids 9 and 3, "b" holds 1.
    const auto tutorials = TutorialsTypeModelParser(TutorialConditions()).Parse(JsonValue(R"([
        {"id": 9, "tutorial_type": "a", "step_type": "mentor", "enabled": true, "position_offset_arrow": "1,2,3"},
        {"id": 1, "tutorial_type": "b", "step_type": "click_button", "pose_mentor": "Happy"},
        {"id": 3, "tutorial_type": "a", "step_type": "click_button", "type": "click", "element_to_point": "Play",
         "parameters": {"required_left": 2}, "rotation_arrow": 45.5}])"));
    ASSERT_EQ(tutorials->Count(), 2);
    EXPECT_EQ(tutorials->GetTutorialSteps("a")->Count(), 2);
    // The number asked for is the step's place within its tutorial, counted from 0, and not the
    // row's id: place 0 of "a" is the row with id 9.
    const auto first = tutorials->GetStepById("a", 0);
    EXPECT_EQ(first->TutorialId, 9);
    // Fields left out take defaults: the pose is Neutral, an offset is zero and, further down, a
    // step is not enabled.
    EXPECT_EQ(first->PoseMentor, "Neutral");
    EXPECT_FLOAT_EQ(first->PositionOffsetArrow.z, 3);
    EXPECT_FLOAT_EQ(first->PositionOffetMentor.x, 0);
    EXPECT_TRUE(first->Conditions.empty());
    const auto click = tutorials->GetStepById("a", 1);
    EXPECT_EQ(click->TutorialId, 3);
    EXPECT_FALSE(click->Enabled);
    EXPECT_FLOAT_EQ(click->Rotation, 45.5f);
    EXPECT_EQ(click->Parameters->AsDic()->GetValue("required_left")->ToInt(), 2);
    ASSERT_EQ(click->Conditions.size(), 1u);
    // The condition takes its element from the step's own element_to_point.
    EXPECT_TRUE(click->Conditions[0]->Matches("event_condition_click", Click("Play")));
    EXPECT_EQ(tutorials->GetStepById("b", 0)->PoseMentor, "Happy");
    // A place past the last step and an unknown tutorial both give an empty reference, not an
    // exception.
    EXPECT_FALSE(tutorials->GetStepById("a", 2));
    EXPECT_FALSE(tutorials->GetStepById("c", 0));
}

TEST(TutorialModelsTest, OnlyIdsBelowAThousandAreRemembered) {
    auto model = Make<TutorialModel>();
    // The parser works on the model it was built with, so Parse fills that one and its result need
    // not be kept.
    TutorialModelParser parser(model);
    parser.Parse(JsonValue("{}"));
    EXPECT_EQ(parser.Serialize(model)->ToString(), JsonValue(R"({"tutorialsCompleted": []})")->ToString());
    model->CompleteTutorial(999);
    model->CompleteTutorial(1000);
    model->CompleteTutorial(999);
    model->CompleteTutorial(0);
    // Four calls leave two entries, 999 and 0: 1000 is over the limit and the second 999 is a
    // repeat.
    EXPECT_EQ(model->Count(), 2);
    EXPECT_EQ(model->GetTutorialIdByIndex(0), 999);
    // An index past the end answers 0, which is also a valid id and is stored here at index 1.
    // Only Count tells the two apart.
    EXPECT_EQ(model->GetTutorialIdByIndex(5), 0);

    auto reloaded = Make<TutorialModel>();
    TutorialModelParser(reloaded).Parse(parser.Serialize(model));
    EXPECT_TRUE(reloaded->IsTutorialCompleted(0));
    EXPECT_TRUE(reloaded->IsTutorialCompleted(999));
    EXPECT_FALSE(reloaded->IsTutorialCompleted(1000));
}

TEST(TutorialModelsTest, ClickAndFocusConditionsMatchTheirOwnEventAndElement) {
    const auto family = TutorialConditions();
    const auto click = family->Parse(JsonValue(R"({"type": "click", "element_to_point": "Play"})"));
    const auto anyClick = family->Parse(JsonValue(R"({"type": "click"})"));
    const auto focus = family->Parse(JsonValue(R"({"type": "focus", "element_to_point": "Play"})"));
    // A focus event names its element under object_id, where a click uses button_id.
    const auto focused = Tessaro::Attributes::AttrDic::Of({{"object_id", "Play"}});

    EXPECT_TRUE(click->Matches("event_condition_click", Click("Play")));
    EXPECT_FALSE(click->Matches("event_condition_click", Click("Shop")));
    EXPECT_FALSE(click->Matches("event_condition_focus", focused));
    // A missing payload is a plain mismatch, even when the event's name is right.
    EXPECT_FALSE(click->Matches("event_condition_click", nullptr));
    EXPECT_TRUE(anyClick->Matches("event_condition_click", Click("")));
    // A click condition without an element is no wildcard: it accepts a payload that names no
    // button and refuses a click on Play.
    EXPECT_TRUE(anyClick->Matches("event_condition_click", JsonValue("{}")));
    EXPECT_FALSE(anyClick->Matches("event_condition_click", Click("Play")));
    EXPECT_TRUE(focus->Matches("event_condition_focus", focused));
    EXPECT_FALSE(focus->Matches("event_condition_click", Click("Play")));
}

TEST(TutorialModelsTest, AWaitConditionIsMetOnceItsTimeHasPassed) {
    const auto family = TutorialConditions();
    const auto wait = family->Parse(JsonValue(R"({"type": "wait", "waiting_time_before_tap": 1.5})"));
    const auto at = [](float seconds) { return Tessaro::Attributes::AttrDic::Of({{"current_time", seconds}}); };
    EXPECT_FALSE(wait->Matches("", at(1.4f)));
    // The limit is inclusive: 1.4 is too early and 1.5 is enough.
    EXPECT_TRUE(wait->Matches("", at(1.5f)));
    // The event's name plays no part in a wait; only current_time is compared.
    EXPECT_TRUE(wait->Matches("anything", at(3)));
    EXPECT_FALSE(wait->Matches("", nullptr));
    // Without a waiting time the limit is 0, so the condition is met from the start.
    EXPECT_TRUE(family->Parse(JsonValue(R"({"type": "wait"})"))->Matches("", at(0)));
}

/*
 * Checks the goal status that PlayerManager reports for the running level. The status is read
 * through a static call from SessionInfo::current, so a test first makes the fixture's session
 * current and then adds goals to it. Names, requirements and types come back as parallel-looking
 * lists whose lengths can differ.
 */
#include "game/meta/hub/player_manager.h"

#include "game/match3/goals/collection_goal.h"
#include "game/match3/goals/color_collection_goal.h"
#include "game/match3/goals/ingredients_goal.h"
#include "game/match3/goals/panel/target_counter.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/session_info.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

class GoalStatusTest : public Testing::EngineTest {
protected:
    // The current session is global state. Without this reset the next test would start inside a
    // running level, and the test for no level needs none.
    ~GoalStatusTest() override { SessionInfo::current = nullptr; }

    template <class Goal>
    Ref<Goal> AddGoal(const char* type) {
        // The type name is used as the component's key in the spawned description, so it has to
        // name the same class as Goal.
        const Ref<Goal> goal = Spawn(std::string(type) + ": {}")->GetComponent<Goal>();
        session->goals.push_back(goal);
        return goal;
    }

    // Not current until a test says so.
    Ref<SessionInfo> session = Make<SessionInfo>(Make<LevelDesign>());
};

} // namespace

TEST_F(GoalStatusTest, NoRunningLevelHasNoGoals) {
    const PlayerManager::GoalStatus status = PlayerManager::GetGoalStatus();
    EXPECT_TRUE(status.Names.empty());
    EXPECT_TRUE(status.Types.empty());
}

TEST_F(GoalStatusTest, AColourGoalReportsEachColourAndGoalsWithoutATypeAddNone) {
    SessionInfo::current = session;
    const auto colors = AddGoal<ColorCollectionGoal>("ColorCollectionGoal");
    colors->colorTarget = {{ItemColor::Red, 12}, {ItemColor::Blue, 8}};
    AddGoal<CollectionGoal>("CollectionGoal");
    AddGoal<IngredientsGoal>("IngredientsGoal");
    // Set on the class, as targetCount is static and not a value of the spawned goal.
    IngredientsGoal::targetCount = 3;

    const PlayerManager::GoalStatus status = PlayerManager::GetGoalStatus();
    // The colour goal has two targets and so appears twice: 2 + 1 + 1 gives four names.
    EXPECT_EQ(status.Names, (std::vector<std::string>{"ColorCollectionGoal", "ColorCollectionGoal", "CollectionGoal",
                                                      "IngredientsGoal"}));
    ASSERT_EQ(status.Requirements.size(), 4u);
    EXPECT_EQ(status.Requirements[0], "12");
    EXPECT_EQ(status.Requirements[1], "8");
    EXPECT_EQ(status.Requirements[3], "3");
    // CollectionGoal adds no type, so there are three types for four names and the indices do not
    // line up: ARTIFACT is at 2, its goal's name at 3.
    EXPECT_EQ(status.Types,
              (std::vector<Match3ObjectiveType>{Match3ObjectiveType::ORDER_RED, Match3ObjectiveType::ORDER_BLUE,
                                                Match3ObjectiveType::ARTIFACT}));
}

TEST_F(GoalStatusTest, AGoalReachedOnItsCounterAsksForNothingMore) {
    SessionInfo::current = session;
    const auto goal = AddGoal<CollectionGoal>("CollectionGoal");
    const Ref<TargetCounter> counter =
        Spawn("{ TargetCounter: { counter: Amount }, children: { Amount: { Label: {}, ZarnTextPro: {} } } }")
            ->GetComponent<TargetCounter>();
    goal->SetTargetCounter(counter);

    // With a counter attached, the requirement follows what the counter shows.
    counter->ShowValue(1);
    EXPECT_EQ(PlayerManager::GetGoalStatus().Requirements, (std::vector<std::string>{"1"}));
    // The last piece lands: the counter ticks, and the number it hid is no amount still to collect.
    counter->Complete();
    EXPECT_EQ(PlayerManager::GetGoalStatus().Requirements, (std::vector<std::string>{"0"}));
}

/*
 * Runs the goals model through its parsers, from a JSON configuration and a JSON saved state to
 * completed and claimed goals. A test calls Configure first, then Read, which loads the saved
 * goals into the player and initialises the player model; Saved turns the result back into
 * attributes that Read can take again. Script events go in through the fixture's one processor,
 * which the goals parser is given as well. Stub conditions and a stub reward let a test decide
 * what holds and whether a claim is refused. Some tests skip the parsers and build a goal or a
 * condition directly.
 */
#include "game/meta/goals/conditions/condition_container_parsers.h"
#include "game/meta/goals/goal_exceptions.h"
#include "game/meta/goals/goal_parsers.h"

#include "framework/scriptevents/processor/script_event_processor.h"
#include "game/meta/economy/rewards/i_reward.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/model_error.h"
#include "game/meta/model/player_model.h"

#include "support/json.h"

#include <gtest/gtest.h>

using namespace Velder;
using Tessaro::Attributes::Attr;
using Testing::JsonValue;

namespace {

/// Counts its claims, and refuses while told to.
class CountingReward final : public Object, public IReward {
public:
    // A null error means that the reward was granted. The count goes up before the refusal is
    // looked at, so refused attempts count too.
    Ref<ModelError> Obtain(const Ref<PlayerModel>&) override {
        ++Obtained;
        return Refuse ? Make<ModelError>() : nullptr;
    }

    int Obtained = 0;
    bool Refuse = false;
};

class CountingRewardParser final : public Object, public Tessaro::Attributes::IAttrObjParser<Ref<IReward>> {
public:
    // Ignores the attributes and hands out the same reward each time, so a test can steer and
    // count claims through the fixture's _rewards.
    Ref<IReward> Parse(const Ref<Attr>&) override { return Reward; }

    Ref<CountingReward> Reward = Make<CountingReward>();
};

/// A leaf that holds while told to, and matches events named "tick".
class SwitchCondition final : public Object, public IModelCondition {
public:
    int RequiredRepetitions() const override { return 1; }
    bool ValidateEvent(const Ref<PlayerModel>&, const Ref<Attr>&) override { return Holds; }
    bool ValidateModel(const Ref<PlayerModel>&) override { return Holds; }
    // Matching and holding are separate answers: a "tick" reaches the condition even while Holds
    // is false, and then must not count.
    bool Matches(const std::string& name, const Ref<Attr>&) override { return name == "tick"; }

    bool Holds = false;
};

class GoalsModelTest : public ::testing::Test {
protected:
    GoalsModelTest() {
        // "and" and "or" are the only condition types registered, so any other type name in a
        // test's JSON fails to parse.
        _family = Make<ModelConditionFamilyParser>(std::vector<Ref<IChildModelConditionParser>>{
            Make<AndConditionTypeModelParser>(), Make<OrConditionTypeModelParser>()});
    }

    // Has to run before Read, which parses the saved goals against this configuration.
    void Configure(std::string_view goals) {
        ConfigTables tables;
        tables.Goals = GoalsTypeModelParser(_family, _rewards).Parse(JsonValue(goals));
        _config->Init(std::move(tables));
    }

    /// A reading of the player's state: the goals first, then the completed model.
    void Read(const Ref<Attr>& saved) {
        // Parse's result is dropped: the state lands in the player's own Goals, the object handed
        // to the parser. Init must follow, since it works on what was read.
        GoalsModelParser(_player->Goals, _config, _processor, _player).Parse(saved);
        _player->Init();
    }
    void Read(std::string_view saved = "[]") { Read(JsonValue(saved)); }

    Ref<Attr> Saved() {
        return GoalsModelParser(_player->Goals, _config, _processor, _player).Serialize(_player->Goals);
    }

    Ref<ModelConditionFamilyParser> _family;
    Ref<CountingRewardParser> _rewards = Make<CountingRewardParser>();
    Ref<ConfigModel> _config = Make<ConfigModel>();
    Ref<PlayerModel> _player = Make<PlayerModel>();
    Ref<Tessaro::ScriptEvents::ScriptEventProcessor> _processor = Make<Tessaro::ScriptEvents::ScriptEventProcessor>();
};

} // namespace

TEST_F(GoalsModelTest, AGoalWithoutConditionsIsCompletedAtOnce) {
    Configure(R"([{"id": "free", "conditions": []}])");
    // Built by hand with both flags false, so its completion can only come from the empty list of
    // conditions.
    const auto goal = Make<GoalModel>("free", false, false, _config->Goals->GetGoalById("free"));
    EXPECT_TRUE(goal->Completed());
    EXPECT_FLOAT_EQ(GoalsModel::GetGoalProgress(goal), 1);
    // A null goal is accepted and counts as no progress, so callers may pass on a failed lookup.
    EXPECT_FLOAT_EQ(GoalsModel::GetGoalProgress(nullptr), 0);
}

TEST_F(GoalsModelTest, AnEmptyAndCompletesAtTheFirstReadingAndRepetitionsCountReadings) {
    // The two goals also cover both spellings of a condition: "once" nests its members under
    // "value", "thrice" puts them beside the type. Without "repetitions" one is enough.
    Configure(R"([{"id": "once", "conditions": [{"type": "and", "value": {"conditions": []}}]},
                  {"id": "thrice", "conditions": [{"type": "and", "repetitions": 3, "conditions": []}]}])");
    std::vector<std::string> completed;
    // Added before Read, because "once" completes during the reading and a later handler would
    // miss it.
    _player->Goals->GoalCompleted.Add(_player, [&](const Ref<GoalModel>& goal) { completed.push_back(goal->Id); });
    Read();
    EXPECT_EQ(completed, std::vector<std::string>{"once"});
    EXPECT_FALSE(_player->Goals->GetGoalById("thrice")->Completed());
    // One of three repetitions is done after the first reading, so progress is 1/3.
    EXPECT_NEAR(GoalsModel::GetGoalProgress(_player->Goals->GetGoalById("thrice")), 1.0f / 3, 1e-6);

    // Each reading of the saved state adds one; the completed goal is skipped from then on.
    for (int reading = 2; reading <= 3; ++reading) {
        // Saved runs first, as the argument, so the state is written out before it is read back.
        // The count of "thrice" goes from 1 to 2 and then to 3, where it completes.
        Read(Saved());
        EXPECT_EQ(_player->Goals->GetGoalById("thrice")->Completed(), reading == 3) << reading;
    }
    EXPECT_EQ(completed, (std::vector<std::string>{"once", "thrice"}));
    // "once" still shows one repetition after three readings, which proves that a completed goal
    // is no longer counted. Comparing both sides as strings leaves the literal's line breaks out
    // of it.
    EXPECT_EQ(Saved()->ToString(), JsonValue(R"([{"id": "once", "completed": true, "claimed": false,
        "repetitions_validated": [1]}, {"id": "thrice", "completed": true, "claimed": false,
        "repetitions_validated": [3]}])")
                                       ->ToString());
}

TEST_F(GoalsModelTest, AnEmptyOrNeverHoldsAndStaysRegistered) {
    Configure(R"([{"id": "never", "conditions": [{"type": "or", "conditions": []}]}])");
    Read();
    // The lookup gives null although the goal is configured: a goal without progress has no model
    // in the player yet.
    EXPECT_FALSE(_player->Goals->GetGoalById("never"));
    _processor->Process("tick", nullptr);
    EXPECT_FALSE(_player->Goals->GetGoalById("never"));
}

TEST_F(GoalsModelTest, AContainerMayNotHoldMembersWithRepetitions) {
    // The limit applies to members, not to the outer condition: a nested "or" with 2 repetitions
    // is refused, while one with 0 is accepted below.
    EXPECT_ANY_THROW(_family->Parse(JsonValue(R"({"type": "and", "conditions": [{"type": "or", "repetitions": 2}]})")));
    EXPECT_ANY_THROW(_family->Parse(JsonValue(R"({"type": "xor"})")));
    EXPECT_NO_THROW(_family->Parse(JsonValue(R"({"type": "and", "conditions": [{"type": "or", "repetitions": 0}]})")));
}

TEST_F(GoalsModelTest, AnAndRemembersMembersThatHeldOnce) {
    const auto first = Make<SwitchCondition>();
    const auto second = Make<SwitchCondition>();
    AndConditionTypeModel both({first, second}, 1);
    // The members hold one after the other, never together. The first call notes second, the next
    // one finds first, and the "and" is satisfied although second has let go by then. The memory
    // is shared by ValidateModel and ValidateEvent.
    second->Holds = true;
    EXPECT_FALSE(both.ValidateModel(_player));
    second->Holds = false;
    first->Holds = true;
    EXPECT_TRUE(both.ValidateEvent(_player, nullptr));
    EXPECT_TRUE(both.Matches("tick", nullptr));
    EXPECT_FALSE(both.Matches("tock", nullptr));

    // second no longer holds here, so the "or" has no member left to satisfy it.
    OrConditionTypeModel either({second}, 1);
    EXPECT_FALSE(either.ValidateModel(_player));
}

TEST_F(GoalsModelTest, EventsAdvanceARegisteredGoalUntilItCompletes) {
    Configure(R"([{"id": "events", "conditions": [{"type": "and", "repetitions": 2, "conditions": []}]}])");
    // Replace the read condition by one that does not hold against the model, but does for events once told to.
    const auto goalType = _config->Goals->GetGoalById("events");
    const auto leaf = Make<SwitchCondition>();
    // Put in place before Read, so that the goal is registered with this condition. The 2 is
    // repeated because the count belongs to the condition that was replaced.
    goalType->Conditions = {Make<OrConditionTypeModel>(ConditionContainerTypeModel::List{leaf}, 2)};
    Read();
    EXPECT_FALSE(_player->Goals->GetGoalById("events"));
    // The event matches, but the leaf does not hold, so nothing is counted and the goal still has
    // no model.
    _processor->Process("tick", nullptr);
    EXPECT_FALSE(_player->Goals->GetGoalById("events"));
    leaf->Holds = true;
    _processor->Process("tick", nullptr);
    // The leaf would hold now, but "tock" does not match, so the count stays at 1.
    _processor->Process("tock", nullptr);
    EXPECT_EQ(_player->Goals->GetGoalById("events")->RepetitionsValidated, std::vector{1});
    _processor->Process("tick", nullptr);
    EXPECT_TRUE(_player->Goals->GetGoalById("events")->Completed());
    // Its handler is gone.
    _processor->Process("tick", nullptr);
    // Three matching ticks came while the leaf held, yet the count stays at the required 2.
    EXPECT_EQ(_player->Goals->GetGoalById("events")->RepetitionsValidated, std::vector{2});
}

TEST_F(GoalsModelTest, ClaimingObtainsTheRewardOnce) {
    Configure(R"([{"id": "gift", "conditions": [], "reward": {}}, {"id": "locked", "conditions": [
        {"type": "or", "conditions": []}]}])");
    // The saved state is uneven on purpose: "gone" is not configured and is dropped, while
    // "locked" keeps both of its counts although it has one condition.
    Read(R"([{"id": "gift", "completed": true}, {"id": "locked", "repetitions_validated": [0, 4]},
             {"id": "gone", "completed": true}])");
    const auto goals = _player->Goals;
    EXPECT_FALSE(goals->GetGoalById("gone"));
    EXPECT_EQ(goals->GetGoalById("locked")->RepetitionsValidated, (std::vector{0, 4}));
    // A goal that is known but not completed and an id that is unknown fail with different
    // exceptions.
    EXPECT_THROW(goals->ClaimGoal("locked"), GoalNotCompletedException);
    EXPECT_THROW(goals->ClaimGoal("nothing"), GoalNotFoundException);

    int claimed = 0;
    goals->GoalClaimed.Add(_player, [&](const Ref<GoalModel>&) { ++claimed; });
    _rewards->Reward->Refuse = true;
    // A refused reward does not throw. The goal stays unclaimed and GoalClaimed is not raised, so
    // the claim can be tried again.
    goals->ClaimGoal("gift");
    EXPECT_FALSE(goals->GetGoalById("gift")->Claimed);
    _rewards->Reward->Refuse = false;
    goals->ClaimGoal("gift");
    EXPECT_THROW(goals->ClaimGoal("gift"), GoalAlreadyClaimedException);
    // One refused and one granted attempt make 2. The third claim throws before it reaches the
    // reward.
    EXPECT_EQ(_rewards->Reward->Obtained, 2);
    EXPECT_EQ(claimed, 1);
    // Completing a goal twice is an error, not a repeat without effect.
    EXPECT_THROW(goals->GetGoalById("gift")->SetCompleted(true), GoalCompletionException);
}

TEST_F(GoalsModelTest, OutOfRangeConditionsAndTheExceptionText) {
    Configure(R"([{"id": "g", "conditions": [{"type": "or", "conditions": []}]}])");
    GoalModel goal("g", false, false, _config->Goals->GetGoalById("g"));
    // The goal has one condition, so 0 is the only valid index and 1 is just past the end.
    EXPECT_ANY_THROW(goal.OnRepetitionValidated(1));
    EXPECT_STREQ(GoalNotFoundException("g").what(), "GoalNotFoundException - Error in goal \"g\": Goal not found");
}

/*
 * Checks how the coin count after a win climbs with frame time towards the reward. Each step runs
 * one frame of a chosen length, calls the rule's counting step by hand and reads the total kept by
 * the session assistant.
 */
#include "engine/core/reflection/type_builder.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/session_assistant.h"
#include "inert_rule.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

/// A rule that plays nothing: only the coin count after a win is looked at.
class CountingRule final : public Testing::InertRule {
public:
    static void Describe(TypeBuilder<CountingRule>&) {}

    void SetReward(int coins) { _maxCoinsToAdd = coins; }
};
VELDER_REGISTER(CountingRule);

class CoinCountTest : public Testing::EngineTest {
protected:
    CoinCountTest() {
        owner = Spawn("{ active: false, SessionAssistant: {} }")->GetComponent<SessionAssistant>();
        rule = Spawn("{ CountingRule: {} }")->GetComponent<CountingRule>();
    }

    int CoinsAfterFrame(float frameTime) {
        // The frame has to run first, since the counting step goes by its length.
        RunFrames(1, frameTime);
        rule->IncrementCointer();
        return owner->CoinsEarnedThisLevel;
    }

    Ref<SessionAssistant> owner;
    Ref<CountingRule> rule;
};

} // namespace

TEST_F(CoinCountTest, EachStepAddsTheCoinsOfItsFrameTimeUpToTheReward) {
    rule->SetReward(20);
    // The totals fit 120 coins a second, rounded down: 0.05 s gives 6, 0.016 s gives 1.92 and so
    // 1, 0.1 s gives 12. The next 12 are cut to 1 by the reward of 20.
    EXPECT_EQ(CoinsAfterFrame(0.05f), 6);
    EXPECT_EQ(CoinsAfterFrame(0.016f), 7);
    EXPECT_EQ(CoinsAfterFrame(0.1f), 19);
    EXPECT_EQ(CoinsAfterFrame(0.1f), 20);
    EXPECT_EQ(CoinsAfterFrame(0.1f), 20);
}

TEST_F(CoinCountTest, AFastDisplayStillCountsTheWholeReward) {
    rule->SetReward(3);
    // At that rate 1/240 s is half a coin, which would round down to nothing, so a step has to add
    // at least one.
    for (int step = 0; step < 3; ++step) {
        CoinsAfterFrame(1.0f / 240);
    }
    EXPECT_EQ(owner->CoinsEarnedThisLevel, 3);
}

#include "engine/assets/resources.h"
#include "engine/core/time.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/graphics/image.h"
#include "game/match3/hud/end_level_sequence_particle_animation.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

class CoinShowerTest : public Testing::EngineTest {
protected:
    CoinShowerTest() {
        shower = Instantiate(Resources::Load<VelderEntity>("Match3/CoinShower"));
        coins = shower->GetTransform()->Find("Particles/Coins");
    }

    int Released() const {
        int released = 0;
        for (const Ref<Transform>& coin : coins->Children()) {
            released += coin->Entity()->IsActiveSelf() ? 1 : 0;
        }
        return released;
    }

    Ref<VelderEntity> shower;
    Ref<Transform> coins;
};

TEST_F(CoinShowerTest, CoinsLeaveOneByOneAndTheEndComesWithTheLastButOne) {
    int ended = 0;
    Object owner;
    const Ref<Transform> lastCurve = shower->GetTransform()->Find("Curves/Up");
    const Vector3 lastCurveStart = lastCurve->Position();
    shower->GetComponent<EndLevelSequenceParticleAnimation>()->InitSequence({&owner, [&] { ++ended; }},
                                                                            Vector3(0, 300, 0));
    EXPECT_TRUE(shower->GetTransform()->Find("Particles")->Entity()->IsActiveSelf());
    // Ten coins over 1.6 s: one every 0.16 s, which at 60 frames a second is every tenth frame.
    RunSeconds(0.17f);
    EXPECT_EQ(Released(), 1);
    RunSeconds(1.23f);
    EXPECT_EQ(ended, 0) << "eight coins are out";
    RunSeconds(0.15f);
    EXPECT_EQ(ended, 1) << "the ninth is out";
    RunSeconds(0.5f);
    EXPECT_EQ(ended, 1);
    RunSeconds(3);
    EXPECT_EQ(Released(), 0) << "every coin reached the counter and went out";
    EXPECT_EQ(lastCurve->Position(), lastCurveStart) << "the last curve is never drawn";
}

TEST_F(CoinShowerTest, NothingIsReleasedWhileTheGameIsPaused) {
    Object owner;
    shower->GetComponent<EndLevelSequenceParticleAnimation>()->InitSequence({}, Vector3::Zero);
    Time::SetTimeScale(0);
    RunSeconds(1);
    EXPECT_EQ(Released(), 0);
    Time::SetTimeScale(1);
    RunSeconds(0.2f);
    EXPECT_EQ(Released(), 1);
}

} // namespace

/*
 * Runs the coin shower and the end screen in a test engine and checks coins that switch on one
 * after another, an end callback that is raised once, and a coin count that follows the session.
 * Each shower test starts the sequence through InitSequence and then moves time on in steps chosen
 * to fall between two releases, so changing one step shifts the checks after it. The coins are
 * found by their path in the prefab, which ties the tests to its node names. The end screen test
 * uses the GUI fixture, because the popup needs a view stack to open on.
 */
#include "../../gui_test.h"
#include "engine/assets/resources.h"
#include "engine/core/time.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/graphics/image.h"
#include "framework/ui/control/text/tq_text.h"
#include "game/match3/hud/end_level_sequence_particle_animation.h"
#include "game/match3/hud/end_screen_coins_result.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/session/session_assistant.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

class CoinShowerTest : public Testing::EngineTest {
protected:
    CoinShowerTest() {
        shower = Instantiate(Resources::Load<VelderEntity>("Match3/CoinShower"));
        coins = shower->GetTransform()->Find("Particles/Coins");
    }

    // Counts coins that are switched on by their own flag. A coin that has arrived is switched off
    // again, so this is the number in flight, not the number ever released.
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
    // Taken before the sequence starts, because the last check compares the curve with where the
    // prefab put it.
    const Ref<Transform> lastCurve = shower->GetTransform()->Find("Curves/Up");
    const Vector3 lastCurveStart = lastCurve->Position();
    shower->GetComponent<EndLevelSequenceParticleAnimation>()->InitSequence({&owner, [&] { ++ended; }},
                                                                            Vector3(0, 300, 0));
    EXPECT_TRUE(shower->GetTransform()->Find("Particles")->Entity()->IsActiveSelf());
    // Ten coins over 1.6 s: one every 0.16 s, which at 60 frames a second is every tenth frame.
    RunSeconds(0.17f);
    EXPECT_EQ(Released(), 1);
    // Brings the clock to 1.40 s: the eighth coin left at 1.28 s and the ninth is due at 1.44 s.
    RunSeconds(1.23f);
    EXPECT_EQ(ended, 0) << "eight coins are out";
    // Now 1.55 s, after the ninth coin at 1.44 s and before the tenth at 1.60 s.
    RunSeconds(0.15f);
    EXPECT_EQ(ended, 1) << "the ninth is out";
    RunSeconds(0.5f);
    EXPECT_EQ(ended, 1);
    RunSeconds(3);
    EXPECT_EQ(Released(), 0) << "every coin reached the counter and went out";
    EXPECT_EQ(lastCurve->Position(), lastCurveStart) << "the last curve is never drawn";
}

// A shower laid out with one coin or none still ends, once its coins are out, so that the level that waits for it
// goes on to its win.
TEST_F(CoinShowerTest, AShowerOfOneCoinOrNoneStillEndsOnce) {
    for (const int kept : {0, 1}) {
        const Ref<VelderEntity> few = Instantiate(Resources::Load<VelderEntity>("Match3/CoinShower"));
        const Ref<Transform> laidOut = few->GetTransform()->Find("Particles/Coins");
        // DestroyImmediate takes the last child out at once, so ChildCount falls on each pass; a
        // removal put off to the end of the frame would keep this loop turning.
        while (laidOut->ChildCount() > kept) {
            DestroyImmediate(laidOut->Child(laidOut->ChildCount() - 1)->Entity());
        }
        int ended = 0;
        Object owner;
        few->GetComponent<EndLevelSequenceParticleAnimation>()->InitSequence({&owner, [&] { ++ended; }},
                                                                             Vector3(0, 300, 0));
        RunSeconds(2);
        EXPECT_EQ(ended, 1) << kept << " coin(s)";
        RunSeconds(1);
        EXPECT_EQ(ended, 1) << kept << " coin(s)";
    }
}

TEST_F(CoinShowerTest, NothingIsReleasedWhileTheGameIsPaused) {
    Object owner;
    shower->GetComponent<EndLevelSequenceParticleAnimation>()->InitSequence({}, Vector3::Zero);
    Time::SetTimeScale(0);
    RunSeconds(1);
    EXPECT_EQ(Released(), 0);
    Time::SetTimeScale(1);
    // Just 0.2 s of game time has passed, enough for the release at 0.16 s but not for the one at
    // 0.32 s. Had the paused second counted, 1.2 s would have let out seven.
    RunSeconds(0.2f);
    EXPECT_EQ(Released(), 1);
}

using EndScreenTest = Testing::GuiTest;

// The screen comes from its own template through the level popups' factory and counts the level's coins as they come.
TEST_F(EndScreenTest, TheEndScreenOpensOnTheStackAndShowsTheCoinsEarnedSoFar) {
    const Ref<SessionAssistant> owner =
        Spawn("{ active: false, SessionAssistant: {} }")->GetComponent<SessionAssistant>();
    owner->CoinsEarnedThisLevel = 12;
    const Ref<EndScreenCoinsResult> screen = Match3PopupUtils::CreateEndScreenCoinsResult(stack);
    screen->Init(stack);
    RunFrames(2);
    EXPECT_EQ(TopView(), Ref<Tessaro::GUIControl::UIViewController>(screen));
    const Ref<Tessaro::GUIControl::TQText> coins =
        EntityAt(screen, "Frame/Content/Coins/Label")->GetComponent<Tessaro::GUIControl::TQText>();
    EXPECT_EQ(coins->Text(), "x12");
    // Nothing is called on the screen after this change: it has to pick up the new number by
    // itself within a frame.
    owner->CoinsEarnedThisLevel = 30;
    RunFrames(1);
    EXPECT_EQ(coins->Text(), "x30");
    EXPECT_EQ(EntityAt(screen, "Frame/Ribbon/Title")->GetComponent<Tessaro::GUIControl::TQText>()->Text(),
              "Coins earned");
    Shoot("end_screen", {{1280, 720}, {720, 1280}});
}

} // namespace

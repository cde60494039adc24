/*
 * Drives tweens with frames of a chosen length and compares the values they reach with ones worked
 * out by hand. The fixture supplies a lamp, whose colour is tweened and which gathers the words
 * said by callbacks, and a separate transform to move. Most expectations use linear easing, so a
 * value follows directly from the elapsed time. Together the tests cover easing, delays, loops,
 * sequences, paths, endings and tweens authored as components.
 */
#include "engine/core/time.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tweens.h"
#include "lamp.h"
#include "support/engine_test.h"

#include <utility>

using namespace Velder;

VELDER_REGISTER(Lamp);

namespace {

class TweenTest : public Testing::EngineTest {
protected:
    // The callback is tied to the lamp of the moment, but looks up the fixture's `lamp` when it
    // runs. It keeps the bare pointer `word`, so the text must outlive the tween, as a string
    // literal does.
    Callback<> Say(const char* word) {
        return {lamp, [this, word] { lamp->Hear(word); }};
    }

    Ref<Lamp> lamp = VelderEntity::Create()->AddComponent<Lamp>();
    Ref<Transform> mover = VelderEntity::Create()->GetTransform();
};

TEST_F(TweenTest, EasesHaveTheirShapesAndMeetTheirEnds) {
    // Values a quarter of the way in, from the usual formulas: the default gives 1 - 0.75 * 0.75 =
    // 0.4375, as a quadratic ease-out does, and InOutCubic gives 4 * 0.25^3 = 0.0625. InBack is
    // negative because it first pulls back.
    for (const auto& [ease, atQuarter] : {std::pair{Ease::Default, 0.4375f},
                                          {Ease::InQuad, 0.0625f},
                                          {Ease::InOutCubic, 0.0625f},
                                          {Ease::OutSine, 0.3827f},
                                          {Ease::InBack, -0.0641f},
                                          {Ease::OutBounce, 0.4727f}}) {
        EXPECT_NEAR(EvaluateEase(ease, 0.25f), atQuarter, 1e-3) << EnumName(ease);
    }
    for (const Ease ease : EnumValues<Ease>()) {
        EXPECT_NEAR(EvaluateEase(ease, 1e-5f), 0, 0.01) << EnumName(ease);
        // Step holds its start value until the very end, so just before 1 it is still at 0.
        EXPECT_NEAR(EvaluateEase(ease, 1 - 1e-5f), ease == Ease::Step ? 0 : 1, 0.01) << EnumName(ease);
    }
}

// After one second the first fade is halfway from 0 to 1. After two, the second is halfway from 1
// to 0.5, which is 0.75. Had it taken its start value when it was made, it would run from 0 and
// stand at 0.25.
TEST_F(TweenTest, QueuedFadesTakeTheirStartValuesWhenTheirDelaysEnd) {
    lamp->color = Color::Red.WithAlpha(0);
    Tweens::Fade(lamp, 1, 1)->SetEase(Ease::Linear)->SetDelay(0.5f);
    Tweens::Fade(lamp, 0.5f, 1)->SetEase(Ease::Linear)->SetDelay(1.5f);
    RunFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(lamp->color.a, 0.5f);
    RunFrames(4, 0.25f);
    EXPECT_EQ(lamp->color, Color::Red.WithAlpha(0.75f));
}

// Destroying the target and a plain kill both drop the completion callback. Killing with `true`
// jumps to the end value and calls it at once, hence the blue lamp before another frame runs. The
// two seconds afterwards outlast the tweens, so a late callback would be heard.
TEST_F(TweenTest, EndsQuietlyWithItsTargetOrWhenKilled) {
    Tweens::Move(mover, {1, 0}, 1)->OnComplete(Say("moved"));
    Tweens::Scale(lamp->GetTransform(), {2, 2}, 1)->OnComplete(Say("killed"));
    Tweens::Tint(lamp, Color::Blue, 1)->OnComplete(Say("completed"));
    RunFrames(5);
    Destroy(mover->Entity());
    Tweens::KillAllOf(lamp->GetTransform());
    Tweens::KillAllOf(lamp, true);
    EXPECT_EQ(lamp->color, Color::Blue);
    RunSeconds(2);
    EXPECT_EQ(lamp->heard, "completed");
}

// The setter throws on its first use. The error is logged, that tween dies, and the move running
// beside it still arrives.
TEST_F(TweenTest, OneThatThrowsEndsAlone) {
    ExpectLoggedError("broken");
    const Ref<Tween> broken = Tweens::Float(0, 1, 1, [](float) { throw Exception("broken"); });
    Tweens::Move(mover, {3, 0}, 1);
    RunFrames(60);
    EXPECT_FALSE(broken->IsAlive());
    EXPECT_EQ(mover->Position().x, 3);
}

TEST_F(TweenTest, YoyoComesBackAndUnscaledTimeIgnoresAPause) {
    Time::SetTimeScale(0);
    Tweens::DelayedCall(0.1f, Say("late"));
    // Five frames make 1.25 seconds: one second up to 4, then a quarter of the way back, at 3.
    // After 2.5 seconds both legs are over and the mover rests at its start.
    Tweens::LocalMoveAxis(mover, 1, 4, 1)->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo)->SetUnscaledTime();
    RunFrames(5, 0.25f);
    EXPECT_EQ(mover->Position(), Vector3(0, 3));
    RunFrames(5, 0.25f);
    EXPECT_EQ(mover->Position(), Vector3::Zero);
    // The delayed call runs on scaled time, which stands still, so it never comes due.
    EXPECT_EQ(lamp->heard, "");
}

// A popup opened in the frame after a hitch, or in the first one back from the background: that frame's long step went
// by before its entrance began, which plays from its start, a usual frame at a time, rather than ending at once in that
// long step. The frame after counts whole.
TEST_F(TweenTest, ATweenStartedInAFrameAfterAHitchPlaysFromItsStart) {
    lamp->color = Color::Red.WithAlpha(0);
    bool opened = false;
    FrameLoop::On(FramePhase::AfterUpdate).Add(lamp, [&] {
        // The phase runs every frame, and the exchange lets just the first one start the tweens.
        // One tween uses scaled and the other unscaled time, since both clocks must limit the long
        // step.
        if (!std::exchange(opened, true)) {
            Tweens::Fade(lamp, 1, 0.3f)->SetEase(Ease::Linear);
            Tweens::MoveAxis(mover, 0, 3, 0.3f)->SetEase(Ease::Linear)->SetUnscaledTime();
        }
    });
    // A single frame of two seconds, far longer than the 0.3 the tweens last.
    RunFrames(1, 2);
    EXPECT_NEAR(lamp->color.a, Time::UsualFrame / 0.3f, 1e-5);
    EXPECT_NEAR(mover->Position().x, 3 * Time::UsualFrame / 0.3f, 1e-5);
    RunFrames(1, 0.1f);
    EXPECT_NEAR(lamp->color.a, (Time::UsualFrame + 0.1f) / 0.3f, 1e-5);
    EXPECT_NEAR(mover->Position().x, 3 * (Time::UsualFrame + 0.1f) / 0.3f, 1e-5);
}

// One pass takes 0.2 seconds: a at 0, b at 0.05, c at 0.2. A frame of 0.25 therefore runs through
// the first pass and into the second, and the callbacks must still come in order.
TEST_F(TweenTest, ALoopingSequenceKeepsItsOrderThroughLongFrames) {
    Tweens::NewSequence()
        ->AppendCallback(Say("a"))
        ->Append(Tweens::Move(mover, {1, 0}, 0.1f))
        ->Join(Tweens::DelayedCall(0.05f, Say("b")))
        ->Append(Tweens::Move(mover, {0, 2}, 0.1f)->SetRelative())
        ->AppendCallback(Say("c"))
        ->SetLoops(2)
        ->OnComplete(Say("!"));
    RunFrames(3, 0.25f);
    EXPECT_EQ(lamp->heard, "abcabc!");
    // The second pass moves to (1, 0) again before its relative step, so y ends at 2 and not at 4.
    EXPECT_EQ(mover->Position(), Vector3(1, 2));
}

TEST_F(TweenTest, APathIsTravelledEvenlyFromWhereTheTargetStands) {
    // From the origin the path has legs of 1 and 3, so its length is 4. After 0.125 seconds the
    // mover is 0.5 along the first leg and faces x. After 0.5 seconds it has gone 2, which is 1
    // into the second leg. Sharing the time equally between the legs would leave it at the corner.
    Tweens::Path(mover, {{1, 0}, {1, 0, 3}}, 1, {.orientation = PathOrientation::ToPath})->SetEase(Ease::Linear);
    RunFrames(1, 0.125f);
    EXPECT_NEAR(mover->Forward().x, 1, 1e-4);
    RunFrames(3, 0.125f);
    EXPECT_EQ(mover->Position(), Vector3(1, 0, 1));

    const CurvePath arch({{0, 0}, {2, 2}, {4, 0}}, PathType::CatmullRom);
    EXPECT_LT(Vector3::Distance(arch.PointAt(arch.Length() / 2), {2, 2}), 1e-3);
    const Vector3 quarter = arch.PointAt(arch.Length() / 4);
    // A straight leg would have y equal to x here; the curve bulges above it.
    EXPECT_GT(quarter.y, quarter.x + 0.1f);
}

TEST_F(TweenTest, APunchSwingsOutAndSettlesExactly) {
    Tweens::PunchScale(mover, Vector3::One * 0.4f, 0.3f);
    RunFrames(3);
    EXPECT_NEAR(mover->LocalScale().x, 1.4f, 0.01);
    RunFrames(20);
    // Compared exactly, so the scale must be set back to its start and not merely swing close to
    // it.
    EXPECT_EQ(mover->LocalScale().x, 1);
}

TEST_F(TweenTest, AnAuthoredTweenPlaysRewindsAndCallsItsBinding) {
    const Ref<VelderEntity> entity = Spawn(R"(
Lamp: {}
TweenAnimation: { kind: Fade, from: 0, to: 1, delay: 0.5, ease: Linear, autoPlay: true,
                  onComplete: { method: Hear, argument: x } })");
    // Replaces the fixture's lamp, so that the checks below read the one the authored tween acts
    // on.
    lamp = entity->GetComponent<Lamp>();
    const Ref<TweenAnimation> tween = entity->GetComponent<TweenAnimation>();
    // The start value already applies before the first frame, while the delay still runs.
    EXPECT_EQ(lamp->color.a, 0);
    RunFrames(4, 0.25f);
    tween->Pause();
    RunFrames(4, 0.25f);
    // One second less the delay of 0.5 leaves the fade halfway, and the paused second adds
    // nothing.
    EXPECT_EQ(lamp->color.a, 0.5f);
    tween->Play();
    RunFrames(4, 0.25f);
    tween->Rewind();
    RunFrames(4, 0.25f);
    EXPECT_EQ(lamp->color.a, 0);
    tween->Play();
    RunFrames(8, 0.25f);
    // The fade completed once before the rewind and once after it. The rewind itself calls
    // nothing, and the lamp stays dark until the next Play.
    EXPECT_EQ(lamp->heard, "xx");
}

} // namespace

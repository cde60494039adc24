/*
 * Runs view animations on a spawned panel and checks how many frames their routines take and where
 * the panel ends up. The two are separate for tweens: the routine ends after one frame while the
 * tween moves on, so those tests run more time before they look at the end value. The expected
 * numbers rest on frames of a sixtieth of a second.
 */
#include "engine/animation/animation_player.h"
#include "engine/core/time.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/control/transitions/combined_animation.h"
#include "framework/ui/control/transitions/fade_animation.h"
#include "framework/ui/control/transitions/loader.h"
#include "framework/ui/control/transitions/player_animations.h"
#include "framework/ui/control/transitions/rotate_for_ever_animation.h"
#include "framework/ui/control/transitions/tween_animations.h"
#include "framework/ui/control/views/missing_component_exception.h"
#include "ui_test.h"

using namespace Velder;
using namespace Tessaro::GUIControl;
using namespace UiTests;

namespace {

using Transitions = ViewTest;

class TransitionsTest : public ViewTest {
protected:
    // The popup is there to run the routines; the animations themselves are bound to the entity.
    TransitionsTest() {
        entity = Spawn("name: Panel\nRectTransform: { size: [400, 300] }\nCanvasGroup: {}\nTestPopup: {}");
        host = entity->GetComponent<TestPopup>();
        rect = entity->GetTransform().As<RectTransform>();
    }

    /// Frames until the transition ends, or -1 when it has not ended after a hundred.
    int Play(const Ref<UIViewAnimation>& animation, const std::function<void()>& eachFrame = {}) {
        animation->Load(entity);
        // Comes after Load, since the animation has to know its entity before its routine starts.
        const RoutineHandle handle = host->StartRoutine(animation->Animate());
        for (int frames = 0; frames <= 100; ++frames) {
            // Checked before a frame is run, so a routine that ends as it starts counts as 0. One
            // that goes on gets 101 frames before the result is -1, and is still running on the
            // host then.
            if (!handle.IsRunning()) {
                return frames;
            }
            if (eachFrame) {
                // Sees what the frame before has left, and on the first call what the start of the
                // routine has set.
                eachFrame();
            }
            RunFrames(1);
        }
        return -1;
    }

    Ref<VelderEntity> entity;
    Ref<TestPopup> host;
    Ref<RectTransform> rect;
};

TEST_F(TransitionsTest, ASlideComesInFromTheSideAndEndsWhileItsTweenRuns) {
    // The way of 800 takes half a second, or 30 frames, so the first frame moves the panel about
    // 26.7, to roughly -773.
    EXPECT_EQ(Play(Make<SlideAnimation>(0.5f, SlideAnimation::PosType::Left, SlideAnimation::PosType::Center)), 1);
    // One width and one size delta away, and one frame on its way back.
    EXPECT_NEAR(rect->AnchoredPosition().x, -800 + 800 / 60.f / 0.5f, 1);
    RunSeconds(0.5f);
    EXPECT_NEAR(rect->AnchoredPosition().x, 0, 1e-3);

    Play(Make<SlideAnimation>(0.25f, SlideAnimation::PosType::Center, SlideAnimation::PosType::Down));
    RunSeconds(0.3f);
    // Down is the negative direction, and the distance is again twice the size: 2 * 300.
    EXPECT_NEAR(rect->AnchoredPosition().y, -600, 1e-3);
}

TEST_F(TransitionsTest, AnAnchoredMoveGoesOnFromWhereTheRectIs) {
    rect->SetAnchoredPosition({100, 40});
    const Ref<AnchoredPositionAnimationFactory> factory = Make<AnchoredPositionAnimationFactory>();
    factory->Duration = 0.5f;
    factory->FinalPosition = {-100, 40};
    EXPECT_EQ(Play(factory->Create()), 1);
    // 200 units in 30 frames is about 6.7 a frame, so the panel is near 93.3. A move that did not
    // start from the rect's own position would miss this.
    EXPECT_NEAR(rect->AnchoredPosition().x, 100 - 200 / 60.f / 0.5f, 1);
    RunSeconds(0.5f);
    EXPECT_NEAR(rect->AnchoredPosition().x, -100, 1e-3);
}

TEST_F(TransitionsTest, AScaleStartsFromItsInitialScale) {
    const Ref<ScaleAnimationFactory> factory = Make<ScaleAnimationFactory>();
    factory->Duration = 0.2f;
    factory->EaseType = Ease::OutBack;
    // With a result of 1 the callback runs once, before the first frame, and so sees the scale
    // that the start has set.
    EXPECT_EQ(Play(factory->Create(), [&] { EXPECT_LT(rect->LocalScale().x, 1.2f); }), 1);
    // Longer than the duration, because OutBack goes past its end and comes back before it settles
    // on exactly 1.
    RunSeconds(0.25f);
    EXPECT_EQ(rect->LocalScale(), Vector3::One);
}

TEST_F(TransitionsTest, AFadeLastsItsWholeDurationInScaledTime) {
    const Ref<CanvasGroup> group = entity->GetComponent<CanvasGroup>();
    // A fade of no duration still takes two frames, and ends on its final alpha.
    EXPECT_EQ(Play(Make<FadeAnimation>(0, 0.2f, 0.8f)), 2);
    EXPECT_FLOAT_EQ(group->alpha, 0.8f);

    // Half a second is 30 frames, and one more sees the end. The callback makes sure that alpha
    // does not fall below 0 on the way, apart from rounding.
    const int frames = Play(Make<FadeAnimation>(0.5f, 1, 0), [&] { EXPECT_GT(group->alpha, -1e-6f); });
    EXPECT_NEAR(frames, 31, 1);
    EXPECT_FLOAT_EQ(group->alpha, 0);

    Time::SetTimeScale(0);
    // With time standing still the fade makes no progress, so Play gives up.
    EXPECT_EQ(Play(Make<FadeAnimation>(0.5f, 1, 0)), -1);
    Time::SetTimeScale(1);

    // Load itself throws when there is no CanvasGroup, before any routine is started.
    EXPECT_THROW(Make<FadeAnimation>(1, 0, 1)->Load(Spawn("name: Bare")), MissingComponentException);
}

TEST_F(TransitionsTest, ACombinationEndsWithItsLongestMember) {
    // The longest member lasts 6 frames and the combination ends one later. The null member is
    // passed over, and the fade of no duration does not hold it up.
    EXPECT_EQ(Play(Make<CombinedAnimation>(std::vector<Ref<UIViewAnimation>>{
                  Make<FramesAnimation>(2), nullptr, Make<FramesAnimation>(6), Make<FadeAnimation>(0, 0, 1)})),
              7);
    // A factory that was given no members refuses in Create, not later in Load.
    EXPECT_THROW(Make<CombinedAnimationFactory>()->Create(), InvalidOperationException);
}

TEST_F(TransitionsTest, ClipsAndTimelinesNeedTheirPlayers) {
    EXPECT_THROW(Make<VelderLegacyAnimation>(nullptr, "Open", 1)->Load(entity), MissingComponentException);
    EXPECT_THROW(Make<VelderTimelineAnimation>(nullptr)->Load(entity), MissingComponentException);
    entity->AddComponent<AnimationPlayer>();
    // Once the player is there, a null clip is accepted and the routine ends before its first
    // frame.
    EXPECT_EQ(Play(Make<VelderLegacyAnimation>(nullptr, "", 1)), 0);
}

TEST_F(TransitionsTest, ALoaderSpinsOnlyWhileItIsEnabledAndGoesOnWhereItStopped) {
    const Ref<VelderEntity> spinner = Spawn(R"(
name: Spinner
Loader: { _animationFactory: { type: RotateForEverAnimationFactory, _eulerRotation: [0, 0, 90] } }
)");
    RunSeconds(0.5f);
    const float angle = spinner->GetTransform()->LocalEulerAngles().z;
    // Half a second at 90 degrees a second.
    EXPECT_NEAR(angle, 45, 2);
    spinner->SetActive(false);
    // A spinner that kept turning would be near 90 after this time.
    RunSeconds(0.5f);
    spinner->SetActive(true);
    EXPECT_NEAR(spinner->GetTransform()->LocalEulerAngles().z, angle, 2);
    RunSeconds(0.25f);
    // A quarter of a second adds 22.5 to the 45 at which it stopped.
    EXPECT_NEAR(spinner->GetTransform()->LocalEulerAngles().z, 67.5f, 3);
}

TEST_F(TransitionsTest, ASpinStartsUprightUnlessItKeepsItsRotation) {
    for (const bool keep : {false, true}) {
        // Set anew for each pass: the spin that keeps it ends near 80.5, the other starts from 0
        // and ends near 50.5.
        rect->SetLocalEulerAngles({0, 0, 30});
        EXPECT_EQ(Play(Make<RotateForEverAnimation>(Vector3{0, 0, 30}, keep)), -1);
        // A hundred frames and one, at thirty degrees a second.
        EXPECT_NEAR(rect->LocalEulerAngles().z, (keep ? 30 : 0) + 50.5f, 2) << keep;
        // A spin has no end of its own. Left running, the first would turn the panel along with
        // the second.
        host->StopAllRoutines();
    }
}

TEST_F(Transitions, ASlidingPopupCountsAsShownAfterOneFrame) {
    // The appear animation comes from the view's YAML, where the slide lasts half a second, or 30
    // frames.
    const Ref<TestPopup> view = Spawn(R"(
RectTransform: { size: [400, 300] }
TestPopup: { AppearAnimationFactory: { type: SlideAnimationFactory, Duration: 0.5, FromPos: Top } }
)")
                                    ->GetComponent<TestPopup>();
    view->SetupAppearAnimation(nullptr, nullptr);
    view->Show();
    // One frame ends the slide's routine, and the view goes by that, not by the tween that is
    // still moving it.
    RunFrames(1);
    EXPECT_EQ(view->State(), ViewState::Shown);
}

} // namespace

/*
 * Tests how an Animation and its tree of groups and effects keep time, play, and change shape. The
 * tests build animations from indented text, then either edit the step tree directly or play it
 * and read the scale of Box. Local step times are fractions of the parent group, so the seconds
 * quoted in the checks come from multiplying down from the root group's length. Playback advances
 * frame by frame, or follows a ManualClock where a test needs exact moments. CountEnds replaces
 * the end callback and is called before Play, so `ends` counts from the first cycle.
 */
#include "animation_test.h"
#include "engine/core/time.h"
#include "framework/ui/animation/effects/blend/positional_effects.h"
#include "framework/ui/animation/effects/blend/value_effects.h"
#include "framework/ui/animation/effects/trigger/trigger_effects.h"
#include "framework/ui/animation/steps/group.h"

using namespace Velder;
using namespace Tessaro::GUIAnimation;
using namespace AnimationTests;
using AnimStep = Tessaro::GUIAnimation::Step;

namespace {

/// "Pop" scales the box from 1 to 2 over its first second and moves it at once at 0.5 s; `extra` adds fields to
/// the animation.
std::string Pop(const std::string& extra = "", const std::string& effects = "") {
    // `extra` lands inside the braces of Animation, so several fields are separated by commas.
    // `effects` is appended as it is and must bring its own line breaks and indentation.
    return R"(
      Pop:
        Animation: { )" +
           extra + R"( }
        Group: { _stepName: Pop, _endTime: 1 }
        children:
          PopEffects:
            ScaleEffect: { _target: Box, _startValue: 1, _endValue: 2 }
            CallbackEffect: { _target: Box, _startTime: 0.5, _endTime: 0.6, _method: OnEvent }
)" + effects;
}

float ScaleOf(const Ref<Transform>& transform) {
    return transform->LocalScale().x;
}

// GoogleTest builds a new fixture for each test, so `ends` starts from zero every time.
class Animations : public AnimationTest {
protected:
    int ends = 0;
    Object owner;

    void CountEnds(const Ref<Animation>& animation) {
        animation->OnEndCallback = {&owner, [this] { ++ends; }};
    }
};

TEST_F(Animations, TimesOfNestedStepsAreFractionsOfTheirParents) {
    Screen(R"(
      Nested:
        Animation: {}
        Group: { _stepName: Nested, _endTime: 2 }
        children:
          NestedEffects:
            Group: { _stepName: Inner, _startTime: 0.5, _endTime: 1 }
            children:
              InnerEffects:
                ScaleEffect: { _target: Box, _startTime: 0, _endTime: 0.5, _slot: 0 }
                ScaleEffect#2: { _target: Box, _startTime: 0.2, _endTime: 0.5, _slot: 1 }
                ScaleEffect#3: { _target: Box, _slot: 3 }
)");
    const Ref<Animation> animation = AnimationNamed("Nested");
    animation->RefreshAndInit();
    const Ref<Group> inner = Widget("Animations/Nested/NestedEffects")->GetComponent<Group>();
    // A copy of the list, not a reference, so the indexes below keep meaning the same steps while
    // their times are edited.
    const std::vector<Ref<AnimStep>> effects = inner->AnimItems();
    ASSERT_EQ(effects.size(), 3u);

    // The root lasts 2 s, so Inner's 0.5 to 1 covers seconds 1 to 2. The first effect ends halfway
    // through that, at 1.5 s; setting its start to 1.25 s stores (1.25 - 1) / 1 = 0.25.
    EXPECT_FLOAT_EQ(inner->GetStartTime(AnimTimeMode::Global), 1);
    EXPECT_FLOAT_EQ(effects[0]->GetEndTime(AnimTimeMode::Global), 1.5f);
    effects[0]->SetStartTime(1.25f, AnimTimeMode::Global);
    EXPECT_FLOAT_EQ(effects[0]->StartTime(), 0.25f);

    // Inside a group without span no time is lost to a division by nothing.
    inner->SetEndTime(0.5f, AnimTimeMode::Local);
    // Inner now runs from 0.5 to 0.5. A time in seconds cannot be turned into a fraction of that,
    // so start and end both become 0. The span is restored afterwards for the checks that follow.
    effects[2]->SetStartTime(1.25f, AnimTimeMode::Global);
    effects[2]->SetDuration(0.5f, AnimTimeMode::Global);
    EXPECT_EQ(effects[2]->StartTime(), 0);
    EXPECT_EQ(effects[2]->EndTime(), 0);
    inner->SetEndTime(1, AnimTimeMode::Local);

    // Inverting mirrors a step inside its parent: 0.2 to 0.5 becomes 1 - 0.5 = 0.5 to 1 - 0.2 =
    // 0.8. A second inversion brings the first times back.
    effects[1]->Invert(true);
    EXPECT_FLOAT_EQ(effects[1]->StartTime(), 0.5f);
    EXPECT_FLOAT_EQ(effects[1]->EndTime(), 0.8f);
    effects[1]->Invert(true);
    EXPECT_FLOAT_EQ(effects[1]->StartTime(), 0.2f);

    // Lanes 0, 1 and 3 are taken, so 2 is the first gap. The upper bound is inclusive: searching
    // from 5 to 5 can still return 5.
    EXPECT_EQ(inner->GetFirstFreeSlot(0, 999), 2);
    EXPECT_EQ(inner->GetFirstFreeSlot(5, 5), 5);

    // Its items root gone, a group starts again with an empty one.
    DestroyImmediate(inner->ItemsRoot()->Entity());
    // Refresh must follow the destruction: it builds the new items root, named after the step with
    // "Effects" added.
    inner->Refresh();
    EXPECT_TRUE(inner->AnimItems().empty());
    EXPECT_EQ(inner->ItemsRoot()->Entity()->Name(), "InnerEffects");

    // With an empty name the step is called after its full type name. The search from the
    // animation then finds it inside the nested group.
    const Ref<AnimStep> added = inner->AddAnimationItem(TypeOf<PositionEffect>(), "");
    EXPECT_EQ(added->StepName(), "Tessaro.GUIAnimation.PositionEffect");
    EXPECT_EQ(inner->AnimItems().size(), 1u);
    EXPECT_EQ(animation->FindEffectsByType<PositionEffect>().size(), 1u);
}

TEST_F(Animations, CopiesKeepTheirPlaceInTimeInsideTheGroupThatSpansThem) {
    Screen(R"(
      Source:
        Animation: {}
        Group: { _stepName: Source, _endTime: 4 }
        children:
          SourceEffects:
            ScaleEffect: { _target: Box, _startTime: 0.5, _endTime: 0.75 }
            OpacityEffect: { _target: Box, _startTime: 0.25, _endTime: 0.5 }
            Group: { _stepName: Holder }
)");
    const Ref<Animation> animation = AnimationNamed("Source");
    animation->RefreshAndInit();
    const Ref<Transform> items = Widget("Animations/Source/SourceEffects");
    const Ref<Group> holder = items->GetComponent<Group>();
    // In seconds the sources run from 2 to 3 (scale) and from 1 to 2 (opacity). Holder shrinks to
    // cover 1 to 3, which is 0.25 to 0.75 of the 4 s root, and the copies get new fractions inside
    // it so that their seconds stay the same.
    holder->AddAndCopyAnimationItems({items->GetComponent<ScaleEffect>(), items->GetComponent<OpacityEffect>()}, true);

    EXPECT_FLOAT_EQ(holder->StartTime(), 0.25f);
    EXPECT_FLOAT_EQ(holder->EndTime(), 0.75f);
    const std::vector<Ref<AnimStep>>& copies = holder->AnimItems();
    ASSERT_EQ(copies.size(), 2u);
    // In order of their starts, each on the next free lane.
    EXPECT_TRUE(copies[0].Is<OpacityEffect>());
    EXPECT_FLOAT_EQ(copies[0]->GetStartTime(AnimTimeMode::Global), 1);
    EXPECT_FLOAT_EQ(copies[1]->GetEndTime(AnimTimeMode::Global), 3);
    EXPECT_EQ(copies[1]->Slot(), 1);
}

TEST_F(Animations, StepsMoveBetweenGroupsAndAGroupCopiesOrTakesAwayItsWholeSubtree) {
    Screen(R"(
      Tree:
        Animation: {}
        Group: { _stepName: Tree, _endTime: 2 }
        children:
          TreeEffects:
            Group: { _stepName: Left }
            Group#2: { _stepName: Right }
            children:
              LeftEffects:
                ScaleEffect: { _target: Box, _startTime: 0.2, _endTime: 0.6, _stepName: Grow }
                OpacityEffect: { _target: Box }
              RightEffects: {}
)");
    const Ref<Animation> animation = AnimationNamed("Tree");
    animation->RefreshAndInit();
    const Ref<Group> root = Widget("Animations/Tree")->GetComponent<Group>();
    const std::vector<Ref<Group>> groups = Widget("Animations/Tree/TreeEffects")->GetComponents<Group>();
    ASSERT_EQ(groups.size(), 2u);
    const Ref<Group> left = groups[0];
    const Ref<Group> right = groups[1];
    const Ref<ScaleEffect> grow = left->AnimItems().front().As<ScaleEffect>();

    // The receiving group comes first, the giving one second. The step is recreated in the new
    // group and the old one destroyed, which is why the old reference turns false and only the
    // returned one may be used. Left and Right both span the whole root, so the times 0.2 and 0.6
    // need no change.
    const Ref<ScaleEffect> moved = Group::MoveItem(*right, *left, grow);
    ASSERT_TRUE(moved);
    EXPECT_FALSE(grow) << "the moved step leaves its old group";
    EXPECT_EQ(left->AnimItems().size(), 1u);
    ASSERT_EQ(right->AnimItems().size(), 1u);
    EXPECT_EQ(right->AnimItems().front(), moved);
    EXPECT_EQ(moved->StepName(), "Grow");
    EXPECT_FLOAT_EQ(moved->StartTime(), 0.2f);
    EXPECT_FLOAT_EQ(moved->EndTime(), 0.6f);
    EXPECT_FALSE(Group::CopyItem(*left, *left, moved, true)) << "only a group's own step is copied out of it";
    // Scaling by 0.5 takes the end from 0.6 to 0.3; the copy made below must carry this value, not
    // the one from the data.
    moved->ScaleTime(0.5f);
    EXPECT_FLOAT_EQ(moved->EndTime(), 0.3f);

    // A copied group gets children and an items root of its own.
    const Ref<Group> copy = root->AddAnimationItem(TypeOf<Group>(), "Copy").As<Group>();
    // Copy takes over the name as well, so "Copy" becomes "Right". The steps are cloned under the
    // copy's own items root, so later changes to Right's steps do not reach them.
    copy->Copy(*right);
    EXPECT_EQ(copy->StepName(), "Right");
    EXPECT_NE(copy->ItemsRoot(), right->ItemsRoot());
    ASSERT_EQ(copy->AnimItems().size(), 1u);
    EXPECT_NE(copy->AnimItems().front(), moved);
    EXPECT_FLOAT_EQ(copy->AnimItems().front()->EndTime(), 0.3f);
    // A group can be filled only from another group; an effect as source throws.
    EXPECT_THROW(copy->Copy(*moved), InvalidCastException);

    // Taking a group away takes its items root and its steps with it.
    const Ref<Transform> rightItems = right->ItemsRoot();
    // The references held here turn false because the objects behind them are destroyed. One
    // ScaleEffect is left, the clone inside the copied group, since Left gave its own away and
    // kept only the OpacityEffect.
    root->RemoveAnimItem(right);
    EXPECT_FALSE(right);
    EXPECT_FALSE(rightItems);
    EXPECT_FALSE(moved);
    EXPECT_EQ(animation->FindEffectsByType<ScaleEffect>().size(), 1u);
}

TEST_F(Animations, AOnceAnimationEndsAfterItsDelayAndCallsBackOnce) {
    Screen(Pop("_endDelayTime: 0.5"));
    const Ref<Animation> animation = AnimationNamed("Pop");
    CountEnds(animation);
    animation->Play();
    EXPECT_TRUE(animation->IsPlaying());
    // One second of effects plus the 0.5 s delay.
    EXPECT_FLOAT_EQ(animation->GetEndingTime(), 1.5f);

    RunSeconds(1);
    // After one second the blend has reached its end value, but the delay still holds back the
    // finish.
    EXPECT_FLOAT_EQ(ScaleOf(Widget("Box")), 2);
    EXPECT_FALSE(animation->HasFinished());
    EXPECT_TRUE(RunUntil([&] { return animation->HasFinished(); }));
    EXPECT_GE(animation->CurrentTime(), 1.5f);
    // Bounds the overshoot: the end must be noticed within about a frame of 1.5 s.
    EXPECT_LT(animation->CurrentTime(), 1.5f + Step * 1.5f);
    // Running on for another second shows that the callback does not repeat.
    RunSeconds(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(animation->IsPlaying());

    // A negative delay is clamped to 0.
    animation->SetEndDelayTime(-1);
    EXPECT_EQ(animation->EndDelayTime(), 0);
}

TEST_F(Animations, ALoopSnapsBackToTheStartAndCallsBackAtEveryCycle) {
    Screen(Pop("_playMode: Loop, _endDelayTime: 5"));
    const Ref<Animation> animation = AnimationNamed("Pop");
    CountEnds(animation);
    animation->Play();
    // A loop ignores the end delay: the cycle stays 1 s although the data asks for a 5 s delay.
    EXPECT_FLOAT_EQ(animation->GetEndingTime(), 1);
    float smallest = 2;
    // The 200 frames contain three cycle ends and not a fourth. HasFinished stays false
    // throughout, even in the frames where a cycle ends.
    for (int frame = 0; frame < 200; ++frame) {
        RunFrames(1);
        smallest = std::min(smallest, ScaleOf(Widget("Box")));
        EXPECT_FALSE(animation->HasFinished());
    }
    EXPECT_EQ(ends, 3);
    EXPECT_LT(smallest, 1.05f);
}

TEST_F(Animations, APingPongKeepsMovingAtTimeScaleZeroAndTurnsRoundEveryCycle) {
    Screen(Pop("_playMode: PingPong"));
    const Ref<Animation> animation = AnimationNamed("Pop");
    CountEnds(animation);
    // With the time scale at 0, scaled time stands still, so movement here proves that the
    // animation runs on unscaled time.
    Time::SetTimeScale(0);
    animation->Play();
    RunSeconds(0.5f);
    EXPECT_NEAR(ScaleOf(Widget("Box")), 1.5f, 0.05f);
    // Each turn at either end counts as one end: the first leaves the animation inverted, the
    // second facing forwards again.
    EXPECT_TRUE(RunUntil([&] { return ends == 1; }));
    EXPECT_TRUE(animation->IsInverted());
    RunSeconds(0.25f);
    // On its way back from 2 to 1.
    EXPECT_NEAR(ScaleOf(Widget("Box")), 1.75f, 0.05f);
    EXPECT_TRUE(RunUntil([&] { return ends == 2; }));
    EXPECT_FALSE(animation->IsInverted());
    // The time scale is global and would otherwise stay 0 for the tests that run after this one.
    // The EXPECT checks above do not leave the test on failure, so this line is still reached.
    Time::SetTimeScale(1);
}

TEST_F(Animations, ABlendIsAppliedInEveryFrameThatOverlapsItsSpanAndATriggerOnceACycle) {
    Screen(R"(
      Late:
        Animation: {}
        Group: { _stepName: Late, _endTime: 3 }
        children:
          LateEffects:
            ScaleEffect: { _target: Box, _startTime: 0.3333333, _endTime: 0.6666667, _startValue: 1, _endValue: 2 }
            VelderEntityEnablerEffect: { _target: Box, _startTime: 0.1666667, _endTime: 0.2, _startValue: true, _endValue: false, _disableAfterPlay: false }
)");
    const Ref<Animation> animation = AnimationNamed("Late");
    const Ref<ManualClock> clock = Make<ManualClock>();
    animation->SetEditorTimeGetter(clock);
    animation->Play();
    const Ref<Transform> box = Widget("Box");
    // Sets the scale to zero before each frame, so a result of 0 means that the blend did not
    // write in that frame. The calls must go forward in time, because each frame covers the span
    // from the previous moment to the new one.
    const auto at = [&](float seconds) {
        box->SetLocalScale(Vector3::Zero);
        clock->now = seconds;
        RunFrames(1);
        return ScaleOf(box);
    };
    // In seconds the blend runs from 1 to 2 and the trigger starts at 0.5, so at 0.4 neither has
    // acted.
    EXPECT_FLOAT_EQ(at(0.4f), 0);
    EXPECT_TRUE(box->Entity()->IsActiveSelf());
    EXPECT_FLOAT_EQ(at(0.9f), 0);
    // From before the trigger to far beyond it in one frame.
    EXPECT_FALSE(box->Entity()->IsActiveSelf());
    // 0.2 s into a blend of one second from 1 to 2 gives 1.2.
    EXPECT_NEAR(at(1.2f), 1.2f, 1e-4f);
    // The moment 2.3 is past the blend, but the frame began at 1.2 and overlaps it, so the end
    // value 2 is still applied. The next frame, from 2.3 to 2.5, no longer touches it.
    EXPECT_FLOAT_EQ(at(2.3f), 2);
    EXPECT_FLOAT_EQ(at(2.5f), 0);
}

TEST_F(Animations, PlayingBackwardsThenRevertingLeavesTargetsAtTheirForwardStart) {
    Screen(Pop());
    const Ref<Animation> animation = AnimationNamed("Pop");
    animation->PlayBackwards();
    EXPECT_TRUE(animation->IsInverted());
    // Starting backwards places Box at the end value at once, before a frame has run.
    EXPECT_FLOAT_EQ(ScaleOf(Widget("Box")), 2);
    RunSeconds(0.5f);
    EXPECT_NEAR(ScaleOf(Widget("Box")), 1.5f, 0.05f);

    // Turns the animation forwards again, stops it, and puts Box back to 1, not to the 2 it
    // started from when played backwards.
    animation->RevertToOriginal(true);
    EXPECT_FALSE(animation->IsInverted());
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(ScaleOf(Widget("Box")), 1);
}

TEST_F(Animations, StopLeavesTheTargetsWherePlayResetsThem) {
    Screen(Pop());
    const Ref<Animation> animation = AnimationNamed("Pop");
    animation->Play();
    RunSeconds(0.5f);
    animation->Stop();
    const float stopped = ScaleOf(Widget("Box"));
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(ScaleOf(Widget("Box")), stopped);
    // Play resets Box to its start value and the time to 0 immediately; Stop alone kept the scale
    // it had reached.
    animation->Play();
    EXPECT_FLOAT_EQ(ScaleOf(Widget("Box")), 1);
    EXPECT_EQ(animation->CurrentTime(), 0);
}

TEST_F(Animations, ADisabledGroupNeitherBlendsNorFiresButStillResets) {
    Screen(R"(
      Outer:
        Animation: {}
        Group: { _stepName: Outer, _endTime: 1 }
        children:
          OuterEffects:
            Group: { _stepName: Off, _isEnabled: false }
            children:
              OffEffects:
                ScaleEffect: { _target: Box, _startValue: 0.5, _endValue: 3 }
                VelderEntityEnablerEffect: { _target: Box, _startValue: true, _endValue: false }
)");
    const Ref<Animation> animation = AnimationNamed("Outer");
    animation->Play();
    EXPECT_EQ(animation->FindEffectsByType<ScaleEffect>().size(), 1u);
    // Play writes the start value 0.5 even though the group is off. After 1.2 s, past the whole
    // length, the scale has not moved towards 3 and the trigger has not switched Box off. The
    // effect search also looks inside the disabled group.
    EXPECT_FLOAT_EQ(ScaleOf(Widget("Box")), 0.5f);
    RunSeconds(1.2f);
    EXPECT_FLOAT_EQ(ScaleOf(Widget("Box")), 0.5f);
    EXPECT_TRUE(Widget("Box")->Entity()->IsActiveSelf());
}

TEST_F(Animations, APreviewEndsALoopAfterOneCycleAndPlayAtShowsOneMoment) {
    Screen(Pop("_playMode: Loop"));
    const Ref<Animation> animation = AnimationNamed("Pop");
    const Ref<ManualClock> clock = Make<ManualClock>();
    animation->SetEditorTimeGetter(clock);
    animation->Play();
    // With a clock of its own set, the animation counts as a preview: reaching the 1 s length ends
    // it, although its mode is Loop.
    clock->now = 1;
    RunFrames(1);
    EXPECT_FALSE(animation->IsPlaying());

    // PlayAt uses the moment it is given and not the clock, which still stands at 1: a quarter of
    // the way from 1 to 2 is 1.25. It leaves the animation stopped.
    animation->PlayAt(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(Widget("Box")), 1.25f);
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(Animations, AnAnimationWithoutEffectsEndsAtOnceAndOneWithoutRootNever) {
    Screen(R"(
      Empty:
        Animation: {}
        Group: { _stepName: Empty }
      Rootless:
        Animation: {}
)");
    const Ref<Animation> empty = AnimationNamed("Empty");
    CountEnds(empty);
    empty->Play();
    // One frame is enough: with no effects the length counts as nothing, although the group itself
    // spans 0 to 1.
    RunFrames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(empty->HasFinished());
    // Its single group keeps its span, for nothing can be rescaled to no length.
    EXPECT_FLOAT_EQ(empty->Root()->EndTime(), 1);

    const Ref<Animation> rootless = AnimationNamed("Rootless");
    rootless->Play();
    RunFrames(3);
    // The two flags are independent. Without a root group HasFinished is already true, yet
    // playback is not ended, so code waiting for IsPlaying to turn false would go on waiting.
    EXPECT_TRUE(rootless->IsPlaying());
    EXPECT_TRUE(rootless->HasFinished());
}

} // namespace

/*
 * Drives the lookup and entity utilities against small scenes built from indented text, then
 * checks UIToolAnimation, which plays such an animation as a view transition. The Lookup tests
 * build a screen or spawn entities, call a utility by animation name or component type, and
 * compare scales, names, flags and callback counts. The ToolTransitions tests reach the same kind
 * of animations through a popup's factories or by loading a transition directly. Time moves on
 * only through RunFrames, RunSeconds and RunUntil, so checks placed before those calls see what a
 * call did immediately.
 */
#include "../ui_test.h"
#include "animation_test.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/layers.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/animation/utilities/gui_animation_utility.h"
#include "framework/ui/animation/utilities/velder_entity_utility.h"
#include "framework/ui/control/transitions/ui_tool_animation.h"

using namespace Velder;
using namespace Tessaro::GUIAnimation;
using namespace AnimationTests;

namespace {

// Each Describe lists only the field its own class declares. The copy test below depends on that
// split: `base` belongs to Settings and is not repeated by MoreSettings.
class Settings : public Component {
public:
    static void Describe(TypeBuilder<Settings>& type) { type.Field("base", &Settings::base); }
    int base = 0;
};
class MoreSettings final : public Settings {
public:
    static void Describe(TypeBuilder<MoreSettings>& type) { type.Field("own", &MoreSettings::own); }
    int own = 0;
};
class Marker final : public Component {};
VELDER_REGISTER(Settings);
VELDER_REGISTER(MoreSettings);
VELDER_REGISTER(Marker);

// The leading spaces are part of the data: the ToolTransitions tests append this text directly
// after a `children:` line, so it must stay indented deeper than that line. Show starts inactive
// and grows Box from 0 to 1 in 0.5 s; Hide shrinks it from 1 to 0 in 0.25 s.
const std::string kShowAndHide = R"(
      Show:
        active: false
        Animation: {}
        Group: { _stepName: Show, _endTime: 0.5 }
        children:
          ShowEffects:
            ScaleEffect: { _target: Box, _startValue: 0, _endValue: 1 }
      Hide:
        Animation: {}
        Group: { _stepName: Hide, _endTime: 0.25 }
        children:
          HideEffects:
            ScaleEffect: { _target: Box, _startValue: 1, _endValue: 0 }
)";

using Lookup = AnimationTest;

TEST_F(Lookup, AScreenFindsItsAnimationsByNameAndActivatesThem) {
    Screen(kShowAndHide);
    const Ref<Animation> show = GUIAnimationUtility::GetAnimation(screen, "Show");
    ASSERT_TRUE(show);
    EXPECT_EQ(show->Entity()->Name(), "Show");
    EXPECT_TRUE(show->Entity()->IsActiveSelf());
    // ShowEffects exists but carries no Animation, so a matching name is not enough. The next
    // check shows that the search depends on the entity it is given: Box does not lead to the
    // screen's animations.
    EXPECT_FALSE(GUIAnimationUtility::GetAnimation(screen, "ShowEffects"));
    EXPECT_FALSE(GUIAnimationUtility::GetAnimation(Widget("Box")->Entity(), "Show"));

    int calls = 0;
    Object owner;
    const Callback<> count{&owner, [&] { ++calls; }};
    // A name that is not found returns false yet still runs the callback at once, so code waiting
    // for the end is not left hanging.
    EXPECT_FALSE(GUIAnimationUtility::Play(screen, "Missing", count));
    EXPECT_EQ(calls, 1);

    int earlier = 0;
    EXPECT_TRUE(GUIAnimationUtility::Play(screen, "Hide", {&owner, [&] { ++earlier; }}));
    // Playing Hide again replaces the callback of the first call. After 0.3 s, past the 0.25 s
    // length, `earlier` is still 0 and `calls` goes from 1 to 2.
    EXPECT_TRUE(GUIAnimationUtility::Play(screen, "Hide", count));
    RunSeconds(0.3f);
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(calls, 2);

    GUIAnimationUtility::ResetAndPlay(screen, "Show");
    GUIAnimationUtility::StopAllAnimations(screen);
    EXPECT_FALSE(AnimationNamed("Show")->IsPlaying());
    GUIAnimationUtility::SetActiveAllAnimations(screen, false);
    EXPECT_FALSE(Widget("Animations/Hide")->Entity()->IsActiveSelf());
}

TEST_F(Lookup, EntityUtilitiesReachEveryLevel) {
    Screen("", R"(  Top:
    position: [0, 0, 3]
    children: { Middle: { position: [0, 2, 0], children: { Leaf: { position: [1, 0, 0] } } } }
)");
    // Adds the local positions up the chain: (1, 0, 0) + (0, 2, 0) + (0, 0, 3) = (1, 2, 3). A null
    // transform gives zero.
    EXPECT_EQ(VelderEntityUtility::GetAccumulatedLocalPosition(Widget("Top/Middle/Leaf")), Vector3(1, 2, 3));
    EXPECT_EQ(VelderEntityUtility::GetAccumulatedLocalPosition(nullptr), Vector3::Zero);
    GUIAnimationUtility::SetLayerRecursively(Widget("Top")->Entity(), Layers::UI);
    EXPECT_EQ(Widget("Top/Middle/Leaf")->Entity()->Layer(), Layers::UI);

    // The two edges come first and the value last. 15 lies halfway, t = 0.5, and t * t * (3 - 2t)
    // = 0.5; 25 is beyond the upper edge and is clamped to 1.
    EXPECT_FLOAT_EQ(AnimationMathUtility::SmoothStep(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(AnimationMathUtility::SmoothStep(10, 20, 25), 1);
    // The tolerance of IsEquals lies between 0.00005 and 0.0002, while IsZero does not accept even
    // 1e-30 as zero.
    EXPECT_TRUE(AnimationMathUtility::IsEquals(1, 1.00005f));
    EXPECT_FALSE(AnimationMathUtility::IsEquals(1, 1.0002f));
    EXPECT_FALSE(AnimationMathUtility::IsZero(1e-30f));
}

TEST_F(Lookup, ComponentsAreCopiedByTheirOwnMembersAndInsertedInPlace) {
    const Ref<VelderEntity> entity = Spawn("MoreSettings: { base: 1, own: 2 }\nMarker: {}\n");
    const Ref<MoreSettings> copy = Spawn("MoreSettings: {}")->GetComponent<MoreSettings>();
    // The target comes first, the source second. Only fields declared by MoreSettings itself are
    // copied, so `own` becomes 2 while the inherited `base` stays 0 although the source holds 1.
    VelderEntityUtility::GetCopyOf(copy, entity->GetComponent<MoreSettings>());
    EXPECT_EQ(copy->own, 2);
    EXPECT_EQ(copy->base, 0);
    EXPECT_FALSE(VelderEntityUtility::GetCopyOf(Ref<Component>(copy), Ref<Component>(entity->GetComponent<Marker>())));

    // The new component lands between MoreSettings and Marker instead of at the end. Testing index
    // 1 for MoreSettings tells the two apart, since the inserted one is a plain Settings.
    const Ref<Settings> inserted = VelderEntityUtility::AddComponent<Settings>(entity, 1, 1);
    const std::vector<Component*>& components = entity->Components();
    ASSERT_EQ(components.size(), 4u);
    EXPECT_TRUE(dynamic_cast<MoreSettings*>(components[1]));
    EXPECT_EQ(components[2], inserted.Get());
    EXPECT_TRUE(dynamic_cast<Marker*>(components[3]));
    EXPECT_EQ(dynamic_cast<MoreSettings*>(components[1])->own, 2);

    const Ref<VelderEntity> bare = VelderEntity::Create("Bare");
    VelderEntityUtility::CopyVelderEntity(bare, entity);
    EXPECT_EQ(bare->Components().size(), 4u);
}

TEST_F(Lookup, OneAnimationStopsOrGoesBackToItsStartByName) {
    Screen(kShowAndHide);
    ASSERT_TRUE(GUIAnimationUtility::Play(screen, "Hide"));
    RunSeconds(0.1f);
    // Hide is 0.1 s into its 0.25 s, so the scale is near 0.6.
    EXPECT_LT(Widget("Box")->LocalScale().x, 1);
    GUIAnimationUtility::Stop(screen, "Missing");
    EXPECT_TRUE(AnimationNamed("Hide")->IsPlaying());
    GUIAnimationUtility::Stop(screen, "Hide");
    EXPECT_FALSE(AnimationNamed("Hide")->IsPlaying());
    const float stopped = Widget("Box")->LocalScale().x;
    // Together with the first 0.1 s this passes the end of Hide, so an animation still running
    // would have brought the scale to 0.
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(Widget("Box")->LocalScale().x, stopped);

    GUIAnimationUtility::Reset(screen, "Hide");
    EXPECT_FLOAT_EQ(Widget("Box")->LocalScale().x, 1);
    EXPECT_FALSE(AnimationNamed("Hide")->IsPlaying());
}

TEST_F(Lookup, AComponentIsLookedForOnTheObjectAndThenDepthFirstAmongItsChildren) {
    const Ref<VelderEntity> top = Spawn(R"(
name: Top
children:
  First: { children: { Hidden: { active: false, Marker: {} } } }
  Second: { Marker: {} }
)");
    // First is searched to its full depth before Second, so the deeper Marker wins over the
    // shallower one. Being inactive does not exclude Hidden.
    EXPECT_EQ(GUIAnimationUtility::GetComponentRecursiveDown<Marker>(top)->Entity()->Name(), "Hidden");
    const Ref<Marker> own = top->AddComponent<Marker>();
    EXPECT_EQ(GUIAnimationUtility::GetComponentRecursiveDown<Marker>(top), own);
    EXPECT_FALSE(GUIAnimationUtility::GetComponentRecursiveDown<Settings>(top));

    const Ref<RectTransform> pivot = AnimationTransformUtility::CreateRectTransform("Pivot");
    EXPECT_EQ(pivot->Entity()->Name(), "Pivot");
    const Ref<VelderEntity> plain = VelderEntity::Create("Plain");
    const Ref<RectTransform> added = AnimationTransformUtility::GetAddRectTransform(plain);
    ASSERT_TRUE(added);
    // The second call, now through the transform, finds the RectTransform added before and does
    // not create another.
    EXPECT_EQ(AnimationTransformUtility::GetAddRectTransform(plain->GetTransform()), added);

    EXPECT_FLOAT_EQ(AnimationMathUtility::Lerp(2, 10, 0.25f), 4);
    EXPECT_EQ(AnimationMathUtility::Lerp(Vector3(0, 0, 0), Vector3(4, 8, -2), 0.5f), Vector3(2, 4, -1));
    EXPECT_EQ(AnimationMathUtility::Abs(-2.5), 2.5);
}

// Built on the view fixture instead of AnimationTest, so each test spawns its own entity with an
// Animations child holding the shared data.
class ToolTransitions : public UiTests::ViewTest {};

TEST_F(ToolTransitions, APopupFromDataPlaysItsAnimationAndIsShownOnlyAtItsEnd) {
    const Ref<UiTests::TestPopup> view = Spawn(R"(
name: Popup
RectTransform: { size: [400, 300] }
TestPopup:
  AppearAnimationFactory: { type: UIToolAnimationFactory, AnimationName: Show }
  DisappearAnimationFactory: { type: UIToolAnimationFactory, AnimationName: Missing }
children:
  Box: { RectTransform: {} }
  Animations:
    children:
)" + kShowAndHide)
                                             ->GetComponent<UiTests::TestPopup>();
    Record(view);
    const Ref<Transform> box = view->GetTransform()->Find("Box");
    // Both transitions are set up before Show, from the factories named in the data.
    view->SetupAppearAnimation(nullptr, nullptr);
    view->SetupDisappearAnimation(nullptr, nullptr);
    view->Show();
    RunFrames(1);
    EXPECT_EQ(view->State(), ViewState::Appearing);
    EXPECT_LT(box->LocalScale().x, 0.1f);
    // One frame plus 0.45 s is still short of Show's 0.5 s, so the popup must not be Shown yet;
    // the remainder fits in the 0.2 s allowed next.
    RunSeconds(0.45f);
    EXPECT_EQ(view->State(), ViewState::Appearing);
    EXPECT_TRUE(RunUntil([&] { return view->State() == ViewState::Shown; }, 0.2f));
    EXPECT_FLOAT_EQ(box->LocalScale().x, 1);

    // Without that animation there is no transition.
    view->Hide();
    RunFrames(1);
    EXPECT_EQ(view->State(), ViewState::Hidden);
}

TEST_F(ToolTransitions, PlayFacesTheAnimationTheWayItIsAsked) {
    const Ref<VelderEntity> entity =
        Spawn("name: View\nchildren:\n  Box: { RectTransform: {} }\n  Animations:\n    children:\n" + kShowAndHide);
    const Ref<Tessaro::GUIControl::UIToolAnimation> transition = Make<Tessaro::GUIControl::UIToolAnimation>("Show");
    // Until Load has found the animation in an entity there is nothing to turn round, and Revert
    // reports false.
    EXPECT_FALSE(transition->Revert());
    transition->Load(entity);
    EXPECT_TRUE(transition->Revert());
    const Ref<Animation> show = GUIAnimationUtility::GetAnimation(entity, "Show");
    // Passing true plays Show inverted. Before a frame has run, Box already stands at 1, the end
    // value of Show, and it goes down to 0 by the time the routine finishes.
    const RoutineHandle handle = show->StartRoutine(transition->Play(true));
    EXPECT_TRUE(show->IsInverted());
    EXPECT_FLOAT_EQ(entity->GetTransform()->Find("Box")->LocalScale().x, 1);
    EXPECT_TRUE(RunUntil([&] { return !handle.IsRunning(); }, 1));
    EXPECT_FLOAT_EQ(entity->GetTransform()->Find("Box")->LocalScale().x, 0);
    EXPECT_FALSE(show->IsPlaying());
}

} // namespace

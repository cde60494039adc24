/*
 * Drives view controllers through showing, hiding, destruction, adoption by a parent and geometry,
 * and compares their state with the log that the test views write. Taking the log also empties it,
 * so an expectation covers just the events since the last take. Views without an animation finish
 * within the call, while animated ones need frames to be run before their state moves on.
 */
#include "engine/ui/rect_transform.h"
#include "framework/ui/control/views/missing_component_exception.h"
#include "framework/ui/control/views/ui_parent_controller.h"
#include "ui_test.h"

using namespace Velder;
using namespace Tessaro::GUIControl;
using namespace UiTests;

namespace {

using Views = ViewTest;

TEST_F(Views, WithoutTransitionsShowingAndHidingEndWithinTheCall) {
    const Ref<TestScreen> view = View("Map");
    view->Show();
    EXPECT_EQ(view->State(), ViewState::Shown);
    // Showing a view that is already shown must add nothing; the log below has one Appearing and
    // one Shown.
    view->Show();
    view->Hide();
    EXPECT_EQ(view->State(), ViewState::Hidden);
    EXPECT_FALSE(view->Entity()->IsActiveSelf());
    EXPECT_EQ(TakeLog(), "Map:Appearing Map:Shown Map:Disappearing Map:Hidden ");

    view->Hide();
    EXPECT_EQ(TakeLog(), "");
    EXPECT_FALSE(view->Entity()->IsActiveSelf());
}

TEST_F(Views, ATransitionKeepsTheViewOnItsWayUntilItEnds) {
    const Ref<TestPopup> view =
        View<TestPopup>("Shop", R"({ AppearAnimationFactory: { type: FramesAnimationFactory, Frames: 3 },
    DisappearAnimationFactory: { type: FramesAnimationFactory, Frames: 3 } })");
    // The animations have to exist before Show. Without them the view would be Shown when the call
    // returns, and the Appearing state could not be caught.
    view->SetupAppearAnimation(nullptr, nullptr);
    view->SetupDisappearAnimation(nullptr, nullptr);
    view->Show();
    // Asking again on the way must not restart the transition or log a second Appearing.
    view->Show();
    EXPECT_EQ(view->State(), ViewState::Appearing);
    EXPECT_EQ(view->AppearAnimation.As<FramesAnimation>()->boundTo, view->Entity());
    ASSERT_TRUE(RunUntil([&] { return view->State() == ViewState::Shown; }, 1));
    EXPECT_EQ(TakeLog(), "Shop:Appearing Shop:Shown ");

    // A second hide waits for the first instead of disappearing twice.
    view->Hide();
    // One frame into a transition of three, so the next Hide arrives while the view is still
    // disappearing.
    RunFrames(1);
    view->Hide();
    ASSERT_TRUE(RunUntil([&] { return view->State() == ViewState::Hidden; }, 1));
    // Runs on for the length of another whole transition, so that a second disappearance, had the
    // later Hide queued one, would turn up in the log.
    RunFrames(3);
    EXPECT_EQ(TakeLog(), "Shop:Disappearing Shop:Hidden ");
    EXPECT_FALSE(view->Entity()->IsActiveSelf());
}

TEST_F(Views, HidingAtOnceTakesTheStepsThatAreStillMissing) {
    const Ref<TestPopup> view =
        View<TestPopup>("Shop", "{ DisappearAnimationFactory: { type: FramesAnimationFactory, Frames: 5 } }");
    view->SetupDisappearAnimation(nullptr, nullptr);
    view->ShowImmediate();
    view->Hide();
    EXPECT_EQ(view->State(), ViewState::Disappearing);
    // Drops Appearing, Shown and Disappearing, which leaves the next take with just the step that
    // HideImmediate adds.
    TakeLog();
    view->HideImmediate(false);
    EXPECT_EQ(view->State(), ViewState::Hidden);
    EXPECT_EQ(TakeLog(), "Shop:Hidden ");

    view->HideImmediate(false);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(Views, AViewMarkedForDestructionSurvivesWhenItIsShownAgain) {
    const Ref<TestScreen> view = View("Map");
    view->ShowImmediate();
    view->DestroyOnHide = true;
    view->HideImmediate();
    EXPECT_EQ(view->State(), ViewState::Destroyed);
    EXPECT_EQ(TakeLog(), "Map:Appearing Map:Shown Map:Disappearing Map:Hidden Map:Destroying Map:Destroyed ");
    // State and log report the destruction within the call, but the entity is checked after a
    // frame has run.
    RunFrames(1);
    EXPECT_FALSE(view->Entity());

    const Ref<TestScreen> other = View("Shop");
    // Set before showing instead of after it, the mark is cleared by ShowImmediate, so this view
    // ends Hidden and not Destroyed.
    other->DestroyOnHide = true;
    other->ShowImmediate();
    other->HideImmediate();
    EXPECT_EQ(other->State(), ViewState::Hidden);
}

TEST_F(Views, ChildrenBorrowTheTransitionsOfTheirParent) {
    const Ref<TestPopup> withFactory =
        View<TestPopup>("Parent", "{ AppearAnimationFactory: { type: FramesAnimationFactory, Frames: 3 } }");
    const Ref<UIParentController> parent = withFactory->Entity()->AddComponent<UIParentController>();
    parent->AppearAnimationFactory = withFactory->AppearAnimationFactory;

    const Ref<TestScreen> screen = View("Screen");
    const Ref<TestPopup> popup = View<TestPopup>("Popup");
    // Both children are adopted by the same parent, yet its factory gives an animation to the
    // popup and none to the plain screen.
    parent->AddChild(screen);
    parent->AddChild(popup);
    EXPECT_FALSE(screen->AppearAnimation);
    ASSERT_TRUE(popup->AppearAnimation);
    EXPECT_EQ(popup->ParentController, parent);

    // Without a factory the parent's own transition is shared.
    parent->AppearAnimationFactory = nullptr;
    parent->AppearAnimation = Make<FramesAnimation>(1);
    // Adopting the popup again replaces the animation built by the factory with the parent's own
    // object, so the comparison below is one of identity.
    parent->AddChild(popup);
    EXPECT_EQ(popup->AppearAnimation, parent->AppearAnimation);

    // Adopted twice, it still hears its parent once.
    popup->ShowImmediate();
    // A second subscription by the parent would make this 3.
    EXPECT_EQ(popup->ViewEvent.Listeners().size(), 2u);
}

TEST_F(Views, AdoptingNothingFails) {
    const Ref<UIParentController> parent = Spawn("UIParentController: {}")->GetComponent<UIParentController>();
    EXPECT_THROW(
        {
            try {
                parent->AddChild(Ref<UIViewController>());
            } catch (const ArgumentException& error) {
                EXPECT_STREQ(error.what(), "Controller cannot be null.");
                // Thrown on so that the outer EXPECT_THROW still sees it; if it ended here, the
                // check would report that nothing was thrown.
                throw;
            }
        },
        ArgumentException);
    // An entity that exists but carries no view controller fails with a different type than a null
    // controller does.
    EXPECT_THROW(parent->AddChild(Spawn("name: Plain")), MissingComponentException);
}

TEST_F(Views, CreatingAChildAdoptsAnUnownedControllerBelowFirst) {
    const Ref<VelderEntity> root = Spawn(R"(
UIParentController: {}
children:
  Owned: { TestPopup: {} }
  Free: { active: false, TestPopup: {} }
)");
    const Ref<UIParentController> parent = root->GetComponent<UIParentController>();
    const Ref<TestPopup> owned = root->GetTransform()->Find("Owned")->Entity()->GetComponent<TestPopup>();
    // Any parent marks a controller as taken, so pointing it at itself is enough to make
    // CreateChild pass over it.
    owned->ParentController = owned;
    // Owned comes first but is taken, so the search goes on to Free and finds it although it is
    // inactive. The name checked below shows that no new object was made.
    const Ref<TestPopup> child = parent->CreateChild<TestPopup>();
    EXPECT_EQ(child->Name(), "Free");
    EXPECT_EQ(child->ParentController, parent);
}

TEST_F(Views, LoadingMovesAViewUnderTheControllerAboveIt) {
    const Ref<TestScreen> view = View("Map");
    const Ref<TestScreen> parent = View("Parent");
    // The view hangs below the parent's canvas and not directly below the parent, so Load has to
    // search upwards through the hierarchy.
    view->GetTransform()->SetParent(parent->Entity()->GetTransform()->Find("Canvas"));
    view->Load();
    EXPECT_EQ(view->ParentController, parent);

    const Ref<TestPopup> loose = View<TestPopup>("Loose");
    // The opposite direction: here the controller is known and the transform is not, and Load
    // moves the transform directly under the parent's.
    loose->ParentController = parent;
    loose->Load();
    EXPECT_EQ(loose->GetTransform()->Parent(), parent->GetTransform());
}

TEST_F(Views, AViewWithoutParentShowsItselfOnStart) {
    const Ref<TestScreen> view = View("Map");
    // Nobody calls Show here; the first frame has to do it.
    RunFrames(1);
    EXPECT_EQ(view->State(), ViewState::Shown);
}

TEST_F(Views, GeometryWorksOnTheChildrenOfTheCanvases) {
    const Ref<TestScreen> view = View("Map");
    EXPECT_EQ(view->Size(), (Vector2{400, 300}));
    view->SetPosition({30, -20});
    EXPECT_EQ(view->Position(), (Vector2{30, -20}));
    // A width of 0 reads back as the full 1280, while the height of 100 is taken as given.
    view->SetSize({0, 100});
    EXPECT_EQ(view->Size(), (Vector2{1280, 100}));

    const Ref<TestScreen> bare = Spawn("TestScreen: {}")->GetComponent<TestScreen>();
    // With no content to measure, the view answers with the whole screen, 1280 by 720, at the
    // origin.
    EXPECT_EQ(bare->Size(), (Vector2{1280, 720}));
    EXPECT_EQ(bare->Position(), Vector2());
}

TEST_F(Views, A3DObjectNeedsALayersController) {
    const Ref<TestScreen> view = View("Dragon");
    // Adding the object succeeds; the missing layers controller comes to light when the view is
    // shown.
    view->Add3DContainer(Spawn("name: Model"));
    EXPECT_THROW(view->ShowImmediate(), InvalidOperationException);
}

TEST_F(Views, InstantiatingRaisesItsEvent) {
    const Ref<TestScreen> view = View("Map");
    Ref<VelderEntity> seen;
    Object owner;
    // Listens before the copy is made and keeps what it is handed, to prove that the event carries
    // the same entity that Instantiate returns.
    view->InstantiateEvent.Add(&owner,
                               [&](const Ref<UIViewController>&, const Ref<VelderEntity>& copy) { seen = copy; });
    const Ref<VelderEntity> copy = view->Instantiate(Spawn("name: Coin"));
    EXPECT_EQ(seen, copy);
    EXPECT_EQ(copy->Name(), "Coin(Clone)(Clone)");
}

} // namespace

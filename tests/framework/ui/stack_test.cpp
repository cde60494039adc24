/*
 * Pushes, pops, replaces and clears views on a UIStackController and checks their states, the
 * count and the events raised. The fixture builds a stack with a blocker and a background, logs
 * each action as text and counts the requests to close the app. Immediate calls are checked
 * straight away; animated ones are followed by waiting for a state or for the blocker to go
 * inactive. Views made with the slow animations stay in transition for some frames, so that a test
 * can step in halfway.
 */
#include "framework/device/appevents/platform/base_app_events.h"
#include "framework/ui/control/views/ui_view_controller_factory.h"
#include "ui_test.h"

using namespace Velder;
using namespace Tessaro::GUIControl;
using namespace UiTests;

namespace {

using Action = UIStackController::ActionType;

// Four frames each way are enough for a test to catch a view while it is Appearing or
// Disappearing.
constexpr const char* Slow = "{ AppearAnimationFactory: { type: FramesAnimationFactory, Frames: 4 }, "
                             "DisappearAnimationFactory: { type: FramesAnimationFactory, Frames: 4 } }";

class Stack : public ViewTest {
protected:
    Stack() {
        root = Spawn(R"(
name: Stack
UIStackController: { Blocker: Blocker, Background: Background }
children:
  Blocker: { active: false }
  Background: { active: false }
)");
        stack = root->GetComponent<UIStackController>();
        stack->CloseAppShow = {&_owner, [this] { ++closeAsked; }};
        stack->ActionEvent.Add(&_owner, [this](const Ref<UIViewController>& controller, Action action, int count) {
            // Entries read "Shop:Push:2 ", each with a trailing space, so several actions can be
            // compared as one string.
            actions += controller->Name() + ":" + EnumName(action) + ":" + std::to_string(count) + " ";
        });
        RunFrames(1);
    }

    // Puts a view on the stack without a transition, so that a test can start from a settled
    // stack. Passing true for hideBelow also hides the popups under it.
    template <class T = TestScreen>
    Ref<T> Pushed(const std::string& name, bool hideBelow = false, const std::string& fields = "{}") {
        const Ref<T> view = View<T>(name, fields);
        stack->PushImmediate(view, hideBelow);
        return view;
    }

    // The blocker is active while a transition runs, so its going inactive marks the end. The wait
    // is bounded and returns false if the stack never settles.
    bool Idle() {
        return RunUntil([&] { return !stack->Blocker->IsActiveSelf(); }, 2);
    }

    std::string States(std::initializer_list<Ref<UIViewController>> views) {
        std::string states;
        for (const Ref<UIViewController>& view : views) {
            states += EnumName(view->State()) + " ";
        }
        return states;
    }

    Ref<VelderEntity> root;
    Ref<UIStackController> stack;
    std::string actions;
    int closeAsked = 0;

private:
    Object _owner;
};

TEST_F(Stack, PopupsLetTheScreenBelowThemShow) {
    const Ref<TestScreen> map = Pushed("Map");
    const Ref<TestPopup> shop = Pushed<TestPopup>("Shop");
    const Ref<TestPopup> offer = Pushed<TestPopup>("Offer");
    EXPECT_EQ(States({map, shop, offer}), "Shown Shown Shown ");

    // Hiding the popups below keeps the nearest screen, and hides whatever lies under it.
    const Ref<TestPopup> confirm = Pushed<TestPopup>("Confirm", true);
    // Map is the nearest screen below Confirm and stays, while the two popups between them are
    // hidden.
    EXPECT_EQ(States({map, shop, offer, confirm}), "Shown Hidden Hidden Shown ");

    const Ref<TestScreen> level = Pushed("Level");
    // A screen hides everything below it even though hideBelow is false.
    EXPECT_EQ(States({map, shop, offer, confirm, level}), "Hidden Hidden Hidden Hidden Shown ");
    const Ref<TestPopup> pause = Pushed<TestPopup>("Pause", true);
    // Level is now the nearest screen, so it stays shown under Pause, and Map remains hidden
    // beneath it.
    EXPECT_EQ(States({map, confirm, level, pause}), "Hidden Hidden Shown Shown ");
    EXPECT_EQ(stack->Count(), 6);
}

TEST_F(Stack, AnAnimatedPushBlocksInputAndShowsWithItsTransition) {
    const Ref<TestScreen> map = Pushed("Map");
    const Ref<TestPopup> shop = View<TestPopup>("Shop", Slow);
    // Drops the entry that pushing Map has logged.
    actions.clear();
    stack->Push(shop, false);
    EXPECT_TRUE(stack->Blocker->IsActiveSelf());
    // The action is reported and the new view counted at once, before Shop has begun to appear.
    EXPECT_EQ(actions, "Shop:Push:2 ");
    ASSERT_TRUE(RunUntil([&] { return shop->State() == ViewState::Appearing; }, 1));
    EXPECT_TRUE(stack->Blocker->IsActiveSelf());
    ASSERT_TRUE(Idle());
    EXPECT_EQ(States({map, shop}), "Shown Shown ");
}

TEST_F(Stack, PushingTheTopAgainRunsNoTransition) {
    const Ref<TestScreen> map = Pushed("Map");
    actions.clear();
    stack->Push(map);
    EXPECT_FALSE(stack->Blocker->IsActiveSelf());
    // The same view is entered a second time, so the count rises to 2 although nothing is animated
    // and the blocker stays off.
    EXPECT_EQ(actions, "Map:Push:2 ");
    EXPECT_EQ(stack->Count(), 2);
}

TEST_F(Stack, ATopThatClosesItselfLeavesAndShowsTheOneBelowAgain) {
    const Ref<TestPopup> shop = Pushed<TestPopup>("Shop");
    const Ref<TestPopup> offer = Pushed<TestPopup>("Offer", true);
    EXPECT_EQ(shop->State(), ViewState::Hidden);
    actions.clear();
    offer->Close();
    EXPECT_EQ(offer->State(), ViewState::Destroyed);
    // A view that closes itself is reported with the action None, and the count given is the one
    // after it has left.
    EXPECT_EQ(actions, "Offer:None:1 ");
    EXPECT_EQ(stack->Top()->Controller, shop);
    EXPECT_EQ(shop->State(), ViewState::Shown);
}

TEST_F(Stack, PoppingTakesTheTopOutWithItsTransition) {
    const Ref<TestScreen> map = Pushed("Map");
    const Ref<TestPopup> shop = Pushed<TestPopup>("Shop", false, Slow);
    bool lastFullScreen = false;
    int closed = 0;
    Object owner;
    stack->OnCloseFullScreen.Add(&owner, [&](bool last) {
        ++closed;
        lastFullScreen = last;
    });
    stack->Pop();
    ASSERT_TRUE(RunUntil([&] { return shop->State() == ViewState::Disappearing; }, 1));
    // The popped view still counts while it disappears and leaves the stack when its transition
    // ends.
    EXPECT_EQ(stack->Count(), 2);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(shop->State(), ViewState::Destroyed);
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_EQ(map->State(), ViewState::Shown);
    // Shop is a popup, so closing it does not raise the full screen event. Popping Map does, with
    // true because no screen is left.
    EXPECT_EQ(closed, 0);

    stack->Pop();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(lastFullScreen);
}

TEST_F(Stack, AnActionStartedDuringAPopDestroysOnlyWhatThePopTakesOut) {
    const Ref<TestScreen> map = Pushed("Map");
    const Ref<TestPopup> shop = Pushed<TestPopup>("Shop", false, Slow);
    stack->Pop();
    // Two frames are enough for the pop to begin but not for the four frames of its animation to
    // end.
    RunFrames(2);
    EXPECT_EQ(shop->State(), ViewState::Disappearing);
    const Ref<TestPopup> offer = View<TestPopup>("Offer");
    stack->Push(offer);
    // The new push finishes the running pop at once, so Shop is destroyed without playing out its
    // animation.
    EXPECT_EQ(shop->State(), ViewState::Destroyed);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(States({map, offer}), "Shown Shown ");
    EXPECT_EQ(stack->Count(), 2);

    // Once the popped view is gone, the screen that the pop revealed stays.
    stack->Pop();
    ASSERT_TRUE(RunUntil([&] { return offer->State() == ViewState::Destroyed; }, 1));
    // Pushed as soon as Offer is destroyed, without first waiting for the blocker. Map must not be
    // taken for part of the pop.
    stack->Push(View<TestPopup>("Again"));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(map->State(), ViewState::Shown);
    EXPECT_EQ(stack->Count(), 2);
}

// A pop asked for in the frame of a push, before the pushed view has begun to show, takes that view out too; the view
// below stays shown and the stack holds only it.
TEST_F(Stack, APopInTheFrameOfAPushTakesOutTheViewThatHadNotYetShown) {
    const Ref<TestScreen> map = Pushed("Map");
    const Ref<TestPopup> offer = View<TestPopup>("Offer", Slow);
    stack->Push(offer, true);
    stack->Pop();
    EXPECT_EQ(offer->State(), ViewState::Destroyed);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_EQ(stack->Top()->Controller, map);
    EXPECT_EQ(map->State(), ViewState::Shown);
}

TEST_F(Stack, ClearingDestroysTheLowerViewsAtOnce) {
    // Clearing an empty stack must still come to rest with the blocker off.
    stack->Clear();
    EXPECT_TRUE(Idle());
    const Ref<TestScreen> map = Pushed("Map");
    const Ref<TestScreen> shop = Pushed("Shop");
    const Ref<TestScreen> offer = Pushed("Offer", false, Slow);
    stack->Clear();
    EXPECT_EQ(States({map, shop}), "Destroyed Destroyed ");
    // Just the top view plays its transition, and it stays counted until that ends.
    EXPECT_EQ(stack->Count(), 1);
    ASSERT_TRUE(RunUntil([&] { return offer->State() == ViewState::Disappearing; }, 1));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(offer->State(), ViewState::Destroyed);
    EXPECT_EQ(stack->Count(), 0);
}

TEST_F(Stack, PopsUntilATypeAPositionOrACheckpoint) {
    const Ref<TestPopup> base = Pushed<TestPopup>("Base");
    // The checkpoint is set while Base is alone on the stack, so returning to it later leaves one
    // view.
    stack->SetCheckPoint("base");
    const Ref<OtherPopup> other = Pushed<OtherPopup>("Other");
    const Ref<TestPopup> top = Pushed<TestPopup>("Top");

    // A subclass is not the type.
    stack->PopUntil<TestPopup>();
    EXPECT_TRUE(Idle());
    EXPECT_EQ(stack->Count(), 3);
    EXPECT_EQ(top->State(), ViewState::Shown);

    // Three views are stacked already, so popping down to three changes nothing either.
    stack->PopUntil(3);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(stack->Count(), 3);

    stack->PopUntilCheckPoint("base");
    ASSERT_TRUE(Idle());
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_EQ(States({base, other, top}), "Shown Destroyed Destroyed ");

    ExpectLoggedError("Could not find checkpoint 'nowhere'.");
    stack->PopUntilCheckPoint("nowhere");
    // An unknown checkpoint logs an error and starts no transition, so the blocker must not come
    // on.
    EXPECT_FALSE(stack->Blocker->IsActiveSelf());
    EXPECT_EQ(stack->Count(), 1);
}

TEST_F(Stack, ImmediatePopsAndReplacements) {
    Object owner;
    // Popping an empty stack asks to close the app instead.
    stack->PopImmediate();
    EXPECT_EQ(closeAsked, 1);
    // With nothing on the stack there is no view to replace: both calls return false and the new
    // view is not stacked.
    EXPECT_FALSE(stack->Replace(View("Nothing")));
    EXPECT_FALSE(stack->ReplaceImmediate(View("Nothing")));
    EXPECT_EQ(stack->Count(), 0);

    const Ref<TestScreen> map = Pushed("Map");
    const Ref<TestScreen> level = Pushed("Level");
    std::vector<bool> closed;
    stack->OnCloseFullScreen.Add(&owner, [&](bool last) { closed.push_back(last); });
    stack->PopImmediate();
    // Map remains below Level, so the event carries false.
    EXPECT_EQ(closed, std::vector<bool>{false});
    EXPECT_EQ(States({map, level}), "Shown Destroyed ");

    // The replaced view stays alive and hidden.
    actions.clear();
    const Ref<TestScreen> shop = View("Shop");
    stack->ReplaceImmediate(shop);
    // A replacement raises no action event, unlike a push.
    EXPECT_EQ(actions, "");
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_EQ(States({map, shop}), "Hidden Shown ");
}

TEST_F(Stack, TheBackButtonClosesOnlyAStableTop) {
    stack->OnSpecialButtonClickedEvent();
    EXPECT_EQ(closeAsked, 1);

    const Ref<TestScreen> map = Pushed("Map");
    const Ref<TestPopup> shop = View<TestPopup>("Shop", Slow);
    stack->Push(shop);
    ASSERT_TRUE(RunUntil([&] { return shop->State() == ViewState::Appearing; }, 1));
    // Shop is still appearing, so the button is ignored and the view goes on to be shown. The same
    // press closes it once it is stable.
    stack->OnSpecialButtonClickedEvent();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(shop->State(), ViewState::Shown);

    stack->OnSpecialButtonClickedEvent();
    ASSERT_TRUE(RunUntil([&] { return shop->State() == ViewState::Destroyed; }, 1));
    EXPECT_EQ(stack->Count(), 1);
}

TEST_F(Stack, AFullScreenViewClosedByTheBackButtonGivesTheScreensBelowBack) {
    Object owner;
    std::vector<bool> closed;
    stack->OnCloseFullScreen.Add(&owner, [&](bool last) { closed.push_back(last); });
    const Ref<TestScreen> collection = Pushed("Collection");
    const Ref<TestScreen> detail = Pushed("Detail");
    const Ref<TestPopup> hint = Pushed<TestPopup>("Hint");
    hint->Close();
    // Hint is a popup, so closing it raises nothing.
    EXPECT_EQ(closed, std::vector<bool>{});
    stack->OnSpecialButtonClickedEvent();
    ASSERT_TRUE(RunUntil([&] { return detail->State() == ViewState::Destroyed; }, 1));
    stack->OnSpecialButtonClickedEvent();
    ASSERT_TRUE(RunUntil([&] { return collection->State() == ViewState::Destroyed; }, 1));
    // Closing Detail gives false because Collection is still there, and closing Collection gives
    // true.
    EXPECT_EQ(closed, (std::vector<bool>{false, true}));

    // A pop raises it once, as before.
    const Ref<TestScreen> map = Pushed("Map");
    closed.clear();
    stack->PopImmediate();
    // Comparing the whole vector also catches an event raised twice for one pop.
    EXPECT_EQ(closed, std::vector<bool>{true});
}

TEST_F(Stack, RestartingTheGameEmptiesTheStack) {
    const Ref<Tessaro::AppEvents::EmptyAppEvents> events =
        Spawn("EmptyAppEvents: {}")->GetComponent<Tessaro::AppEvents::EmptyAppEvents>();
    stack->SetAppEvents(events);
    const Ref<TestScreen> map = Pushed("Map");
    const Ref<TestPopup> shop = Pushed<TestPopup>("Shop");
    events->TriggerGameWillRestart();
    // The stack is emptied within the trigger call itself; no frames run before the checks.
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_EQ(States({map, shop}), "Destroyed Destroyed ");

    // Passing null detaches the stack from the events, so the second restart leaves Level in
    // place.
    stack->SetAppEvents(nullptr);
    Pushed("Level");
    events->TriggerGameWillRestart();
    EXPECT_EQ(stack->Count(), 1);
}

TEST_F(Stack, SequentialTransitionsShowTheStackWithItsFirstView) {
    stack->SimultaneousAnimations = false;
    const Ref<TestScreen> map = View("Map");
    stack->Push(map);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(map->State(), ViewState::Shown);
    // The background comes on with the first view and goes off again once the last has left.
    EXPECT_TRUE(stack->Background->IsActiveSelf());
    stack->Pop();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(map->State(), ViewState::Destroyed);
    EXPECT_FALSE(stack->Background->IsActiveSelf());
}

TEST_F(Stack, ATypeIsMadeAsAChildOfTheStack) {
    // The file name has to match what the delegate below makes of the type: "GUI_" and the type's
    // name.
    WriteAsset("resources/GUI_TestPopup.yaml", "TestPopup: {}\n");
    UIViewController::Factory().Define(
        UIViewControllerFactory::DefaultPrefabDelegate([](const Type& type) { return "GUI_" + type.Name(); }));
    // Replacing by type also needs a view on the stack to replace.
    EXPECT_FALSE(stack->Replace<TestPopup>());
    const Ref<TestPopup> popup = stack->Push<TestPopup>();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(popup->ParentController, stack);
    EXPECT_TRUE(stack->IsStacked<TestPopup>());
    EXPECT_FALSE(stack->IsStacked<OtherPopup>());
    // The factory is shared by all view controllers and outlives this fixture, so the default is
    // put back for the tests that run later.
    UIViewController::Factory().Define(UIViewControllerFactory::DefaultPrefabDelegate());
}

} // namespace

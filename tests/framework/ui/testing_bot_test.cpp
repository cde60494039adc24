/*
 * Checks simulated mouse input on two levels: single mouse actions stepped by hand with chosen
 * frame times, then clicks and drags queued on the input module of a running scene. In the scene a
 * button's click reaches a counter through the names given in YAML, so a click counts only when
 * the event system delivers it. The frame numbers noted by the counter and by the module's events
 * are then compared to check the order of things.
 */
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/widgets/button.h"
#include "framework/ui/testingbot/base_testing_bot.h"
#include "framework/ui/testingbot/mouse_action.h"
#include "framework/ui/testingbot/mouse_action_extensions.h"
#include "framework/ui/testingbot/testable_action_standalone_input_module.h"
#include "input_test.h"

using namespace Velder;
using namespace Tessaro::TestingBot;

namespace UiTests {

/// Counts how often it finds its module.
class CountingBot final : public BaseTestingBot {
public:
    void OnAwake() override {
        // Counts each notice of a module change, so a bot that kept finding the same module anew
        // would go above 1.
        InputModuleChanged.Add(this, [this](const Ref<TestableActionStandaloneInputModule>&) { ++found; });
    }
    void OnUpdate() override { ++updates; }

    int found = 0;
    int updates = 0;
};
VELDER_REGISTER(CountingBot);

/// Counts clicks, and notes the frame of each.
class ClickCounter final : public VelderBehaviour {
public:
    // The button's onClick in the fixture's YAML refers to this name, so the two must change
    // together.
    static void Describe(TypeBuilder<ClickCounter>& type) { type.Method("OnClick", &ClickCounter::OnClick); }
    void OnClick() { frames.push_back(Time::FrameCount()); }

    // One entry per click: the size is the number of clicks, the values are their frames.
    std::vector<int> frames;
};
VELDER_REGISTER(ClickCounter);

} // namespace UiTests

namespace {

using namespace UiTests;

// One call of Update with its time step, and the state expected right after it.
struct Step {
    float dt;
    bool clicked;
    Vector2 position;
    bool finished;
};

// Runs one Update per step and checks the state that it left. Started and finished must each come
// exactly once, so the steps have to carry the action through to its end.
void Play(MouseAction& action, const std::vector<Step>& steps) {
    int started = 0;
    int finished = 0;
    const Object owner;
    action.AddStarted({&owner, [&started](const Ref<IMouseAction>&) { ++started; }});
    action.AddFinished({&owner, [&finished](const Ref<IMouseAction>&) { ++finished; }});
    for (std::size_t index = 0; index < steps.size(); ++index) {
        action.Update(steps[index].dt);
        EXPECT_EQ(action.Clicked(), steps[index].clicked) << "update " << index;
        EXPECT_EQ(action.Position(), steps[index].position) << "update " << index;
        EXPECT_EQ(action.IsFinished(), steps[index].finished) << "update " << index;
    }
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
}

TEST(MouseActions, AClickIsUpForAFrameDownForItsDurationAndUpAgainAtItsEnd) {
    // The time of the first update does not count towards the 0.1 seconds. The press then stands
    // at 0.04 and 0.08, and 0.12 passes the duration, so the fourth update releases it.
    MouseAction click({10, 20}, {10, 20}, 0.1f);
    Play(click, {{0.04f, false, {10, 20}, false},
                 {0.04f, true, {10, 20}, false},
                 {0.04f, true, {10, 20}, false},
                 {0.04f, false, {10, 20}, true}});
}

TEST(MouseActions, ADragMovesFromItsStartToItsEnd) {
    // Again the first update leaves the drag at its start. After that 0.05 of 0.2 seconds is a
    // quarter of the way, x = 25, and 0.15 is three quarters, x = 75.
    MouseAction drag({0, 0}, {100, 0}, 0.2f);
    Play(drag, {{0.1f, false, {0, 0}, false},
                {0.05f, true, {25, 0}, false},
                {0.1f, true, {75, 0}, false},
                {0.05f, false, {100, 0}, true}});
}

TEST(MouseActions, APressOfNoDurationIsDownAtItsEndInItsSecondFrame) {
    // Even with no duration an action takes three updates, up, down and up, so that the press and
    // the release are seen in different frames.
    MouseAction press({0, 0}, {40, 40}, 0);
    Play(press, {{0.02f, false, {0, 0}, false}, {0.02f, true, {40, 40}, false}, {0.02f, false, {40, 40}, true}});
}

/// A button on a UI canvas, and an event system with the testable module.
class TestingBot : public InputTest {
protected:
    TestingBot() {
        // Made first, the bot finds the module in its first frame.
        bot = Spawn("name: Bot\nCountingBot: {}")->GetComponent<CountingBot>();
        Spawn("name: UIEvents\nEventSystem: {}\nTestableActionStandaloneInputModule: {}");
        // The `..` in the child's onClick leads to its parent, the root that holds the
        // ClickCounter.
        screen = Spawn(R"(
base: Widgets/Screen
ClickCounter: {}
children:
  Play:
    RectTransform: { position: [200, -100], size: [200, 80] }
    Image: {}
    Button: { onClick: { target: .., method: OnClick } }
)");
        button = screen->GetTransform()->Find("Play")->Entity();
        counter = screen->GetComponent<ClickCounter>();
        // With this frame behind it, a test can use the bot's module from its first line.
        RunFrames(1);
    }

    Ref<VelderEntity> screen;
    Ref<VelderEntity> button;
    Ref<ClickCounter> counter;
    Ref<CountingBot> bot;
};

TEST_F(TestingBot, TheBotFindsItsModuleOnceAndListsWhatCanBeClicked) {
    RunFrames(3);
    EXPECT_EQ(bot->found, 1);
    EXPECT_TRUE(bot->InputModule());
    EXPECT_GE(bot->updates, 3);
    // The root is not listed, although it carries the method that the click calls.
    EXPECT_EQ(bot->GetUIClickableElements(), (std::vector<Ref<VelderEntity>>{button}));
    EXPECT_TRUE(bot->GuiMask().Contains(Layers::UI));
    EXPECT_EQ(bot->GetUIVelderEntityPosition(button), RectTransform::Of(button)->WorldCenter());
}

TEST_F(TestingBot, AClickOnAButtonGoesThroughTheRealRaycastAndPressesIt) {
    // No frame runs between the two calls, so both clicks are still waiting when they are counted.
    // The handlers below are added in time for the same reason.
    bot->ClickOnUIVelderEntity(button);
    bot->ClickOnUIVelderEntity(button);
    EXPECT_EQ(bot->InputModule()->PendingMouseActions(), 2);
    std::vector<int> starts;
    std::vector<int> ends;
    const Object owner;
    bot->InputModule()->MouseActionStarted.Add(
        &owner, [&starts](const Ref<IMouseAction>&) { starts.push_back(Time::FrameCount()); });
    bot->InputModule()->MouseActionFinished.Add(
        &owner, [&ends](const Ref<IMouseAction>&) { ends.push_back(Time::FrameCount()); });
    RunSeconds(1);
    ASSERT_EQ(counter->frames.size(), 2u);
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_EQ(ends.size(), 2u);
    // The second starts in the frame after the first one's release, which is when the first one clicked.
    EXPECT_EQ(starts[1], ends[0] + 1);
    EXPECT_EQ(counter->frames[0], ends[0]);
    // With both clicks played the module holds no action at all, rather than the last finished
    // one.
    EXPECT_FALSE(bot->InputModule()->CurrentMouseAction());
}

TEST_F(TestingBot, AClickOnEmptySpaceOrOutsideAnyCanvasPressesNothing) {
    // It has neither a RectTransform nor a canvas above it, so the bot queues nothing for it.
    const Ref<VelderEntity> loose = Spawn("name: Loose");
    bot->ClickOnUIVelderEntity(loose);
    EXPECT_EQ(bot->InputModule()->PendingMouseActions(), 0);
    // This click is queued and played like any other, but there is no button under its point.
    MouseActionExtensions::SimulateClick(bot->InputModule(), {20, 20}, 0.1f);
    RunSeconds(1);
    EXPECT_TRUE(counter->frames.empty());
}

TEST_F(TestingBot, ADragThatLeavesTheButtonDoesNotClickIt) {
    const Vector2 centre = RectTransformUtility::ScreenRect(*RectTransform::Of(button)).Center();
    // The button is 200 wide, so its edge is 100 from the centre and a move of 300 ends outside.
    // The press begins on the button, and the release comes elsewhere.
    MouseActionExtensions::SimulateDrag(bot->InputModule(), centre, centre + Vector2(300, 0), 0.3f);
    RunSeconds(1);
    EXPECT_TRUE(counter->frames.empty());
    // The same point does click when the mouse stays there, which shows that the drag did start on
    // the button and left no press behind that blocks the next one.
    MouseActionExtensions::SimulateClick(bot->InputModule(), centre, 0.1f);
    RunSeconds(1);
    EXPECT_EQ(counter->frames.size(), 1u);
}

} // namespace

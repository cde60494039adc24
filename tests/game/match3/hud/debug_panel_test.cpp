/*
 * Drives the debug panel through its static calls and its buttons, then loads the real level scene
 * to check that the panel, the boosters and the messages come up in it. Messages, categories and
 * action buttons sit in static tables of DebugPanel, so a panel has to exist before anything is
 * logged, and the tables must empty when it goes. Log takes the name first and the category
 * second: Log("Session", "Mode", "Wait") is kept under Session_Mode and shown as "Session: Wait".
 */
#include "game/match3/hud/debug_panel.h"

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/application.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/widgets/button.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/match3/effects/players/feedback.h"
#include "game/match3/hud/boosters/booster_assistant.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/session/project.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

class DebugPanelTest : public Testing::EngineTest {
protected:
    // The build flag is set before the prefab is instantiated, since the panel has to find it when
    // it comes up. Each call sets it anew, so a test does not depend on the value that an earlier
    // one left.
    Ref<DebugPanel> MakePanel(bool developmentBuild = true) {
        Application::Settings().isDevelopmentBuild = developmentBuild;
        const Ref<VelderEntity> panel = Instantiate(Resources::Load<VelderEntity>("Match3/Debug/Panel"));
        return panel->GetComponent<DebugPanel>();
    }

    // Passing true includes labels on inactive entities, so rows of a hidden category are listed
    // as well. The texts come in the order of the rows, which the tests compare.
    static std::vector<std::string> RowTexts(const Ref<DebugPanel>& panel) {
        std::vector<std::string> texts;
        for (const Ref<Label>& label : panel->logContent->Entity()->GetComponentsInChildren<Label>(true)) {
            texts.push_back(label->Text());
        }
        return texts;
    }

    // Raises the click event directly, with no pointer or raycast involved, so it also works on a
    // button that is hidden or whose panel lets touches through.
    static void Tap(const Ref<Button>& button) { button->onClick.Raise(); }
};

TEST_F(DebugPanelTest, OutsideDevelopmentBuildsThePanelRemovesItselfAndIgnoresEveryCall) {
    const Ref<DebugPanel> panel = MakePanel(false);
    int pressed = 0;
    Object owner;
    // Both calls are made before a frame has run, when the panel may still be waiting for its
    // destruction, and must already leave the tables empty.
    DebugPanel::Log("Session", "Mode", "Wait");
    DebugPanel::AddDelegate("Complete the level", {&owner, [&] { ++pressed; }});
    RunFrames(2);
    EXPECT_TRUE(panel->IsDestroyed());
    EXPECT_FALSE(DebugPanel::isActive());
    EXPECT_TRUE(DebugPanel::messages.empty());
    EXPECT_TRUE(DebugPanel::buttons.empty());
}

TEST_F(DebugPanelTest, ANameIsOneRowPerCategoryAndLoggingAgainReplacesItsTextInPlace) {
    const Ref<DebugPanel> panel = MakePanel();
    panel->hideNewCategories = false;
    DebugPanel::Log("Session", "Mode", "Wait");
    DebugPanel::Log("Session", "Other", "x");
    // Session_Mode exists, so its row keeps the first place and takes the new text. Session_Other
    // has the same name in another category and stays a row of its own: three calls, two messages.
    DebugPanel::Log("Session", "Mode", "Matching");
    EXPECT_EQ(RowTexts(panel), (std::vector<std::string>{"Session: Matching", "Session: x"}));
    EXPECT_EQ(DebugPanel::messages.size(), 2u);
    // With four arguments the last one opens the text and the third goes on the line below it.
    DebugPanel::Log("Trace", "Error", "at board", "broken");
    EXPECT_EQ(DebugPanel::messages.At("Trace_Error").text, "broken\nat board");
    EXPECT_EQ(DebugPanel::messages.At("Trace_Error").display->GetColor(), DebugPanel::errorColor);
    // Two arguments are a name and a text; with no category given, the message is filed under N/A.
    DebugPanel::Log("Plain", "n");
    EXPECT_TRUE(DebugPanel::categories.Contains("N/A"));
    DebugPanel::Clear();
    RunFrames(1);
    EXPECT_TRUE(RowTexts(panel).empty());
}

TEST_F(DebugPanelTest, ANewCategoryStartsHiddenUntilItsToggleIsTapped) {
    const Ref<DebugPanel> panel = MakePanel();
    DebugPanel::Log("Session", "Mode", "Wait");
    // Held by reference, so the checks before and after the tap read the live entry. Nothing is
    // logged while it is held.
    const DebugPanel::Message& message = DebugPanel::messages.At("Session_Mode");
    EXPECT_FALSE(message.display->Entity()->IsActiveSelf());
    const DebugPanel::Category& category = DebugPanel::categories.At("Mode");
    // A category's own button tells its state: half transparent while its rows are hidden, opaque
    // while they show.
    EXPECT_FLOAT_EQ(category.button->GetComponent<Graphic>()->Alpha(), 0.5f);
    Tap(category.button);
    EXPECT_TRUE(message.display->Entity()->IsActiveSelf());
    EXPECT_FLOAT_EQ(category.button->GetComponent<Graphic>()->Alpha(), 1.f);
}

TEST_F(DebugPanelTest, ActionsUnderOneNameShareAButtonThatShowsOnlyWhenUnlockedAndItsCategoryIsVisible) {
    const Ref<DebugPanel> panel = MakePanel();
    int first = 0;
    int second = 0;
    Object owner;
    DebugPanel::AddDelegate("Add a bomb", {&owner, [&] { ++first; }});
    // The name is known by now, so this action joins the button that is there, and one tap raises
    // both.
    DebugPanel::AddDelegate("Add a bomb", {&owner, [&] { ++second; }});
    ASSERT_EQ(DebugPanel::buttons.size(), 1u);
    const Ref<Button> button = DebugPanel::buttons.At("Add a bomb");
    EXPECT_EQ(button->GetComponentInChildren<Label>(true)->Text(), "Add a bomb");
    Tap(button);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // A panel starts locked: it is dimmed and blocks no raycasts, so touches reach the game
    // beneath it.
    EXPECT_TRUE(panel->locked);
    EXPECT_FLOAT_EQ(panel->group->alpha, 0.5f);
    EXPECT_FALSE(panel->group->BlocksRaycasts());
    EXPECT_FALSE(button->Entity()->IsActiveSelf());
    Tap(panel->unlockButton);
    EXPECT_FALSE(button->Entity()->IsActiveSelf()) << "the Delegates category starts hidden";
    // Two conditions have to hold for an action button to show: its category is visible and the
    // panel is unlocked. The button is checked after a new lock and unlock, when both are met.
    Tap(panel->showAllButton);
    Tap(panel->lockButton);
    Tap(panel->unlockButton);
    EXPECT_TRUE(button->Entity()->IsActiveSelf());
    EXPECT_TRUE(panel->group->BlocksRaycasts());
    EXPECT_TRUE(panel->controlPanel->IsActiveSelf());
}

TEST_F(DebugPanelTest, ARepeatedEngineWarningKeepsOneRowAndTheFrameRateIsShown) {
    const Ref<DebugPanel> panel = MakePanel();
    Debug::LogWarning("slow frame");
    Debug::LogWarning("slow frame");
    int warnings = 0;
    // Counted by category, so the test does not depend on the key under which an engine warning is
    // stored.
    for (const auto& [key, message] : DebugPanel::messages) {
        warnings += message.category == "Warning" ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
    // From here the engine's own log lines are ignored, while entries such as FPS_System and
    // DeviceID_System still come in.
    Tap(panel->deflogButton);
    EXPECT_TRUE(panel->ignoreDefLog);
    Debug::LogWarning("another");
    RunSeconds(1);
    warnings = 0;
    for (const auto& [key, message] : DebugPanel::messages) {
        warnings += message.category == "Warning" ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(DebugPanel::messages.Contains("FPS_System"));
    EXPECT_TRUE(DebugPanel::messages.Contains("DeviceID_System"));
}

TEST_F(DebugPanelTest, AFreshPanelAfterTheFirstIsDestroyedStartsWithNoRows) {
    Ref<DebugPanel> panel = MakePanel();
    DebugPanel::Log("Session", "Mode", "Wait");
    DebugPanel::AddDelegate("Fail the level", {});
    // Destruction takes effect as the frame runs, so the static tables are read only after it.
    Destroy(panel->Entity());
    RunFrames(1);
    EXPECT_TRUE(DebugPanel::messages.empty());
    EXPECT_TRUE(DebugPanel::categories.empty());
    EXPECT_TRUE(DebugPanel::buttons.empty());
    panel = MakePanel();
    DebugPanel::Log("Session", "Mode", "Matching");
    // A single row proves that nothing was carried over: the new panel neither shows "Wait" nor
    // keeps an old row beside the new one.
    EXPECT_EQ(RowTexts(panel), std::vector<std::string>{"Session: Matching"});
}

// The board's scene wakes under a loading screen, which covers the whole screen: the panel draws nothing over it from
// its first frame, and shows once the screen has gone.
TEST_F(DebugPanelTest, ThePanelStaysOutOfSightWhileALoadingScreenCoversTheScreen) {
    const Ref<Camera> loadingScreen = Spawn("{ Camera: { coversScreen: true, depth: 5 } }")->GetComponent<Camera>();
    const Ref<DebugPanel> panel = MakePanel();
    const Ref<Canvas> canvas = panel->GetComponent<Canvas>();
    // Checked before a frame has run, since a canvas enabled even for its first frame would flash
    // over the loading screen.
    EXPECT_FALSE(canvas->IsEnabled());
    RunFrames(2);
    EXPECT_FALSE(canvas->IsEnabled());
    // Out of sight is not removed: the panel stays active behind the loading screen, unlike
    // outside development builds.
    EXPECT_TRUE(DebugPanel::isActive());

    loadingScreen->coversScreen = false;
    RunFrames(1);
    EXPECT_TRUE(canvas->IsEnabled());
    loadingScreen->coversScreen = true;
    RunFrames(1);
    EXPECT_FALSE(canvas->IsEnabled());
    // The other way for the screen to go: its camera is disabled while coversScreen is still true,
    // and that must count as gone too.
    loadingScreen->SetEnabled(false);
    RunFrames(1);
    EXPECT_TRUE(canvas->IsEnabled());
}

} // namespace

namespace {

class LevelSceneTest : public Testing::EngineTest {};

TEST_F(LevelSceneTest, TheLevelSceneAndTheBoosterTemplatesLoad) {
    for (const char* path : {"Match3/BoosterCell", "Match3/Boosters/Hammer", "Match3/Boosters/HammerSwing",
                             "Match3/Boosters/HammerImpact", "Match3/Debug/Panel"}) {
        EXPECT_TRUE(Resources::Load<VelderEntity>(path)) << path;
    }
    // Set before the scene loads, because the panel in it would remove itself in another build and
    // the checks below would find no DebugPanel::main.
    Application::Settings().isDevelopmentBuild = true;
    // The level is chosen before its scene is loaded; the three frames after that let the scene's
    // objects wake before their main references are read.
    LevelAssistant::PlayLevel(1, "test");
    SceneManager::LoadScene("Game");
    RunFrames(3);
    ASSERT_TRUE(DebugPanel::main);
    EXPECT_TRUE(DebugPanel::buttons.Contains("Complete the level"));
    EXPECT_TRUE(BoosterAssistant::main);
    // The idle hint draws its outline with the scene's template.
    ASSERT_TRUE(Project::main);
    EXPECT_TRUE(Project::main->hintSlotRenderer);
}

// Before it deals a stuck board anew the level shows two messages a second apart: the scene's message plays
// both, the second after the first has gone.
TEST_F(LevelSceneTest, TheLevelSceneShowsTwoMessagesASecondApart) {
    LevelAssistant::PlayLevel(1, "test");
    SceneManager::LoadScene("Game");
    RunFrames(3);
    ASSERT_TRUE(Feedback::main);
    const Ref<Tessaro::GUIControl::ZarnTextPro> text = Feedback::main->text;
    ASSERT_TRUE(text);
    Feedback::Play("No moves left!");
    EXPECT_EQ(text->Text(), "No moves left!");
    // The same gap that the level leaves between its messages; the second text must then replace
    // the first at once.
    RunSeconds(1);
    Feedback::Play("Shuffling");
    EXPECT_EQ(text->Text(), "Shuffling");
}

} // namespace

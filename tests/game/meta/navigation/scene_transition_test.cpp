/*
 * Follows scene changes from the open map into a level and back, checking when the covering screen
 * appears, which hint it shows, when it goes and what is loaded or released meanwhile. A change
 * into a level keeps its screen until RemoveTransitionScreen is called and a configured minimum
 * time has passed, while a change to the map ends by itself. Time moves only when a test runs
 * frames or seconds, so the short waits between calls decide which phase is being looked at. Hints
 * and the minimum time come from the shared configuration model, which the tests edit before
 * starting a change.
 */
#include "../buildings/core_map_fixture.h"
#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/texture.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/window/offscreen_context.h"
#include "framework/core/dependency/services.h"
#include "framework/data/attributes/attr.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/levels/puzzle_levels_type_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/scene_transition_manager.h"
#include "game/meta/navigation/transition_screens.h"

#include <limits>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

class SceneTransitionTest : public Testing::CoreMapTest {
protected:
    SceneTransitionTest() {
        OpenMap(Player(""));
        transitions = Services::Resolve<SceneTransitionManager>();
    }

    /// The names of the hints on the screen that are shown.
    static std::vector<std::string> ShownHints() {
        // The result follows the fixed order of names below, whatever order the screen holds them
        // in.
        std::vector<std::string> shown;
        const Ref<TransitionHintsScreen> screen = FindObjectOfType<TransitionHintsScreen>();
        if (!screen) {
            // A function that returns a value cannot use a fatal assertion, so the failure is
            // recorded and an empty list returned, which also fails the caller's comparison.
            ADD_FAILURE() << "no screen";
            return shown;
        }
        for (const char* name : {"Match", "Specials", "Lives"}) {
            if (screen->GetTransform()->Find(std::string("Hints/") + name)->Entity()->IsActiveSelf()) {
                shown.emplace_back(name);
            }
        }
        return shown;
    }

    // Overwrites the hints in the level's shared model, so they last until they are set again. The
    // level must exist in the configuration, as the lookup is not checked.
    void SetHints(int level, std::vector<int> hints) const {
        hub->ConfigModel->PuzzleLevels->GetPuzzleLevelById(level)->Hints = std::move(hints);
    }

    Ref<SceneTransitionManager> transitions;
};

} // namespace

TEST_F(SceneTransitionTest, AChangeBegunAsTheNewSceneWakesKeepsItsScreenUntilItIsRemoved) {
    // The map's change is still waiting for its pictures when the board's change begins; the board's screen stays
    // until the board removes it.
    transitions->GoToMap(hub->CurrentCoreScene(), false,
                         Callback<>::Unowned([this] { transitions->GoToMatch3("LoadingScene"); }));
    RunSeconds(1);
    // A change to the map alone is over within a second, so still being in transition here means
    // that its end did not close the screen of the change begun inside it.
    EXPECT_TRUE(transitions->IsInTransition);
    EXPECT_TRUE(FindObjectOfType<TransitionHintsScreen>());

    transitions->RemoveTransitionScreen();
    // Long enough to outlast the minimum time that a screen into a level is kept.
    RunSeconds(5);
    EXPECT_FALSE(transitions->IsInTransition);
    EXPECT_FALSE(FindObjectOfType<TransitionHintsScreen>());
}

TEST_F(SceneTransitionTest, TheScreenDrawsOverEverythingFromItsFirstFrameUntilItGoes) {
    // What the old scene draws above its screens, as the coins of a won level flying to the bar, would otherwise
    // show over the screen until that scene has gone.
    transitions->GoToMap(hub->CurrentCoreScene(), false);
    // No frame has run yet, so the screen must already exist when GoToMap returns.
    const Ref<TransitionHintsScreen> screen = FindObjectOfType<TransitionHintsScreen>();
    ASSERT_TRUE(screen);
    // The largest possible layer leaves nothing that could be sorted above the screen.
    EXPECT_EQ(screen->GetComponent<Canvas>()->SortingLayerId(), std::numeric_limits<int>::max());
    RunSeconds(1);
    EXPECT_FALSE(FindObjectOfType<TransitionHintsScreen>());
}

TEST_F(SceneTransitionTest, ASwitchLetsGoOfTheAssetsThatNothingHoldsAndKeepsThoseStillHeld) {
    // The test writes its own two assets, so it does not depend on which levels are shipped.
    WriteAsset("resources/Levels/Played.xml", "<level/>");
    WriteAsset("resources/Levels/Next.xml", "<level/>");
    // The weak reference does not keep the asset alive. That it is still valid below shows that
    // the resources hold it until the switch, while the strong reference to the other asset is
    // what must save that one.
    const Weak<TextAsset> played = Resources::Load<TextAsset>("Levels/Played");
    const Ref<TextAsset> next = Resources::Load<TextAsset>("Levels/Next");
    ASSERT_TRUE(played);
    transitions->GoToMatch3("LoadingScene");
    RunSeconds(1);
    EXPECT_FALSE(played);
    // The held asset has to come back as the same object; a second copy would mean that the cache
    // had forgotten it while it was in use.
    EXPECT_EQ(Resources::Load<TextAsset>("Levels/Next"), next);
    // A released asset can be loaded again by the same path, so letting go costs a new read and
    // loses nothing.
    const Ref<TextAsset> again = Resources::Load<TextAsset>("Levels/Played");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text, "<level/>");
}

TEST_F(SceneTransitionTest, TheHintIsOneOfTheLevelsOwnAndOneBeyondTheScreensIsItsLast) {
    // With the player at level 5, a change into a level takes the hints of level 6 and a change to
    // the map those of level 5.
    const int level = hub->PlayerModel->Level = 5;
    struct Case {
        const char* what;
        bool toALevel;
        std::vector<int> nextLevelsHints;
        std::vector<int> lastLevelsHints;
        std::vector<std::string> shown;
    };
    // Hints are indices into the screen's three: 0 is Match, 1 is Specials and 2 is Lives. Index 7
    // lies beyond them and is brought back to the last, Lives. The two levels get different hints
    // in each case, so reading the wrong level would show the wrong name.
    for (const Case& test : {Case{"to a level, its hint", true, {1}, {0}, {"Specials"}},
                             Case{"beyond the screen's hints", true, {7}, {0}, {"Lives"}},
                             Case{"to the map, the last level's", false, {1}, {0}, {"Match"}}}) {
        SCOPED_TRACE(test.what);
        SetHints(level + 1, test.nextLevelsHints);
        SetHints(level, test.lastLevelsHints);
        if (test.toALevel) {
            transitions->GoToMatch3("LoadingScene");
        } else {
            transitions->GoToMap("LoadingScene", false);
        }
        RunFrames(1);
        EXPECT_EQ(ShownHints(), test.shown);
        // Each case has to end its change before the next one starts, or two screens could
        // overlap. The wait covers the minimum time that a screen into a level stays.
        transitions->RemoveTransitionScreen();
        ASSERT_TRUE(RunUntil([this] { return !transitions->IsInTransition; }));
    }

    // With no hints configured the choice is left open, so only the number shown is checked and
    // not which one it is.
    SetHints(level + 1, {});
    transitions->GoToMatch3("LoadingScene");
    RunFrames(1);
    EXPECT_EQ(ShownHints().size(), 1u) << "without hints of its own, any one";
}

TEST_F(SceneTransitionTest, TheScreenIntoALevelStaysForTheConfiguredTimeAndTheOneToTheMapGoesAtOnce) {
    std::vector<std::string> notes;
    const Object owner;
    transitions->OnFinishTransition.Add(&owner, [&] { notes.emplace_back("finished"); });
    // The waits below are chosen around this value, so a changed setting should fail here first,
    // with a clear cause.
    ASSERT_FLOAT_EQ(hub->ConfigModel->GetFloatGlobal(SceneTransitionManager::kMinTimeShowingHints), 1.5f);

    transitions->GoToMatch3("LoadingScene");
    RunSeconds(0.5f);
    // Removal is asked for after 0.5 seconds and checked at 0.8, still short of 1.5, so the screen
    // has to stay. The next wait brings the total to 2.3, by which time it must have gone.
    transitions->RemoveTransitionScreen();
    RunSeconds(0.3f);
    EXPECT_TRUE(transitions->IsInTransition);
    EXPECT_TRUE(FindObjectOfType<TransitionHintsScreen>());
    RunSeconds(1.5f);
    EXPECT_FALSE(transitions->IsInTransition);
    EXPECT_FALSE(FindObjectOfType<TransitionHintsScreen>());
    EXPECT_EQ(notes, std::vector<std::string>{"finished"});

    notes.clear();
    // With a minimum of zero, the same early request ends the change within two frames. The new
    // value takes effect without a restart, so it is read for each change.
    hub->ConfigModel->Globals.Set(SceneTransitionManager::kMinTimeShowingHints,
                                  Velder::Make<Tessaro::Attributes::AttrInt>(0));
    transitions->GoToMatch3("LoadingScene");
    RunSeconds(0.5f);
    transitions->RemoveTransitionScreen();
    RunFrames(2);
    EXPECT_FALSE(transitions->IsInTransition);

    transitions->GoToMap("LoadingScene", false, Callback<>(&owner, [&] {
                             // Records whether the screen was still there when the map reported
                             // itself loaded. It must be, so that the callback can prepare the
                             // scene unseen.
                             notes.emplace_back(FindObjectOfType<TransitionHintsScreen>() ? "loaded, covered"
                                                                                          : "loaded");
                         }));
    ASSERT_TRUE(RunUntil([&] { return !transitions->IsInTransition; }));
    // The first "finished" belongs to the change into the level above. The map then reports that
    // it is loaded, still covered, and only afterwards that it has finished, without anyone asking
    // for the screen's removal.
    EXPECT_EQ(notes, (std::vector<std::string>{"finished", "loaded, covered", "finished"}));
}

TEST_F(SceneTransitionTest, TheScriptedCurtainSaysWhenItCoversAndWhenItIsOverAndThenGoes) {
    std::vector<std::string> notes;
    const Object owner;
    const auto note = [&](const char* what) {
        return Callback<>(&owner, [&notes, what] { notes.emplace_back(what); });
    };
    transitions->StartTransition(note("covered"), note("over"));
    // At 0.4 seconds the curtain has closed but not opened again; by 1.0 second both callbacks
    // have run, once each and in this order.
    RunSeconds(0.4f);
    EXPECT_EQ(notes, std::vector<std::string>{"covered"});
    RunSeconds(0.6f);
    EXPECT_EQ(notes, (std::vector<std::string>{"covered", "over"}));
    EXPECT_FALSE(FindObjectOfType<TransitionScreen>());

    // Once it has gone, finishing it again does nothing.
    transitions->FinishTransition(note("again"));
    // The callback passed to the idle call is not run either, so a caller must not rely on it to
    // continue.
    EXPECT_EQ(notes.size(), 2u);
}

// The board's scene wakes under the screen, which covers it until the pictures that it shows are on the device: a
// picture that only the board shows, as its backdrop, is read behind the screen, so that the first frame drawn
// without the screen finds it there rather than waiting for it to be read.
TEST_F(SceneTransitionTest, ThePicturesThatOnlyTheNewSceneShowsAreOnTheDeviceBeforeTheScreenStopsCoveringIt) {
    // The test asks what has reached the graphics device, so a context must exist before anything
    // is loaded.
    OffscreenContext::Ensure();
    const Ref<Sprite> backdrop = Resources::Load<Sprite>("Backgrounds/level_meadow");
    ASSERT_TRUE(backdrop);
    // The callback fills the new scene with a camera and a large sprite, so the backdrop is first
    // needed while the screen is still up.
    transitions->GoToMatch3("LoadingScene", Callback<>::Unowned([this] {
                                Spawn("{ position: [0, 0, -10], Camera: { orthographic: true, orthographicSize: 5 } }");
                                Spawn("{ SpriteRenderer: { sprite: Backgrounds/level_meadow, size: [32, 18] } }");
                            }));
    // The screen's canvas is drawn by a camera of its own, whose flag tells whether it still hides
    // the scene.
    const Ref<Camera> screen = FindObjectOfType<TransitionHintsScreen>()->GetComponent<Canvas>()->WorldCamera();
    ASSERT_TRUE(screen);
    int covered = 0;
    // Each turn captures a frame and then runs one. The limit of 600 turns makes a screen that
    // never lets go end in a failure rather than a hang.
    for (; covered < 600 && screen->coversScreen; ++covered) {
        Graphics::CaptureFrame();
        RunFrames(1);
    }
    ASSERT_FALSE(screen->coversScreen) << "the screen keeps covering the scene";
    // A screen that went at once would prove nothing; more than two covered frames show that it
    // waited.
    EXPECT_GT(covered, 2);
    // The loop ends before another frame is captured, so the picture must have been uploaded while
    // the screen still covered it.
    EXPECT_GT(backdrop->GetTexture()->LevelsOnDevice(), 0) << "only its first drawing would read it";
}

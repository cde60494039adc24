/*
 * Drives the map's timeline controller through whole cutscenes: the camera flight before the
 * start, pausing and resuming by taps, skipping, reaching the end, and opening a match-3 level
 * afterwards. The fixture writes two small cutscenes as assets, opens the narrative map and
 * records each completion as a name with a skipped flag. Play only begins the flight; the director
 * runs once CutscenePlaying turns true, so most tests wait for that before they act.
 */
#include "../buildings/core_map_fixture.h"

#include "engine/assets/scene_manager.h"
#include "engine/core/preferences.h"
#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/levels/level_assistant.h"
#include "game/meta/cutscenes/player/setup_timeline.h"
#include "game/meta/cutscenes/player/timeline_controller.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"
#include "game/meta/cutscenes/registry/timeline_character.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/map_manager.h"

#include <algorithm>
#include <utility>

using namespace Velder;

namespace {

constexpr const char* kCutscene = "Cutscenes/M1_TheOldCamp";
constexpr const char* kQuiet = "Cutscenes/Quiet";
constexpr const char* kBeforeALevel = "Cutscenes/BeforeALevel";

/// A cutscene in which nobody acts and that ends after half a second; `extra` adds to its set-up.
std::string QuietCutscene(const std::string& extra = "") {
    // The extra text lands directly after the SetupTimeline keys, so it must be indented by two
    // spaces to join them, as the PlayNextMatch3Level line does. The camera takes 0.3 seconds to
    // arrive and the end clip lies at 0.5.
    return R"(
PlayableDirector:
  timeline:
    tracks:
      End:
        type: EndTimelineEvent
        clips: [{ at: 0.5 }]
SetupTimeline:
  CameraStartPosition: Marks/Camera
  CutsceneZoomLevel: 1
  CameraTransitionTime: 0.3
)" + extra +
           R"(
children:
  Marks:
    children:
      Camera: { position: [0, 0, 0] }
)";
}

/// The first mission's cutscene on the narrative map, with a record of what its listeners were told.
class CutscenePlayerTest : public Testing::CoreMapTest {
protected:
    CutscenePlayerTest() {
        WriteAsset("resources/Cutscenes/Quiet.yaml", QuietCutscene());
        WriteAsset("resources/Cutscenes/BeforeALevel.yaml", QuietCutscene("  PlayNextMatch3Level: true"));
        // Origin is static and could still hold a value from an earlier test.
        // ExpectTheNextLevelStarts waits for it to become non-empty, so a leftover would end that
        // wait at once.
        LevelAssistant::Origin.clear();
        OpenNarrativeMap(R"({"level": 0, "features_unlocked": {}})");
        player = hub->MapManager->Timeline;
        // The listener object stands for the subscriber, and completions keeps the calls in order,
        // so a test can detect a missing, repeated or wrongly flagged one.
        player->OnCompleteTimeline.Add(
            &listener, [this](const std::string& name, bool skipped) { completions.emplace_back(name, skipped); });
    }

    void PlayUntilTheDirectorRuns(const char* name = kCutscene) {
        player->Play(name);
        ASSERT_TRUE(RunUntil([&] { return player->CutscenePlaying; }));
    }

    /// Taps through every line until the cutscene reaches its end.
    void WatchToTheEnd() {
        ASSERT_TRUE(RunUntil(
            [&] {
                // The condition also does the work: each poll resumes the director, so a line that
                // pauses the cutscene is passed at the next poll.
                player->ResumeDirector();
                return !player->CutscenePlaying;
            },
            120));
    }

    /// The match-3 scene opens on the level after the player's, as a level played from the map.
    void ExpectTheNextLevelStarts() {
        // The level number is read only after Origin is set, which marks the start of the level.
        // The save has level 0, so the expected number is 1.
        ASSERT_TRUE(RunUntil([] { return !LevelAssistant::Origin.empty(); }));
        EXPECT_EQ(LevelAssistant::Origin, "Normal");
        EXPECT_EQ(Preferences::GetInt("TestLevelNumber"), 1);
    }

    int ActiveCharacters() const {
        const auto& characters = hub->MapManager->CachedTimelineObjects->Characters;
        return static_cast<int>(std::ranges::count_if(
            characters, [](const Ref<TimelineCharacter>& c) { return c->Entity()->IsActiveSelf(); }));
    }

    /// A click with the mouse, or a touch of one finger, in the middle of the screen.
    void Tap(bool finger) {
        // Input is queued and then consumed over frames. The loop runs until the queue is empty,
        // and one more frame lets the game respond to the last event. The mouse is moved first so
        // that the press lands in the middle.
        InputQueue& input = Input::Queue();
        const Vector2 middle = Screen::Size() / 2.f;
        if (finger) {
            input.SetTouch(0, TouchPhase::Began, middle);
            input.SetTouch(0, TouchPhase::Ended, middle);
        } else {
            input.MoveMouse(middle);
            input.SetMouseButton(0, true);
            input.SetMouseButton(0, false);
        }
        while (!input.IsDrained()) {
            RunFrames(1);
        }
        RunFrames(1);
    }

    bool HUDShown() const { return hub->MapManager->HUDTileMap->Entity()->IsActiveSelf(); }

    Object listener;
    Ref<TimelineController> player;
    std::vector<std::pair<std::string, bool>> completions;
};

TEST_F(CutscenePlayerTest, TheMapWaitsWhileTheCameraFliesAndComesBackWhenTheCutsceneIsSkipped) {
    player->Play(kCutscene);
    // Right after Play the controller is already paused and the HUD hidden, although the director
    // has not started: the map is held for the whole flight.
    EXPECT_TRUE(player->IsPaused());
    EXPECT_FALSE(player->CutscenePlaying);
    EXPECT_FALSE(HUDShown());
    ASSERT_TRUE(RunUntil([&] { return player->CutscenePlaying; }));

    player->SkipCutscene();
    // No frame passes between the skip and these checks, so the completion and both flags must
    // change within the call itself. The instance and the HUD are checked two frames later.
    EXPECT_EQ(completions, (std::vector<std::pair<std::string, bool>>{{kCutscene, true}}));
    EXPECT_FALSE(player->CutscenePlaying);
    EXPECT_FALSE(player->IsPaused());
    RunFrames(2);
    EXPECT_FALSE(FindObjectOfType<SetupTimeline>(true)) << "the cutscene's instance is left behind";
    EXPECT_TRUE(HUDShown());

    // The next cutscene, watched to its end, is not reported as skipped.
    PlayUntilTheDirectorRuns(kQuiet);
    // Watching a second cutscene after a skipped one shows that the skipped flag does not carry
    // over.
    WatchToTheEnd();
    EXPECT_EQ(completions, (std::vector<std::pair<std::string, bool>>{{kCutscene, true}, {kQuiet, false}}));
}

TEST_F(CutscenePlayerTest, ACutsceneWithoutACastHidesEveryCharacterUntilItEnds) {
    const int everyone = ActiveCharacters();
    // With no active character at the start, the two comparisons below would hold without anything
    // being hidden or restored.
    ASSERT_GT(everyone, 0);
    PlayUntilTheDirectorRuns(kQuiet);
    EXPECT_EQ(ActiveCharacters(), 0);
    WatchToTheEnd();
    EXPECT_EQ(ActiveCharacters(), everyone);
}

TEST_F(CutscenePlayerTest, TapsResumeOnlyAPlayingCutsceneThatWaitsForNoInput) {
    player->Play(kCutscene);
    // The camera is still on its way here, so this tap must not start the director early.
    Tap(false);
    EXPECT_FALSE(player->CutscenePlaying) << "a tap started the cutscene before the camera arrived";
    ASSERT_TRUE(RunUntil([&] { return player->CutscenePlaying; }));

    player->PauseDirector();
    // While input is awaited the tap must leave the director paused. The same tap after the flag
    // is cleared must resume it, so the flag is the only difference.
    player->SetAwaitInput(true);
    Tap(false);
    EXPECT_TRUE(player->IsPaused()) << "a tap went on while a name is asked for";
    player->SetAwaitInput(false);
    Tap(false);
    EXPECT_FALSE(player->IsPaused()) << "releasing the mouse button did not go on";
    // The mouse tap has resumed the director, so it is paused again to give the finger tap
    // something to resume.
    player->PauseDirector();
    Tap(true);
    EXPECT_FALSE(player->IsPaused()) << "lifting the finger did not go on";
}

TEST_F(CutscenePlayerTest, ACutsceneThatAsksForTheNextLevelStartsItWhenWatched) {
    PlayUntilTheDirectorRuns(kBeforeALevel);
    // Nobody taps or skips here: the end clip at half a second finishes the cutscene, which is why
    // the completion is recorded as not skipped.
    ExpectTheNextLevelStarts();
    EXPECT_EQ(completions, (std::vector<std::pair<std::string, bool>>{{kBeforeALevel, false}}));
}

TEST_F(CutscenePlayerTest, ACutsceneThatAsksForTheNextLevelStartsItWhenSkipped) {
    PlayUntilTheDirectorRuns(kBeforeALevel);
    player->SkipCutscene();
    ExpectTheNextLevelStarts();
    EXPECT_EQ(completions, (std::vector<std::pair<std::string, bool>>{{kBeforeALevel, true}}));
}

// Two end clips that the playhead reaches in one frame each finish the cutscene: the level that it asks for is opened
// once.
TEST_F(CutscenePlayerTest, ACutsceneFinishedTwiceInOneFrameOpensItsLevelOnce) {
    int opened = 0;
    const Object counter;
    // Only loads of the scene named Game are counted, so other scenes do not disturb the total.
    SceneManager::SceneLoaded().Add(
        &counter, [&opened](const Scene& scene, LoadSceneMode) { opened += scene.name == "Game" ? 1 : 0; });
    PlayUntilTheDirectorRuns(kBeforeALevel);
    // Both calls come with no frame between them, like two end clips passed in one step. The
    // second must add neither a completion nor a level.
    player->FinishDirector();
    player->FinishDirector();
    ExpectTheNextLevelStarts();
    // The level has already started, so the extra seconds give a second load time to show up in
    // the count.
    RunSeconds(5);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(completions, (std::vector<std::pair<std::string, bool>>{{kBeforeALevel, false}}));
}

TEST_F(CutscenePlayerTest, FinishingWhenNothingPlaysCompletesNothingButStillStartsTheLevelItsSetUpAsksFor) {
    player->Play(kBeforeALevel);
    // Called while the camera is still flying, so CutscenePlaying is false and there is nothing to
    // complete. The set-up has been read by then, and its request for a level is still honoured.
    player->FinishDirector();
    EXPECT_TRUE(completions.empty());
    ExpectTheNextLevelStarts();
    // Checked again after the level has started: a completion here would mean that the cutscene
    // had played first.
    EXPECT_TRUE(completions.empty()) << "the level waited for the cutscene to play";
}

} // namespace

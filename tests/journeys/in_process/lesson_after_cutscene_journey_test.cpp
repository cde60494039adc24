#include "../journey.h"
#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using Testing::CameraView;
using Testing::InProcessJourney;
using Testing::Only;

namespace {

/// From the lesson's line after the first mission's cutscene: finishes the mission the way it tells, through the
/// dragons button, which opens the missions, up to the mission's egg.
void FinishTheFirstMissionAsTheLessonTells(GameDriver& game) {
    game.Tap("WyrmhallButton");
    game.Wait("Missions");
    game.Tap("Missions");
    game.Run(3);
}

} // namespace

// The game closed just after the first mission's cutscene, as the lesson that follows it begins: at the next start the
// story map gives that lesson again, pointing at the dragons button through which the mission is finished, and through
// it the player comes to the mission's egg. Without it the player would have no hint of where to go.
TEST_F(InProcessJourney, ALessonLostToAQuitAfterAMissionsCutsceneComesBackAtTheNextStart) {
    PlayBefore("wait Accept\ntap Accept\nwait Mentor/Bubble/Text\n"
               "run 1\ntap TapArea\nrun 1\ntap TapArea\nrun 1\ntap TapArea\nrun 1\n"
               "tap BattleButton\nwait LevelStartPopup/Play\ntap LevelStartPopup/Play\nrun 4\nautoplay\n"
               "wait WinPopup/Continue\ntap WinPopup/Continue\nwait Mentor/Bubble/Text\nrun 1\ntap TapArea\nrun 1.5\n"
               "tap mission_button_1\nwait Dialogue\n"
               "line\ntap 640 300\nline\ntap 640 300\nline\ntap 640 300\n"
               "wait BattleButton\nwait Mentor/Bubble/Text\nrun 1\n",
               "--variant narrative");
    GameDriver& game = Start("narrative");
    game.Wait("Mentor/Bubble/Text");
    game.Run(1);
    EXPECT_NE(game.Execute("tree Mentor/Bubble/Text").find(Testing::Said("LID_TUT_MISSION_3")), std::string::npos)
        << game.Execute("tree");
    EXPECT_TRUE(Only("TutorialScreenView/Arrow") || Only("WyrmhallButton")) << game.Execute("tree");
    FinishTheFirstMissionAsTheLessonTells(game);
    EXPECT_NE(game.Execute("tree").find(Testing::Said("LID_DRAGON_EGG_OBTAINED_TITLE")), std::string::npos)
        << game.Execute("tree");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// On a tablet held upright the story map's camera glides back to the map's own view after a cutscene, and the lesson
// that follows the first mission's cutscene begins meanwhile: its mentor comes once the camera stands still, placed
// against the view that stays, rather than against one that moves on under him.
TEST_F(InProcessJourney, ALessonAfterACutsceneOnAnUprightTabletShowsItsMentorOnceTheCameraStandsStill) {
    windowSize = {1536, 2048};
    GameDriver& game = Start("narrative");
    ToTheFirstMissionsDialogue(game);
    const auto mentorShown = [] {
        const Velder::Ref<Velder::VelderEntity> mentor = Only("Mentor/Character");
        return mentor && mentor->IsActiveInHierarchy();
    };
    for (int line = 0; line < 3; ++line) {
        game.WaitForLine();
        game.Tap(Velder::Vector2{640, 300});
    }
    // Frame by frame from the cutscene's last line: the camera moves for a while, and the mentor waits for it.
    int movingFrames = 0;
    CameraView before = CameraView::Now();
    for (int frame = 0; frame < 180 && !mentorShown(); ++frame) {
        game.RunFrame();
        const bool moved = !before.IsNow();
        movingFrames += moved ? 1 : 0;
        EXPECT_FALSE(moved && mentorShown()) << "the mentor shows in frame " << frame << " while the camera moves";
        before = CameraView::Now();
    }
    EXPECT_GT(movingFrames, 10) << "the camera did not glide back";
    ASSERT_TRUE(mentorShown()) << game.Execute("tree");
    const CameraView shown = CameraView::Now();
    game.Run(1);
    EXPECT_TRUE(shown.IsNow()) << "the camera moved " << shown.DistanceNow() << " after the mentor showed";
    EXPECT_NE(game.Execute("tree Mentor/Bubble/Text").find(Testing::Said("LID_TUT_MISSION_3")), std::string::npos);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// On a 4:3 screen the view after the first mission's cutscene shows the camp's island whole beside the first one, and
// the lesson that follows stands its mentor and his bubble clear of it, so that the camp that the cutscene has just
// cleared stays in sight.
TEST_F(InProcessJourney, AtFourByThreeTheLessonAfterTheFirstMissionsCutsceneLeavesTheCampsIslandInView) {
    windowSize = {1024, 768};
    GameDriver& game = Start("narrative");
    ToTheLessonAfterTheFirstMissionsCutscene(game);
    ASSERT_NE(game.Execute("tree Mentor/Bubble/Text").find(Testing::Said("LID_TUT_MISSION_3")), std::string::npos);
    const Velder::Rect island = WorldScreenArea(Velder::VelderEntity::Find("island_02"), true);
    const Velder::Rect screen = Velder::Rect::MinMax({}, Velder::Screen::Size());
    ASSERT_GT(island.width, 0);
    ASSERT_EQ(screen.Intersection(island), island) << "the island whole in view at " << Testing::Describe(island);
    for (const char* part : {"Mentor/Character", "Mentor/Bubble"}) {
        const Velder::Ref<Velder::VelderEntity> shown = Only(part);
        ASSERT_TRUE(shown) << part;
        const Velder::Rect area = Testing::OnScreen(shown);
        EXPECT_FALSE(area.Overlaps(island))
            << part << " at " << Testing::Describe(area) << " over the island at " << Testing::Describe(island);
        EXPECT_EQ(screen.Intersection(area), area) << part << " at " << Testing::Describe(area);
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The lesson after the first mission's cutscene points at the dragons button and waits for it: a tap beside it, on its
// line or on the map, and the back key leave the line and the arrow standing, and open nothing under them. The button's
// tap opens the missions, where the mission is finished and gives its egg; after that, closing the missions says
// nothing more. Gone with any tap, the lesson would take its arrow with it and leave the player to find the button
// alone.
TEST_F(InProcessJourney, TheLessonAfterTheFirstMissionsCutsceneWaitsForTheDragonsButtonItPointsAt) {
    GameDriver& game = Start("narrative");
    ToTheLessonAfterTheFirstMissionsCutscene(game);
    const auto saysTheLesson = [&game] {
        return game.Execute("tree Mentor/Bubble/Text").find(Testing::Said("LID_TUT_MISSION_3")) != std::string::npos &&
               InProcessJourney::Shows("TutorialScreenView/Arrow");
    };
    ASSERT_TRUE(saysTheLesson()) << game.Execute("tree");
    for (const char* beside : {"tap 640 300", "tap 1100 640", "tap 84 400"}) {
        game.Execute(beside);
        game.Run(1);
        EXPECT_TRUE(saysTheLesson()) << beside << "\n" << game.Execute("tree");
        EXPECT_FALSE(InProcessJourney::Shows("MissionsPopup")) << beside;
    }
    game.Press(Velder::KeyCode::Escape);
    game.Run(1);
    EXPECT_TRUE(saysTheLesson()) << game.Execute("tree");
    FinishTheFirstMissionAsTheLessonTells(game);
    ASSERT_NE(game.Execute("tree").find(Testing::Said("LID_DRAGON_EGG_OBTAINED_TITLE")), std::string::npos)
        << game.Execute("tree");
    // The egg's own lesson: a line, then the hatchery under its arrow, whose tap ends it.
    game.Tap("Take");
    game.Run(2);
    game.Tap("TapArea");
    game.Run(1);
    game.Tap("HatchingButton");
    game.Wait("HatchingScreen/Screen/Back");
    game.Run(1);
    game.Tap("HatchingScreen/Screen/Back");
    game.Run(1);
    ASSERT_FALSE(InProcessJourney::Shows("Mentor/Bubble/Text")) << game.Execute("tree");
    game.Tap("WyrmhallButton");
    game.Wait("MissionsPopup/Frame/Close");
    game.Run(1);
    game.Tap("MissionsPopup/Frame/Close");
    game.Run(2);
    EXPECT_FALSE(InProcessJourney::Shows("Mentor/Bubble/Text")) << game.Execute("tree");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// A player past the egg's lesson (as one who left the game in the middle of the first mission) finishes the first
// mission through the lesson after its cutscene: the missions that the lesson opens finish it and leave for its egg. In
// every frame between the two a tap on the level button finds it covered, and the egg comes alone, with no level's
// start popup under it. The frame just before the egg's popup comes is among them.
TEST_F(InProcessJourney, NoTapReachesTheMapBetweenTheMissionsThatALessonOpensAndTheEggTheyGive) {
    const std::filesystem::path player = GameDirectory().parent_path() / "player_at_the_first_mission.json";
    std::ofstream(player) << R"({"level": 11, "level_attempts": 1, "resources": {"c": 500, "s": 5, "f": 50, "l": 5},
        "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
        "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5, 20, 21, 22]}, "music_active": true,
        "sound_active": true, "legal_version": 0, "core_islands": [1]})";
    GameDriver& game = OnTheStoryMap(player.string());
    game.Tap("WyrmhallButton");
    game.Wait("Missions");
    game.Run(1);
    game.Tap("Missions");
    game.Run(1);
    game.Tap("mission_button_1");
    ThroughTheFirstMissionsCutscene(game);
    ASSERT_NE(game.Execute("tree Mentor/Bubble/Text").find(Testing::Said("LID_TUT_MISSION_3")), std::string::npos)
        << game.Execute("tree");
    game.Tap("WyrmhallButton");
    game.Wait("MissionsPopup");
    int frames = 0;
    for (; frames < 600 && !Shows("DragonEggObtainedPopup"); ++frames) {
        game.RunFrame();
        for (const Velder::Ref<Velder::VelderEntity>& button : ScreenReader::FindAll("BattleButton")) {
            if (const std::optional<Velder::Vector2> point = ScreenReader::TapPoint(button)) {
                ADD_FAILURE() << "the level button takes a tap in frame " << frames;
                game.Tap(*point);
            }
        }
    }
    ASSERT_LT(frames, 600) << game.Execute("tree");
    game.Run(2);
    EXPECT_FALSE(Shows("LevelStartPopup")) << game.Execute("tree");
    EXPECT_NE(game.Execute("tree").find(Testing::Said("LID_DRAGON_EGG_OBTAINED_TITLE")), std::string::npos)
        << game.Execute("tree");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

class LessonAfterTheCampsCutsceneJourney : public InProcessJourney,
                                           public ::testing::WithParamInterface<std::pair<int, int>> {};

// Whatever the screen's shape, once the first mission's cutscene has ended the view shows each island whole or out of
// view, and the lesson that follows points at the dragons button: at 16:9 and 21:9 the cutscene's last view had left
// the snowy island cut at the left edge, and at 16:9 the next island at the right under the lesson's bubble.
TEST_P(LessonAfterTheCampsCutsceneJourney, ShowsEachIslandWholeOrOutOfView) {
    const auto [width, height] = GetParam();
    windowSize = {width, height};
    const std::string at = " at " + std::to_string(width) + "x" + std::to_string(height);
    GameDriver& game = Start("narrative");
    ToTheLessonAfterTheFirstMissionsCutscene(game);
    game.Run(1);
    ASSERT_NE(game.Execute("tree Mentor/Bubble/Text").find(Testing::Said("LID_TUT_MISSION_3")), std::string::npos)
        << at;
    EXPECT_TRUE(Only("TutorialScreenView/Arrow") || Only("WyrmhallButton")) << at;
    const Velder::Rect screen = Velder::Rect::MinMax({-2, -2}, Velder::Screen::Size() + Velder::Vector2{2, 2});
    const bool phoneUpright = Velder::Screen::Size().x < 0.625f * Velder::Screen::Size().y;
    int whole = 0;
    for (const char* name : {"island_01", "island_02", "island_03"}) {
        const Velder::Rect island = WorldScreenArea(Velder::VelderEntity::Find(name), true);
        if (island.width <= 0 || !island.Overlaps(screen)) {
            continue;
        }
        const bool inside = screen.Holds(island);
        whole += inside ? 1 : 0;
        // A phone held upright shows the next island's near end at the side, where the road goes on.
        EXPECT_TRUE(inside || phoneUpright) << name << " cut at " << Testing::Describe(island) << at;
    }
    EXPECT_GE(whole, 1) << at;
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Shapes, LessonAfterTheCampsCutsceneJourney,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2560, 1080}, std::pair{3440, 1440},
                                           std::pair{1024, 768}, std::pair{1080, 2340}));

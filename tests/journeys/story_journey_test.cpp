#include "journey.h"

#include "engine/picture/picture.h"

#include <regex>
#include <utility>
#include <vector>

using Testing::Journey;
using Testing::Said;

namespace {

/// A player who has won the first level and been shown the map's first tutorials, with six stars and the dragon that
/// the second mission asks for. `missions` is the saved progress of the missions; `dragons` adds more dragons.
std::string PlayerWithStars(const std::string& missions, const std::string& dragons) {
    return R"({"level": 1, "level_attempts": 1, "level_streak": 0, "last_funnel_step_sent": "", "breeding_attempts": 0,
 "resources": {"c": 500, "l": 5, "s": 6, "f": 50, "h": 1, "d": 1, "b": 1, "a": 1},
 "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0},
             {"id": 7, "level": 1, "feed_step": 0})" +
           dragons + R"(],
 "breeding": {"dragonBreedingId": 0, "breedingFinishTimestamp": 0, "dragonBreedingParentLeftId": 0,
              "dragonBreedingParentRightId": 0},
 "hatching": {"dragonHatchingId": 0, "hatchingFinishTimestamp": 0},
 "lives": {"nextLifeTimestamp": 0, "playingLevel": false},
 "missions": )" +
           missions + R"(, "goals": {}, "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5]}, "human_characters": [],
 "match3_levels": [], "features_unlocked": {"unlockedFeatures": []}, "semidurable_items": [],
 "music_active": true, "sound_active": true, "legal_version": 0, "buildings": [], "core_islands": [1]})";
}

/// The saved form of missions done, each id with its steps, followed by `last` when it is given.
std::string SavedMissions(const std::vector<std::pair<int, int>>& done, const std::string& last = "") {
    std::string missions;
    for (const auto& [id, steps] : done) {
        missions += (missions.empty() ? "" : ", ") + std::string(R"({"id": )") + std::to_string(id) +
                    R"(, "current_step": )" + std::to_string(steps) + R"(, "pending_progress": false, "new": false})";
    }
    if (!last.empty()) {
        missions += (missions.empty() ? "" : ", ") + last;
    }
    return "[" + missions + "]";
}

/// Accepts the terms and closes the news, which the missions done have opened by then.
const std::string kPastTheWelcomeAndTheNews = "wait Accept\n"
                                              "tap Accept\n"
                                              "wait NewsPopup/Close\n"
                                              "tap NewsPopup/Close\n";

/// The story's missions before the portal, each with all its steps done.
const std::vector<std::pair<int, int>> kStoryUpToThePortal = {{1, 1}, {2, 2}, {3, 2}, {4, 1},
                                                              {5, 2}, {6, 2}, {7, 2}, {8, 2}};

/// Opens the missions through the dragons' button, as the missions' own button shows only once the first mission is
/// done, and pays the first one, whose step has a cutscene.
const std::string kPayFirstMission = "wait Accept\n"
                                     "tap Accept\n"
                                     "wait WyrmhallButton\n"
                                     "tap WyrmhallButton\n"
                                     "wait Missions\n"
                                     "tap Missions\n"
                                     "wait mission_button_1\n"
                                     "tap mission_button_1\n";

/// The first mission done and the second with one step left, whose cutscene shows the mended nest's sign and asks
/// for Coral's name.
const char* const kTheNestsLastStepLeft = R"([{"id": 1, "current_step": 1, "pending_progress": false, "new": false},)"
                                          R"( {"id": 2, "current_step": 1, "pending_progress": false, "new": false}])";

/// Pays that step through the dragons' button.
const std::string kOpenTheNestsLastStep = "wait Accept\n"
                                          "tap Accept\n"
                                          "wait DragonButton\n"
                                          "tap DragonButton\n"
                                          "wait mission_button_2\n"
                                          "tap mission_button_2\n";

/// What the camp looks like in a printed tree: which of its objects stand.
struct Camp {
    bool lamp = false;
    bool bench = false;
    bool bush = false;
};

/// Reads the tree printed last, which starts at `from`.
Camp CampIn(const std::string& printed, std::size_t from) {
    from = from == std::string::npos ? 0 : from;
    const auto stands = [&](const std::string& name) {
        return printed.find(" " + name + "\n", from) != std::string::npos;
    };
    return {stands("i01_lamp"), stands("i01_bench"), stands("i01_bush_01")};
}

class StoryJourney : public Journey {
protected:
    std::string Options(const std::string& missions = "[]", const std::string& dragons = "") const {
        return StoryMapPlayer(PlayerWithStars(missions, dragons));
    }
};

/// Then watches its cutscene to the end, tapping through the lines.
const std::string kWatchFirstMission = kPayFirstMission +
                                       // Mira runs to the camp; the first line waits for a tap.
                                       "line\n"
                                       "tree GUI_Timeline\n"
                                       "tap 640 300\n"
                                       "line\n"
                                       // The camp is cleared before the last line.
                                       "tap 640 300\n"
                                       "line\n"
                                       "tree GUI_Timeline\n"
                                       "tap 640 300\n"
                                       "wait BattleButton\n"
                                       // The mentor's hint at the missions follows; the step is saved under it.
                                       "run 1\n";

TEST_F(StoryJourney, TheBoardAfterAWinPlaysTheLevelThatItsStartPopupNamed) {
    // Level 2 is won, then level 3 is started from the map, drawn as a window draws it: the pictures that the board
    // showed before then come back behind the loading screen while the board's scene wakes.
    const std::string printed = Play("wait Accept\n"
                                     "tap Accept\n"
                                     "wait BattleButton\n"
                                     "tap BattleButton\n"
                                     "wait LevelStartPopup/Play\n"
                                     "tap LevelStartPopup/Play\n"
                                     "wait UIAssistant/Top/Bar/Moves\n"
                                     "autoplay\n"
                                     "wait WinPopup/Continue\n"
                                     "tap WinPopup/Continue\n"
                                     "wait BattleButton\n"
                                     "tap BattleButton\n"
                                     "wait LevelStartPopup/Play\n"
                                     "shot " +
                                         FileNamed("level_3.png").string() +
                                         "\n"
                                         "tap LevelStartPopup/Play\n"
                                         "wait UIAssistant/Top/Bar/Moves\n"
                                         "run 2\n"
                                         "echo The board\n"
                                         "tree UIAssistant/Top/Bar/Goals\n",
                                     Options());
    // Level 3 asks for 15 yellow pieces; level 2 for 12 blue and 12 green ones.
    const std::string board = printed.substr(std::min(printed.find("The board"), printed.size()));
    EXPECT_NE(board.find("Amount \"15\""), std::string::npos) << printed;
    EXPECT_EQ(board.find("Amount \"12\""), std::string::npos) << printed;
}

TEST_F(StoryJourney, AMissionStepPlaysItsCutsceneToTheEndAndTheIslandKeepsItsChangesAfterARestart) {
    const std::string options = Options();
    const std::string watched = Play(kWatchFirstMission + "tree\n", options);
    const std::string restarted = Play("wait BattleButton\n"
                                       "run 1\n"
                                       "tree\n",
                                       options);

    // Orin speaks first, under his name, and the last line brings the next goal in.
    EXPECT_NE(watched.find("Name \"Orin\""), std::string::npos) << watched;
    EXPECT_NE(watched.find("Text \"" + Said("LID_MISSION_2_NAME") + "\""), std::string::npos) << watched;
    // The bush is cleared and a lamp and a bench stand, as the cutscene left them and as a restart rebuilds them.
    for (const std::string& printed : {watched, restarted}) {
        const Camp camp = CampIn(printed, printed.rfind("IslandDisplay"));
        EXPECT_TRUE(camp.lamp && camp.bench) << printed;
        EXPECT_FALSE(camp.bush) << printed;
    }
}

TEST_F(StoryJourney, WhatACutsceneShowedOverTheMapLeavesTheDeviceWhenItEndsAndTheMapKeepsItsOwnPictures) {
    // Drawn, so that pictures go to the device; the mentor's hint after the cutscene is closed first.
    std::string script = kWatchFirstMission;
    const std::size_t firstLine = script.find("line\n") + 5;
    script.insert(firstLine, "echo at the first line\nmemory pictures\n");
    const std::string printed =
        Play(script + "run 2\necho after the cutscene\nmemory pictures\n", Options() + " --draw --size 320x180");
    const std::size_t during = printed.find("at the first line");
    const std::size_t after = printed.find("after the cutscene");
    ASSERT_NE(during, std::string::npos) << printed;
    ASSERT_NE(after, std::string::npos) << printed;
    const std::string atTheLine = printed.substr(during, after - during);
    const std::string onTheMap = printed.substr(after);
    EXPECT_NE(atTheLine.find("/Portraits/"), std::string::npos) << printed;
    EXPECT_EQ(onTheMap.find("/Portraits/Mira/"), std::string::npos) << printed;
    for (const char* mapPicture : {"/Scenery/atlas.0.png", "/Backgrounds/map_sky.png", "/Story/atlas.0.png"}) {
        EXPECT_NE(onTheMap.find(mapPicture), std::string::npos) << mapPicture << "\n" << printed;
    }
}

TEST_F(StoryJourney, SkippingACutsceneMidWalkEndsItOnceAndLeavesTheMapPlayable) {
    // Skipping is offered once the first mission is done; the second mission's first step opens with a walk.
    const std::string options = Options(R"([{"id": 1, "current_step": 1, "pending_progress": false, "new": false}])");
    const std::string skipped = Play("wait Accept\n"
                                     "tap Accept\n"
                                     "wait DragonButton\n"
                                     "tap DragonButton\n"
                                     "wait mission_button_2\n"
                                     "tap mission_button_2\n"
                                     "wait Skip\n"
                                     "run 1\n"
                                     "tap Skip\n"
                                     "wait BattleButton\n"
                                     "run 2\n"
                                     "tree\n",
                                     options);
    const std::string restarted = Play("wait BattleButton\n"
                                       "run 1\n"
                                       "tree\n",
                                       options);

    // The walkers stand at the ends of their paths, facing the camera, and the step counted once.
    const std::string saved = SavedPlayer();
    std::smatch orin;
    ASSERT_TRUE(std::regex_search(saved, orin,
                                  std::regex(R"re(\{"id":1,"position":\[([-0-9.e]+),[-0-9.e]+,([-0-9.e]+)\],)re"
                                             R"re("rotation":\[[-0-9.e]+,([-0-9.e]+),)re")))
        << saved;
    EXPECT_NEAR(std::stod(orin[1]), 0.4, 1e-3) << saved;
    EXPECT_NEAR(std::stod(orin[2]), -1.4, 1e-3) << saved;
    EXPECT_NEAR(std::stod(orin[3]), 180, 1e-2) << saved;
    EXPECT_NE(saved.find(R"("id":2,"current_step":1,)"), std::string::npos) << saved;
    for (const std::string& printed : {skipped, restarted}) {
        const std::size_t last = printed.rfind("IslandDisplay");
        const Camp camp = CampIn(printed, last);
        EXPECT_TRUE(camp.lamp && camp.bench) << printed;
        EXPECT_FALSE(camp.bush) << printed;
        // The cutscene is gone, with its lines and its skip button, and the HUD is back.
        EXPECT_EQ(printed.find("M2_TheNest", last), std::string::npos) << printed;
        EXPECT_EQ(printed.find("Skip [tap", last), std::string::npos) << printed;
        EXPECT_NE(printed.find("BattleButton [tap", last), std::string::npos) << printed;
    }
}

TEST_F(StoryJourney, AGameClosedDuringAPaidStepsCutsceneKeepsItsStarsAndPlaysTheStepAgain) {
    // The first mission is done; the second's first step costs a star and opens with a walk.
    const std::string options = Options(R"([{"id": 1, "current_step": 1, "pending_progress": false, "new": false}])");
    const std::string openMission = "wait DragonButton\n"
                                    "tap DragonButton\n"
                                    "wait mission_button_2\n"
                                    "tap mission_button_2\n"
                                    "wait Skip\n"
                                    "run 1\n";
    Play("wait Accept\n"
         "tap Accept\n" +
             openMission,
         options);
    const std::string closed = SavedPlayer();
    EXPECT_NE(closed.find(R"("s":6,)"), std::string::npos) << closed;
    EXPECT_NE(closed.find(R"("id":2,"current_step":0,)"), std::string::npos) << closed;

    Play(openMission + "tap Skip\n"
                       "wait BattleButton\n"
                       "run 2\n",
         options);
    const std::string played = SavedPlayer();
    EXPECT_NE(played.find(R"("s":5,)"), std::string::npos) << played;
    EXPECT_NE(played.find(R"("id":2,"current_step":1,)"), std::string::npos) << played;
}

/// A player who won the first level and was led by the missions' lesson to pay the first mission, whose saved
/// progress is `firstMission`, with one star, and whose saved lessons done are `lessonsDone`.
std::string AfterTheMissionsLesson(const std::string& firstMission, const std::string& lessonsDone = "[1, 3]") {
    std::string saved = PlayerWithStars("[" + firstMission + "]", "");
    saved.replace(saved.find(R"("s": 6)"), 6, R"("s": 1)");
    saved.replace(saved.find("[1, 2, 3, 4, 5]"), 15, lessonsDone);
    return saved;
}

/// To the map, whose tree is printed once any lesson has begun.
const std::string kToTheMap = "wait Accept\n"
                              "tap Accept\n"
                              "wait BattleButton\n"
                              "run 2\n"
                              "tree\n";

TEST_F(StoryJourney, TheMissionsLessonRunsAgainWhenTheGameClosedDuringTheFirstMissionsCutscene) {
    // The lesson that pays the first mission is saved as done at the tap on the mission; the step counts when its
    // cutscene ends. A game closed in between keeps the star and the mission unpaid, behind a locked missions button.
    const std::string printed = Play(kToTheMap + "tap 640 686\n"
                                                 "wait mission_button_1\n"
                                                 "run 1.5\n"
                                                 "tap mission_button_1\n"
                                                 "wait GUI_Timeline\n"
                                                 "run 1\n",
                                     StoryMapPlayer(AfterTheMissionsLesson(
                                         R"({"id": 1, "current_step": 0, "pending_progress": false, "new": true})")));
    EXPECT_NE(printed.find(Said("LID_TUT_MISSION_1")), std::string::npos) << printed;
    // The lesson led to the mission again and was done at the tap.
    EXPECT_NE(SavedPlayer().find(R"("tutorialsCompleted":[1,3])"), std::string::npos) << SavedPlayer();
}

TEST_F(StoryJourney, TheMissionsLessonStaysDoneOnceTheFirstMissionsStepHasCounted) {
    const std::string printed =
        Play(kToTheMap, StoryMapPlayer(AfterTheMissionsLesson(
                            R"({"id": 1, "current_step": 1, "pending_progress": true, "new": true})")));
    EXPECT_EQ(printed.find(Said("LID_TUT_MISSION_1")), std::string::npos) << printed;
}

TEST_F(StoryJourney, TheMissionsLessonStaysDoneWhenLaterLessonsFollowedIt) {
    // The first mission is unpaid, but the lessons done after it say that the game was not closed in its cutscene.
    const std::string printed =
        Play(kToTheMap, StoryMapPlayer(AfterTheMissionsLesson(
                            R"({"id": 1, "current_step": 0, "pending_progress": false, "new": true})", "[1, 3, 4]")));
    EXPECT_EQ(printed.find(Said("LID_TUT_MISSION_1")), std::string::npos) << printed;
    EXPECT_NE(SavedPlayer().find(R"("tutorialsCompleted":[1,3,4])"), std::string::npos) << SavedPlayer();
}

TEST_F(StoryJourney, TheNamingPopupHoldsTheCutsceneAndTheNextLineSaysTheChosenNameWhichARestartKeeps) {
    // The first mission is done and the second has one step left, whose cutscene asks for Coral's name.
    const std::string options = Options(kTheNestsLastStepLeft);
    const std::filesystem::path welcome = FileNamed("welcome.png");
    const std::string named = Play(kOpenTheNestsLastStep +
                                       // The sign's note and two lines, each tapped once shown whole.
                                       "line\n"
                                       "tap 640 300\n"
                                       "line\n"
                                       "tap 640 300\n"
                                       "line\n"
                                       "tap 640 300\n"
                                       "wait RenameDragonPopup\n"
                                       // A tap beside the popup leaves the cutscene where it is.
                                       "tap 100 660\n"
                                       "run 1\n"
                                       "tree RenameDragonPopup\n"
                                       "tree GUI_Timeline\n"
                                       "tap Name\n"
                                       "key Backspace\n"
                                       "key Backspace\n"
                                       "key Backspace\n"
                                       "key Backspace\n"
                                       "key Backspace\n"
                                       "type Pebble\n"
                                       "tap Confirm\n"
                                       "line\n"
                                       "tree GUI_Timeline\n"
                                       "shot " +
                                       welcome.string() +
                                       "\n"
                                       "tap 640 300\n"
                                       "wait BattleButton\n"
                                       "run 1\n",
                                   options);
    const std::string restarted = Play("wait BattleButton\n"
                                       "run 1\n"
                                       "tree\n",
                                       options);

    // Until the popup closes, it stays open and no further line comes; then Orin greets Coral by her new name.
    const std::size_t afterwards = named.rfind("GUI_Timeline\n");
    ASSERT_NE(afterwards, std::string::npos) << named;
    const std::string waiting = named.substr(0, afterwards);
    EXPECT_NE(waiting.find("RenameDragonPopup"), std::string::npos) << named;
    EXPECT_NE(waiting.find("GUI_Timeline\n"), std::string::npos) << named;
    std::string greeting = Said("LID_CS_NEST_MENDED_3");
    EXPECT_EQ(waiting.find(greeting.substr(0, greeting.find("$$DRAGON_NAME_7"))), std::string::npos) << named;
    greeting.replace(greeting.find("$$DRAGON_NAME_7"), 15, "Pebble");
    EXPECT_NE(named.find("Text \"" + greeting + "\"", afterwards), std::string::npos) << named;
    // The letterbox stripes stay on through the naming, until the last line is done.
    const std::optional<Velder::Picture> shot = Velder::Picture::Load(welcome.string());
    ASSERT_TRUE(shot);
    for (const int y : {4, shot->Height() - 5}) {
        const Velder::Pixel stripe = shot->At(shot->Width() / 2, y);
        EXPECT_LT(stripe.r + stripe.g + stripe.b, 60) << "row " << y;
    }
    // The game saved after the restart still knows her by it, and only her; the step counted once.
    EXPECT_NE(restarted.find("BattleButton"), std::string::npos) << restarted;
    const std::string saved = SavedPlayer();
    EXPECT_NE(saved.find(R"("id":7,"level":1,"feed_step":0,"name":"Pebble")"), std::string::npos) << saved;
    EXPECT_EQ(saved.find(R"("name":"Pebble")"), saved.rfind(R"("name":"Pebble")")) << saved;
    EXPECT_NE(saved.find(R"("id":2,"current_step":2,)"), std::string::npos) << saved;
}

TEST_F(StoryJourney, TheMendedNestsSignIsReadBeforeTheLinesAndGivesWayToThem) {
    // The second mission's last step: a sign over the nest tells what happened, with a note of who mended it, then
    // Mira and Orin talk, with no tap asked for between, each with a bubble over their head, which would stand over
    // the sign's words if the sign stayed.
    const std::string printed = Play(kOpenTheNestsLastStep + "wait Sign/Note\n"
                                                             "run 0.5\n"
                                                             "echo The note\n"
                                                             "tree Sign\n"
                                                             "line\n"
                                                             "echo The first line\n"
                                                             "tree Sign\n"
                                                             "tree GUI_Timeline\n",
                                     Options(kTheNestsLastStepLeft));
    const std::size_t note = printed.find("The note");
    const std::size_t line = printed.find("The first line");
    ASSERT_NE(note, std::string::npos) << printed;
    ASSERT_NE(line, std::string::npos) << printed;
    EXPECT_NE(printed.substr(note, line - note).find("Text \"" + Said("LID_CS_NEST_SIGN_MENDED") + "\""),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.substr(note, line - note).find("Text \"" + Said("LID_CS_NEST_SIGN_NOTE") + "\""),
              std::string::npos)
        << printed;
    const std::string talking = printed.substr(line);
    EXPECT_NE(talking.find(Said("LID_CS_NEST_MENDED_1")), std::string::npos) << printed;
    EXPECT_EQ(talking.find(Said("LID_CS_NEST_SIGN_MENDED")), std::string::npos) << printed;
}

TEST_F(StoryJourney, AMissionsLastCutsceneBringsTheNextGoalInWithItsClosingLineAndNotBefore) {
    // The signal fire's first step is done, and the dragon that it needs is there.
    const std::string watched =
        Play(kPastTheWelcomeAndTheNews + "wait DragonButton\n"
                                         "tap DragonButton\n"
                                         "wait mission_button_3\n"
                                         "tap mission_button_3\n"
                                         "line\n"
                                         "echo celebrated\n"
                                         "tree GUI_Timeline\n"
                                         "tap 640 300\n"
                                         "line\n"
                                         "echo closing\n"
                                         "tree GUI_Timeline\n"
                                         "tap 640 300\n"
                                         "wait BattleButton\n",
             Options(SavedMissions({{1, 1}, {2, 2}, {3, 1}}), R"(, {"id": 9, "level": 1, "feed_step": 0})"));

    // The lit fire is cheered on its own; the bridge's banner comes with the line that speaks of it.
    const std::size_t celebrated = watched.find("celebrated\n");
    const std::size_t closing = watched.find("closing\n");
    ASSERT_NE(closing, std::string::npos) << watched;
    EXPECT_NE(watched.find(Said("LID_CS_SIGNAL_FIRE_2"), celebrated), std::string::npos) << watched;
    const std::size_t banner = watched.find("Text \"" + Said("LID_MISSION_4_NAME") + "\"", celebrated);
    EXPECT_GT(banner, closing) << watched;
    EXPECT_NE(banner, std::string::npos) << watched;
    EXPECT_NE(watched.find(Said("LID_CS_SIGNAL_FIRE_3"), closing), std::string::npos) << watched;
}

TEST_F(StoryJourney, TheLastIslandsCompletionLeavesTheListEmptyUnderItsEndLabel) {
    // Every mission is done, the statue's last step waits for the list to play its completion.
    std::vector<std::pair<int, int>> done = kStoryUpToThePortal;
    done.insert(done.end(), {{9, 3}, {10, 2}, {11, 2}, {12, 2}});
    const std::string missions =
        SavedMissions(done, R"({"id": 13, "current_step": 3, "pending_progress": true, "new": false})");
    const std::string ended = Play(kPastTheWelcomeAndTheNews + "wait DragonButton\n"
                                                               "tap DragonButton\n"
                                                               "wait IslandCompletePopup/Continue\n"
                                                               "tap IslandCompletePopup/Continue\n"
                                                               "run 3\n"
                                                               "tree MissionsPopup\n"
                                                               // Long enough for the game to save.
                                                               "run 25\n",
                                   Options(missions));

    // The statue's cell has gone for good: it does not come back over the label that says that nothing is left.
    const std::size_t list = ended.rfind("MissionsPopup");
    ASSERT_NE(list, std::string::npos) << ended;
    EXPECT_NE(ended.find(Said("LID_END_OF_CONTENT_REACHED"), list), std::string::npos) << ended;
    EXPECT_EQ(ended.find("mission_13", list), std::string::npos) << ended;
    EXPECT_EQ(ended.find("mission_button_13", list), std::string::npos) << ended;
    // Frostpeak's reward is paid once: 800 coins, 90 food and a colour bomb on top of what the player had.
    const std::string saved = SavedPlayer();
    EXPECT_NE(saved.find(R"("resources":{"c":1300,"l":5,"s":6,"f":140,"h":1,"d":2,)"), std::string::npos) << saved;
}

TEST_F(StoryJourney, ThePortalsMiddleStepLeavesHalfItsStonesStandingThroughARestart) {
    // The portal's first two steps are done: its scaffolding is down and half of its stones stand.
    std::vector<std::pair<int, int>> done = kStoryUpToThePortal;
    done.emplace_back(9, 2);
    const std::string missions = SavedMissions(done);
    const std::string started = Play(kPastTheWelcomeAndTheNews + "wait BattleButton\n"
                                                                 "run 1\n"
                                                                 "tree IslandDisplay\n",
                                     Options(missions));

    const std::size_t island = started.rfind("IslandDisplay");
    ASSERT_NE(island, std::string::npos) << started;
    const auto stands = [&](const std::string& name) {
        return started.find(" " + name + "\n", island) != std::string::npos;
    };
    EXPECT_TRUE(stands("i03_portal_rising")) << started;
    for (const char* gone : {"i03_portal_ruined", "i03_portal_works", "i03_portal"}) {
        EXPECT_FALSE(stands(gone)) << gone << "\n" << started;
    }
}

TEST_F(StoryJourney, TheDragonsTabCountsAFinishedMissionInTheIslandsProgressAsTheMissionsTabThenDoes) {
    // The camp's mission is done and waits for the list to play its completion. The player has had the lesson that
    // its cutscene leads to, which would open the missions on their own tab, and goes to the dragons first.
    const std::string missions =
        SavedMissions({}, R"({"id": 1, "current_step": 1, "pending_progress": true, "new": false})");
    std::string player = PlayerWithStars(missions, "");
    const std::string lessons = "[1, 2, 3, 4, 5]";
    player.replace(player.find(lessons), lessons.size(), "[1, 2, 3, 4, 5, 1006]");
    const std::string shown = Play("wait Accept\n"
                                   "tap Accept\n"
                                   "wait WyrmhallButton\n"
                                   "run 2\n"
                                   "tap WyrmhallButton\n"
                                   "wait Missions\n"
                                   "run 1\n"
                                   "echo the dragons\n"
                                   "tree MissionsPopup/Frame/Content/Progress\n"
                                   "tap Missions\n"
                                   "run 0.2\n"
                                   "echo the missions\n"
                                   "tree MissionsPopup/Frame/Content/Progress\n"
                                   "run 1.5\n"
                                   "echo the tick\n"
                                   "tree MissionsPopup/Frame/Content/Progress\n",
                                   StoryMapPlayer(player));

    const std::size_t dragons = shown.find("the dragons");
    const std::size_t list = shown.find("the missions");
    const std::size_t tick = shown.find("the tick");
    ASSERT_TRUE(dragons != std::string::npos && list != std::string::npos && tick != std::string::npos) << shown;
    const std::regex restored(Said("LID_PERCENTAGE_COMPLETE_ISLAND", {"(\\d+)"}));
    std::vector<std::string> seen;
    for (const auto& [from, to] : {std::pair{dragons, list}, {list, tick}, {tick, shown.size()}}) {
        const std::string part = shown.substr(from, to - from);
        std::smatch found;
        ASSERT_TRUE(std::regex_search(part, found, restored)) << part;
        seen.push_back(found[1]);
    }
    EXPECT_NE(seen[0], "0") << shown;
    EXPECT_EQ(seen, std::vector<std::string>(3, seen[0])) << shown;
}

} // namespace

TEST_F(StoryJourney, ATapOnTheLevelButtonAsTheMentorsHintAtTheMissionsComesInLeavesTheHintStanding) {
    // Taps before the hint may be tapped away, from the cutscene's last line on, stop at the hint: no start popup
    // opens under it and the hint stays until a tap after that.
    for (const char* const seconds : {"1.8", "1.95", "2.1"}) {
        const std::string printed = Play(kWatchFirstMission.substr(0, kWatchFirstMission.rfind("wait BattleButton")) +
                                             "run " + seconds + "\ntap 1110 640\nrun 2\ntree\n",
                                         Options());
        std::filesystem::remove_all(FileNamed("game"));
        EXPECT_EQ(printed.find("LevelStartPopup"), std::string::npos) << seconds << "\n" << printed;
        EXPECT_NE(printed.find(Said("LID_TUT_MISSION_3")), std::string::npos) << seconds << "\n" << printed;
    }
}

// The lesson after the first mission's cutscene reads in its bubble with no line ending on a small word: "The camp is
// clear! Tap the / dragon button under the / arrow to finish the mission." had ended two on "the".
TEST_F(StoryJourney, TheLessonAfterTheFirstMissionEndsNoLineOnASmallWord) {
    const std::string printed = Play(kWatchFirstMission + "run 3\ntexts Mentor/Bubble/Text\n", Options());
    // The label's lines as `texts` prints them, parted by " / ".
    const std::size_t label = printed.find("Mentor/Bubble/Text [");
    ASSERT_NE(label, std::string::npos) << printed;
    const std::size_t opening = printed.find('"', label);
    const std::string lines = printed.substr(opening + 1, printed.find('"', opening + 1) - opening - 1);
    ASSERT_EQ(std::regex_replace(lines, std::regex(" / "), " "), Said("LID_TUT_MISSION_3")) << printed;
    EXPECT_EQ(printed.find(" flaws "), std::string::npos) << printed;
}

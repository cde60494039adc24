#include "../journey.h"
#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "framework/core/dependency/services.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

using Tessaro::Dependency::Services;
using Testing::Describe;
using Testing::InProcessJourney;
using Testing::Only;
using Testing::OnScreen;
using Velder::Rect;

namespace {

/// The lesson that runs, or an empty name.
std::string TheLesson() {
    return Services::Resolve<PlayerManager>()->TutorialManager->TutorialStepType();
}

/// The lesson's arrow stands just above the button, pointing down at it, and neither the mentor nor his bubble covers
/// the button or the arrow.
void ExpectTheArrowOnAndTheMentorClearOf(const std::string& button, const std::string& lesson) {
    const Rect target = OnScreen(Only(button));
    const Rect arrow = OnScreen(Only("TutorialScreenView/Arrow"));
    ASSERT_GT(arrow.width, 0) << "no arrow in " << lesson;
    EXPECT_TRUE(arrow.Center().x > target.x && arrow.Center().x < target.XMax())
        << "the arrow " << Describe(arrow) << " beside " << button << " " << Describe(target) << " in " << lesson;
    EXPECT_TRUE(arrow.y > target.Center().y && arrow.y < target.YMax() + target.height)
        << "the arrow " << Describe(arrow) << " not just above " << button << " " << Describe(target) << " in "
        << lesson;
    for (const char* part : {"Mentor/Character", "Mentor/Bubble"}) {
        const Rect mentor = OnScreen(Only(part));
        EXPECT_FALSE(mentor.Overlaps(target))
            << part << " " << Describe(mentor) << " over " << button << " in " << lesson;
        EXPECT_FALSE(mentor.Overlaps(arrow)) << part << " " << Describe(mentor) << " over the arrow in " << lesson;
    }
}

} // namespace

// On a slow device the frame after the one in which the first mission gives its egg can take a third of a second,
// the longest frame that the game counts: the hatchery's lesson, which begins with the mission, still waits for the
// egg's popup, which opens in that frame, to be claimed, and only then does the mentor speak of the egg. He had
// spoken over "A new egg!" at once, his hat over its Claim. His last line points at the hatchery, where it had pointed
// at nothing, and its tap opens the hatchery and ends the lesson.
TEST_F(InProcessJourney, TheHatcheryLessonWaitsForTheEggsPopupAfterASlowFrameAndPointsAtTheHatchery) {
    GameDriver& game = Start("narrative");
    ToTheLessonAfterTheFirstMissionsCutscene(game);
    game.Tap("WyrmhallButton");
    ASSERT_TRUE(game.RunUntil([] { return TheLesson() == "Hatch_tutorial"; }, 10)) << game.Execute("tree");
    game.Stall(0.4f);
    game.Wait("DragonEggObtainedPopup(Clone)/Frame/Content/Take");
    game.Run(2);
    EXPECT_FALSE(Shows("Mentor/Bubble/Text")) << game.Execute("tree Mentor");
    game.Tap("DragonEggObtainedPopup(Clone)/Frame/Content/Take");
    game.Wait("Mentor/Bubble/Text");
    game.Run(1);
    EXPECT_NE(game.Execute("tree Mentor/Bubble/Text").find(Testing::Said("LID_TUT_HATCH_1")), std::string::npos)
        << game.Execute("tree");
    EXPECT_FALSE(Shows("DragonEggObtainedPopup(Clone)/Frame")) << game.Execute("tree");
    game.Tap("TutorialScreenView/TapArea");
    game.Run(1.5f);
    EXPECT_NE(game.Execute("tree Mentor/Bubble/Text").find(Testing::Said("LID_TUT_HATCH_2")), std::string::npos)
        << game.Execute("tree");
    ExpectTheArrowOnAndTheMentorClearOf("HatchingButton", "the hatchery's last line");
    game.Tap("HatchingButton");
    game.Wait("HatchingScreen/Button");
    EXPECT_EQ(TheLesson(), "");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

namespace {

class BreedingLessonJourney : public InProcessJourney, public ::testing::WithParamInterface<std::pair<int, int>> {};

} // namespace

// After the first egg hatches, the breeding lesson speaks over the list of dragons that opens for the new one, and its
// last line there asks for the list to be closed, with the mentor clear of its close button. Once it is closed, his
// next line points at the breeding button with the lesson's arrow, and he stands clear of both; its tap opens the
// breeding and ends the lesson. The line had said "tap the two eggs below" over the list, and nothing marked them once
// it was closed. Across, and on a tablet held upright and across.
TEST_P(BreedingLessonJourney, PointsAtTheBreedingButtonOnceTheListIsClosed) {
    windowSize = GetParam();
    GameDriver& game = Start("narrative", AKeeperWithTheFirstEggReady());
    game.Tap("Accept");
    HatchTheFirstEggAndNameIt(game);
    int shown = 0;
    for (const std::string& line : {Testing::Said("LID_TUT_AFTER_HATCHING"), Testing::Said("LID_TUT_BREED_1"),
                                    Testing::Said("LID_TUT_BREED_2")}) {
        game.Wait("Mentor/Bubble/Text");
        game.Run(1.5f);
        ASSERT_NE(game.Execute("tree Mentor/Bubble/Text").find(line), std::string::npos) << game.Execute("tree");
        if (const char* folder = std::getenv("ZARN_SHOTS")) {
            game.Shoot(std::string(folder) + "/breeding_" + std::to_string(windowSize.first) + "x" +
                       std::to_string(windowSize.second) + "_" + std::to_string(++shown) + ".png");
        }
        // He and his bubble, no higher than its lines upright, leave every row of dragons clear: at the height
        // authored for five lines the first line's bubble stood over the fourth row on a tablet held upright, and the
        // next line's reached over the list's foot, where its cut fourth row shows, as the window glided to the list's
        // height under him.
        // Nor over the popup's title, its tabs or the island's name: at 2048x1536 the first line stood with him over
        // the name and the Missions tab, and his bubble over the title.
        for (const char* widget :
             {"Content/DragonsGrid/Viewport", "Ribbon/Title", "Content/Tabs", "Content/IslandName"}) {
            const Rect area = OnScreen(Only(std::string("MissionsPopup(Clone)/Frame/") + widget));
            for (const char* part : {"Mentor/Character", "Mentor/Bubble"}) {
                const Rect mentor = OnScreen(Only(part));
                const Rect over = mentor.Overlaps(area) ? mentor.Intersection(area) : Rect{};
                EXPECT_LT(over.width * over.height, 1)
                    << part << " " << Describe(mentor) << " over " << widget << " " << Describe(area) << " at " << line;
            }
        }
        // His bubble stands by him: at 1280x720 he stood smaller on the bottom edge, his bubble 370 pixels above his
        // head at the screen's top, the list leaving no room beside him for it as wide as authored.
        const Rect figure = OnScreen(Only("Mentor/Character"));
        const Rect bubble = OnScreen(Only("Mentor/Bubble"));
        const float apart = std::max({bubble.y - figure.YMax(), figure.y - bubble.YMax(), bubble.x - figure.XMax(),
                                      figure.x - bubble.XMax(), 0.f});
        EXPECT_LE(apart, 0.1f * static_cast<float>(std::min(windowSize.first, windowSize.second)))
            << "his bubble " << Describe(bubble) << " far from him " << Describe(figure) << " at " << line;
        game.Tap("TutorialScreenView/TapArea");
    }
    const Rect close = OnScreen(Only("MissionsPopup(Clone)/Frame/Close"));
    game.Run(1);
    EXPECT_FALSE(Shows("Mentor/Bubble/Text")) << "the list is left to close";
    for (const char* part : {"Mentor/Character", "Mentor/Bubble"}) {
        if (const auto mentor = Only(part)) {
            EXPECT_FALSE(OnScreen(mentor).Overlaps(close)) << part << " over the list's close button";
        }
    }
    game.Tap("MissionsPopup(Clone)/Frame/Close");
    game.Wait("Mentor/Bubble/Text");
    game.Run(1.5f);
    EXPECT_FALSE(Shows("MissionsPopup(Clone)/Frame")) << game.Execute("tree");
    EXPECT_NE(game.Execute("tree Mentor/Bubble/Text").find(Testing::Said("LID_TUT_BREED_3")), std::string::npos)
        << game.Execute("tree");
    ExpectTheArrowOnAndTheMentorClearOf("BreedingButton", "the breeding line");
    game.Tap("BreedingButton");
    game.Wait("ParentCell_0_LEFT/Button");
    EXPECT_EQ(TheLesson(), "");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Shapes, BreedingLessonJourney,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1536, 2048}, std::pair{2048, 1536},
                                           std::pair{2560, 1080}, std::pair{1024, 768}, std::pair{900, 900},
                                           std::pair{720, 1280}, std::pair{1080, 2340}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Velder;

namespace {

using Testing::Describe;
using Testing::InProcessJourney;
using Testing::Only;
using Testing::OnScreen;
using Testing::ShapeName;

class StoryLessonsMentorJourney : public InProcessJourney, public ::testing::WithParamInterface<Vector2> {
protected:
    /// Orin's picture, a bust cut flat below his hands, stands with that edge on the screen's bottom edge; he and his
    /// bubble stand whole on the screen, both clear of the Play button where it shows, with the tap hint at the
    /// bubble's foot.
    static void ExpectTheMentorOnTheBottomEdge(const std::string& lesson) {
        const Ref<VelderEntity> picture = Only("Mentor/Character");
        const Ref<VelderEntity> bubble = Only("Mentor/Bubble");
        const Ref<VelderEntity> play = Only("BattleButton");
        ASSERT_TRUE(picture && bubble) << lesson;
        const Rect screen = Rect::MinMax({}, Screen::Size());
        const Rect standing = OnScreen(picture);
        EXPECT_LE(std::abs(standing.y), 1.0f) << "the picture " << Describe(standing) << " in " << lesson;
        EXPECT_EQ(screen.Intersection(standing), standing) << Describe(standing) << " in " << lesson;
        const Rect speech = OnScreen(bubble);
        EXPECT_EQ(screen.Intersection(speech), speech) << Describe(speech) << " in " << lesson;
        EXPECT_FALSE(play && speech.Overlaps(OnScreen(play)))
            << "the bubble " << Describe(speech) << " over Play " << Describe(OnScreen(play)) << " in " << lesson;
        EXPECT_FALSE(play && standing.Overlaps(OnScreen(play)))
            << "the picture " << Describe(standing) << " over Play " << Describe(OnScreen(play)) << " in " << lesson;
        if (const Ref<VelderEntity> hint = Only("TapToContinue")) {
            EXPECT_EQ(speech.Intersection(OnScreen(hint)), OnScreen(hint)) << "the hint in " << lesson;
        }
    }

    /// His bubble stands by him, beside him or just above his head, not alone in the sky.
    static void ExpectTheBubbleByTheMentor(const std::string& lesson) {
        const Rect standing = OnScreen(Only("Mentor/Character"));
        const Rect speech = OnScreen(Only("Mentor/Bubble"));
        const float gap =
            std::max({speech.x - standing.XMax(), standing.x - speech.XMax(), speech.y - standing.YMax()});
        EXPECT_LE(gap, 0.05f * std::min(Screen::Size().x, Screen::Size().y))
            << "the bubble " << Describe(speech) << " from the mentor " << Describe(standing) << " in " << lesson;
    }
};

} // namespace

// The story map's first lessons, the welcome and the missions lesson after the first level, stand their mentor on the
// screen's bottom edge, across and upright, not at a third of the screen's height with the flat foot of his picture in
// mid-air. Back from the level he stands clear of the Play button: placed while the loading screen still hid the map,
// he would stand over it. In the missions that the lesson opens he stands clear of the mission's name.
TEST_P(StoryLessonsMentorJourney, TheStoryMapsMentorStandsOnTheBottomEdge) {
    windowSize = {static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)};
    GameDriver& game = Start("narrative");
    game.Tap("Accept");
    game.Wait("Mentor/Bubble/Text");
    game.Run(1);
    ExpectTheMentorOnTheBottomEdge("the welcome");
    FromTheStoryWelcomeThroughTheFirstLevel(game);
    game.Wait("Mentor/Bubble/Text");
    game.Run(1);
    ExpectTheMentorOnTheBottomEdge("the missions lesson");
    // In the missions the lesson points at the first mission's button; the mentor and his bubble leave the mission's
    // name readable beside it. Across, his bubble keeps clear of the start of "Clear the old camp".
    game.Tap("TapArea");
    game.Run(1.5f);
    const Ref<VelderEntity> name = Only("mission_1/Title");
    ASSERT_TRUE(name) << game.Execute("tree");
    for (const char* part : {"Mentor/Character", "Mentor/Bubble"}) {
        const Ref<VelderEntity> shown = Only(part);
        ASSERT_TRUE(shown) << part << " in the missions";
        EXPECT_FALSE(OnScreen(shown).Overlaps(OnScreen(name)))
            << part << " " << Describe(OnScreen(shown)) << " over the mission's name " << Describe(OnScreen(name));
        // Whole on the screen, to within a pixel: the picture stands on the bottom edge.
        const Rect screen = Rect::MinMax({-1, -1}, Screen::Size() + Vector2{1, 1});
        EXPECT_EQ(screen.Intersection(OnScreen(shown)), OnScreen(shown))
            << part << " " << Describe(OnScreen(shown)) << " in the missions";
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The dragons map's building lessons, the farm's building, its collecting, the dragons button and the feeding, stand
// their mentor on the screen's bottom edge too, as the story map does, clear of what each one points at: at each
// lesson's own height his picture's flat foot would hang over the map. On a phone held upright, the farm's menu, the
// farm and the dragon's page with its level and bar take the bottom of the screen across its width, and for those three
// lessons he stands above them at the lesson's height. A tablet held upright keeps room below the farm's menu for him a
// little smaller, so that he does not stand in the sky above the hatchery's islet.
TEST_P(StoryLessonsMentorJourney, TheDragonsMapsBuildingLessonsStandTheMentorOnTheBottomEdge) {
    windowSize = {static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)};
    GameDriver& game = Start("dragons");
    game.Tap("Accept");
    game.Wait("Mentor/Bubble/Text");
    game.Run(1);
    // At the missions line his bubble stands by him, beside him or just above his head: the place that the lesson gives
    // it would put it some 400 pixels from his head on a tablet held upright, alone in the sky over the islands, and on
    // a phone held upright over the missions button, above the islands' row that the map's camera shows with the
    // hatchery's islet; across, in the building's lesson, over the locked island at a 4:3 screen's top left, with the
    // building menu below him.
    FromTheWelcomeToTheFirstBuildingLesson(game, [] {
        ExpectTheMentorOnTheBottomEdge("the missions line");
        ExpectTheBubbleByTheMentor("the missions line");
    });
    const bool across = GetParam().x > GetParam().y;
    const bool tablet = !across && GetParam().y <= 1.6f * GetParam().x;
    if (across || tablet) {
        ExpectTheMentorOnTheBottomEdge("the building");
    }
    if (across) {
        ExpectTheBubbleByTheMentor("the building");
    }
    game.Tap("Buy");
    game.Run(4);
    if (across || tablet) {
        ExpectTheMentorOnTheBottomEdge("the farm");
    }
    game.Tap("TapArea");
    game.Run(2);
    game.Tap("Collect");
    game.Run(1.5f);
    ExpectTheMentorOnTheBottomEdge("the dragons button");
    game.Tap("DragonButton");
    game.Run(1.5f);
    game.Tap("dragon_view_1");
    game.Run(1.5f);
    if (across) {
        ExpectTheMentorOnTheBottomEdge("the feeding");
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Screens, StoryLessonsMentorJourney,
                         ::testing::Values(Vector2{1366, 768}, Vector2{1920, 1080}, Vector2{1280, 720},
                                           Vector2{1024, 768}, Vector2{720, 1280}, Vector2{1536, 2048},
                                           Vector2{768, 1024}, Vector2{1200, 1920}),
                         [](const ::testing::TestParamInfo<Vector2>& screen) { return ShapeName(screen.param); });

/// The shapes of screen of the welcome's lines on the story map.
class StoryWelcomeJourney : public InProcessJourney, public ::testing::WithParamInterface<Vector2> {};

// On every screen squarer than 16:9, 4:3, 5:4 and 6:5 across as well as square and a little taller than wide, the
// mentor's three lines of welcome leave the second island clear: standing where the lesson puts him, his bubble would
// cover the island's rock below its rim, and he steps aside along the bottom edge, his bubble beside him below the
// islands, a little smaller where the screen is taller than wide. Across, the islands stand under the bar with the
// room below them that leaves him that place; at 4:3 they had reached down to the buttons, his bubble over the second
// one. At 16:9, whose islands still reach down to the buttons, he stands where he does, his bubble over the second
// island's lower part rather than risen over the first island's hatchery and people.
TEST_P(StoryWelcomeJourney, TheWelcomesLinesLeaveTheSecondIslandClearWhereTheMentorCanStepAside) {
    windowSize = {static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)};
    const bool squarer = GetParam().x < 1.7f * GetParam().y;
    GameDriver& game = Start("narrative");
    game.Tap("Accept");
    game.Wait("Mentor/Bubble/Text");
    game.Run(1);
    for (int line = 1; line <= 3; ++line) {
        const std::string lesson = "the welcome's line " + std::to_string(line);
        const Rect second = WorldScreenArea(VelderEntity::Find("island_02"), true);
        const Rect first = WorldScreenArea(VelderEntity::Find("island_01"), true);
        ASSERT_GT(second.width, 0) << lesson;
        const Rect speech = OnScreen(Only("Mentor/Bubble"));
        const Rect standing = OnScreen(Only("Mentor/Character"));
        if (squarer) {
            EXPECT_FALSE(speech.Overlaps(second))
                << "the bubble " << Describe(speech) << " over the island " << Describe(second) << " in " << lesson;
            EXPECT_FALSE(standing.Overlaps(second)) << Describe(standing) << " in " << lesson;
        }
        EXPECT_FALSE(speech.Overlaps(first))
            << "the bubble " << Describe(speech) << " over the first island " << Describe(first) << " in " << lesson;
        EXPECT_LT(speech.YMax(), second.YMax()) << "the bubble " << Describe(speech) << " risen in " << lesson;
        game.Tap("TapArea");
        game.Run(1);
    }
    game.Wait("BattleButton");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Screens, StoryWelcomeJourney,
                         ::testing::Values(Vector2{900, 900}, Vector2{1000, 1000}, Vector2{1000, 1100},
                                           Vector2{1280, 720}, Vector2{1024, 768}, Vector2{1280, 1024},
                                           Vector2{1200, 1000}),
                         [](const ::testing::TestParamInfo<Vector2>& screen) { return ShapeName(screen.param); });

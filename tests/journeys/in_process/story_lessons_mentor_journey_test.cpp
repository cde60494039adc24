#include "../journey.h"
#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/core/text/strings.h"
#include "engine/render/camera.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "game/meta/map/islands/island_outline.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
        // The words keep their size, with the hint below them once it shows.
        if (const Ref<VelderEntity> text = Only("Mentor/Bubble/Text")) {
            const Ref<Label> words = text->GetComponent<Label>();
            EXPECT_EQ(words->Layout().FontSize(), words->Style().fontSize) << "the words shrunk in " << lesson;
        }
    }

    /// Above the screen's bottom edge, his whole figure stands whole on the screen, the rest of him drawn below his
    /// bust down to his shoes, rather than the bust's flat foot hanging in mid-air.
    static void ExpectTheMentorWholeAboveTheBottomEdge(const std::string& lesson) {
        const Ref<VelderEntity> picture = Only("Mentor/Character");
        ASSERT_TRUE(picture) << lesson;
        const Rect bust = OnScreen(picture);
        ASSERT_GT(bust.y, 1.0f) << "the bust " << Describe(bust) << " on the bottom edge in " << lesson;
        const Ref<VelderEntity> below = Only("Mentor/Character/Neutral/Below");
        ASSERT_TRUE(below) << "nothing drawn below the bust in " << lesson;
        const Rect rest = OnScreen(below);
        EXPECT_LE(rest.y, bust.y - 0.2f * bust.height)
            << Describe(rest) << " below " << Describe(bust) << " in " << lesson;
        EXPECT_GE(rest.YMax(), bust.y) << Describe(rest) << " apart from " << Describe(bust) << " in " << lesson;
        const Rect screen = Rect::MinMax({}, Screen::Size());
        EXPECT_EQ(screen.Intersection(rest), rest) << Describe(rest) << " in " << lesson;
        EXPECT_EQ(screen.Intersection(bust), bust) << Describe(bust) << " in " << lesson;
    }

    /// Where he cannot stand on the bottom edge, he stands just above what his line is about, close enough to read as
    /// speaking of it, and over none of the map's buildings, islands' locks, names and counters.
    static void ExpectTheMentorJustAbove(const std::string& subject, const std::string& lesson) {
        const Ref<VelderEntity> thing = Only(subject);
        ASSERT_TRUE(thing) << subject << " in " << lesson;
        const Rect below = OnScreen(thing);
        std::vector<Rect> parts;
        Rect all = OnScreen(Only("Mentor/Bubble"));
        for (const char* part : {"Mentor/Character", "Mentor/Character/Neutral/Below", "Mentor/Bubble"}) {
            const Ref<VelderEntity> shown = Only(part);
            ASSERT_TRUE(shown) << part << " in " << lesson;
            parts.push_back(OnScreen(shown));
            all =
                Rect::MinMax(Vector2::Min(all.Min(), parts.back().Min()), Vector2::Max(all.Max(), parts.back().Max()));
        }
        EXPECT_GE(all.y, below.YMax() - 1)
            << "the mentor " << Describe(all) << " over " << subject << " " << Describe(below) << " in " << lesson;
        EXPECT_LE(all.y - below.YMax(), 0.1f * Screen::Size().y)
            << "the mentor " << Describe(all) << " far above " << subject << " " << Describe(below) << " in " << lesson;
        for (const Rect& marked : TutorialKeepClear::MarkedAreas()) {
            for (const Rect& part : parts) {
                EXPECT_LT(AreaCovered({part}, {marked}), 1.0f)
                    << Describe(part) << " over " << Describe(marked) << " in " << lesson;
            }
        }
    }

    /// On a phone held upright his bubble leaves no empty room around its words, no higher than its lines and their
    /// margins need, and his figure stands at its full size beside it: a figure shrunk to 0.8 beside a bubble whose
    /// three lines stood in the room of five looked as if the two were drawn to different scales.
    static void ExpectTheBubbleFittedAndTheMentorWhole(const std::string& lesson) {
        const Ref<VelderEntity> bubble = Only("Mentor/Bubble");
        const Ref<VelderEntity> text = Only("Mentor/Bubble/Text");
        const Ref<VelderEntity> picture = Only("Mentor/Character");
        ASSERT_TRUE(bubble && text && picture) << lesson;
        const Ref<RectTransform> frame = bubble->GetComponent<RectTransform>();
        const Ref<RectTransform> lines = text->GetComponent<RectTransform>();
        const float needed =
            text->GetComponent<Label>()->PreferredHeight() + lines->OffsetMin().y - lines->OffsetMax().y;
        EXPECT_LE(frame->Size().y, needed + 1) << "the bubble " << Describe(OnScreen(bubble)) << " in " << lesson;
        EXPECT_NEAR(picture->GetTransform()->LocalScale().x, 1, 0.01f) << "his figure in " << lesson;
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
    // Upright, the room below the missions holds his bubble no higher than its lines, clear of what the missions' frame
    // holds: on a tablet, at the height authored for five lines, it stood over the frame's lower rim.
    if (Screen::Size().y > Screen::Size().x) {
        const Rect frame = OnScreen(Only("MissionsPopup(Clone)/Frame")->GetTransform()->Find("Content")->Entity());
        EXPECT_FALSE(OnScreen(Only("Mentor/Bubble")).Overlaps(frame))
            << "the bubble " << Describe(OnScreen(Only("Mentor/Bubble"))) << " over the missions " << Describe(frame);
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The dragons map's building lessons, the farm's building, its collecting, the dragons button and the feeding, stand
// their mentor on the screen's bottom edge too, as the story map does, clear of what each one points at: at each
// lesson's own height his picture's flat foot would hang over the map. On a phone held upright, the farm's menu, the
// farm and the dragon's page with its level and bar take the bottom of the screen across its width, and for those three
// lessons he stands above them, whole: his bust there had ended at the waist in mid-air. For the farm's building and
// its collecting he stands just above the menu's button that his line speaks of, over none of the map's buildings: at
// the lesson's height he had stood at the top of the screen, or over Mossy Glade. Where his figure stands smaller
// than his bubble, it keeps by the bubble. A tablet held upright keeps room below the farm's menu for him a little
// smaller, so that he does not stand in the sky above the hatchery's islet.
TEST_P(StoryLessonsMentorJourney, TheDragonsMapsBuildingLessonsStandTheMentorOnTheBottomEdge) {
    windowSize = {static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)};
    // Drawn as on a device: the farm that the player builds comes onto the map as it is drawn, and the mentor keeps
    // clear of it.
    drawEachFrame = true;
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
    } else {
        ExpectTheMentorWholeAboveTheBottomEdge("the building");
        ExpectTheMentorJustAbove("Buy", "the building");
        ExpectTheBubbleByTheMentor("the building");
    }
    if (across) {
        ExpectTheBubbleByTheMentor("the building");
    }
    game.Tap("Buy");
    game.Run(4);
    if (across || tablet) {
        ExpectTheMentorOnTheBottomEdge("the farm");
    } else {
        ExpectTheMentorWholeAboveTheBottomEdge("the farm");
        ExpectTheMentorJustAbove("Collect", "the farm");
        ExpectTheBubbleByTheMentor("the farm");
        // Mossy Glade stands just above the menu at the screen's side: his bubble stacked above him covered the
        // front of its grass.
        const Ref<VelderEntity> glade = Only("IslandMediumWide(Clone)");
        ASSERT_TRUE(glade) << game.Execute("tree");
        const IslandOutline seen = IslandOutline::Of(glade, *Camera::Main());
        for (const char* part : {"Mentor/Character", "Mentor/Character/Neutral/Below", "Mentor/Bubble"}) {
            const Ref<VelderEntity> shown = Only(part);
            ASSERT_TRUE(shown) << part;
            EXPECT_FALSE(seen.Under(OnScreen(shown)))
                << part << " " << Describe(OnScreen(shown)) << " over Mossy Glade";
        }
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
    } else if (!tablet) {
        // The tallest phone keeps room for him on the bottom edge below the dragon's page.
        if (GetParam().y < 2 * GetParam().x) {
            ExpectTheMentorWholeAboveTheBottomEdge("the feeding");
        }
        ExpectTheBubbleByTheMentor("the feeding");
        ExpectTheBubbleFittedAndTheMentorWhole("the feeding");
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Screens, StoryLessonsMentorJourney,
                         ::testing::Values(Vector2{1366, 768}, Vector2{1920, 1080}, Vector2{1280, 720},
                                           Vector2{1024, 768}, Vector2{720, 1280}, Vector2{1536, 2048},
                                           Vector2{768, 1024}, Vector2{1200, 1920}, Vector2{1080, 2340},
                                           Vector2{1080, 1800}),
                         [](const ::testing::TestParamInfo<Vector2>& screen) { return ShapeName(screen.param); });

/// What an island of the story map shows on the screen, by its number.
IslandOutline StoryIslandSeen(int number) {
    return IslandOutline::Of(Only("Islands Matrix/island_0" + std::to_string(number)), *Camera::Main());
}

/// The shapes of screen of the welcome's lines on the story map.
class StoryWelcomeJourney : public InProcessJourney, public ::testing::WithParamInterface<Vector2> {};

// On every screen squarer than 16:9, 4:3, 5:4 and 6:5 across as well as square and a little taller than wide, the
// mentor's three lines of welcome leave the second island clear: standing where the lesson puts him, his bubble would
// cover the island's rock below its rim, and he steps aside along the bottom edge, his bubble beside him below the
// islands, a little smaller where the screen is taller than wide. Across, the islands stand under the bar with the
// room below them that leaves him that place; at 4:3 they had reached down to the buttons, his bubble over the second
// one. At 16:9 his bubble stands below both islands, whose view makes room for him, rather than risen over the first
// island's hatchery and people.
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

/// The wide shapes of screen of the story map's lessons, across from 16:9 to 32:9.
class StoryWideLessonJourney : public InProcessJourney, public ::testing::WithParamInterface<Vector2> {
protected:
    /// The mentor's bubble, his picture and the Play button stand clear of each other and of each island in view,
    /// rock and all, which stands whole on the screen, under the bar and clear of its counters and the buttons at the
    /// top; islands out of view are out of view.
    static void ExpectTheLessonAndTheIslandsClear(const std::string& lesson) {
        const Rect screen = Rect::MinMax({}, Screen::Size());
        const Rect speech = OnScreen(Only("Mentor/Bubble"));
        const Rect standing = OnScreen(Only("Mentor/Character"));
        const Rect play = OnScreen(Only("BattleButton"));
        EXPECT_FALSE(speech.Overlaps(play)) << "the bubble " << Describe(speech) << " over Play in " << lesson;
        std::vector<std::pair<std::string, Rect>> above{
            {"the bubble", speech}, {"the mentor", standing}, {"Play", play}};
        for (const char* top :
             {"ResourceBar/Lives", "ResourceBar/Lives/Countdown", "ResourceBar/Coins", "ResourceBar/Stars",
              "ResourceBar/Food", "SettingsButton", "DragonButton", "NewsButton"}) {
            if (const Ref<VelderEntity> widget = Only(top); widget && widget->IsActiveInHierarchy()) {
                above.emplace_back(top, Testing::DrawnUiArea(widget));
            }
        }
        for (const int number : {1, 2, 3}) {
            const IslandOutline island = StoryIslandSeen(number);
            ASSERT_FALSE(island.rock.empty()) << number;
            if (!island.Bounds().Overlaps(screen)) {
                continue;
            }
            EXPECT_TRUE(island.Within(screen))
                << "island " << number << " cut at " << Describe(island.Bounds()) << " in " << lesson;
            for (const auto& [name, area] : above) {
                EXPECT_FALSE(island.Under(area)) << name << " " << Describe(area) << " over island " << number << " "
                                                 << Describe(island.Bounds()) << " in " << lesson;
            }
        }
        // The islets far off in the sky show only whole and clear of the counters and buttons; one that the view
        // would put behind them has faded out.
        for (const char* islet : {"Sky/FarIslandLeft", "Sky/FarIslandRight"}) {
            const Ref<VelderEntity> far = Only(islet);
            ASSERT_TRUE(far) << islet;
            Testing::Extent extent;
            extent.AddDrawn(far);
            if (far->GetComponent<SpriteRenderer>()->Alpha() <= 0 || !extent.Area().Overlaps(screen)) {
                continue;
            }
            EXPECT_EQ(screen.Intersection(extent.Area()), extent.Area())
                << islet << " cut at " << Describe(extent.Area()) << " in " << lesson;
            for (const auto& [name, area] : above) {
                EXPECT_FALSE(area.Overlaps(extent.Area()))
                    << islet << " " << Describe(extent.Area()) << " under " << name << " in " << lesson;
            }
        }
    }
};

// On 16:10, 5:3, 16:9 and every screen wider, 21:9 and 32:9 among them, the welcome's three lines and the first
// star's lesson stand the mentor with his bubble below the islands, each island whole with its rock or out of view,
// none under the bar's counters, the settings or the missions, and the Play button clear of them all. At 21:9 his
// bubble had covered the first island's rock by some 125 pixels and Play the second island's rim; at 16:10 and 16:9
// the bubble stood over the second island's lower part, and the first star's bubble over its left part at 21:9.
TEST_P(StoryWideLessonJourney, TheMentorsBubbleThePlayButtonAndTheIslandsStandClearOfEachOther) {
    windowSize = {static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)};
    GameDriver& game = Start("narrative");
    game.Tap("Accept");
    game.Wait("Mentor/Bubble/Text");
    for (int line = 1; line <= 3; ++line) {
        game.Run(1);
        ExpectTheLessonAndTheIslandsClear("the welcome's line " + std::to_string(line));
        game.Tap("TapArea");
    }
    for (const std::string& step : Strings::Split(Testing::kTheNextLevelWonByTheAutomaticPlayer, '\n', true)) {
        game.Execute(step);
    }
    ExpectTheLessonAndTheIslandsClear("the first star's lesson");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The first star's line opens the missions, and the lesson's next line stands inside them, under their shade: the view
// behind them stands still from the one line to the other, the room that it took for the mentor kept. It had glided
// back to the framed picture as the missions opened and taken the room again at once as the line inside them came.
TEST_P(StoryWideLessonJourney, TheViewBehindTheMissionsStandsStillFromTheFirstStarsLineToTheLineInsideThem) {
    windowSize = {static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)};
    GameDriver& game = Start("narrative");
    for (const std::string& step : Strings::Split(Testing::kThroughTheStoryMapsFirstLevel, '\n', true)) {
        game.Execute(step);
    }
    ASSERT_NE(game.Execute("tree Mentor/Bubble/Text").find(Testing::Said("LID_TUT_MISSION_1")), std::string::npos)
        << game.Execute("tree");
    const Testing::CameraView starsLine = Testing::CameraView::Now();
    game.Tap("TapArea");
    const auto insideTheMissions = [] {
        const Ref<VelderEntity> text = Only("Mentor/Bubble/Text");
        return Shows("MissionsPopup") && text && text->IsActiveInHierarchy() &&
               Only("Mentor/Bubble/Text")->GetComponent<Label>()->Text().find(Testing::Said("LID_TUT_MISSION_2")) !=
                   std::string::npos;
    };
    float mostMoved = 0;
    for (int frame = 0; frame < 240 && !insideTheMissions(); ++frame) {
        game.RunFrame();
        mostMoved = std::max(mostMoved, starsLine.DistanceNow());
    }
    ASSERT_TRUE(insideTheMissions()) << game.Execute("tree");
    game.Run(1);
    mostMoved = std::max(mostMoved, starsLine.DistanceNow());
    EXPECT_LT(mostMoved, 0.01f) << "the view moved behind the missions at " << ShapeName(Screen::Size());
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Screens, StoryWideLessonJourney,
                         ::testing::Values(Vector2{1280, 800}, Vector2{1280, 768}, Vector2{1188, 720},
                                           Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{2340, 1080},
                                           Vector2{2560, 1080}, Vector2{3440, 1440}, Vector2{3840, 1600},
                                           Vector2{2700, 1080}, Vector2{3000, 1080}, Vector2{3300, 1080},
                                           Vector2{3840, 1080}),
                         [](const ::testing::TestParamInfo<Vector2>& screen) { return ShapeName(screen.param); });

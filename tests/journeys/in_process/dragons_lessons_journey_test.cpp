#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/render/renderers/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas_group.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/i_localization_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/tutorials/tutorial_manager.h"
#include "game/meta/widgets/ui_3d_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

using Testing::CameraView;
using Testing::Describe;
using Testing::Extent;
using Testing::InProcessJourney;
using Testing::Only;
using Testing::OnScreen;
using Testing::ShapeName;

/// How far the mentor keeps in from the screen's edges, and from what he keeps clear, give or take rounding.
float MentorsMargin(Vector2 screen) {
    return std::max(4.0f, 0.01f * std::min(screen.x, screen.y)) - 0.5f;
}

/// The mentor, picture and bubble, stands clear of each of these areas, touching one at most, give or take rounding,
/// and a little way in from the screen's sides and top, where a bubble pressed against the edge reads as cut off.
void ExpectTheMentorClearOf(const std::vector<std::pair<std::string, Rect>>& areas, const std::string& lesson) {
    const Vector2 screen = Screen::Size();
    const float margin = MentorsMargin(screen);
    for (const char* part : {"Mentor/Character", "Mentor/Bubble"}) {
        const Ref<VelderEntity> mentor = Only(part);
        ASSERT_TRUE(mentor) << part << " in " << lesson;
        const Rect drawn = OnScreen(mentor);
        EXPECT_GE(std::min({drawn.x, screen.x - drawn.XMax(), screen.y - drawn.YMax()}), margin)
            << part << " " << Describe(drawn) << " against the screen's edge in " << lesson;
        for (const auto& [name, area] : areas) {
            const Rect covered = drawn.Intersection(area);
            EXPECT_FALSE(covered.width >= 1 && covered.height >= 1)
                << part << " " << Describe(drawn) << " covers " << name << " " << Describe(area) << " in " << lesson;
        }
    }
    // Nor does his bubble lie over his own hat: beside him or above him, it stands clear of his picture, touching it
    // at most, give or take rounding.
    const Rect figure = OnScreen(Only("Mentor/Character"));
    const Rect speech = OnScreen(Only("Mentor/Bubble"));
    const Rect shared = speech.Intersection(figure);
    EXPECT_FALSE(shared.width >= 1 && shared.height >= 1)
        << "the bubble " << Describe(speech) << " over the mentor " << Describe(figure) << " in " << lesson;
}

/// "Tap to continue" stands at the foot of the mentor's bubble, on the screen and clear of its text, where it reads
/// as the bubble's own wherever the lesson puts the bubble, not on its own far to the right.
void ExpectTheTapHintInTheBubble(const std::string& lesson) {
    const Ref<VelderEntity> hint = Only("TapToContinue");
    const Ref<VelderEntity> bubble = Only("Mentor/Bubble");
    const Ref<VelderEntity> text = Only("Mentor/Bubble/Text");
    ASSERT_TRUE(hint && bubble && text) << lesson;
    const Rect tap = OnScreen(hint);
    const Rect speech = OnScreen(bubble);
    EXPECT_EQ(speech.Intersection(tap), tap)
        << "the hint " << Describe(tap) << " and the bubble " << Describe(speech) << " in " << lesson;
    EXPECT_FALSE(tap.Overlaps(OnScreen(text))) << lesson;
    EXPECT_EQ(Rect::MinMax({}, Screen::Size()).Intersection(tap), tap) << Describe(tap) << " in " << lesson;
}

/// What each building on the first island draws, its effects aside. The dragons are left out: they wander.
std::vector<std::pair<std::string, Rect>> TheFirstIslandsBuildings() {
    std::vector<std::pair<std::string, Rect>> areas;
    for (const Ref<Transform>& node : Only("Islands Matrix/IslandLarge")->GetTransform()->Children()) {
        const Ref<Renderer> building = node->Entity()->GetComponent<Renderer>();
        if (building && node->Entity()->IsActiveInHierarchy()) {
            Extent extent;
            extent.Add(building->WorldBounds());
            areas.emplace_back(node->Entity()->Name(), extent.Area());
        }
    }
    return areas;
}

/// The islet of the hatchery and the breeding cave, with what stands on it, where it shows: above the islands on a
/// screen held upright, or on a 4:3 one.
std::vector<std::pair<std::string, Rect>> TheHatcheryIslet() {
    std::vector<std::pair<std::string, Rect>> areas;
    for (const char* part : {"HatcheryIslet", "i01_Hatchery", "i01_Breeding"}) {
        if (const Ref<VelderEntity> drawn = Only(part)) {
            Extent extent;
            extent.AddDrawn(drawn);
            areas.emplace_back(part, extent.Area());
        }
    }
    return areas;
}

/// The signs of the islands still closed: each one's name, padlock, egg and counter with the head at its left end,
/// which reaches out past the counter's bar. On the whole map that the lesson shows, the mentor could easily stand over
/// the next island's name and padlock, and at 21:9 his bubble beside the building's panel over the left island's head.
std::vector<std::pair<std::string, Rect>> TheLockedIslandsSigns() {
    std::vector<std::pair<std::string, Rect>> areas;
    for (const char* part : {"Name", "Padlock", "Reward", "Progress", "Progress/Dragons"}) {
        for (const Ref<VelderEntity>& sign : ScreenReader::FindAll(std::string("GUI_IslandLock_Core(Clone)/") + part)) {
            areas.emplace_back(std::string("a locked island's ") + part, OnScreen(sign));
        }
    }
    return areas;
}

/// The mentor keeps a little way from the names of the islands still closed, as from the screen's edges: with his feet
/// on "Mossy Glade" upright, he would read as standing on the sign.
void ExpectTheMentorAWayFromTheLockedIslandsNames(const std::string& lesson) {
    const Vector2 screen = Screen::Size();
    const float margin = MentorsMargin(screen);
    for (const Ref<VelderEntity>& name : ScreenReader::FindAll("GUI_IslandLock_Core(Clone)/Name")) {
        const Rect sign = OnScreen(name);
        const Rect around{sign.x - margin, sign.y - margin, sign.width + 2 * margin, sign.height + 2 * margin};
        for (const char* part : {"Mentor/Character", "Mentor/Bubble"}) {
            const Ref<VelderEntity> mentor = Only(part);
            ASSERT_TRUE(mentor) << part << " in " << lesson;
            EXPECT_FALSE(OnScreen(mentor).Overlaps(around))
                << part << " " << Describe(OnScreen(mentor)) << " by a locked island's name " << Describe(sign)
                << " in " << lesson;
        }
    }
}

/// Clear of the island's buildings, of the locked islands' signs, of the hatchery's islet, of the resource bar's
/// counters and of the widgets named, each by its path. Upright the bar's second row stands below the bar's own box,
/// where at 3:5 the building lesson's bubble could stand over the food.
void ExpectTheMentorClearOfTheIslandAnd(const std::vector<std::pair<std::string, std::string>>& widgets,
                                        const std::string& lesson) {
    std::vector<std::pair<std::string, Rect>> areas = TheFirstIslandsBuildings();
    std::ranges::copy(TheLockedIslandsSigns(), std::back_inserter(areas));
    std::ranges::copy(TheHatcheryIslet(), std::back_inserter(areas));
    for (const char* counter : {"Lives", "Coins", "Stars", "Food"}) {
        areas.emplace_back(counter, OnScreen(Only(std::string("GUI_HUDCore/ResourceBar/") + counter)));
    }
    for (const auto& [name, path] : widgets) {
        areas.emplace_back(name, OnScreen(Only(path)));
    }
    ExpectTheMentorClearOf(areas, lesson);
}

/// The names of the islands still closed, and their counters, stand whole on the screen, or wholly beyond its edges
/// where an upright screen shows a part of the map, and clear of the HUD's buttons: the lesson's camera stays far
/// enough from the farm that they are not cut at the edges, under the buttons, and a sign that shows cut at an edge is
/// faded out until it shows whole. One name at least is in sight.
void ExpectTheIslandsTitlesInSight(const std::string& lesson) {
    const Rect screen = Rect::MinMax({}, Screen::Size());
    std::vector<Ref<VelderEntity>> titles = ScreenReader::FindAll("GUI_IslandLock_Core(Clone)/Name");
    ASSERT_FALSE(titles.empty()) << lesson;
    EXPECT_TRUE(
        std::ranges::any_of(titles, [&](const Ref<VelderEntity>& title) { return screen.Holds(OnScreen(title)); }))
        << "no island's name in sight in " << lesson;
    std::ranges::copy(ScreenReader::FindAll("GUI_IslandLock_Core(Clone)/Progress"), std::back_inserter(titles));
    for (const Ref<VelderEntity>& title : titles) {
        const Rect area = OnScreen(title);
        const Ref<CanvasGroup> fade = title->GetComponent<CanvasGroup>();
        EXPECT_TRUE(screen.Holds(area) || !screen.Overlaps(area) || (fade && fade->alpha == 0))
            << title->Name() << " " << Describe(area) << " cut in " << lesson;
        for (const char* button : {"SettingsButton", "MissionsButton"}) {
            for (const Ref<VelderEntity>& hud : ScreenReader::FindAll(button)) {
                EXPECT_FALSE(OnScreen(hud).Overlaps(area))
                    << button << " over " << title->Name() << " " << Describe(area) << " in " << lesson;
            }
        }
    }
}

/// A screen's shape, and the language that the lesson speaks.
struct LessonScreen {
    Vector2 shape;
    const char* language = "en";
};

// The feeding lesson of the dragons map keeps its mentor clear of the buildings of the island where the farm is built,
// of the names, padlocks and counters of the islands still closed, of the hatchery's islet where it shows (on a tablet
// held upright, beside it his bubble would stand partly over it), of the buttons that it asks for (Build, Collect, the
// dragons button) and of the level's button beside them (on a tall phone, in Spanish too, his bubble stands just over
// it), of the first mission's name and NEW ribbon in the list of missions (across, his bubble would cover them), of the
// list of dragons where Ember is picked, and on Ember's page of Ember itself (which he would stand over at every
// shape), of the page's frame (on a tablet held upright his bubble stood over its side) and its name, the food, the
// Feed button, the dragon's story and coins, and the level and its bar that the feeding fills (held upright his bubble
// would stand over them), a little way in from the screen's sides and top (held upright, where the building's bubble
// comes nearest the right edge), with "Tap to continue" in its bubble, and no mission's banner over the Collect step;
// once it is over, the camera that it flew to the farm comes back to the map's usual view, the one that the map opens
// on when it opens again with no lesson, as after a level or at the next start: the room that the lessons kept for
// the mentor goes with them, where the view had stood a quarter nearer across until the map opened again.
class DragonsLessonsJourney : public InProcessJourney, public ::testing::WithParamInterface<LessonScreen> {};

TEST_P(DragonsLessonsJourney, TheFeedingLessonKeepsTheMentorClearAndEndsOnTheViewThatTheNextStartOpensOn) {
    GameDriver& game = Start("dragons");
    Services::Resolve<Tessaro::Locale::ILocalizationManager>()->SetCurrentLanguage(GetParam().language);
    Screen::SetResolution(static_cast<int>(GetParam().shape.x), static_cast<int>(GetParam().shape.y));
    game.Tap("Accept");
    game.Wait("Mentor/Bubble/Text");
    game.Run(1);
    ExpectTheTapHintInTheBubble("the welcome");
    FromTheWelcomeToTheFirstBuildingLesson(game, {}, [] {
        ExpectTheMentorClearOf({{"the mission's name", OnScreen(Only("mission_101/Title"))},
                                {"the mission's NEW", OnScreen(Only("mission_101/Ribbon"))}},
                               "the missions");
    });

    ExpectTheMentorClearOfTheIslandAnd({{"Build", "Buy"}, {"the farm's menu", "GUI_BuildingsMenu_Core/FarmBuild"}},
                                       "the building");
    ExpectTheMentorAWayFromTheLockedIslandsNames("the building");
    ExpectTheIslandsTitlesInSight("the building");

    game.Tap("Buy");
    game.Run(4);
    ExpectTheMentorClearOfTheIslandAnd({{"Collect", "Collect"}}, "the farm");
    ExpectTheMentorAWayFromTheLockedIslandsNames("the farm");
    ExpectTheIslandsTitlesInSight("the farm");
    ExpectTheTapHintInTheBubble("the farm");
    game.Tap("TapArea");
    // The new goal that the bought farm brought waits while the lesson shows the Collect button under its shade: shown
    // then, it would come down over the next island's name and the star counter.
    const Ref<VelderEntity> banner = Only("GUI_Timeline/Mission");
    ASSERT_TRUE(banner);
    const Rect screen = Rect::MinMax({}, Screen::Size());
    for (int tenth = 0; tenth < 20; ++tenth) {
        game.Run(0.1f);
        ASSERT_FALSE(OnScreen(banner).Overlaps(screen)) << "the banner " << Describe(OnScreen(banner)) << " after "
                                                        << (tenth + 1) * 100 << " ms of the Collect step";
    }
    game.Tap("Collect");
    game.Run(1.5f);
    ExpectTheMentorClearOfTheIslandAnd({{"the dragons button", "DragonButton"}, {"the level's button", "BattleButton"}},
                                       "the dragons button");
    ExpectTheIslandsTitlesInSight("the dragons button");
    game.Tap("DragonButton");
    game.Run(1.5f);
    // Over the list only the arrow shows Ember: the mentor keeps off its rows, and the arrow off the island's badge
    // beside Ember, over which it stood at 16:9.
    const Ref<VelderEntity> grid = Only("MissionsPopupCore(Clone)/Frame/Content/DragonsGrid/Viewport");
    ASSERT_TRUE(grid);
    for (const char* part : {"Mentor/Character", "Mentor/Bubble"}) {
        const Ref<VelderEntity> mentor = Only(part);
        EXPECT_FALSE(mentor && OnScreen(mentor).Overlaps(OnScreen(grid))) << part << " over the dragons";
    }
    const Ref<VelderEntity> arrow = Only("Arrow/Picture");
    ASSERT_TRUE(arrow);
    const Rect badge = OnScreen(Only("MissionsPopupCore(Clone)/Frame/Content/Thumbnail"));
    EXPECT_FALSE(OnScreen(arrow).Overlaps(badge))
        << "the arrow " << Describe(OnScreen(arrow)) << " over the island's badge " << Describe(badge);
    game.Tap("dragon_view_1");
    game.Run(1.5f);
    // The figure is drawn by the screen's camera for 3D content, over the stage's place.
    const Ref<VelderEntity> ember = Only("DragonDetailViewBackground(Clone)/Dragon");
    ASSERT_TRUE(ember);
    Extent figure{.camera = UI3DPlacement::DrawingCamera(ember->Layer())};
    ASSERT_TRUE(figure.camera);
    figure.AddDrawn(ember);
    ExpectTheMentorClearOf({{"Ember", figure.Area()},
                            {"the page", OnScreen(Only("DragonDetailView(Clone)/Panel"))},
                            {"the name", OnScreen(Only("DragonDetailView(Clone)/Panel/Ribbon"))},
                            {"Feed", OnScreen(Only("Feed"))},
                            {"the food", OnScreen(Only("DragonDetailView(Clone)/Food/Counter"))},
                            {"the story", OnScreen(Only("DragonDetailView(Clone)/Panel/Description"))},
                            {"the coins", OnScreen(Only("DragonDetailView(Clone)/Panel/Production"))},
                            {"the level", OnScreen(Only("DragonDetailView(Clone)/Panel/Found/Level"))},
                            {"the level's bar", OnScreen(Only("DragonDetailView(Clone)/Panel/Found/Bar"))}},
                           "the feeding");

    game.Tap("Feed");
    game.Run(1);
    game.Tap("DragonDetailView(Clone)/Close");
    game.Run(1);
    game.Tap("MissionsPopupCore(Clone)/Frame/Close");
    game.Run(3);
    const CameraView left = CameraView::Now();
    // The map opens anew after a level as at a start, with no lesson due, and the news over it.
    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    game.Autoplay();
    game.Tap("WinPopup/Continue");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(3);
    ASSERT_FALSE(Services::Resolve<PlayerManager>()->TutorialManager->IsTutorialStarted());
    EXPECT_TRUE(left.IsNow()) << "the map opens again " << left.DistanceNow() << " units away, "
                              << CameraView::Now().size << " large where the lessons left it " << left.size;
    Services::Resolve<Tessaro::Locale::ILocalizationManager>()->SetCurrentLanguage("en");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DragonsLessonsJourney,
    ::testing::Values(LessonScreen{{1280, 720}}, LessonScreen{{1024, 768}}, LessonScreen{{2436, 1125}},
                      LessonScreen{{2560, 1080}}, LessonScreen{{768, 1024}}, LessonScreen{{720, 1280}},
                      LessonScreen{{1080, 1800}}, LessonScreen{{1080, 2340}}, LessonScreen{{1080, 2340}, "es"},
                      LessonScreen{{1200, 1920}}, LessonScreen{{1536, 2048}}),
    [](const ::testing::TestParamInfo<LessonScreen>& screen) {
        return ShapeName(screen.param.shape) +
               (screen.param.language == std::string("en") ? "" : std::string("_") + screen.param.language);
    });

// The dragons map's missions and building lessons, the window turned to another shape and back while each line
// stands, keep the mentor's bubble by him, beside him or just above his head, and him a little way from the mission's
// row: turned upright at the building line, he stood on the bottom edge with his bubble 114 to 170 pixels above his
// head over the farm's menu, where a fresh start in that shape stands him by the menu with his bubble beside him; and
// at 4:3 the missions line's bubble stood against the row's foot.
class TurnedDragonsLessonsJourney : public InProcessJourney, public ::testing::WithParamInterface<Vector2> {};

TEST_P(TurnedDragonsLessonsJourney, KeepTheBubbleByTheMentorAndAWayFromTheMissionsRow) {
    const Vector2 shape = GetParam();
    const Vector2 other = shape == Vector2{1280, 720} ? Vector2{1080, 2340} : Vector2{1280, 720};
    GameDriver& game = Start("dragons");
    game.Tap("Accept");
    game.Wait("Mentor/Bubble/Text");
    game.Run(1);
    const auto turnAway = [&] {
        for (const Vector2 to : {other, shape}) {
            Screen::SetResolution(static_cast<int>(to.x), static_cast<int>(to.y));
            game.Run(3);
        }
    };
    const auto expectTheBubbleByHim = [&](const std::string& lesson) {
        const Rect figure = OnScreen(Only("Mentor/Character"));
        const Rect bubble = OnScreen(Only("Mentor/Bubble"));
        const float apart = std::max({bubble.y - figure.YMax(), figure.y - bubble.YMax(), bubble.x - figure.XMax(),
                                      figure.x - bubble.XMax(), 0.f});
        EXPECT_LE(apart, 0.05f * std::min(shape.x, shape.y))
            << "the bubble " << Describe(bubble) << " far from the mentor " << Describe(figure) << " in " << lesson;
    };
    FromTheWelcomeToTheFirstBuildingLesson(game, {}, [&] {
        turnAway();
        expectTheBubbleByHim("the missions");
        const Rect row = OnScreen(Only("mission_101"));
        const float margin = MentorsMargin(shape);
        ExpectTheMentorClearOf({{"the mission's row", Rect{row.x - margin, row.y - margin, row.width + 2 * margin,
                                                           row.height + 2 * margin}}},
                               "the missions");
    });
    turnAway();
    expectTheBubbleByHim("the building");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Screens, TurnedDragonsLessonsJourney, ::testing::ValuesIn(Testing::kPlayersShapes),
                         [](const ::testing::TestParamInfo<Vector2>& screen) { return ShapeName(screen.param); });

} // namespace

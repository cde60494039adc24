#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/core/text/strings.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Velder;

namespace {

namespace fs = std::filesystem;
using Testing::InProcessJourney;
using Testing::Only;
using Testing::OnScreen;

/// How far apart two areas of the screen lie; 0 when they touch or overlap.
float Gap(const Rect& a, const Rect& b) {
    const float across = std::max({0.0f, a.x - b.XMax(), b.x - a.XMax()});
    const float up = std::max({0.0f, a.y - b.YMax(), b.y - a.YMax()});
    return std::max(across, up);
}

/// A line of a playtest script, or, once the lines before have run, a lesson's target that the hand must stand on or
/// a widget that the hand must leave uncovered.
struct Line {
    std::string step;
    bool pointed = false;
    bool uncovered = false;
};

Line On(const std::string& target) {
    return {target, true};
}

Line Clear(const std::string& widget) {
    return {widget, false, true};
}

/// The mentor's greeting on a new player's map, a line at a time, up to the first lesson's step that points at Play.
std::vector<Line> Greeting(int lines) {
    std::vector<Line> steps = {{"wait Mentor/Bubble/Text"}};
    for (int line = 0; line < lines; ++line) {
        steps.insert(steps.end(), {{"run 1"}, {"tap TapArea"}});
    }
    steps.insert(steps.end(), {{"run 1"}, On("BattleButton")});
    return steps;
}

/// From the terms and the greeting through the first level, won, to the next lesson's first line read.
std::vector<Line> ToTheSecondLesson(int greeting) {
    std::vector<Line> steps = {{"tap Accept"}};
    const std::vector<Line> greeted = Greeting(greeting);
    steps.insert(steps.end(), greeted.begin(), greeted.end());
    steps.insert(steps.end(), {{"tap BattleButton"},
                               {"wait LevelStartPopup/Play"},
                               {"tap LevelStartPopup/Play"},
                               {"run 4"},
                               {"autoplay"},
                               {"wait WinPopup/Continue"},
                               {"tap WinPopup/Continue"},
                               {"wait Mentor/Bubble/Text"},
                               {"run 1"},
                               {"tap TapArea"}});
    return steps;
}

/// The lines in order.
std::vector<Line> Then(std::vector<Line> first, const std::vector<Line>& next) {
    first.insert(first.end(), next.begin(), next.end());
    return first;
}

class LessonsPointingJourney : public InProcessJourney {
protected:
    /// The lesson's hand is shown, whole on the screen, on the target or beside it, and the target lies whole on it.
    void ExpectHandOn(const std::string& target, const std::string& view) {
        const Ref<VelderEntity> button = Only(target);
        const Ref<VelderEntity> hand = Only(view + "/Arrow");
        ASSERT_TRUE(button) << target;
        ASSERT_TRUE(hand) << "no hand over " << target;
        const Rect pressed = OnScreen(button);
        const Rect drawn = OnScreen(hand);
        EXPECT_LE(Gap(pressed, drawn), std::max(drawn.width, drawn.height)) << target;
        const Rect screen = Rect::MinMax({}, Screen::Size());
        EXPECT_EQ(screen.Intersection(drawn), drawn) << target;
        EXPECT_EQ(screen.Intersection(pressed), pressed) << target;
    }

    /// The lesson's hand covers no part of the widget, so that what it shows can still be read.
    void ExpectHandClearOf(const std::string& widget, const std::string& view) {
        const Ref<VelderEntity> shown = Only(widget);
        const Ref<VelderEntity> hand = Only(view + "/Arrow");
        ASSERT_TRUE(shown) << widget;
        ASSERT_TRUE(hand) << "no hand beside " << widget;
        const Rect covered = OnScreen(shown).Intersection(OnScreen(hand));
        EXPECT_TRUE(covered.width <= 0 || covered.height <= 0)
            << "the hand covers " << Testing::Describe(covered) << " of " << widget;
    }

    void Follow(GameDriver& game, const std::vector<Line>& lines, const std::string& view) {
        for (const Line& line : lines) {
            if (line.pointed) {
                ExpectHandOn(line.step, view);
            } else if (line.uncovered) {
                ExpectHandClearOf(line.step, view);
            } else {
                game.Execute(line.step);
            }
        }
        EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
    }

    /// Closes the game on the first lesson's step that points at Play, after the greeting's lines, then plays that
    /// lesson again at the next start.
    void RestartOnPlay(const std::string& variant, int greeting, const std::string& view) {
        std::string before = "wait Accept\ntap Accept\nwait Mentor/Bubble/Text\n";
        for (int line = 0; line < greeting; ++line) {
            before += "run 1\ntap TapArea\n";
        }
        PlayBefore(before + "run 1\nwait " + view + "/Arrow\n", "--variant " + variant);
        Follow(Start(variant), Then(Greeting(greeting), {{"tap BattleButton"}, {"wait LevelStartPopup/Play"}}), view);
    }
};

} // namespace

// Each step of the story map's first lessons that names a button points the hand at it: Play, the first mission,
// and the dragons button through which the camp's mission is finished.
TEST_F(LessonsPointingJourney, TheStoryMapsLessonsPointAtWhatTheyName) {
    Follow(Start("narrative"),
           Then(ToTheSecondLesson(3), {{"run 1.5"},
                                       On("mission_button_1"),
                                       {"tap mission_button_1"},
                                       {"wait Dialogue"},
                                       {"line"},
                                       {"tap 640 300"},
                                       {"line"},
                                       {"tap 640 300"},
                                       {"line"},
                                       {"tap 640 300"},
                                       {"wait BattleButton"},
                                       {"wait Mentor/Bubble/Text"},
                                       {"run 1"},
                                       On("WyrmhallButton"),
                                       {"tap WyrmhallButton"},
                                       {"wait Missions"}}),
           "TutorialScreenView");
}

namespace {

class DragonsLessonsPointingJourney : public LessonsPointingJourney, public ::testing::WithParamInterface<Vector2> {};

} // namespace

// The dragons map's lessons point at every button that they name, across and upright, down to the dragon to feed, whose
// picture the hand above it leaves in sight, as the hand at the feed button leaves its level bar and its word readable:
// beside the button it would reach into the word's place, over the first letter of a longer language's word. Upright
// the missions button, lifted over the shade, stays by the hand, not over the next island.
TEST_P(DragonsLessonsPointingJourney, TheDragonsMapsLessonsPointAtWhatTheyName) {
    windowSize = {static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)};
    Follow(Start("dragons"),
           Then(ToTheSecondLesson(2), {{"run 1"},
                                       On("MissionsButton"),
                                       {"tap MissionsButton"},
                                       {"run 1.5"},
                                       On("mission_button_101"),
                                       {"tap mission_button_101"},
                                       {"run 2.5"},
                                       On("Buy"),
                                       {"tap Buy"},
                                       {"run 4"},
                                       {"tap TapArea"},
                                       {"run 1"},
                                       On("Collect"),
                                       {"tap Collect"},
                                       {"run 1.5"},
                                       On("DragonButton"),
                                       {"tap DragonButton"},
                                       {"run 1.5"},
                                       On("dragon_view_1"),
                                       Clear("dragon_view_1/Portrait/DragonPortraitName(Clone)/Plate"),
                                       {"tap dragon_view_1"},
                                       {"run 1.5"},
                                       On("Feed"),
                                       Clear("Found/Bar"),
                                       Clear("Feed/Caption"),
                                       {"tap Feed"},
                                       {"run 1"}}),
           "TutorialScreenView_Core");
}

INSTANTIATE_TEST_SUITE_P(Shapes, DragonsLessonsPointingJourney,
                         ::testing::Values(Vector2{1280, 720}, Vector2{720, 1280}),
                         [](const ::testing::TestParamInfo<Vector2>& shape) {
                             return Testing::ShapeName(shape.param);
                         });

// A game closed while the first lesson points at Play starts that lesson again at its next start, and its last step
// points at Play once more.
TEST_F(LessonsPointingJourney, AfterARestartOnTheStepThatPointsAtPlayTheStoryMapsHandComesBack) {
    RestartOnPlay("narrative", 3, "TutorialScreenView");
}

TEST_F(LessonsPointingJourney, AfterARestartOnTheStepThatPointsAtPlayTheDragonsMapsHandComesBack) {
    RestartOnPlay("dragons", 2, "TutorialScreenView_Core");
}

namespace {

/// A map, a screen's shape, and where on that map the missions open, the row of the mission that needs a dragon the
/// player lacks, and the part of it that shows that dragon.
struct NeededDragon {
    std::string variant;
    Vector2 screen;
    std::string openMissions;
    std::string dragon;
    std::string view;
};

class RequiredDragonLessonJourney : public LessonsPointingJourney, public ::testing::WithParamInterface<NeededDragon> {
protected:
    /// A player with two dragons who has done the map's first mission, so that the next asks for Coral, and who has
    /// not yet seen the lesson about a dragon that a mission needs; with `hatching`, Coral's egg is in the hatchery.
    /// Opens the missions for a player of the lesson's map, on its screen, until the lesson's hand shows.
    GameDriver& OpenTheMissions(int egg) {
        const NeededDragon& lesson = GetParam();
        windowSize = {static_cast<int>(lesson.screen.x), static_cast<int>(lesson.screen.y)};
        GameDriver& game = Start(lesson.variant, Player(lesson.variant, egg));
        for (const std::string& step : Strings::Split(lesson.openMissions, '\n', true)) {
            game.Execute(step);
        }
        game.Wait(lesson.view + "/Arrow");
        return game;
    }

    /// With the egg of that dragon in the hatchery, warming for years, when one is given.
    std::string Player(const std::string& variant, int egg = 0) const {
        const bool core = variant == "dragons";
        const fs::path file = GameDirectory().parent_path() / "needs_a_dragon.json";
        std::ofstream(file)
            << R"({"level": 8, "level_attempts": 1, "resources": {"c": 900, "s": 2, "f": 80, "l": 5},
            "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
            "missions": )"
            << (core ? R"([{"id": 101, "current_step": 1}, {"id": 102, "current_step": 1}])"
                     : R"([{"id": 1, "current_step": 1}])")
            << (egg > 0 ? R"(, "hatching": {"dragonHatchingId": )" + std::to_string(egg) +
                              R"(, "hatchingFinishTimestamp": 4000000000})"
                        : "")
            << R"(, "features_unlocked": {"unlockedFeatures": ["MISSION_BUTTON", "HATCHING", "BREEDING"]},
            "tutorials": {"tutorialsCompleted": )"
            << (core ? "[1, 2, 3, 4, 5, 20, 22]" : "[1, 2, 3, 5, 20, 21, 22]") << R"(},
            "music_active": true, "sound_active": true, "legal_version": 0, "core_islands": [1]})";
        return file.string();
    }
};

} // namespace

// The lesson that shows a mission needing a dragon the player lacks points its hand at that dragon's picture in the
// mission's row, beside it, above it or below it, on both maps and upright too, not over the middle of the row 80 px
// above it, where the story map's list shows the island's name and the dragons map's the gap above the row.
TEST_P(RequiredDragonLessonJourney, TheHandPointsAtTheDragonThatTheMissionNeeds) {
    const NeededDragon& lesson = GetParam();
    GameDriver& game = OpenTheMissions(0);
    game.Run(1.5f);
    const Ref<VelderEntity> hand = Only(lesson.view + "/Arrow");
    const Ref<VelderEntity> dragon = Only(lesson.dragon);
    ASSERT_TRUE(hand && dragon);
    const Rect shown = OnScreen(hand);
    const Rect needed = OnScreen(dragon);
    EXPECT_LE(Gap(shown, needed), std::max(shown.width, shown.height) / 4)
        << "the hand at " << Testing::Describe(shown) << " stands away from the dragon at "
        << Testing::Describe(needed);
    const Vector2 middle = shown.Center();
    const bool inLine =
        (middle.x >= needed.x && middle.x <= needed.XMax()) || (middle.y >= needed.y && middle.y <= needed.YMax());
    EXPECT_TRUE(inLine) << "the hand at " << Testing::Describe(shown) << " points past the dragon at "
                        << Testing::Describe(needed);
    // On the dragons map the hand stands beside the picture, clear of the mission's name, whose letters come nearer
    // the picture where the window is narrow.
    if (lesson.variant == "dragons") {
        const std::string row = lesson.dragon.substr(0, lesson.dragon.find('/'));
        const Ref<VelderEntity> title = Only(row + "/Title");
        ASSERT_TRUE(title) << row;
        const Rect box = OnScreen(title);
        const float letters = Testing::TextWidthOnScreen(title->GetComponent<Label>());
        const Rect name =
            Rect::MinMax({box.Center().x - letters / 2, box.y}, {box.Center().x + letters / 2, box.YMax()});
        EXPECT_FALSE(shown.Overlaps(name))
            << "the hand at " << Testing::Describe(shown) << " covers the name at " << Testing::Describe(name);
    }
    // Above the story map's list stand the island's name and its progress, whose end the hand keeps clear of.
    if (lesson.variant == "narrative") {
        for (const char* header : {"IslandName", "Progress"}) {
            const Ref<VelderEntity> widget = Only(std::string("MissionsPopup(Clone)/Frame/Content/") + header);
            ASSERT_TRUE(widget) << header;
            EXPECT_FALSE(shown.Overlaps(Testing::DrawnUiArea(widget)))
                << "the hand at " << Testing::Describe(shown) << " covers " << header << " at "
                << Testing::Describe(Testing::DrawnUiArea(widget));
        }
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// Bred before the missions were first opened, the needed dragon's egg is in the hatchery and the mission's button says
// Hatch: the mentor says so too, not "Breed it first!".
TEST_P(RequiredDragonLessonJourney, WithTheNeededDragonsEggInTheHatcheryTheMentorSaysToHatchIt) {
    const NeededDragon& lesson = GetParam();
    GameDriver& game = OpenTheMissions(7);
    game.Run(1.5f);
    const std::string said = game.Execute("tree " + lesson.view + "/Mentor/Bubble/Text");
    const std::string row = game.Execute("tree " + lesson.dragon.substr(0, lesson.dragon.find('/')));
    EXPECT_NE(row.find('"' + Testing::Said("LID_MISSION_BUTTON_HATCH_DRAGON") + '"'), std::string::npos) << row;
    EXPECT_NE(said.find(Testing::Said("LID_TUT_DRAGON_REQUIRED_HATCHING")), std::string::npos) << said;
    EXPECT_EQ(said.find("Breed"), std::string::npos) << said;
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// While the egg of another dragon waits in the hatchery, the mentor sends the player to open it before breeding the
// needed dragon: bred first, that dragon's egg would find the hatchery busy.
TEST_P(RequiredDragonLessonJourney, WithAnotherEggInTheHatcheryTheMentorSaysToOpenItBeforeBreeding) {
    const NeededDragon& lesson = GetParam();
    GameDriver& game = OpenTheMissions(3);
    game.Run(1.5f);
    const std::string said = game.Execute("tree " + lesson.view + "/Mentor/Bubble/Text");
    EXPECT_NE(said.find(Testing::Said("LID_TUT_DRAGON_REQUIRED_OPEN_EGG")), std::string::npos) << said;
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The window turned to the other shape while the lesson shows the mission: its row stays where the list puts it at
// the new shape, whole on the screen, not with its left edge at the screen's middle, where the list had placed it on
// the lesson's overlay, nor as wide as the list across, upright; and the hand stays at its dragon.
TEST_P(RequiredDragonLessonJourney, AfterTheWindowTurnsTheMissionsRowStaysInItsListAndTheHandAtItsDragon) {
    const NeededDragon& lesson = GetParam();
    GameDriver& game = OpenTheMissions(3);
    game.Run(1.5f);
    const Vector2 turned{lesson.screen.y, lesson.screen.x};
    Screen::SetResolution(static_cast<int>(turned.x), static_cast<int>(turned.y));
    game.Run(1.5f);
    const Ref<VelderEntity> row = Only(lesson.dragon.substr(0, lesson.dragon.find('/')));
    const Ref<VelderEntity> hand = Only(lesson.view + "/Arrow");
    const Ref<VelderEntity> dragon = Only(lesson.dragon);
    ASSERT_TRUE(row && hand && dragon);
    const Rect shown = OnScreen(row);
    EXPECT_TRUE(shown.x >= 0 && shown.x < turned.x / 4 && shown.XMax() <= turned.x && shown.y >= 0 &&
                shown.YMax() <= turned.y)
        << "the row at " << Testing::Describe(shown);
    const Rect pointing = OnScreen(hand);
    EXPECT_LE(Gap(pointing, OnScreen(dragon)), std::max(pointing.width, pointing.height) / 4)
        << "the hand at " << Testing::Describe(pointing) << " stands away from the dragon at "
        << Testing::Describe(OnScreen(dragon));
    // Once the lesson is over the row stands in its list again, as wide as the list at the new shape, not as wide as
    // it was where the lesson began.
    game.Tap(lesson.view + "(Clone)");
    game.Run(1.5f);
    const Ref<VelderEntity> back = Only(lesson.dragon.substr(0, lesson.dragon.find('/')));
    ASSERT_TRUE(back);
    const Rect list = OnScreen(back->GetTransform()->Parent()->Parent()->Entity());
    const Rect inList = OnScreen(back);
    EXPECT_TRUE(inList.x >= list.x - 1 && inList.XMax() <= list.XMax() + 1 && inList.XMax() <= turned.x)
        << "the row at " << Testing::Describe(inList) << " in its list at " << Testing::Describe(list);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Maps, RequiredDragonLessonJourney,
    ::testing::Values(NeededDragon{"dragons",
                                   {720, 1280},
                                   "wait Accept\ntap Accept\ntap Close\nwait BattleButton\nrun 2\ntap MissionsButton",
                                   "mission_103/Icon",
                                   "TutorialScreenView_Core"},
                      NeededDragon{"dragons",
                                   {1280, 720},
                                   "wait Accept\ntap Accept\ntap Close\nwait BattleButton\nrun 2\ntap MissionsButton",
                                   "mission_103/Icon",
                                   "TutorialScreenView_Core"},
                      NeededDragon{"narrative",
                                   {720, 1280},
                                   "wait Accept\ntap Accept\nwait BattleButton\nrun 2\ntap WyrmhallButton\nrun 2\n"
                                   "tap Missions",
                                   "mission_2/Dragon",
                                   "TutorialScreenView"},
                      NeededDragon{"narrative",
                                   {1280, 720},
                                   "wait Accept\ntap Accept\nwait BattleButton\nrun 2\ntap WyrmhallButton\nrun 2\n"
                                   "tap Missions",
                                   "mission_2/Dragon",
                                   "TutorialScreenView"}),
    [](const ::testing::TestParamInfo<NeededDragon>& lesson) {
        return lesson.param.variant + Testing::ShapeName(lesson.param.screen);
    });

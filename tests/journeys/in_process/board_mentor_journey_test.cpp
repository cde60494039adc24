#include "../journey.h"
#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/i_localization_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

using Testing::Describe;
using Testing::InProcessJourney;
using Testing::Only;
using Testing::OnScreen;
using Testing::ShapeName;
using Testing::SpikeOnScreen;

/// What the board's tray and its frame draw, as the board's camera shows them.
Rect TheBoardOnScreen() {
    const Ref<VelderEntity> tray = Only("BoardRenderer");
    if (!tray) {
        return {};
    }
    Testing::Extent extent;
    extent.AddDrawn(tray);
    return extent.Area();
}

// Level 1's mentor speaks beside the board on both maps: his bubble stands whole on the screen, clear of the board and
// its frame, of the moves, the goals, the dragon's charge and its count and the booster, on every line. It is laid out
// for each shape of screen: one place for every screen would hide the dragon's charge across a screen of 16:9 and touch
// the board's frame upright. It is measured at its full size: the next line comes while the bubble is still shrunk from
// the last one's going, and measured so, it would grow over the board's last column. Its spike points at the mentor,
// wherever the bubble stands, and not across the board: across a screen of 16:9 a bubble right of the board would point
// over it at the mentor in the left corner.
class BoardMentorJourney : public InProcessJourney,
                           public ::testing::WithParamInterface<std::tuple<std::string, Vector2>> {};

/// Starts level 1 on a screen of that size and waits for the mentor's first line.
void StartTheFirstLevel(GameDriver& game, Vector2 screen) {
    Screen::SetResolution(static_cast<int>(screen.x), static_cast<int>(screen.y));
    game.Tap("Accept");
    // The map's welcome, a line at a time as each may be tapped away, until the lesson lifts the level button.
    const auto shown = [](std::string_view path) { return !ScreenReader::FindAll(path).empty(); };
    while (!shown("DummyPointer/BattleButton")) {
        ASSERT_TRUE(game.RunUntil(
            [&] { return shown("Mentor/Bubble/TapToContinue") || shown("DummyPointer/BattleButton"); }, 10));
        if (shown("Mentor/Bubble/TapToContinue")) {
            game.Tap("TapArea");
            game.Run(0.5f);
        }
    }
    game.Tap("BattleButton");
    game.Wait("LevelStartPopup/Play");
    game.Tap("LevelStartPopup/Play");
    game.Wait("SpeechBubble/Tap");
    game.Run(1.5f);
}

/// The mentor's bubble stands whole on the screen and covers none of what the player must see on the board.
void ExpectTheBubbleClear(const std::string& shape) {
    const Ref<VelderEntity> frame = Only("SpeechBubble/Frame");
    ASSERT_TRUE(frame) << shape;
    const Rect bubble = OnScreen(frame);
    EXPECT_TRUE(Rect::MinMax({}, Screen::Size()).Holds(bubble)) << shape << " " << Describe(bubble);
    const Rect board = TheBoardOnScreen();
    ASSERT_GT(board.width, 0) << shape;
    std::vector<std::pair<std::string, Rect>> areas{{"the board", board}};
    for (const char* widget :
         {"UIAssistant/Top/Bar/Moves", "UIAssistant/Top/Bar/Goals", "UIAssistant/Top/Bar/DragonBooster",
          "UIAssistant/Top/Bar/DragonBooster/Count", "UIAssistant/Top/BoosterSide/BoosterPanel"}) {
        const Ref<VelderEntity> found = Only(widget);
        ASSERT_TRUE(found) << widget;
        areas.emplace_back(widget, OnScreen(found));
    }
    for (const auto& [name, area] : areas) {
        EXPECT_FALSE(bubble.Overlaps(area))
            << shape << ": the bubble " << Describe(bubble) << " covers " << name << " " << Describe(area);
    }
    // Its spike stands out of the frame and points at the mentor, never down into the board from a bubble beside it
    // across a screen of 16:9, nor down off the screen upright.
    const Ref<VelderEntity> spike = Only("SpeechBubble/Frame/Spike");
    const Ref<VelderEntity> mentor = Only("Dialogue/Canvas/Orin");
    ASSERT_TRUE(spike && mentor) << shape;
    const auto [tip, base] = SpikeOnScreen(spike);
    EXPECT_FALSE(bubble.Contains(tip)) << shape << ": the spike's tip at " << tip.x << ", " << tip.y << " lies inside "
                                       << Describe(bubble);
    const Vector2 him = OnScreen(mentor).Center();
    for (float along = 0; along <= 1; along += 0.02f) {
        const Vector2 seen = tip + (him - tip) * along;
        ASSERT_FALSE(board.Contains(seen))
            << shape << ": the spike at " << tip.x << ", " << tip.y << " points across the board " << Describe(board)
            << " at the mentor at " << him.x << ", " << him.y;
    }
    // From a bubble above him the spike's tip rests on the tip of his hat, not deep in the hat: at 4:3 and wider than
    // 16:9 the bubble stands less than the spike's length above him.
    const Rect figure = OnScreen(mentor);
    const float hat = figure.YMax() - figure.height * 0.03f;
    if (bubble.y >= hat) {
        EXPECT_GE(tip.y, hat - figure.height * 0.05f)
            << shape << ": the spike's tip at " << tip.x << ", " << tip.y << " stands " << hat - tip.y
            << " pixels into the mentor's picture " << Describe(figure);
    }
    const Vector2 pointing = (tip - base).Normalized();
    const Vector2 towards = (him - tip).Normalized();
    const float degrees = std::acos(std::clamp(Vector2::Dot(pointing, towards), -1.f, 1.f)) * 57.29578f;
    EXPECT_LT(degrees, 35) << shape << ": the spike from " << base.x << ", " << base.y << " to " << tip.x << ", "
                           << tip.y << " points " << degrees << " degrees away from the mentor at " << him.x << ", "
                           << him.y;
}

/// Where a cell of the board stands on the screen, from the top left, as a drag takes it.
Vector2 CellOnScreen(int x, int y) {
    Testing::Extent extent;
    extent.AddDrawn(Only("Slot_" + std::to_string(x) + "x" + std::to_string(y)));
    const Vector2 middle = extent.Area().Center();
    return {middle.x, Screen::Size().y - middle.y};
}

TEST_P(BoardMentorJourney, EveryLineOfTheFirstLevelLeavesInSightWhatThePlayerMustSee) {
    const auto& [variant, screen] = GetParam();
    GameDriver& game = Start(variant);
    StartTheFirstLevel(game, screen);
    const std::string shape = variant + " " + ShapeName(screen);
    const char* lines[] = {"the welcome", "the swap",   "well done",       "the hammer",
                           "the goals",   "the rocket", "the rocket again"};
    for (int line = 0; line < std::ssize(lines); ++line) {
        ExpectTheBubbleClear(shape + ", " + lines[line]);
        if (const char* folder = std::getenv("ZARN_SHOTS")) {
            game.Shoot(std::string(folder) + "/first_level_" + variant + "_" + ShapeName(screen) + "_" +
                       std::to_string(line + 1) + ".png");
        }
        game.Tap("SpeechBubble/Tap");
        if (line == 1) {
            // The swap that the hand shows.
            game.Wait("Hand");
            game.Run(0.5f);
            game.Drag(CellOnScreen(3, 2), CellOnScreen(3, 1));
        }
        if (line + 1 < std::ssize(lines)) {
            game.Wait("SpeechBubble/Tap");
            game.Run(1.5f);
        }
    }
    // Once the mentor is done the pause button comes back, but on the dragons map's first levels, which keep it for
    // later.
    ASSERT_TRUE(game.RunUntil([] { return !Shows("Dialogue"); }, 10)) << shape;
    game.Run(1);
    EXPECT_EQ(Shows("UIAssistant/Top/Bar/PauseButton"), variant == "narrative") << shape;
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The window turns while the first line is up: the bubble finds its clear place again for the new shape.
TEST_F(InProcessJourney, TheFirstLevelsBubbleStaysClearWhenTheWindowTurnsDuringTheFirstLine) {
    GameDriver& game = Start("narrative");
    StartTheFirstLevel(game, {720, 1280});
    for (const Vector2 shape :
         {Vector2{1280, 720}, Vector2{1080, 1920}, Vector2{2560, 1080}, Vector2{1024, 768}, Vector2{720, 1280}}) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        ASSERT_TRUE(Only("SpeechBubble/Tap")) << "the first line ended on the way";
        ExpectTheBubbleClear("turned to " + ShapeName(shape));
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

/// A case's name: its first part and its screen's shape.
std::string NameOfCase(const ::testing::TestParamInfo<std::tuple<std::string, Vector2>>& screen) {
    return std::get<0>(screen.param) + "_" + ShapeName(std::get<1>(screen.param));
}

// Beside a board seven cells wide, as level 21's, the mentor's bubble has room only in a column beside the board: the
// clock's lesson stands there in a frame as wide as the column, in five lines at most, the mentor shorter for it, or
// else over or under the board, at every shape and in both languages, where at 16:9 the narrowest frame broke it
// into a column of eight lines of a word or two, nine in Spanish. It still covers nothing that the player must see.
class ClocksLessonJourney : public InProcessJourney,
                            public ::testing::WithParamInterface<std::tuple<std::string, Vector2>> {};

TEST_P(ClocksLessonJourney, ReadsInFiveLinesAtMostBesideABoardSevenCellsWide) {
    const auto& [language, shape] = GetParam();
    const Testing::fs::path player = GameDirectory().parent_path() / "before_level_21.json";
    std::ofstream(player) << Testing::PlayerBeforeLevel(21);
    GameDriver& game = Start("narrative", player.string());
    const auto languages = Services::Resolve<Tessaro::Locale::ILocalizationManager>();
    languages->SetCurrentLanguage(language);
    Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
    game.Tap("Accept");
    game.Wait("BattleButton");
    game.Run(3);
    game.Tap("BattleButton");
    game.Wait("LevelStartPopup/Play");
    game.Tap("LevelStartPopup/Play");
    game.Wait("SpeechBubble/Tap");
    game.Run(1.5f);
    const std::string name = ShapeName(shape) + " in " + language;
    ExpectTheBubbleClear(name);
    const Ref<VelderEntity> text = Only("SpeechBubble/Frame/Text");
    const Ref<Label> label = text ? text->GetComponent<Label>() : nullptr;
    ASSERT_TRUE(label) << name;
    EXPECT_EQ(label->Text().starts_with("Beat"), language == "en") << name << ": \"" << label->Text() << "\"";
    const float width = label->GetRectTransform()->Size().x;
    const float lines =
        TextLayout::Measure(label->Text(), label->Style(), width).y / TextLayout::Measure("Ag", label->Style()).y;
    EXPECT_LE(std::lround(lines), 5) << name << ": \"" << label->Text() << "\" in a frame " << width << " units wide";
    languages->SetCurrentLanguage("en");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Screens, ClocksLessonJourney,
                         ::testing::Combine(::testing::Values(std::string("en"), std::string("es")),
                                            ::testing::Values(Vector2{1280, 720}, Vector2{2560, 1080},
                                                              Vector2{1024, 768}, Vector2{900, 900},
                                                              Vector2{720, 1280})),
                         NameOfCase);

INSTANTIATE_TEST_SUITE_P(Screens, BoardMentorJourney,
                         ::testing::Combine(::testing::Values(std::string("narrative"), std::string("dragons")),
                                            ::testing::Values(Vector2{1280, 720}, Vector2{1680, 720},
                                                              Vector2{2560, 1080}, Vector2{1024, 768},
                                                              Vector2{720, 1280})),
                         NameOfCase);

} // namespace

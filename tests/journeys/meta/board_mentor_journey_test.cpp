#include "meta_game_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Velder;

namespace {

using Testing::Describe;
using Testing::MetaGameJourney;
using Testing::Only;
using Testing::OnScreen;
using Testing::ShapeName;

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

// Level 1's mentor speaks beside the board: his bubble stands whole on the screen, clear of the board and its frame,
// of the moves, the goals, the dragon's charge and its count and the booster, on the first line and on the next. It
// is laid out for each shape of screen: one place for every screen would hide the dragon's charge across a screen of
// 16:9 and touch the board's frame upright. It is measured at its full size: the next line comes while the bubble is
// still shrunk from the first one's going, and measured so it grew over the board's last column. Its spike points at
// the mentor.
class BoardMentorJourney : public MetaGameJourney, public ::testing::WithParamInterface<Vector2> {};

/// Starts level 1 on a screen of that size and waits for the mentor's first line.
void StartTheFirstLevel(GameDriver& game, Vector2 screen) {
    Screen::SetResolution(static_cast<int>(screen.x), static_cast<int>(screen.y));
    game.Tap("Accept");
    game.Wait("BattleButton");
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
    EXPECT_EQ(Rect::MinMax({}, Screen::Size()).Intersection(bubble), bubble) << shape << " " << Describe(bubble);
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
    // Its spike points at the mentor: out of the side that faces him where he stands beside it, as below an upright
    // screen's board, else out of its bottom towards his corner. Upright it had pointed down off the screen.
    const Ref<VelderEntity> spike = Only("SpeechBubble/Frame/Spike");
    const Ref<VelderEntity> mentor = Only("Dialogue/Canvas/Orin");
    ASSERT_TRUE(spike && mentor) << shape;
    const Vector2 tip = OnScreen(spike).Center();
    const Vector2 him = OnScreen(mentor).Center();
    const bool beside = him.y >= bubble.y && him.y <= bubble.YMax();
    if (beside) {
        EXPECT_TRUE(him.x < bubble.x ? tip.x < bubble.x : tip.x > bubble.XMax())
            << shape << ": the spike at " << tip.x << ", " << tip.y << " is not on the side of " << Describe(bubble)
            << " that faces the mentor at " << him.x << ", " << him.y;
    } else {
        EXPECT_TRUE(tip.y < bubble.y || tip.y > bubble.YMax()) << shape << ": the spike at " << tip.x << ", " << tip.y
                                                               << " stands out of neither end of " << Describe(bubble);
        EXPECT_GT(him.x < bubble.Center().x ? bubble.Center().x - tip.x : tip.x - bubble.Center().x, 0)
            << shape << ": the spike leans away from the mentor";
    }
}

TEST_P(BoardMentorJourney, TheFirstLevelsBubbleCoversNothingThatThePlayerMustSee) {
    GameDriver& game = Start("narrative");
    StartTheFirstLevel(game, GetParam());
    ExpectTheBubbleClear(ShapeName(GetParam()));
    game.Tap("SpeechBubble/Tap");
    game.Run(1.5f);
    ExpectTheBubbleClear(ShapeName(GetParam()) + ", the second line");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The window turns while the first line is up: the bubble finds its clear place again for the new shape.
TEST_F(MetaGameJourney, TheFirstLevelsBubbleStaysClearWhenTheWindowTurnsDuringTheFirstLine) {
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

INSTANTIATE_TEST_SUITE_P(Screens, BoardMentorJourney,
                         ::testing::Values(Vector2{1280, 720}, Vector2{1024, 768}, Vector2{2560, 1080},
                                           Vector2{720, 1280}),
                         [](const ::testing::TestParamInfo<Vector2>& screen) { return ShapeName(screen.param); });

} // namespace

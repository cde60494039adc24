#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace Velder;

namespace {

using Testing::InProcessJourney;
using Testing::Only;
using Testing::OnScreen;
using Testing::ShapeName;

/// Shapes that an upright window turns through: across, a tall phone's, a wide one, a tablet's, and back.
constexpr std::pair<int, int> kShapes[] = {{1280, 720},  {1080, 1920}, {2560, 1080}, {1024, 768}, {720, 1280},
                                           {2048, 1536}, {1536, 2048}, {1280, 800},  {800, 1280}, {540, 960}};

bool Inside(const Rect& area) {
    const Rect screen = Rect::MinMax({}, Screen::Size());
    return screen.Contains(area.Min()) && screen.Contains(area.Max());
}

} // namespace

// A lesson placed in an upright window keeps its mentor on the screen and its hand on the button that it lifted
// when the window turns: the story map's first lesson greets the player, then points at the Play button, which is
// still there to be tapped after each turn and back in the HUD once tapped.
TEST_F(InProcessJourney, ALessonsMentorAndPointedButtonFollowTheWindowWhenItTurns) {
    windowSize = {720, 1280};
    GameDriver& game = Start("narrative");
    game.Tap("Accept");
    game.Wait("Mentor/Bubble/Text");
    game.Run(1);
    for (const auto shape : kShapes) {
        Screen::SetResolution(shape.first, shape.second);
        game.Run(1);
        const std::string at = ShapeName(Screen::Size());
        for (const char* part : {"Mentor/Character", "Mentor/Bubble"}) {
            const Ref<VelderEntity> widget = Only(part);
            ASSERT_TRUE(widget) << part << " at " << at;
            EXPECT_TRUE(Inside(OnScreen(widget))) << part << " at " << at;
        }
    }
    for (int line = 0; line < 3; ++line) {
        game.Run(1);
        game.Tap("TapArea");
    }
    game.Run(1);
    for (const auto shape : kShapes) {
        Screen::SetResolution(shape.first, shape.second);
        game.Run(1);
        const std::string at = ShapeName(Screen::Size());
        const Ref<VelderEntity> button = Only("BattleButton");
        const Ref<VelderEntity> arrow = Only("TutorialScreenView/Arrow");
        ASSERT_TRUE(button && arrow) << at;
        const Rect pressed = OnScreen(button);
        EXPECT_TRUE(Inside(pressed)) << at;
        // The Play button keeps its corner, low on the right.
        EXPECT_GT(pressed.Center().x, Screen::Size().x / 2) << at;
        EXPECT_LT(pressed.Center().y, Screen::Size().y / 2) << at;
        // The hand stands just above it, pointing down at it.
        const Rect hand = OnScreen(arrow);
        EXPECT_GT(hand.Center().x, pressed.x) << at;
        EXPECT_LT(hand.Center().x, pressed.XMax()) << at;
        EXPECT_GT(hand.Center().y, pressed.Center().y) << at;
        EXPECT_LT(hand.y, pressed.YMax() + pressed.height) << at;
    }
    const Ref<VelderEntity> button = Only("BattleButton");
    game.Tap("BattleButton");
    game.Wait("LevelStartPopup/Play");
    EXPECT_EQ(button->GetTransform()->Parent()->Name(), "Buttons") << "the Play button goes back to the HUD";
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

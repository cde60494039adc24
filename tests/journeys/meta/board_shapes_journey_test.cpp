#include "meta_game_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/board/slot.h"
#include "game/match3/session/project.h"
#include "game/match3/view/camera/game_camera.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace Velder;

namespace {

using Testing::Describe;
using Testing::MetaGameJourney;
using Testing::Only;
using Testing::OnScreen;
using Testing::ShapeName;

/// Upright, a tall phone's, across, a tablet's and a wide screen.
constexpr std::pair<int, int> kShapes[] = {{720, 1280}, {1080, 1920}, {1280, 720}, {1024, 768}, {2560, 1080}};

/// The cells of the board, where they lie on the screen.
Rect CellsOnScreen() {
    const Ref<Camera> camera = GameCamera::camera;
    const float half = Project::main->slot_offset / 2;
    Vector2 low{1e9f, 1e9f};
    Vector2 high{-1e9f, -1e9f};
    for (const auto& [position, slot] : Slot::all) {
        const Vector3 middle = slot->GetTransform()->Position();
        for (const Vector3 corner : {middle - Vector3{half, half, 0}, middle + Vector3{half, half, 0}}) {
            const Vector3 seen = camera->WorldToScreenPoint(corner);
            low = {std::min(low.x, seen.x), std::min(low.y, seen.y)};
            high = {std::max(high.x, seen.x), std::max(high.y, seen.y)};
        }
    }
    return Rect::MinMax(low, high);
}

void ExpectTheBoardInTheClear(const std::string& shape) {
    const Rect cells = CellsOnScreen();
    const Rect screen = Rect::MinMax({}, Screen::Size());
    EXPECT_EQ(screen.Intersection(cells), cells) << "the cells at " << Describe(cells) << " at " << shape;
    const Ref<VelderEntity> bar = Only("UIAssistant/Top/Bar");
    ASSERT_TRUE(bar) << shape;
    EXPECT_FALSE(OnScreen(bar).Overlaps(cells)) << "the moves and goals over the board at " << shape;
}

} // namespace

// A board of nine columns shows whole below its moves and goals in every shape of window: upright, the board is
// fitted to the screen's width, since the height that suits a landscape screen would lose a column and a half at each
// side; across, it keeps the landscape's framing. So it is when the level starts in that shape and when
// the window turns during the level.
TEST_F(MetaGameJourney, ANineColumnBoardShowsWholeBelowItsCountersInEveryShape) {
    windowSize = {720, 1280};
    GameDriver& game = Start("dragons", PastTheTutorials(R"("level": 24,)"));
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    game.Run(5);
    ASSERT_FALSE(Slot::all.empty());
    ExpectTheBoardInTheClear("a level started upright");
    const float across = [&] {
        Screen::SetResolution(1280, 720);
        game.Run(0.5f);
        return GameCamera::camera->orthographicSize;
    }();
    for (const auto shape : kShapes) {
        Screen::SetResolution(shape.first, shape.second);
        game.Run(0.5f);
        ExpectTheBoardInTheClear(ShapeName(Screen::Size()));
        if (shape.first > shape.second) {
            EXPECT_FLOAT_EQ(GameCamera::camera->orthographicSize, across) << "across, the board keeps its size";
        }
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

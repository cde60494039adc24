#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"
#include "game/meta/cutscenes/registry/timeline_character.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Velder;

namespace {

using Testing::InProcessJourney;
using Testing::ShapeName;

/// How far apart Orin and Mira stand on the screen, in pixels.
float CastApart() {
    const Ref<CachedTimelineObjectsController> registry = CutsceneStage::Registry();
    const Ref<TimelineCharacter> orin = registry->FindCharacterByName("Orin");
    const Ref<TimelineCharacter> mira = registry->FindCharacterByName("Mira");
    const Vector3 left = Camera::Main()->WorldToScreenPoint(orin->GetTransform()->Position());
    const Vector3 right = Camera::Main()->WorldToScreenPoint(mira->GetTransform()->Position());
    return std::abs(right.x - left.x);
}

} // namespace

// A cutscene composed for a landscape screen shows on a squarer screen the island that it plays on as large as the
// screen has room for, rather than the landscape picture's whole width, which would leave the island small in a tall
// sky with the islands beside it cut at the sides: a square screen shows the cast as far apart for its height as the
// landscape screen does, with the island whole, and a phone held upright stands back only as far as keeps the island
// whole across its width. Turned while a line is up, the view follows; after the cutscene the map frames itself as
// before.
TEST_F(InProcessJourney, ASquarerScreensCutsceneShowsItsIslandWholeAndAsLargeAsItHasRoomFor) {
    windowSize = {720, 1280};
    GameDriver& game = Start("narrative", PastTheTutorials(R"("level": 1,)", R"("l": 5, "s": 6)"));
    game.Tap("Accept");
    game.Wait("BattleButton");
    game.Run(1);
    const float mapSize = Camera::Main()->orthographicSize;
    game.Tap("WyrmhallButton");
    game.Tap("Missions");
    game.Tap("mission_button_1");
    game.WaitForLine();

    const auto island = [] { return WorldScreenArea(VelderEntity::Find("island_01"), true); };
    const auto expectTheIslandWhole = [&](float fills) {
        const Rect screen = Rect::MinMax({}, Screen::Size());
        EXPECT_EQ(screen.Intersection(island()), island())
            << Testing::Describe(island()) << " at " << ShapeName(Screen::Size());
        EXPECT_GE(island().width, fills * Screen::Size().x) << ShapeName(Screen::Size());
    };
    const float upright = CastApart();
    expectTheIslandWhole(0.6f);
    Screen::SetResolution(1280, 720);
    game.Run(0.2f);
    const float across = CastApart();
    Screen::SetResolution(1280, 1280);
    game.Run(0.2f);
    EXPECT_NEAR(CastApart(), across * 1280 / 720, 1) << "apart at 1280x1280 and at 1280x720";
    expectTheIslandWhole(0.5f);
    EXPECT_GT(CastApart(), upright * 1.2f) << "apart at 1280x1280 and at 720x1280";
    Screen::SetResolution(1080, 1920);
    game.Run(0.2f);
    EXPECT_NEAR(CastApart(), upright * 1920 / 1280, 1) << ShapeName(Screen::Size()) << " against " << upright;

    Screen::SetResolution(720, 1280);
    game.Run(0.2f);
    for (int line = 0; line < 3; ++line) {
        game.WaitForLine();
        game.Tap(Vector2{10, 10});
    }
    game.Wait("BattleButton");
    game.Run(2);
    // The map's own framing again: upright it shows the landscape picture's whole width, more than the cutscene did.
    EXPECT_GT(Camera::Main()->orthographicSize, mapSize * 0.6f);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

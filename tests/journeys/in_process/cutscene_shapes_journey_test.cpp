#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"
#include "game/meta/cutscenes/registry/timeline_character.h"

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

// A cutscene composed for a landscape screen shows its cast upright as large as a square screen of the same height
// does, where the whole width of the landscape picture would leave them small in a tall sky; across, it shows the
// landscape picture. Turned while a line is up, the view follows; after the cutscene the map frames itself as before.
TEST_F(InProcessJourney, AnUprightCutsceneShowsItsCastAsLargeAsASquareScreenAsTallDoes) {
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

    const float upright = CastApart();
    Screen::SetResolution(1280, 1280);
    game.Run(0.2f);
    const float square = CastApart();
    EXPECT_NEAR(upright, square, 1) << "apart at 720x1280 and at 1280x1280";
    EXPECT_GT(square, 30);
    Screen::SetResolution(1080, 1920);
    game.Run(0.2f);
    EXPECT_NEAR(CastApart(), square * 1920 / 1280, 1) << ShapeName(Screen::Size()) << " against " << square;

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

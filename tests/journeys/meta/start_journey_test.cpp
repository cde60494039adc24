/*
 * Checks that the loading screen covers the board's camera and the default layer until Accept is
 * tapped, and that no camera stays covered once the map's button is there.
 */
#include "meta_game_journey.h"

#include "engine/render/camera.h"
#include "engine/scene/layers.h"
#include "engine/scene/velder_entity.h"

#include <gtest/gtest.h>

using namespace Velder;

namespace {

using Testing::MetaGameJourney;

TEST_F(MetaGameJourney, TheBoardSceneThatTheStartLoadsIsCoveredByTheLoadingScreenAndTheMapIsNot) {
    GameDriver& game = Start();
    const Ref<Camera> board = game.Wait("GameCamera")->GetComponent<Camera>();
    EXPECT_TRUE(board->IsCovered());
    EXPECT_TRUE(Camera::IsLayerCovered(Layers::Default)) << "the backdrop's picture would be read";

    game.Tap("Accept");
    game.Wait("BattleButton");
    for (const Ref<Camera>& camera : Camera::All()) {
        EXPECT_FALSE(camera->IsCovered()) << camera->Entity()->Name();
    }
    // The streamed message is evaluated only on failure, so front() never runs on an empty list.
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

} // namespace

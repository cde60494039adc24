#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/render/camera.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "launcher/driver/game_driver.h"
#include "launcher/driver/screen_reader.h"

#include <gtest/gtest.h>

#include <string>

using namespace Velder;

namespace {

using Testing::Describe;
using Testing::InProcessJourney;
using Testing::Only;
using Testing::OnScreen;

/// Whether something of that path is drawn in this frame: active, on an enabled canvas, and on a camera that no
/// other covers.
bool Drawn(std::string_view path) {
    for (const Ref<VelderEntity>& entity : ScreenReader::FindAll(path)) {
        const Ref<Canvas> canvas = entity->GetComponentInParent<Canvas>();
        const Ref<Canvas> root = canvas ? canvas->RootCanvas() : nullptr;
        if (!canvas || !canvas->IsActiveAndEnabled() || !root || !root->IsActiveAndEnabled()) {
            continue;
        }
        const Ref<Camera> camera = root->WorldCamera();
        if (!camera || !camera->IsCovered()) {
            return true;
        }
    }
    return false;
}

} // namespace

// Back on the map from a level, the mentor's first bubble and its shade wait for the loading screen, which still covers
// the map while its pictures come back: not a frame of them shows over it. Once it has gone he stands clear of the
// map's Play button.
TEST_F(InProcessJourney, BackOnTheMapTheMentorsFirstBubbleWaitsForTheLoadingScreenToGo) {
    // Drawn as on a device: the map's pictures come back behind the loading screen over a few frames.
    drawEachFrame = true;
    GameDriver& game = Start("narrative");
    game.Tap("Accept");
    game.Wait("Mentor/Bubble/Text");
    FromTheStoryWelcomeThroughTheFirstLevel(game);
    bool loadingSeen = false;
    int framesOver = 0;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            const bool loading = Drawn("LoadingHintsScreen");
            const bool bubble = Drawn("Mentor/Bubble");
            loadingSeen |= loading;
            framesOver += loading && bubble ? 1 : 0;
            return loadingSeen && bubble && !loading;
        },
        30));
    EXPECT_EQ(framesOver, 0) << "frames in which the bubble showed over the loading screen";
    game.Run(1);
    EXPECT_TRUE(Drawn("Mentor/Bubble/Text"));
    // He stands clear of the Play button, which the loading screen hid when the lesson began: placed then, his bubble
    // would stand over it.
    const Ref<VelderEntity> play = Only("BattleButton");
    ASSERT_TRUE(play);
    for (const char* part : {"Mentor/Character", "Mentor/Bubble"}) {
        const Ref<VelderEntity> mentor = Only(part);
        ASSERT_TRUE(mentor) << part;
        EXPECT_FALSE(OnScreen(mentor).Overlaps(OnScreen(play)))
            << part << " " << Describe(OnScreen(mentor)) << " over Play " << Describe(OnScreen(play));
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/application.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/layers.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/image.h"
#include "framework/core/dependency/services.h"
#include "game/match3/hud/debug_panel.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/loading/game_loading_controller.h"
#include "game/meta/model/player_model.h"

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

using Testing::Describe;
using Testing::InProcessJourney;
using Testing::Only;
using Testing::OnScreen;

TEST_F(InProcessJourney, TheBoardSceneThatTheStartLoadsIsCoveredByTheLoadingScreenAndTheMapIsNot) {
    GameDriver& game = Start();
    const Ref<Camera> board = game.Wait("GameCamera")->GetComponent<Camera>();
    EXPECT_TRUE(board->IsCovered());
    EXPECT_TRUE(Camera::IsLayerCovered(Layers::Default)) << "the backdrop's picture would be read";

    game.Tap("Accept");
    game.Wait("BattleButton");
    for (const Ref<Camera>& camera : Camera::All()) {
        EXPECT_FALSE(camera->IsCovered()) << camera->Entity()->Name();
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// Terms of version 0 are never taken as accepted, so a configuration without a version asks for them on every start.
TEST_F(InProcessJourney, WithoutALegalVersionTheNewPlayerIsStillAskedToAcceptTheTerms) {
    GameDriver& game = Start();
    Server().PatchLoginAnswers(R"({"game_data": {"config_patches": [
        {"op": "remove", "path": "/globals_v2/globals/LEGAL_VERSION"}]}})");
    game.Tap("Accept");
    game.Wait("BattleButton");
    EXPECT_EQ(Services::Resolve<PlayerManager>()->PlayerModel->LegalVersion, 0);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The map starts two frames before the loading screen hides; its HUD shares the screen's camera, and none of it may
// be drawn over the screen meanwhile.
TEST_F(InProcessJourney, TheMapsHUDStaysUnderTheLoadingScreenUntilTheScreenHides) {
    GameDriver& game = Start();
    game.Tap("Accept");
    const Ref<HUDTileMap> hud = game.Wait("BattleButton")->GetComponentInParent<HUDTileMap>();
    ASSERT_TRUE(hud);
    const Ref<GameLoadingController> loading = FindObjectOfType<GameLoadingController>();
    ASSERT_TRUE(loading && loading->Entity()->IsActiveInHierarchy()) << "the screen has already gone";
    const Ref<Canvas> screen = loading->GetComponent<Canvas>();
    const auto drawOrder = [](const Canvas& canvas) {
        return std::tuple(canvas.SortingLayerId(), canvas.SortingOrder());
    };
    for (const Ref<Canvas>& canvas : hud->GetComponentsInChildren<Canvas>()) {
        if (canvas->RootCanvas()->WorldCamera() == screen->WorldCamera()) {
            EXPECT_LT(drawOrder(*canvas), drawOrder(*screen)) << canvas->Entity()->Name();
        }
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

bool LoadingScreenHasGone() {
    const Ref<GameLoadingController> loading = FindObjectOfType<GameLoadingController>();
    return !loading || !loading->Entity()->IsActiveInHierarchy();
}

bool DevelopersOverlayShows() {
    const Ref<Canvas> canvas = DebugPanel::isActive() ? DebugPanel::main->GetComponent<Canvas>() : nullptr;
    return canvas && canvas->IsEnabled();
}

// A development build's overlay of the board wakes with the board's scene, which the start loads under the loading
// screen: it shows on no frame of the loading, and over the board of a level.
TEST_F(InProcessJourney, TheDevelopersOverlayShowsOnNoFrameOfTheLoadingAndOverTheBoard) {
    Application::Settings().isDevelopmentBuild = true;
    GameDriver& game = Start("narrative", PastTheTutorials());
    int framesOverTheLoading = 0;
    int framesWithTheBoardsScene = 0;
    const auto watching = [&](const std::function<bool()>& until) {
        return [&, until] {
            framesWithTheBoardsScene += DebugPanel::isActive() ? 1 : 0;
            framesOverTheLoading += !LoadingScreenHasGone() && DevelopersOverlayShows() ? 1 : 0;
            return until();
        };
    };
    ASSERT_TRUE(game.RunUntil(watching([] { return Shows("Accept"); })));
    game.Tap("Accept");
    ASSERT_TRUE(game.RunUntil(watching([] { return LoadingScreenHasGone() && Shows("BattleButton"); }), 30));
    EXPECT_GT(framesWithTheBoardsScene, 0) << "the board's scene did not wake under the loading screen";
    EXPECT_EQ(framesOverTheLoading, 0);

    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    game.Wait("UIAssistant/Top/Bar/Moves");
    game.Run(2);
    EXPECT_TRUE(DevelopersOverlayShows());
}

// The drawing routines are built ahead in frames whose length no one sees: while the terms wait for a tap and once
// the map shows, whose first frames are still; not in the frames between, which load the scenes.
TEST_F(InProcessJourney, DrawingStatesAreBuiltAheadWhileTheTermsWaitAndOnceTheMapShows) {
    GameDriver& game = Start();
    game.Wait("Accept");
    EXPECT_GT(Graphics::StatesToWarm(), 0u);
    game.Tap("Accept");
    EXPECT_EQ(Graphics::StatesToWarm(), 0u);
    ASSERT_TRUE(game.RunUntil(LoadingScreenHasGone));
    EXPECT_GT(Graphics::StatesToWarm(), 0u);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The first start's welcome window stands under the game's name at every shape, an upright tablet's included, where the
// window's ribbon comes nearest the name, and across, where the window is wide enough to cover it whole. The name shows
// once, whole on the screen and clear of the window, as large as half the window's width at least, and the window is
// whole too.
TEST_F(InProcessJourney, TheGamesNameShowsWholeAboveTheWelcomeWindowAtEveryShape) {
    GameDriver& game = Start();
    game.Wait("Accept");
    const Ref<VelderEntity> screen = Only("LoadingScreen(Clone)");
    ASSERT_TRUE(screen);
    for (const auto [width, height] : {std::pair{1280, 720},
                                       {320, 180},
                                       {2048, 1536},
                                       {2340, 1080},
                                       {1536, 2048},
                                       {720, 1280},
                                       {1080, 2340},
                                       {1000, 1000}}) {
        Screen::SetResolution(width, height);
        game.Run(0.5f);
        const std::string shape = Testing::ShapeName(Screen::Size());
        const Rect whole = Rect::MinMax({}, Screen::Size());
        const Rect window = OnScreen(Only("LoadingScreen(Clone)/Terms/Panel"));
        const Rect ribbon = OnScreen(Only("LoadingScreen(Clone)/Terms/Panel/Ribbon"));
        EXPECT_EQ(whole.Intersection(window), window) << shape << ": the window at " << Describe(window);
        EXPECT_EQ(whole.Intersection(ribbon), ribbon) << shape << ": the ribbon at " << Describe(ribbon);
        std::vector<Rect> names;
        for (const Ref<Image>& image : screen->GetComponentsInChildren<Image>()) {
            if (image->IsActiveAndEnabled() && image->GetSprite() && image->GetSprite()->Name() == "logo") {
                names.push_back(OnScreen(image->Entity()));
            }
        }
        ASSERT_EQ(names.size(), 1u) << shape;
        const Rect name = names.front();
        EXPECT_EQ(whole.Intersection(name), name) << shape << ": the name at " << Describe(name);
        EXPECT_FALSE(name.Overlaps(window))
            << shape << ": the name at " << Describe(name) << ", the window at " << Describe(window);
        EXPECT_FALSE(name.Overlaps(ribbon))
            << shape << ": the name at " << Describe(name) << ", the ribbon at " << Describe(ribbon);
        EXPECT_GE(name.width, window.width / 2) << shape;
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// A returning player sees no terms, so the map's first frames are the only ones that build them ahead.
TEST_F(InProcessJourney, AReturningPlayersDrawingStatesAreBuiltAheadOnceTheMapShows) {
    PlayBefore("wait Accept\ntap Accept\nwait BattleButton\n");
    GameDriver& game = Start();
    ASSERT_TRUE(game.RunUntil([] { return FindObjectOfType<GameLoadingController>() != nullptr; }));
    game.Wait("BattleButton");
    EXPECT_EQ(Graphics::StatesToWarm(), 0u) << "the scenes' loading would take longer";
    ASSERT_TRUE(game.RunUntil(LoadingScreenHasGone));
    EXPECT_GT(Graphics::StatesToWarm(), 0u);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

} // namespace

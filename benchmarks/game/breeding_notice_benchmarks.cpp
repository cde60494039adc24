#include "engine/render/screen.h"
#include "framework/core/dependency/services.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/notifications/notification_in_game_manager.h"
#include "game/meta/text/localization_keys.h"
#include "game/meta/text/zarn_text_utils.h"
#include "launcher/driver/game_driver.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

using namespace Velder;

namespace {

/// The shapes of screen that a player meets: across, wider, widest, 4:3, square, upright phones and an upright tablet.
constexpr std::array<std::pair<int, int>, 9> kShapes{{{1280, 720},
                                                      {2560, 1080},
                                                      {3840, 1080},
                                                      {1024, 768},
                                                      {900, 900},
                                                      {720, 1280},
                                                      {600, 1000},
                                                      {1080, 2340},
                                                      {1536, 2048}}};

/// The game, started once for this program (it starts once in a process), on the breeding screen of Ember and Sprout:
/// Magma's page proposes them, and Sprout is not the player's, so no child can come of them. It starts at 4:3, so that
/// at every shape but the square one the notice's first place covers something and it looks for another.
GameDriver& TheBreedingScreen() {
    static const std::unique_ptr<GameDriver> game = [] {
        LaunchOptions options;
        options.variant = "dragons";
        options.width = 1024;
        options.height = 768;
        options.playerFile = BREEDING_KEEPER;
        auto driver = std::make_unique<GameDriver>(options);
        driver->Tap("Accept");
        driver->Wait("NewsPopup/Frame/Close");
        driver->Tap("NewsPopup/Frame/Close");
        driver->Wait("BattleButton");
        driver->Run(3);
        driver->Tap("DragonButton");
        driver->Run(1.5f);
        driver->Tap("dragon_view_8");
        driver->Run(1.5f);
        driver->Tap("Panel/ParentsNotFound/Breed");
        driver->Run(2);
        driver->Wait("BreedingFront/Breeding/Breed");
        return driver;
    }();
    return *game;
}

/// The notice that a pair cannot breed, as it comes up over the breeding screen at each shape of screen: its place
/// under the top covers the screen's title or columns, and it looks for the nearest place that covers nothing.
void BreedingNoticePlacement(benchmark::State& state) {
    GameDriver& game = TheBreedingScreen();
    const auto [width, height] = kShapes[static_cast<std::size_t>(state.range(0))];
    Screen::SetResolution(width, height);
    game.Run(1);
    const Ref<PlayerManager> hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
    const std::string text = ZarnTextUtils::GetText(LocalizationKeys::kBreedNoParentsNotificationKey);
    for (auto _ : state) {
        state.PauseTiming();
        hub->NotificationInGameManager->ClearNotifications();
        game.RunFrame();
        state.ResumeTiming();
        hub->NotificationInGameManager->ShowNotification(text);
    }
    hub->NotificationInGameManager->ClearNotifications();
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}
BENCHMARK(BreedingNoticePlacement)->DenseRange(0, static_cast<int>(kShapes.size()) - 1)->Unit(benchmark::kMillisecond);

} // namespace

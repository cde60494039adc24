#include "engine/render/screen.h"
#include "engine/ui/graphics/label.h"
#include "game/match3/dialogue/character.h"
#include "game/match3/dialogue/speech_bubble.h"
#include "game/match3/kit/content/i_live_content.h"
#include "launcher/driver/game_driver.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace Velder;

namespace {

/// Level 42's lesson: its board's framed cells and its hand leave no room near the mentor in some shapes, where the
/// bubble searches the most places before it stands.
constexpr int kLevel = 42;

/// The shapes of screen that a player meets: across, wider, 4:3, square, upright phones and an upright tablet.
constexpr std::array<std::pair<int, int>, 7> kShapes{
    {{1280, 720}, {2560, 1080}, {1024, 768}, {900, 900}, {720, 1280}, {1080, 2340}, {1536, 2048}}};

/// The game, started once for this program (it starts once in a process), with the lesson's first line standing.
GameDriver& TheLesson() {
    static const std::unique_ptr<GameDriver> game = [] {
        const std::filesystem::path player =
            std::filesystem::temp_directory_path() / ("zarn_lesson_player_" + std::to_string(::getpid()) + ".json");
        std::ofstream(player) << R"({"level": )" << kLevel - 1 << R"(, "level_attempts": 1,
 "resources": {"c": 500, "s": 0, "f": 50, "l": 5},
 "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
 "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5, 20, 21, 22]}, "legal_version": 0, "core_islands": [1]})";
        LaunchOptions options;
        options.playerFile = player.string();
        auto driver = std::make_unique<GameDriver>(options);
        driver->Tap("Accept");
        driver->Wait("BattleButton");
        driver->Run(3);
        driver->Tap("BattleButton");
        driver->Wait("LevelStartPopup/Play");
        driver->Tap("LevelStartPopup/Play");
        driver->Wait("SpeechBubble/Tap");
        driver->Run(1.5f);
        std::filesystem::remove(player);
        return driver;
    }();
    return *game;
}

/// Placing the lesson's line as it comes up, at each shape of screen: the frame is tried in its shapes at the places
/// of the screen, and the mentor at his heights, until it stands clear of what the lesson points at.
void LessonBubblePlacement(benchmark::State& state) {
    GameDriver& game = TheLesson();
    const auto [width, height] = kShapes[static_cast<std::size_t>(state.range(0))];
    Screen::SetResolution(width, height);
    game.Run(3);
    const auto bubbles = ILiveContent::GetAll<SpeechBubble>();
    const auto speakers = ILiveContent::GetAll<Character>();
    if (bubbles.empty() || speakers.empty() || !bubbles.front()->label) {
        state.SkipWithError("no line stands");
        return;
    }
    const Ref<SpeechBubble> bubble = bubbles.front();
    const Ref<Character> speaker = speakers.front();
    const std::string text = bubble->label->Text();
    const auto corner = speaker->StandsOnTheRight() ? ActionCharacter::Corner::Right : ActionCharacter::Corner::Left;
    for (auto _ : state) {
        // A line of another speaker first, so that the mentor's comes up as the first of his, at his full height.
        state.PauseTiming();
        bubble->Say(text, nullptr, corner);
        state.ResumeTiming();
        bubble->Say(text, speaker, corner);
    }
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}
BENCHMARK(LessonBubblePlacement)->DenseRange(0, static_cast<int>(kShapes.size()) - 1)->Unit(benchmark::kMillisecond);

} // namespace

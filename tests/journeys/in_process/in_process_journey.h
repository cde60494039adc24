#pragma once

#include "../journey.h"
#include "../playtest_run.h"
#include "engine/core/text/strings.h"
#include "launcher/driver/game_driver.h"
#include "launcher/driver/screen_reader.h"
#include "server/options.h"
#include "server/server.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Testing {

namespace fs = std::filesystem;

/// The whole game in this process with its local server at hand. The game starts once in a process; the starts before
/// it are runs of `playtest` on the same data directory.
class InProcessJourney : public ::testing::Test {
public:
    ~InProcessJourney() override { driver.reset(); }

    fs::path GameDirectory() const { return _directory / "game"; }

    /// An earlier start of the game, played by the script; says what it printed.
    std::string PlayBefore(const std::string& script, const std::string& options = "") const {
        return PlayScript(_directory.Path(), GameDirectory(), script, options);
    }

    /// An earlier start, the first of `newPlayer`, on the dragons map with the server: the terms accepted, and the news
    /// that open over the map closed with the welcome gift left in them.
    void FirstStartOnTheDragonsMap(const std::string& newPlayer) const {
        PlayBefore("wait Accept\ntap Accept\nwait NewsPopup(Clone)/Frame/Close\ntap NewsPopup(Clone)/Frame/Close\n"
                   "wait BattleButton\nrun 25\n",
                   "--variant dragons --player " + newPlayer);
    }

    /// The steps of an earlier start on the dragons map that hatch the egg in the hatchery into the habitat named,
    /// up to the claim of the new dragon.
    static std::string HatchIntoHabitat(const std::string& habitat) {
        return "wait Accept\ntap Accept\ntap NewsPopup(Clone)/Frame/Close\nrun 1\ntap HatchingButton\n"
               "tap HatchingScreen/Button\ntap " +
               habitat + "\nwait Unlocked/Content/Continue\n";
    }

    /// Makes the game; it starts with the first frame, so the server can be prepared before that.
    GameDriver& Start(const std::string& variant = "narrative", const std::string& newPlayer = {}) {
        LaunchOptions options;
        options.playerFile = newPlayer;
        options.dataDirectory = GameDirectory().string();
        options.variant = variant;
        options.width = windowSize.first;
        options.height = windowSize.second;
        options.drawEachFrame = drawEachFrame;
        options.seed = seed;
        driver = std::make_unique<GameDriver>(options);
        return *driver;
    }

    /// Starts the story map for the player given, accepts the legal popup and lets the map settle.
    GameDriver& OnTheStoryMap(const std::string& player) {
        GameDriver& game = Start("narrative", player);
        game.Tap("Accept");
        game.Wait("BattleButton");
        game.Run(3);
        return game;
    }

    LocalServer::Server& Server() const { return driver->Server(); }

    /// The copy of the player that the server holds for its last player, as it stores it; empty when it holds none.
    static std::string ServerCopy(const LocalServer::Server& server) {
        return server.PlayerState(server.LastUserId()).value_or("");
    }
    /// The same of the game's own server.
    std::string ServerCopy() const { return ServerCopy(Server()); }

    /// The steps of a start that buy the shop's small coins offer from the map and confirm it on the store's sheet.
    static constexpr const char* kBuySmallCoins =
        "wait BattleButton\ntap Coins/Plus\ntap Small2/StoreItemCell(Clone)/Buy\ntap SystemDialog/DialogButton0\n";

    /// The width and height that the next start's window opens with.
    std::pair<int, int> windowSize{1280, 720};
    /// Whether the next start draws every frame, as a device does, so that pictures arrive over frames as they do
    /// there.
    bool drawEachFrame = false;
    /// The seed of the next start's random sources, when it is not the game's own first.
    std::optional<std::uint32_t> seed;

    /// A new keeper on the story map past the lessons of the first level and mission, whose mission's egg is ready in
    /// the hatchery.
    std::string AKeeperWithTheFirstEggReady() const {
        const fs::path keeper = _directory / "first_egg.json";
        std::ofstream(keeper) << R"({"level": 1, "level_attempts": 1, "resources": {"c": 500, "l": 5, "s": 0, "f": 50},
            "missions": [{"id": 1, "current_step": 1}, {"id": 2, "current_step": 0}],
            "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
            "hatching": {"dragonHatchingId": 3, "hatchingFinishTimestamp": 1},
            "tutorials": {"tutorialsCompleted": [1, 3, 6, 2]},
            "features_unlocked": {"unlockedFeatures": ["MISSION_BUTTON", "HATCHING", "BREEDING", "SKIP_MISSIONS"]},
            "music_active": true, "sound_active": true, "legal_version": 0, "core_islands": [1]})";
        return keeper.string();
    }

    /// From the story map of `AKeeperWithTheFirstEggReady`: the egg opened in the hatchery and its dragon named as
    /// offered, as the list of dragons opens for it.
    static void HatchTheFirstEggAndNameIt(GameDriver& game) {
        game.Tap("HatchingButton");
        game.Tap("HatchingScreen/Button");
        game.Wait("HatchingScreen/Continue");
        game.Run(1);
        game.Tap("HatchingScreen/Continue");
        game.Wait("RenameDragonPopup(Clone)");
        game.Run(4);
        game.Tap("RenameDragonPopup(Clone)/Frame/Content/Confirm");
    }

    /// A new player past the first tutorials, which hold the saving back and cover the HUD while they run.
    /// With more of the player's state, such as its lives, and more resources.
    std::string PastTheTutorials(const std::string& more = "", const std::string& resources = R"("l": 5)") const {
        const fs::path newPlayer = _directory / "new_player.json";
        std::ofstream(newPlayer) << R"({"level_attempts": 1, "resources": {"c": 500, "s": 0, "f": 50, )" << resources
                                 << "}, " << more << R"(
            "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
            "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5, 20, 21, 22]}, "music_active": true, "sound_active": true,
            "legal_version": 0, "core_islands": [1]})";
        return newPlayer.string();
    }

    /// A keeper of four dragons on the first two islands whose Lotus, a nature dragon, is ready in the hatchery, their
    /// homes leaving an empty nature habitat on the second island (`kEmptyNatureHome`) for her: the keeper that the
    /// disk scripts play. With other buildings on the map, more dragons after the four, and `more` of the state in
    /// place of the first two islands alone, for a keeper further on.
    std::string ALotusKeeper(const std::string& buildings = "", const std::string& moreDragons = "",
                             const std::string& more = "") const {
        std::string keeper = Read(LOTUS_KEEPER);
        if (!buildings.empty()) {
            const std::size_t homes = keeper.find(R"("buildings": )");
            keeper.replace(homes, keeper.rfind('}') - homes, R"("buildings": )" + buildings);
        }
        keeper.insert(keeper.find(']', keeper.find(R"("dragons": [)")), moreDragons);
        if (!more.empty()) {
            const std::string islands = R"("core_islands": [1, 2])";
            keeper.replace(keeper.find(islands), islands.size(), more);
        }
        const fs::path file = _directory / "lotus_keeper.json";
        std::ofstream(file) << keeper;
        return file.string();
    }

    /// A keeper with five dragons on the first two islands whose sixth, a Magma, is ready in the hatchery: its
    /// placement in the nature habitat that waits on the second island opens Storm Heights. With `more` of the state
    /// after the first two islands.
    std::string ASixthDragonInTheHatchery(const std::string& more = "") const {
        const fs::path keeper = _directory / "sixth_dragon.json";
        std::ofstream(keeper)
            << R"({"level": 24, "level_attempts": 1, "resources": {"c": 2350, "s": 3, "f": 180, "l": 5},
            "dragons": [{"id": 1, "level": 3, "feed_step": 0}, {"id": 2, "level": 3, "feed_step": 0},
                        {"id": 7, "level": 2, "feed_step": 0}, {"id": 3, "level": 2, "feed_step": 0},
                        {"id": 4, "level": 1, "feed_step": 0}],
            "hatching": {"dragonHatchingId": 8, "hatchingFinishTimestamp": 1},
            "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5, 20, 21, 22]}, "music_active": true,
            "sound_active": true, "legal_version": 0, "core_islands": [1, 2],)"
            << more << R"(
            "buildings": [{"node_id": 1, "building_id": 11, "dragon": 1}, {"node_id": 2, "building_id": 21, "dragon": 2},
                          {"node_id": 3, "building_id": 10, "dragon": 7}, {"node_id": 4, "building_id": 20},
                          {"node_id": 5, "building_id": 2}, {"node_id": 6, "building_id": 1},
                          {"node_id": 7, "building_id": 30, "dragon": 3}, {"node_id": 8, "building_id": 40, "dragon": 4},
                          {"node_id": 9, "building_id": 31}]})";
        return keeper.string();
    }

    static constexpr const char* kEmptyNatureHome = "N007_(island:002,building:30) - Map/Buildings/HabitatNature";
    /// The water habitat that `ALotusKeeper` leaves to build on the first island, for 3 stars, and the same node
    /// once it is built.
    static constexpr const char* kUnbuiltWaterHome = "N004_(island:001,building:20) - Map/Buildings/HabitatWater";
    static constexpr const char* kBuiltWaterHome = "N004_(island:001,building:21) - Map/Buildings/HabitatWater";

    /// The texts of the toasts shown so far, in order.
    std::vector<std::string> toasts;

    void WatchToasts() {
        const std::string shown = ScreenReader::Tree("NotificationInGameController");
        for (const std::string& line : Velder::Strings::Split(shown, '\n', true)) {
            const std::size_t quote = line.find('"');
            if (quote != std::string::npos) {
                const std::string text = line.substr(quote + 1, line.rfind('"') - quote - 1);
                if (toasts.empty() || toasts.back() != text) {
                    toasts.push_back(text);
                }
            }
        }
    }

    /// Runs until the condition holds, noting the toasts on the way.
    bool RunWatching(const std::function<bool()>& condition, float seconds = 30) {
        return driver->RunUntil(
            [&] {
                WatchToasts();
                return condition();
            },
            seconds);
    }

    /// The coins that the shop's own bar shows, or the HUD's without the shop.
    static int ShownCoins() {
        const std::string bar = Shows("CoinBar") ? ScreenReader::Tree("CoinBar") : ScreenReader::Tree("ResourceBar");
        const std::size_t coins = bar.find(Shows("CoinBar") ? "Counter" : "Coins");
        const std::size_t label = coins == std::string::npos ? coins : bar.find("Label \"", coins);
        return label == std::string::npos ? -1 : std::stoi(bar.substr(label + 7));
    }

    /// The steps of the purchase funnel that reached the backend, with their results.
    std::vector<std::string> PaymentSteps() const {
        std::vector<std::string> steps;
        for (const std::string& event : Server().Requests().Events("payment.step")) {
            const std::size_t at = event.find("\"step\":\"");
            steps.push_back(event.substr(at + 8, event.find('"', at + 8) - at - 8));
        }
        return steps;
    }

    /// The steps of the loading funnel that reached the backend, in order.
    std::vector<std::string> FunnelSteps() const {
        std::vector<std::string> steps;
        for (const std::string& event : Server().Requests().Events("game.funnel")) {
            const std::size_t at = event.find("\"step\":\"");
            if (at != std::string::npos && event.find("\"00-", at) == at + 7) {
                steps.push_back(event.substr(at + 8, event.find('"', at + 8) - at - 8));
            }
        }
        return steps;
    }

    static bool Shows(std::string_view path) { return !ScreenReader::FindAll(path).empty(); }

    /// From the map: starts the next level, lets the automatic player win it, and comes back to the map.
    static void WinTheNextLevel(GameDriver& game) {
        game.Tap("BattleButton");
        game.Tap("LevelStartPopup/Play");
        game.Autoplay();
        game.Tap("WinPopup/Continue");
        game.Wait("BattleButton");
    }

    /// On the story map, from its welcome's first line: through the welcome's three lines and level 1, up to the tap
    /// on the win popup's Continue that heads back to the map.
    static void FromTheStoryWelcomeThroughTheFirstLevel(GameDriver& game) {
        for (int line = 0; line < 3; ++line) {
            game.Run(1);
            game.Tap("TapArea");
        }
        game.Tap("BattleButton");
        game.Wait("LevelStartPopup/Play");
        game.Tap("LevelStartPopup/Play");
        game.Run(4);
        game.Autoplay();
        game.Wait("WinPopup/Continue");
        game.Tap("WinPopup/Continue");
    }

    /// From a new player's first start on the story map through the first level and the mentor's hint at the
    /// missions, to the first mission's dialogue.
    static void ToTheFirstMissionsDialogue(GameDriver& game) {
        for (const std::string& step :
             Velder::Strings::Split(std::string(kThroughTheStoryMapsFirstLevel) +
                                        "tap TapArea\nrun 1.5\ntap mission_button_1\nwait Dialogue",
                                    '\n', true)) {
            game.Execute(step);
        }
    }

    /// On the story map, from the first mission's dialogue: taps its three lines away and waits for the mentor's line
    /// of the lesson that follows it.
    static void ThroughTheFirstMissionsCutscene(GameDriver& game) {
        for (int line = 0; line < 3; ++line) {
            game.WaitForLine();
            game.Tap(Velder::Vector2{640, 300});
        }
        game.Wait("BattleButton");
        game.Wait("Mentor/Bubble/Text");
        game.Run(1);
    }

    /// From a new player's first start through the first level and the first mission's cutscene, to the mentor's line
    /// of the lesson after it, which points at the dragons button, through which the mission is finished.
    static void ToTheLessonAfterTheFirstMissionsCutscene(GameDriver& game) {
        ToTheFirstMissionsDialogue(game);
        ThroughTheFirstMissionsCutscene(game);
    }

    /// On the dragons map, from its welcome's first line: through the welcome, the first level and the missions
    /// lesson, to the first mission's building lesson; `atTheMissionsLine` looks at the lesson's line that points at
    /// the missions button, and `atTheMissionsList` at its line over the list of missions.
    static void FromTheWelcomeToTheFirstBuildingLesson(GameDriver& game,
                                                       const std::function<void()>& atTheMissionsLine = {},
                                                       const std::function<void()>& atTheMissionsList = {}) {
        game.Tap("TapArea");
        game.Run(1);
        game.Tap("TapArea");
        game.Run(1);
        WinTheNextLevel(game);
        game.Wait("Mentor/Bubble/Text");
        game.Run(1);
        game.Tap("TapArea");
        game.Run(1);
        if (atTheMissionsLine) {
            atTheMissionsLine();
        }
        game.Tap("MissionsButton");
        game.Run(1.5f);
        if (atTheMissionsList) {
            atTheMissionsList();
        }
        game.Tap("mission_button_101");
        game.Run(2.5f);
    }

    /// A server over the game directory's database and clock, for earlier starts that the journey steers through it.
    LocalServer::Options ServerOptionsOfTheGame(const std::string& variant) const {
        LocalServer::Options options = LocalServer::ShippedOptions();
        options.databasePath = (GameDirectory() / "server.sqlite").string();
        options.variant = variant;
        options.clock = [clock = GameDirectory() / "clock"] {
            return static_cast<std::int64_t>(std::stod(Read(clock)));
        };
        return options;
    }

    static std::string Read(const fs::path& file) {
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }

    std::unique_ptr<GameDriver> driver;

private:
    ScratchDirectory _directory{"in-process-journey"};
};

} // namespace Testing

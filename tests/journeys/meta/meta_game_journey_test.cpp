#include "engine/assets/scene_manager.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/dependency/services.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/player_model.h"
#include "launcher/driver/game_driver.h"
#include "launcher/driver/screen_reader.h"
#include "server/server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

namespace fs = std::filesystem;

/// The whole game in this process with its local server at hand. The game starts once in a process; the starts before
/// it are runs of `playtest` on the same data directory.
class MetaGameJourney : public ::testing::Test {
protected:
    MetaGameJourney() : _directory(fs::temp_directory_path() / ("zarn-meta-journey-" + std::to_string(::getpid()))) {
        fs::remove_all(_directory);
        fs::create_directories(_directory);
    }
    ~MetaGameJourney() override {
        driver.reset();
        fs::remove_all(_directory);
    }

    fs::path GameDirectory() const { return _directory / "game"; }

    /// An earlier start of the game, played by the script; says what it printed.
    std::string PlayBefore(const std::string& script) const {
        const fs::path steps = _directory / "steps.txt";
        const fs::path output = _directory / "output.txt";
        std::ofstream(steps) << script;
        const fs::path playtest = fs::read_symlink("/proc/self/exe").parent_path() / "playtest";
        const std::string command = playtest.string() + " --data-dir " + GameDirectory().string() + " < " +
                                    steps.string() + " > " + output.string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::stringstream printed;
        printed << std::ifstream(output).rdbuf();
        EXPECT_EQ(status, 0) << printed.str();
        return printed.str();
    }

    /// Makes the game; it starts with the first frame, so the server can be prepared before that.
    GameDriver& Start(const std::string& variant = "narrative", const std::string& newPlayer = {}) {
        LaunchOptions options;
        options.playerFile = newPlayer;
        options.dataDirectory = GameDirectory().string();
        options.variant = variant;
        driver = std::make_unique<GameDriver>(options);
        return *driver;
    }

    LocalServer::Server& Server() const { return driver->Server(); }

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

    static std::string Read(const fs::path& file) {
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }

    std::unique_ptr<GameDriver> driver;

private:
    fs::path _directory;
};

TEST_F(MetaGameJourney, AFirstStartAsksForTheTermsTracksItsLoadingAndSyncsOnlyChanges) {
    // A player past the first tutorials, which hold the saving back while they run.
    const fs::path newPlayer = GameDirectory().parent_path() / "new_player.json";
    std::ofstream(newPlayer) << R"({"level": 0, "level_attempts": 1, "resources": {"c": 500, "l": 5, "s": 0, "f": 50},
        "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
        "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5, 20, 21]}, "music_active": true, "sound_active": true,
        "legal_version": 0, "core_islands": [1]})";
    GameDriver& game = Start("dragons", newPlayer.string());
    game.Tap("Accept");
    ASSERT_TRUE(game.RunUntil([] { return SceneManager::ActiveScene().name == "DragonCoreScene"; }));
    const std::vector<std::string> expected = {"00-10000", "00-10100", "00-10200", "00-10300",
                                               "00-10400", "00-10420", "00-10450", "00-10500"};
    EXPECT_TRUE(game.RunUntil([&] { return FunnelSteps().size() >= expected.size(); }, 30));
    EXPECT_EQ(FunnelSteps(), expected);

    // Once the state is on the server, an unchanged player sends nothing more; one coin spent is one sync.
    game.Run(60);
    const std::size_t synced = Server().Requests().Commands("sync").size();
    game.Run(90);
    EXPECT_EQ(Server().Requests().Commands("sync").size(), synced);
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>();
    const int coins = hub->PlayerModel->Resources->Get("c");
    hub->RemoveResources(ResourcePool{{"c", 1}}, "Journey", "", "");
    EXPECT_TRUE(game.RunUntil([&] { return Server().Requests().Commands("sync").size() > synced; }, 90));
    game.Run(90);
    ASSERT_EQ(Server().Requests().Commands("sync").size(), synced + 1);
    EXPECT_NE(Server().Requests().Commands("sync").back().find("\"c\":" + std::to_string(coins - 1)),
              std::string::npos);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(MetaGameJourney, ALaterStartSurvivesDamagedFilesAndTakesTheServersPatchedConfiguration) {
    PlayBefore("wait Accept\ntap Accept\nwait BattleButton\nrun 5\n");
    std::ofstream(GameDirectory() / "player.json") << "{\"level\": 40, \"resources\": ";
    std::ofstream(GameDirectory() / "game.json") << "\x01\x02 not a configuration";

    GameDriver& game = Start();
    Server().PatchLoginAnswers(R"({"game_data": {"config_patches": [
        {"op": "replace", "path": "/globals_v2/globals/MAX_LIVES", "value": 7}]}})");
    game.Wait("BattleButton");
    game.Run(5);
    EXPECT_FALSE(Shows("Accept"));
    EXPECT_TRUE(FunnelSteps().empty());
    // The server's state, not the damaged one: the first level is still to play.
    EXPECT_NE(ScreenReader::Tree("BattleButton").find("Label \"1\""), std::string::npos)
        << ScreenReader::Tree("BattleButton");
    // No life was due for long, so the HUD fills up to the patched seven; the device keeps the patched configuration.
    EXPECT_NE(ScreenReader::Tree("Lives").find("Label \"7\""), std::string::npos) << ScreenReader::Tree("Lives");
    EXPECT_NE(Read(GameDirectory() / "game.json").find("\"MAX_LIVES\":7"), std::string::npos);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

} // namespace

#include "in_process_journey.h"

#include "engine/core/exception.h"
#include "engine/core/files.h"
#include "framework/core/dependency/services.h"
#include "framework/device/appevents/i_app_events.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/loading/game_loader.h"
#include "launcher/driver/game_driver.h"
#include "launcher/driver/screen_reader.h"
#include "server/server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

using Testing::InProcessJourney;
namespace fs = std::filesystem;

/// Makes every write below the folder fail with the error number, as a full disk or a read-only folder does; or,
/// given names, only the writes of the files so named there.
class FailingWrites {
public:
    FailingWrites(const fs::path& folder, int error, std::vector<std::string> names = {}) {
        failingFolder = folder.string();
        failure = error;
        failingNames = std::move(names);
        Files::ObserveWrites(&Fail);
    }
    ~FailingWrites() { Files::ObserveWrites(nullptr); }

private:
    static int Fail(const std::string& path, Files::WriteStage) {
        if (!path.starts_with(failingFolder)) {
            return 0;
        }
        const std::string name = fs::path(path).filename().string();
        const bool named = failingNames.empty() ||
                           std::ranges::any_of(failingNames, [&](const std::string& each) { return name == each; });
        return named ? failure : 0;
    }

    static inline std::string failingFolder;
    static inline int failure = 0;
    static inline std::vector<std::string> failingNames;
};

/// A disk that takes no more than the folder holds when it is made, as one that other work has filled: a write fails
/// once its draft would make the folder's files larger than that, and room that a file gives back takes the next
/// writes. The local server's database counts as lying elsewhere.
class FullDisk {
public:
    explicit FullDisk(const fs::path& folder) {
        fullFolder = folder.string();
        capacity = Used();
        Files::ObserveWrites(&Fail);
    }
    ~FullDisk() { Files::ObserveWrites(nullptr); }

private:
    static std::uintmax_t Used() {
        std::uintmax_t bytes = 0;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fullFolder)) {
            if (entry.is_regular_file() && !entry.path().filename().string().starts_with("server.sqlite")) {
                bytes += entry.file_size();
            }
        }
        return bytes;
    }

    static int Fail(const std::string& path, Files::WriteStage stage) {
        return stage == Files::WriteStage::Drafted && path.starts_with(fullFolder) && Used() > capacity ? ENOSPC : 0;
    }

    static inline std::string fullFolder;
    static inline std::uintmax_t capacity = 0;
};

/// Every file of the folder, by name, with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::stringstream bytes;
            bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            contents[fs::relative(entry.path(), folder).string()] = bytes.str();
        }
    }
    return contents;
}

const std::string SavingFailed = Testing::Said("LID_SAVING_FAILED_NOTIFICATION");
const std::string GameDataSavingFailed = Testing::Said("LID_GAME_DATA_SAVING_FAILED_NOTIFICATION");

/// A level won while every write of the game fails with the error: the player is told that nothing is saved, the log
/// says why, and the old save stays whole.
void WinALevelWhileWritesFail(InProcessJourney& journey, int error, const std::string& reason) {
    journey.PlayBefore("wait Accept\ntap Accept\nwait BattleButton\nrun 3\n", "--player " + journey.PastTheTutorials());
    GameDriver& game = journey.Start();
    game.Wait("BattleButton");
    game.Run(3);
    const std::string saved = InProcessJourney::Read(journey.GameDirectory() / "player.json");
    ASSERT_NE(saved.find("\"level\":0"), std::string::npos) << saved;
    {
        const FailingWrites failing(journey.GameDirectory(), error);
        journey.toasts.clear();
        // The save that a tutorial step or a level's first move makes.
        Ref<GameLoader>(Services::Resolve<PlayerManager>()->GameLoader)->SyncHeldBack();
        journey.RunWatching([] { return false; }, 3);
        EXPECT_EQ(journey.toasts, std::vector<std::string>{SavingFailed});
        InProcessJourney::WinTheNextLevel(game);
        journey.RunWatching([] { return false; }, 3);
        // Told once, however many writes fail.
        EXPECT_EQ(std::ranges::count(journey.toasts, SavingFailed), 1) << ::testing::PrintToString(journey.toasts);
        // The won level is on the map and has reached the server, but the device could not keep it.
        EXPECT_NE(ScreenReader::Tree("BattleButton").find("Label \"2\""), std::string::npos)
            << ScreenReader::Tree("BattleButton");
        EXPECT_NE(journey.Server().PlayerState(journey.Server().LastUserId()).value_or("").find("\"level\":1"),
                  std::string::npos);
        EXPECT_EQ(InProcessJourney::Read(journey.GameDirectory() / "player.json"), saved);
        EXPECT_FALSE(fs::exists(journey.GameDirectory() / "player.json.tmp"));
        // Closed while the writes still fail, the game adds no error of another kind.
        game.Close();
        ASSERT_FALSE(game.Errors().empty());
        for (const std::string& logged : game.Errors()) {
            EXPECT_TRUE(logged.starts_with("Progress could not be saved on this device.") ||
                        logged.starts_with("Settings could not be saved on this device."))
                << logged;
            EXPECT_NE(logged.find(reason), std::string::npos) << logged;
        }
    }
    journey.driver.reset();
    // Writable again: the next start holds the level and keeps it.
    const std::string printed = journey.PlayBefore("wait BattleButton\nrun 3\ntree BattleButton\n");
    EXPECT_NE(printed.find("Label \"2\""), std::string::npos) << printed;
    EXPECT_NE(InProcessJourney::Read(journey.GameDirectory() / "player.json").find("\"level\":1"), std::string::npos);
}

/// The game's start stops with the one line that names the data folder, the system's reason and what to do.
void ExpectTheStartRefused(InProcessJourney& journey, const std::string& reason, const std::string& whatToDo) {
    try {
        journey.Start();
        ADD_FAILURE() << "the game started on a folder that cannot keep what it must (" << reason << ")";
    } catch (const IOException& problem) {
        EXPECT_EQ(std::string(problem.what()), "Cannot write to " + journey.GameDirectory().string() + ": " + reason +
                                                   ". " + whatToDo + ", or give another folder with --data-dir");
    }
}

} // namespace

TEST_F(InProcessJourney, AFullDiskSaysWhyProgressIsNotSavedAndLeavesTheOldSaveWhole) {
    WinALevelWhileWritesFail(*this, ENOSPC, "No space left on device");
}

TEST_F(InProcessJourney, ADataFolderThatTurnsReadOnlySaysWhyProgressIsNotSavedAndLeavesTheOldSaveWhole) {
    WinALevelWhileWritesFail(*this, EROFS, "Read-only file system");
}

TEST_F(InProcessJourney, AReadOnlyDataFolderStopsTheStartWithOneClearLineAndChangesNothing) {
    PlayBefore("wait Accept\ntap Accept\nwait BattleButton\nrun 3\n", "--player " + PastTheTutorials());
    const std::map<std::string, std::string> before = Contents(GameDirectory());
    {
        const FailingWrites failing(GameDirectory(), EROFS);
        ExpectTheStartRefused(*this, "Read-only file system", "Make it writable");
    }
    EXPECT_EQ(Contents(GameDirectory()), before);
}

TEST_F(InProcessJourney, AFirstStartOnAFullDiskStopsWithOneClearLineRatherThanPlayAsAStranger) {
    struct Case {
        int error;
        const char* reason;
        const char* whatToDo;
    };
    // A limit on the size of the files that the process writes refuses them as a full disk does.
    for (const Case& refused :
         {Case{ENOSPC, "No space left on device", "Free some space on its disk"},
          Case{EFBIG, "File too large", "Raise the limit on the size of the files that the game may write"}}) {
        {
            // The folder takes the empty probe, as a full disk does; the device's identity is the first file of any
            // size.
            const FailingWrites failing(GameDirectory() / "keystore", refused.error);
            ExpectTheStartRefused(*this, refused.reason, refused.whatToDo);
        }
        EXPECT_FALSE(fs::exists(GameDirectory() / "keystore" / "device" / "id.value")) << refused.reason;
    }
}

// The configuration's copy, the variant's and the player's all refused at a start: the player hears once that the game
// data is not kept and once that the progress is not, and nothing more while they stay refused.
TEST_F(InProcessJourney, GameDataAndProgressRefusedAtAStartAreEachToldOnceForWhatTheyCost) {
    PlayBefore("wait Accept\ntap Accept\nwait BattleButton\nrun 3\n", "--player " + PastTheTutorials());
    const std::map<std::string, std::string> before = Contents(GameDirectory());
    {
        const FailingWrites failing(GameDirectory(), ENOSPC, {"game.json", "ab_resolutions.json", "player.json"});
        GameDriver& game = Start();
        RunWatching([] { return InProcessJourney::Shows("BattleButton"); });
        // The toasts come one after the other; a save on the way is refused again unheard.
        Ref<GameLoader>(Services::Resolve<PlayerManager>()->GameLoader)->SyncHeldBack();
        RunWatching([] { return false; }, 15);
        EXPECT_EQ(toasts, (std::vector<std::string>{GameDataSavingFailed, SavingFailed}));
        game.Close();
        for (const std::string& logged : game.Errors()) {
            EXPECT_TRUE(logged.starts_with("Progress could not be saved on this device.") ||
                        logged.starts_with("Game data could not be saved on this device."))
                << logged;
        }
    }
    EXPECT_EQ(Contents(GameDirectory()).at("player.json"), before.at("player.json"));
}

TEST_F(InProcessJourney, TheSecondOfTwoSavingToastsStillShowsWhenThePlayerGoesIntoALevelDuringTheFirst) {
    PlayBefore("wait Accept\ntap Accept\nwait BattleButton\nrun 3\n", "--player " + PastTheTutorials());
    const FailingWrites failing(GameDirectory(), ENOSPC, {"game.json", "ab_resolutions.json", "player.json"});
    GameDriver& game = Start();
    RunWatching([] { return InProcessJourney::Shows("BattleButton"); });
    Ref<GameLoader>(Services::Resolve<PlayerManager>()->GameLoader)->SyncHeldBack();
    ASSERT_TRUE(RunWatching([this] { return !toasts.empty(); }, 5));
    // The map is left while the first is still in view, the second waiting.
    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    ASSERT_TRUE(RunWatching([] { return InProcessJourney::Shows("UIAssistant/Top/Bar/PauseButton"); }, 10));
    EXPECT_EQ(toasts, std::vector<std::string>{GameDataSavingFailed});
    RunWatching([] { return false; }, 15);
    EXPECT_EQ(toasts, (std::vector<std::string>{GameDataSavingFailed, SavingFailed}));
    game.Close();
}

/// The game's own server may keep its database on the disk that is full: then neither the device nor the server takes
/// a level won. A game that starts again from its first scene, as after long away, keeps it from the copy that the
/// disk refused, and sends it once the server takes it.
TEST_F(InProcessJourney, ALevelWonThatNeitherTheDiskNorTheServerTookOutlivesTheGameStartingAgainAfterLongAway) {
    GameDriver& game = OnTheStoryMap(PastTheTutorials());
    const Ref<Tessaro::AppEvents::IAppEvents> appEvents = Services::Resolve<Tessaro::AppEvents::IAppEvents>();
    {
        const FailingWrites failing(GameDirectory(), ENOSPC);
        Server().Intervene().Fail("packet", 500, LocalServer::Interventions::Always);
        WinTheNextLevel(game);
        game.Run(3);
        const std::size_t logins = Server().Requests().To("user/login").size();
        appEvents->TriggerWillGoBackground();
        game.Skip(7200);
        appEvents->TriggerWasOnBackground();
        ASSERT_TRUE(game.RunUntil([&] { return Server().Requests().To("user/login").size() > logins; }, 30));
        game.Wait("BattleButton");
        game.Run(3);
        EXPECT_NE(ScreenReader::Tree("BattleButton").find("Label \"2\""), std::string::npos)
            << ScreenReader::Tree("BattleButton");
        EXPECT_EQ(ServerCopy(Server()).find("{\"level\":1,"), std::string::npos) << ServerCopy(Server());
    }
    Server().Intervene().Clear();
    EXPECT_TRUE(game.RunUntil([&] { return ServerCopy(Server()).find("{\"level\":1,") != std::string::npos; }, 60))
        << ServerCopy(Server());
    EXPECT_NE(Read(GameDirectory() / "player.json").find("{\"level\":1,"), std::string::npos);
}

// The room held back for the progress when the game started keeps a level won on a disk that other work has filled
// since, which the server did not take either: the game quit before any space is freed, the next start holds the level
// and sends it.
TEST_F(InProcessJourney, ALevelWonOnADiskFilledSinceTheStartOutlivesAQuitBeforeSpaceIsFreed) {
    GameDriver& game = OnTheStoryMap(PastTheTutorials());
    const std::uint64_t user = Server().LastUserId();
    {
        const FullDisk full(GameDirectory());
        Server().Intervene().Fail("packet", 500, LocalServer::Interventions::Always);
        WinTheNextLevel(game);
        game.Run(3);
        EXPECT_EQ(ServerCopy().find("{\"level\":1,"), std::string::npos) << ServerCopy();
        EXPECT_NE(Read(GameDirectory() / "player.json").find("{\"level\":1,"), std::string::npos);
        game.Close();
        // Only the settings, which hold nothing of the progress, are not kept.
        EXPECT_THAT(game.Errors(),
                    ::testing::Each(::testing::StartsWith("Settings could not be saved on this device.")));
        driver.reset();
    }
    const std::string printed = PlayBefore("wait BattleButton\nrun 5\ntree BattleButton\n");
    EXPECT_NE(printed.find("Label \"2\""), std::string::npos) << printed;
    const LocalServer::Server server(ServerOptionsOfTheGame("narrative"));
    EXPECT_NE(server.PlayerState(user).value_or("").find("{\"level\":1,"), std::string::npos)
        << server.PlayerState(user).value_or("");
}

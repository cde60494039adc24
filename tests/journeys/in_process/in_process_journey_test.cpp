#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/assets/scene_manager.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/text/strings.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"
#include "framework/backend/login/i_login.h"
#include "framework/core/dependency/services.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/loading/game_loader.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/notifications/notification_in_game_controller.h"
#include "game/meta/notifications/notification_in_game_manager.h"
#include "host/desktop/url_opener.h"
#include "host/dialog/dialogs.h"
#include "host/notifications/notifications.h"
#include "host/social/support_desk.h"
#include "launcher/driver/game_driver.h"
#include "launcher/driver/screen_reader.h"
#include "server/http/json.h"
#include "server/options.h"
#include "server/server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <unistd.h>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

using Testing::InProcessJourney;
namespace fs = std::filesystem;

/// Shows a toast on a screen of that size and hands where it stands, once in view, to `look`; by the return it has
/// gone again.
Rect AToastAt(InProcessJourney& journey, GameDriver& game, int width, int height,
              const std::function<void(const Rect&)>& look = {}) {
    const Ref<Transform> toasts = FindObjectOfType<NotificationInGameController>(true)->GetTransform()->Find("Toasts");
    Screen::SetResolution(width, height);
    game.Run(1);
    Services::Resolve<PlayerManager>()->NotificationInGameManager->ShowNotification(
        "Not enough food: the farms grow more.");
    game.Run(0.6f);
    EXPECT_EQ(toasts->ChildCount(), 1u) << width << "x" << height;
    const Rect toast = toasts->ChildCount() == 1 ? Testing::OnScreen(toasts->Child(0)->Entity()) : Rect{};
    if (look) {
        look(toast);
    }
    EXPECT_TRUE(journey.RunWatching([&] { return toasts->ChildCount() == 0; }, 10));
    return toast;
}

TEST_F(InProcessJourney, AFirstStartAsksForTheTermsTracksItsLoadingAndSyncsOnlyChanges) {
    GameDriver& game = Start("dragons", PastTheTutorials());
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

TEST_F(InProcessJourney, ALaterStartSurvivesDamagedFilesAndTakesTheServersPatchedConfiguration) {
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

TEST_F(InProcessJourney, ACoinBundleIsBoughtThroughTheStoreAndTheBackendAndAFailedOneGrantsNothing) {
    GameDriver& game = OnTheStoryMap(PastTheTutorials());
    game.Tap("Coins/Plus");
    // The cards carry the prices of the platform's store, written as the player's language writes dollars.
    const auto price = [](std::string amount) {
        if (Testing::PlayedLanguage() != "es") {
            return "$" + amount;
        }
        std::ranges::replace(amount, '.', ',');
        return amount + "\u00A0US$";
    };
    game.Wait("Small2/StoreItemCell(Clone)/Buy");
    EXPECT_NE(ScreenReader::Tree("Small2").find("Label \"" + price("0.99") + "\""), std::string::npos)
        << ScreenReader::Tree("Small2");
    EXPECT_NE(ScreenReader::Tree("Big0").find("Label \"" + price("2.99") + "\""), std::string::npos)
        << ScreenReader::Tree("Big0");
    ASSERT_EQ(ShownCoins(), 500);

    // Cancelled on the sheet, and paid for with the backend gone: no goods, the failure toast, and the shop still
    // answers. The paid transaction stays with the store until the backend has seen it.
    toasts.clear();
    game.Tap("Small2/StoreItemCell(Clone)/Buy");
    EXPECT_TRUE(Shows("BlockPurchaseScreen(Clone)"));
    game.Tap("SystemDialog/DialogButton1");
    EXPECT_TRUE(RunWatching([] { return !Shows("BlockPurchaseScreen(Clone)"); }));
    RunWatching([] { return false; }, 5);
    EXPECT_EQ(toasts, std::vector<std::string>{Testing::Said("LID_PURCHASE_NOTIFICATION_FAILED")});
    EXPECT_EQ(ShownCoins(), 500);
    EXPECT_EQ(PaymentSteps(), (std::vector<std::string>{"1000", "1001", "1002"}));

    toasts.clear();
    Server().Stop();
    game.Tap("Small2/StoreItemCell(Clone)/Buy");
    game.Tap("SystemDialog/DialogButton0");
    EXPECT_TRUE(RunWatching([] { return !Shows("BlockPurchaseScreen(Clone)"); }, 60));
    RunWatching([] { return false; }, 5);
    EXPECT_EQ(toasts, std::vector<std::string>{Testing::Said("LID_PURCHASE_NOTIFICATION_FAILED")});
    EXPECT_EQ(ShownCoins(), 500);

    // Once the backend answers again, the small bundle that was paid for is validated, granted and consumed, without
    // a second payment and without being asked for again.
    toasts.clear();
    Server().Requests().Clear();
    Server().Start();
    // The shop closes and the coins fly from the card to the HUD, which then counts them.
    EXPECT_TRUE(RunWatching([] { return !Shows("StorePopup(Clone)"); }, 60));
    EXPECT_TRUE(RunWatching([] { return ScreenReader::Tree("ResourceBar").find("CoinSpin") != std::string::npos; }, 3))
        << ScreenReader::Tree("ResourceBar");
    EXPECT_TRUE(RunWatching([] { return ShownCoins() == 800; })) << ScreenReader::Tree("ResourceBar");
    EXPECT_TRUE(RunWatching([&] { return Server().Requests().Commands("purchase").size() == 1; }));
    const std::vector<LocalServer::Exchange> validations = Server().Requests().To("purchase/google_play");
    ASSERT_EQ(validations.size(), 1u);
    EXPECT_EQ(validations.front().status, 200);
    // And only once.
    RunWatching([] { return false; }, 30);
    EXPECT_EQ(toasts, std::vector<std::string>{Testing::Said("LID_PURCHASE_NOTIFICATION_SUCCESS")});
    EXPECT_EQ(Server().Requests().To("purchase/google_play").size(), 1u);
    EXPECT_EQ(Server().Requests().Commands("purchase").size(), 1u);
    EXPECT_EQ(ShownCoins(), 800);

    // Refused by the backend: no goods.
    toasts.clear();
    game.Tap("Coins/Plus");
    Server().Intervene().Fail("purchase/google_play", 480);
    game.Tap("Small1/StoreItemCell(Clone)/Buy");
    game.Tap("SystemDialog/DialogButton0");
    EXPECT_TRUE(RunWatching([] { return !Shows("BlockPurchaseScreen(Clone)"); }));
    RunWatching([] { return false; }, 5);
    EXPECT_EQ(toasts, std::vector<std::string>{Testing::Said("LID_PURCHASE_NOTIFICATION_FAILED")});
    EXPECT_EQ(ShownCoins(), 800);
    game.Tap("StorePopup(Clone)/Frame/Close");

    // The map answers again.
    game.Tap("Coins/Plus");
    EXPECT_TRUE(game.RunUntil([] { return Shows("StorePopup(Clone)"); }, 5));
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(InProcessJourney, ACoinBundleBoughtWhileALessonHoldsTheSavingBackReachesTheBackendAndIsGranted) {
    GameDriver& game = OnTheStoryMap(PastTheTutorials());
    // A lesson holds the saving of the player's state back while it runs; the shop can be open under it.
    Ref<GameLoader>(Services::Resolve<PlayerManager>()->GameLoader)->DisableAutoSync();
    game.Tap("Coins/Plus");
    game.Wait("Small2/StoreItemCell(Clone)/Buy");
    game.Tap("Small2/StoreItemCell(Clone)/Buy");
    game.Tap("SystemDialog/DialogButton0");
    // The purchase's spinner went once the backend had seen the order, and the coins came.
    EXPECT_TRUE(RunWatching([] { return !Shows("BlockPurchaseScreen(Clone)"); }));
    EXPECT_EQ(ShownCoins(), 800);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(InProcessJourney, AMissingLifeComesBackWhenTheServersClockSaysItIsDue) {
    // The next life is due half an hour after the device's clock starts; the server's clock is twenty minutes ahead.
    GameDriver& game =
        Start("narrative", PastTheTutorials(R"("lives": {"nextLifeTimestamp": 1800001800},)", R"("l": 4)"));
    Server().SetClockOffset(20 * 60);
    game.Tap("Accept");
    game.Wait("BattleButton");
    game.Run(2);
    // Ten minutes to go by the server's clock, not thirty by the device's.
    EXPECT_NE(ScreenReader::Tree("Lives").find("Label \"4\""), std::string::npos) << ScreenReader::Tree("Lives");
    EXPECT_NE(ScreenReader::Tree("Lives/Countdown").find("9m 5"), std::string::npos) << ScreenReader::Tree("Lives");
    game.Skip(9 * 60);
    game.Run(2);
    EXPECT_NE(ScreenReader::Tree("Lives").find("Label \"4\""), std::string::npos) << ScreenReader::Tree("Lives");
    game.Skip(60);
    game.Run(2);
    EXPECT_NE(ScreenReader::Tree("Lives").find("Label \"5\""), std::string::npos) << ScreenReader::Tree("Lives");
    EXPECT_NE(ScreenReader::Tree("Lives/Countdown").find(Testing::Said("LID_LIVES_FULL")), std::string::npos)
        << ScreenReader::Tree("Lives");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(InProcessJourney, ALevelPlayedFromTheMapShowsItsHintForTheConfiguredTimeFirst) {
    GameDriver& game = OnTheStoryMap(PastTheTutorials(R"("level": 3,)"));
    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    ASSERT_TRUE(game.RunUntil([] { return Shows("LoadingHintsScreen"); }, 5));
    const float shown = Time::RealtimeSinceStartup();
    // The hint of the level to play, as its row names it.
    EXPECT_NE(ScreenReader::Tree("LoadingHintsScreen").find(Testing::Said("LID_HINT_MATCH")), std::string::npos)
        << ScreenReader::Tree("LoadingHintsScreen");
    ASSERT_TRUE(game.RunUntil([] { return !Shows("LoadingHintsScreen"); }, 30));
    const float hidden = Time::RealtimeSinceStartup();
    const float least = Services::Resolve<PlayerManager>()->ConfigModel->GetFloatGlobal("MIN_TIME_SHOWING_HINTS");
    EXPECT_GT(least, 0);
    // The switch's start is kept in whole seconds, which can take up to one from the wait.
    EXPECT_GE(hidden - shown, least - 1);
    EXPECT_LE(hidden - shown, least + 1);
    EXPECT_EQ(SceneManager::ActiveScene().name, "Game");
    EXPECT_TRUE(Shows("PauseButton"));
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

/// What a run killed inside a level leaves on the server: the playing flag, saved at the first move.
void StartAfterALevelLeftOpen(InProcessJourney& journey, const std::string& timedItems, const std::string& livesShown,
                              int lives) {
    GameDriver& game = journey.Start(
        "narrative", journey.PastTheTutorials(R"("level": 3, "lives": {"playingLevel": true},)" + timedItems));
    game.Tap("Accept");
    game.Wait("BattleButton");
    game.Run(5);
    EXPECT_NE(ScreenReader::Tree("Lives").find(livesShown), std::string::npos) << ScreenReader::Tree("Lives");
    EXPECT_EQ(Services::Resolve<PlayerManager>()->PlayerModel->Resources->Get("l"), lives);
    const std::vector<std::string> ends = journey.Server().Requests().Events("level.end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NE(ends.front().find("\"KillApp\""), std::string::npos) << ends.front();
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(InProcessJourney, ALevelLeftOpenIsLostAtTheNextStartAndCostsALife) {
    StartAfterALevelLeftOpen(*this, "", "Label \"4\"", 4);
}

TEST_F(InProcessJourney, ALevelLeftOpenCostsNoLifeWhileLivesAreUnlimited) {
    StartAfterALevelLeftOpen(*this, R"("semidurable_items": [{"id": 1, "timestamp": 1800003600}],)", "Infinite", 5);
}

TEST_F(InProcessJourney, AWinKeptOverAStopSendsItsEndOnceAtTheNextStart) {
    PlayBefore("wait Accept\ntap Accept\nwait BattleButton\nrun 2\n", "--player " + PastTheTutorials());
    // What a run stopped in the first seconds of a win of level 1 leaves on the device, before the level's end was
    // recorded: the win with its books, and the end's report.
    const fs::path saved = GameDirectory() / "player.json";
    LocalServer::Json player = LocalServer::Parse(Read(saved));
    player["level"] = 1;
    player["level_attempts"] = 1;
    player["level_streak"] = 1;
    player["unsent_level_ends"] = LocalServer::Parse(R"([{"level": {"uid": "kept-win", "id": 1, "result": "Success",
        "moves_left": 7, "reshuffle_count": 0, "moves_purchase": 0}, "objective1": {"name": "CollectionGoal",
        "left": "0"}, "airplanes": {"created": 0}, "rockets": {"created": 1}, "bombs": {"created": 0},
        "discoballs": {"created": 0}}])");
    std::ofstream(saved) << LocalServer::Write(player);

    GameDriver& game = Start();
    game.Wait("BattleButton");
    EXPECT_NE(ScreenReader::Tree("BattleButton").find("Label \"2\""), std::string::npos)
        << ScreenReader::Tree("BattleButton");
    const Ref<PlayerModel> model = Services::Resolve<PlayerManager>()->PlayerModel;
    EXPECT_EQ(model->LevelAttempts, 1);
    EXPECT_EQ(model->LevelStreak, 1);
    // The device's copy holds the report until the backend has had it, so that no later start sends it again.
    const LocalServer::Journal& journal = Server().Requests();
    ASSERT_TRUE(game.RunUntil([&] { return !journal.Events("level.end").empty(); }, 30));
    EXPECT_TRUE(game.RunUntil([&] { return Read(saved).find("unsent_level_ends") == std::string::npos; }, 10));
    game.Run(10);
    const std::vector<std::string> ends = journal.Events("level.end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NE(ends.front().find(R"("uid":"kept-win","id":1,"result":"Success","moves_left":7)"), std::string::npos)
        << ends.front();
    EXPECT_EQ(journal.Events("game.level_up").size(), 1u);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

/// The device's copy of the player as last written with the report of a level's end in it.
std::string lastCopyWithAnEnd;

int NoteCopiesWithAnEnd(const std::string& path, Files::WriteStage stage) {
    if (stage == Files::WriteStage::Replaced && fs::path(path).filename() == "player.json") {
        if (std::string copy = InProcessJourney::Read(path); copy.find("unsent_level_ends") != std::string::npos) {
            lastCopyWithAnEnd = std::move(copy);
        }
    }
    return 0;
}

// The next start sends the end again with the level-up events and the funnel step of its win, which the server ties
// to the end's attempt and to the level that the step names.
TEST_F(InProcessJourney, AnEndThatTheServerTookJustBeforeAStopCountsOnceWithItsLevelUpWhenTheNextStartSendsItAgain) {
    PlayBefore("wait Accept\ntap Accept\nwait BattleButton\nrun 2\n", "--player " + PastTheTutorials(R"("level": 4,)"));
    GameDriver& game = Start();
    game.Wait("BattleButton");
    Files::ObserveWrites(&NoteCopiesWithAnEnd);
    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    game.Autoplay();
    ASSERT_TRUE(Shows("WinPopup/Rating"));
    const std::string attempt = Services::Resolve<PlayerManager>()->PlayerModel->LevelGUID;
    const std::uint64_t user = Server().LastUserId();
    const fs::path saved = GameDirectory() / "player.json";
    // The server's answer clears the report; the funnel step goes in a batch of its own.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            return Read(saved).find("unsent_level_ends") == std::string::npos &&
                   Server().FunnelStep(user, "levels", "40005");
        },
        60));
    Files::ObserveWrites(nullptr);
    ASSERT_EQ(Server().Requests().Events("game.level_up").size(), 1u);
    ASSERT_EQ(Server().LevelEnd(user, attempt), R"({"result":"Success","level_ups":1,"sent_again":0})");
    driver.reset();

    // Stopped after the server took the end and before its answer came: the device's copy holds the win and the
    // report, as it was written last before the answer.
    ASSERT_NE(lastCopyWithAnEnd.find(attempt), std::string::npos) << lastCopyWithAnEnd;
    std::ofstream(saved) << lastCopyWithAnEnd;
    PlayBefore("wait BattleButton\nrun 20\n");
    EXPECT_EQ(Read(saved).find("unsent_level_ends"), std::string::npos) << Read(saved);
    LocalServer::Options options = LocalServer::ShippedOptions();
    options.databasePath = GameDirectory() / "server.sqlite";
    const LocalServer::Server server(options);
    EXPECT_EQ(server.LevelEnd(user, attempt), R"({"result":"Success","level_ups":1,"sent_again":1})");
    EXPECT_EQ(server.FunnelStep(user, "levels", "40005"), R"({"sent_again":1})");
}

/// Two levels won without the backend after a first start with it; then the game starts online.
void StartAfterTwoWinsOffline(InProcessJourney& journey, bool forced) {
    journey.PlayBefore("wait Accept\ntap Accept\nwait BattleButton\nrun 2\n", "--player " + journey.PastTheTutorials());
    const std::string win = "wait BattleButton\ntap BattleButton\nwait LevelStartPopup/Play\ntap LevelStartPopup/Play\n"
                            "autoplay\nwait WinPopup/Continue\ntap WinPopup/Continue\nwait BattleButton\nrun 2\n";
    journey.PlayBefore(win + win, "--backend http://127.0.0.1:9");

    GameDriver& game = journey.Start();
    if (forced) {
        const std::string user =
            InProcessJourney::Read(journey.GameDirectory() / "keystore/attributes/%2Fzarn_%2FTessaroLoginUserId.value");
        journey.Server().SetPlayerState(std::stoull(user.substr(1)),
                                        R"({"level": 0, "forced": true, "legal_version": 1,
                                            "resources": {"c": 77, "l": 5},
                                            "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5, 20, 21, 22]}})");
    }
    game.Wait("BattleButton");
    game.Run(2);
    const char* next = forced ? "Label \"1\"" : "Label \"3\"";
    EXPECT_NE(ScreenReader::Tree("BattleButton").find(next), std::string::npos) << ScreenReader::Tree("BattleButton");
    const std::uint64_t user = journey.Server().LastUserId();
    EXPECT_TRUE(game.RunUntil(
        [&] {
            const std::optional<std::string> saved = journey.Server().PlayerState(user);
            return saved && saved->find(forced ? "\"level\":0" : "\"level\":2") != std::string::npos;
        },
        60))
        << journey.Server().PlayerState(user).value_or("nothing saved");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(InProcessJourney, LevelsWonOfflineReachTheBackendAtTheNextOnlineStart) {
    StartAfterTwoWinsOffline(*this, false);
}

TEST_F(InProcessJourney, AForcedStateOnTheBackendWinsOverLevelsWonOffline) {
    StartAfterTwoWinsOffline(*this, true);
}

TEST_F(InProcessJourney, ALevelWonJustBeforeTheGameStopsIsStillWonAtTheNextStart) {
    // The run ends on the win screen, before its continue, as when the game is killed there.
    const std::string printed =
        PlayBefore("wait Accept\ntap Accept\nwait NewsPopup(Clone)/Close\ntap NewsPopup(Clone)/Close\n"
                   "wait BattleButton\ntap BattleButton\nwait LevelStartPopup/Play\ntap LevelStartPopup/Play\n"
                   "autoplay\nwait WinPopup/Continue\nrun 1\ntree WinPopup\n",
                   "--variant dragons --player " + PastTheTutorials(R"("level": 3,)"));
    const std::size_t amount = printed.find("Amount \"");
    ASSERT_NE(amount, std::string::npos) << printed;
    const int earned = std::stoi(printed.substr(amount + 8));

    GameDriver& game = Start("dragons");
    game.Wait("BattleButton");
    game.Run(2);
    EXPECT_NE(ScreenReader::Tree("BattleButton").find("Label \"5\""), std::string::npos)
        << ScreenReader::Tree("BattleButton");
    EXPECT_EQ(ShownCoins(), 500 + earned);
    EXPECT_EQ(Services::Resolve<PlayerManager>()->PlayerModel->Resources->Get("s"), 1);
    const std::uint64_t user = Server().LastUserId();
    EXPECT_TRUE(game.RunUntil(
        [&] {
            const std::optional<std::string> saved = Server().PlayerState(user);
            return saved && saved->find("\"level\":4") != std::string::npos;
        },
        60))
        << Server().PlayerState(user).value_or("nothing saved");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(InProcessJourney, ABoughtBundleIsStillThereAfterARestart) {
    PlayBefore("wait Accept\ntap Accept\nwait BattleButton\nrun 3\ntap Coins/Plus\n"
               "wait Small2/StoreItemCell(Clone)/Buy\ntap Small2/StoreItemCell(Clone)/Buy\n"
               "tap SystemDialog/DialogButton0\nrun 10\n",
               "--player " + PastTheTutorials());
    GameDriver& game = Start();
    game.Wait("BattleButton");
    game.Run(3);
    EXPECT_EQ(ShownCoins(), 800);
    // Consumed in the first run: nothing is validated, nor handed over, again.
    game.Run(10);
    EXPECT_TRUE(Server().Requests().To("purchase/google_play").empty());
    EXPECT_EQ(ShownCoins(), 800);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(InProcessJourney, ABundleWhoseConsumptionWasCutOffIsConsumedAtTheNextStartAndGrantedOnce) {
    GameDriver& game = OnTheStoryMap(PastTheTutorials());
    game.Tap("Coins/Plus");
    game.Tap("Small2/StoreItemCell(Clone)/Buy");
    // The backend carries out every packet from now on, but its answers are lost: the client never learns that the
    // purchase command arrived, and the run ends before the transaction is consumed.
    Server().Intervene().LoseAnswer("packet", 503, LocalServer::Interventions::Always);
    game.Tap("SystemDialog/DialogButton0");
    ASSERT_TRUE(game.RunUntil([&] { return !Server().Requests().Commands("purchase").empty(); }, 30));
    game.Run(5);
    EXPECT_EQ(ShownCoins(), 800);
    driver.reset();
    const auto unconsumed = [this] {
        const fs::path held = GameDirectory() / "keystore" / "purchases";
        return fs::exists(held) ? std::distance(fs::directory_iterator(held), fs::directory_iterator()) : 0;
    };
    EXPECT_EQ(unconsumed(), 1);

    // The store hands the transaction over again; the backend knows the order, so it is consumed without a grant.
    for (int start = 0; start < 2; ++start) {
        const std::string printed = PlayBefore("wait BattleButton\nrun 10\ntree ResourceBar\n");
        EXPECT_NE(printed.find("Coins\n    Label \"800\""), std::string::npos) << printed;
        EXPECT_EQ(unconsumed(), 0);
    }
}

TEST_F(InProcessJourney, ToastsShowInTurnAndTheBackgroundBringsNotificationsOfTheMissingLives) {
    GameDriver& game = OnTheStoryMap(PastTheTutorials(R"("lives": {"nextLifeTimestamp": 1800001800},)", R"("l": 3)"));
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>();
    for (const char* text : {"First", "Second", "Third"}) {
        hub->NotificationInGameManager->ShowNotification(text);
    }
    // Each one goes when its animation ends, and only then does the next one come.
    EXPECT_TRUE(RunWatching(
        [] { return ScreenReader::Tree("NotificationInGameController").find('"') == std::string::npos; }, 60));
    EXPECT_EQ(toasts, (std::vector<std::string>{"First", "Second", "Third"}));

    Host::Notifications::CancelPending();
    Application::SetPaused(true);
    game.Run(0.5f);
    const std::vector<Host::Notifications::Notification> pending = Host::Notifications::Pending();
    Application::SetPaused(false);
    game.Run(0.5f);
    // When the two missing lives are back, and four reminders to come back.
    ASSERT_EQ(pending.size(), 5u);
    EXPECT_EQ(pending.front().FireTime, 1800001800 + 1800);
    EXPECT_EQ(pending.front().Message, Testing::Said("LID_NOTIFICATIONS_LIVES_RESTORED"));
    EXPECT_EQ(pending.back().Message, Testing::Said("LID_NOTIFICATIONS_COME_BACK_4"));
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// Upright, where the resource bar takes two rows, a toast stands under both: under one row it would cover the stars,
// the food and the lives' countdown for as long as it shows. Across, under the bar's one row, it keeps its place.
TEST_F(InProcessJourney, UprightAToastStandsUnderBothRowsOfTheResourceBar) {
    GameDriver& game = OnTheStoryMap(PastTheTutorials());
    const Rect across = AToastAt(*this, game, 1280, 720);
    ASSERT_GT(across.height, 0);
    for (const auto [width, height] : {std::pair{720, 1280}, {1080, 2400}}) {
        AToastAt(*this, game, width, height, [&](const Rect& toast) {
            for (const char* part : {"ResourceBar/Lives", "ResourceBar/Lives/Countdown", "ResourceBar/Coins",
                                     "ResourceBar/Stars", "ResourceBar/Food"}) {
                const Ref<VelderEntity> shown = Testing::Only(part);
                ASSERT_TRUE(shown) << part;
                EXPECT_FALSE(toast.Overlaps(Testing::OnScreen(shown)))
                    << part << " at " << width << "x" << height << ": " << Testing::Describe(Testing::OnScreen(shown))
                    << " under the toast at " << Testing::Describe(toast);
            }
            // Still a notice along the top, not one in the middle of the map.
            EXPECT_GT(toast.y, height * 0.75f) << width << "x" << height;
        });
    }
    const Rect back = AToastAt(*this, game, 1280, 720);
    EXPECT_EQ(Testing::Describe(back), Testing::Describe(across));
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The toasts take the place under both rows of the resource bar where, and only where, the bar has two: a screen a
// pixel taller than square, whose bar still has one row, shows them right under that row. Either side of the width at
// which the counters go from one row to two, a toast stands right under the bar's lowest counters: under two rows clear
// of them all, "Full" included; under one row, there and across, its top meets the row's lower edge and comes not a
// pixel over it.
TEST_F(InProcessJourney, AToastStandsUnderTheResourceBarsRowsEitherSideOfTheirSwitch) {
    GameDriver& game = OnTheStoryMap(PastTheTutorials());
    const auto twoRows = [&](int width, int height) {
        Screen::SetResolution(width, height);
        game.Run(0.5f);
        return Testing::OnScreen(Testing::Only("ResourceBar/Stars")).YMax() <
               Testing::OnScreen(Testing::Only("ResourceBar/Lives")).y;
    };
    struct Seen {
        Rect toast;
        /// From the lowest counter's lower edge down to the toast's top.
        float gap = 0;
        bool overCounters = false;
    };
    const auto toastAt = [&](int width, int height) {
        Seen seen;
        seen.toast = AToastAt(*this, game, width, height, [&](const Rect& toast) {
            float lowest = static_cast<float>(height);
            for (const char* part :
                 {"ResourceBar/Lives", "ResourceBar/Coins", "ResourceBar/Stars", "ResourceBar/Food"}) {
                const Rect counter = Testing::OnScreen(Testing::Only(part));
                lowest = std::min(lowest, counter.y);
                seen.overCounters = seen.overCounters || toast.Overlaps(counter);
            }
            // "Full" stands under the lives; where a language's longer word for it reaches over the toast's columns,
            // the toast stands under the word.
            const Rect full = Testing::LettersOnScreen(Testing::Only("ResourceBar/Lives/Countdown"));
            if (full.x < toast.XMax() && full.XMax() > toast.x) {
                lowest = std::min(lowest, full.y);
            }
            seen.gap = lowest - toast.YMax();
            // Its label's area is wider than the word.
            seen.overCounters =
                seen.overCounters || toast.Overlaps(Testing::OnScreen(Testing::Only("ResourceBar/Lives/Countdown")));
        });
        return seen;
    };

    ASSERT_FALSE(twoRows(1000, 1001)) << "the bar at a pixel taller than square";
    ASSERT_TRUE(twoRows(720, 1000)) << "the bar upright";
    int oneRow = 1000;
    int rowsOfTwo = 720;
    while (oneRow - rowsOfTwo > 1) {
        const int width = (oneRow + rowsOfTwo) / 2;
        (twoRows(width, 1000) ? rowsOfTwo : oneRow) = width;
    }
    const Seen square = toastAt(1000, 1000);
    const Seen taller = toastAt(1000, 1001);
    EXPECT_LT((square.toast.Min() - taller.toast.Min()).Magnitude(), 2)
        << Testing::Describe(square.toast) << " square, " << Testing::Describe(taller.toast) << " a pixel taller";
    const float height = square.toast.height;
    for (const auto& [name, seen] : {std::pair{"square", square},
                                     {"a pixel taller", taller},
                                     {"one row", toastAt(oneRow, 1000)},
                                     {"16:9", toastAt(1280, 720)},
                                     {"4:3", toastAt(1024, 768)},
                                     {"a long phone across", toastAt(2436, 1125)}}) {
        EXPECT_GE(seen.gap, 0) << name << ", one row at " << oneRow << "x1000";
        EXPECT_LT(seen.gap, height / 4) << name << ", one row at " << oneRow << "x1000";
    }
    const Seen upright = toastAt(rowsOfTwo, 1000);
    EXPECT_FALSE(upright.overCounters) << "two rows at " << rowsOfTwo << "x1000";
    EXPECT_GT(upright.gap, 0) << "two rows at " << rowsOfTwo << "x1000";
    EXPECT_LT(upright.gap, height / 2) << "two rows at " << rowsOfTwo << "x1000";
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// Across, while the lives fill again, the time to the next life under them reaches under a toast's left end: the toast
// stands under that time rather than over its last letters, and "Full", which stands beside it, keeps it under the
// row.
TEST_F(InProcessJourney, AcrossAToastStandsUnderTheTimeToTheNextLife) {
    GameDriver& game = Start("narrative", (fs::path(STORY_LEGS) / "at_the_end.json").string());
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {1366, 768}}) {
        AToastAt(*this, game, width, height, [&](const Rect& toast) {
            const Ref<VelderEntity> countdown = Testing::Only("ResourceBar/Lives/Countdown");
            ASSERT_TRUE(countdown) << width << "x" << height;
            EXPECT_NE(ScreenReader::TextOf(countdown).find('m'), std::string::npos) << ScreenReader::TextOf(countdown);
            EXPECT_LE(toast.YMax(), Testing::OnScreen(countdown).y + 0.5f)
                << "the toast at " << Testing::Describe(toast) << " over the time at "
                << Testing::Describe(Testing::OnScreen(countdown)) << " at " << width << "x" << height;
            EXPECT_GT(toast.y, height * 0.7f) << "still a notice along the top at " << width << "x" << height;
        });
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The thanks for a purchase, shown while the shop is still open above the map, take a toast's place over the map once
// the shop has closed: upright clear of the resource bar that the closing shop uncovers, whose second row lies between
// its first and the shop's ribbon, and across not left under the ribbon's place, some way down over the map.
TEST_F(InProcessJourney, TheThanksForAPurchaseTakeTheMapsPlaceForAToastOnceTheShopHasClosed) {
    windowSize = {720, 1280};
    GameDriver& game = OnTheStoryMap(PastTheTutorials());
    const Ref<Transform> shown = FindObjectOfType<NotificationInGameController>(true)->GetTransform()->Find("Toasts");
    const std::string_view countdown = "ResourceBar/Lives/Countdown";
    for (const auto& [width, height] : {std::pair{720, 1280}, {1280, 720}, {1024, 768}}) {
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        const Rect overTheMap = AToastAt(*this, game, width, height);
        game.Tap("Coins/Plus");
        game.Wait("Small2/StoreItemCell(Clone)/Buy");
        game.Run(1);
        toasts.clear();
        game.Tap("Small2/StoreItemCell(Clone)/Buy");
        game.Tap("SystemDialog/DialogButton0");
        ASSERT_TRUE(RunWatching([&] { return !Shows("StorePopup(Clone)") && shown->ChildCount() == 1; }, 30)) << shape;
        game.Run(0.5f);
        ASSERT_EQ(toasts, std::vector<std::string>{Testing::Said("LID_PURCHASE_NOTIFICATION_SUCCESS")}) << shape;
        ASSERT_EQ(shown->ChildCount(), 1u) << shape;
        const Rect toast = Testing::OnScreen(shown->Child(0)->Entity());
        // Across, "Full" under the lives stands beside the toast, though its label's area is wider than the word.
        for (const char* part : {"ResourceBar/Lives", "ResourceBar/Lives/Countdown", "ResourceBar/Coins",
                                 "ResourceBar/Stars", "ResourceBar/Food"}) {
            const Ref<VelderEntity> counter = Testing::Only(part);
            ASSERT_TRUE(counter) << part;
            EXPECT_TRUE(!toast.Overlaps(Testing::OnScreen(counter)) || (width > height && part == countdown))
                << part << " at " << Testing::Describe(Testing::OnScreen(counter)) << " under the toast at "
                << Testing::Describe(toast) << " at " << shape;
        }
        EXPECT_LT((toast.Min() - overTheMap.Min()).Magnitude(), 1)
            << Testing::Describe(toast) << " after the shop, " << Testing::Describe(overTheMap) << " over the map at "
            << shape;
        EXPECT_TRUE(RunWatching([&] { return shown->ChildCount() == 0; }, 10)) << shape;
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(InProcessJourney, TheTermsLinkToTheLegalPagesOfTheServerThatTheGameLogsInTo) {
    std::vector<std::string> opened;
    Host::SetUrlHandler([&opened](const std::string& url) { opened.push_back(url); });
    GameDriver& game = Start();
    for (const char* link : {"Privacy", "Terms", "Agreement"}) {
        game.Tap(std::string("Terms/Panel/Content/Links/") + link);
    }
    game.Run(1);
    const std::string site = Server().Origin();
    EXPECT_EQ(opened, (std::vector<std::string>{site + "/privacy/", site + "/legal/", site + "/eula/"}));
    Host::SetUrlHandler(nullptr);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(InProcessJourney, TheSettingsRateButtonAsksForARatingAndTheHelpButtonOpensTheDesk) {
    std::vector<std::string> opened;
    Host::SetUrlHandler([&opened](const std::string& url) { opened.push_back(url); });
    GameDriver& game = Start("dragons", PastTheTutorials());
    game.Tap("Accept");
    // The news of a new player come first.
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Tap("SettingsButton");
    game.Wait("GUI_Settings(Clone)/Frame/Content/Rate");
    game.Run(1);

    // Later asks again another day, and is kept in the preferences.
    game.Tap("GUI_Settings(Clone)/Frame/Content/Rate");
    game.Wait("SystemDialog");
    ASSERT_TRUE(Host::Dialogs::Top());
    EXPECT_EQ(Host::Dialogs::Top()->Title, Testing::Said("LID_RATE_APP_TITLE"));
    EXPECT_EQ(Host::Dialogs::Top()->Buttons,
              (std::vector<std::string>{Testing::Said("LID_RATE_APP_OK"), Testing::Said("LID_RATE_APP_CANCEL"),
                                        Testing::Said("LID_RATE_APP_LATER")}));
    game.Tap("SystemDialog/Panel/ButtonRow/DialogButton2");
    game.Run(1);
    EXPECT_EQ(Host::Dialogs::Top(), nullptr);
    EXPECT_TRUE(opened.empty());
    EXPECT_NE(Read(GameDirectory() / "preferences").find(R"(\"reminderRequestDate\":18)"), std::string::npos);

    // Ok takes the player to the store page to write the review.
    game.Tap("GUI_Settings(Clone)/Frame/Content/Rate");
    game.Wait("SystemDialog");
    game.Tap("SystemDialog/Panel/ButtonRow/DialogButton0");
    game.Run(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("market://details?id=")) << opened[0];

    game.Tap("GUI_Settings(Clone)/Frame/Content/Help");
    game.Wait("SystemDialog");
    EXPECT_EQ(Host::SupportDesk::Current().LastScreen, Host::SupportDesk::Screen::AllQuestions);
    // The device's language, with its country where the locale names one ("es-ES").
    EXPECT_TRUE(Host::SupportDesk::Current().Language.starts_with(Testing::PlayedLanguage()))
        << Host::SupportDesk::Current().Language;
    EXPECT_EQ(Host::SupportDesk::Current().LastConfiguration.Text("enableContactUs"), "after_viewing_faqs");
    EXPECT_EQ(Host::SupportDesk::Current().UserIdentifier,
              std::to_string(Services::Resolve<Tessaro::Login::ILogin>()->UserId()));
    Host::SetUrlHandler(nullptr);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

} // namespace

TEST_F(InProcessJourney, ABundleGrantedOnTopOfALevelTheServerLacksIsNotGrantedAgainAtTheNextStart) {
    PlayBefore("wait Accept\ntap Accept\nwait BattleButton\nrun 2\n", "--player " + PastTheTutorials());
    GameDriver& game = Start();
    game.Wait("BattleButton");
    game.Run(3);
    // The server carries out no packet from now on: neither the level won nor the purchase command reaches it, while
    // the order itself is validated.
    Server().Intervene().Fail("packet", 503, LocalServer::Interventions::Always);
    WinTheNextLevel(game);
    game.Run(3);
    const int coins = ShownCoins();
    game.Tap("Coins/Plus");
    game.Tap("Small2/StoreItemCell(Clone)/Buy");
    game.Tap("SystemDialog/DialogButton0");
    EXPECT_TRUE(game.RunUntil([&] { return ShownCoins() == coins + 300; }, 30)) << ShownCoins();
    game.Run(5);
    EXPECT_NE(Read(GameDirectory() / "player.json").find("\"level\":1"), std::string::npos);
    driver.reset();

    // The device's state wins, as it is a level ahead, and it holds the bundle already.
    const std::string printed = PlayBefore("wait BattleButton\nrun 10\ntree ResourceBar\ntree BattleButton\n");
    EXPECT_NE(printed.find("Label \"2\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("Coins\n    Label \"" + std::to_string(coins + 300) + "\""), std::string::npos) << printed;
}

// The driver's survey of the texts says of a label where a word is split at a line's end, a name parted, or the lines
// stand out of the box, spilling or cut, and says nothing of one that reads well; with `ZARN_TEXT_SURVEY` set, each
// screen that a tap acts on adds the labels that read wrong there to the file it names, after the screen's size and
// the language, and the game's end adds what it surveyed.
TEST_F(InProcessJourney, TheTextSurveyTellsOfSplitWordsPartedNamesAndLinesOutOfTheirBox) {
    const fs::path survey = GameDirectory().parent_path() / "texts.txt";
    setenv("ZARN_TEXT_SURVEY", survey.c_str(), 1);
    GameDriver& game = Start();
    unsetenv("ZARN_TEXT_SURVEY");
    const Ref<Label> label = game.Wait("Terms/Panel/Content/Text")->GetComponent<Label>();
    EXPECT_EQ(ScreenReader::Texts("Terms/Panel/Content/Text", true), "");
    const TextStyle shown = label->Style();
    TextStyle small = shown;
    small.fontSize = 6;
    label->SetStyle(small);
    label->SetText("Fine print");
    EXPECT_NE(ScreenReader::Texts("Terms/Panel/Content/Text", true).find("too small"), std::string::npos);
    label->SetStyle(shown);
    const std::string name = "Alturas\u00A0de\u00A0la\u00A0Tormenta";
    struct Case {
        std::string text;
        bool wrap;
        TextOverflow overflow;
        const char* fault;
    };
    for (const auto& [text, wrap, overflow, fault] :
         {Case{"Unbreakablewordsinarowwithoutanyspaceattheirendsatall", true, TextOverflow::Overflow, "splits a word"},
          Case{name + "\u00A0" + name + "\u00A0" + name, true, TextOverflow::Overflow, "parts a name"},
          Case{"A sentence far too long for this box on a single line of its own", false, TextOverflow::Overflow,
               "wider"},
          Case{"One\nline\nafter\nanother\nand\nyet\nanother", true, TextOverflow::Truncate, "cut,"},
          Case{"One\nline\nafter\nanother\nand\nyet\nanother", true, TextOverflow::Overflow, "spills"}}) {
        TextStyle style = label->Style();
        style.fit = false;
        style.wrap = wrap;
        style.overflow = overflow;
        label->SetStyle(style);
        label->SetText(text);
        const std::string said = ScreenReader::Texts("Terms/Panel/Content/Text", true);
        EXPECT_NE(said.find(fault), std::string::npos) << text << ": " << said;
    }
    // A screen that a wait finds is surveyed, and the tap that acts on it, finding the same, adds nothing.
    game.Run(2);
    game.Wait("Accept");
    EXPECT_NE(Read(survey).find("spills"), std::string::npos);
    game.Tap("Accept");
    game.Close();
    const std::string surveyed = Read(survey);
    EXPECT_EQ(surveyed.find("spills"), surveyed.rfind("spills")) << surveyed;
    const std::string screen = "1280x720 " + Testing::PlayedLanguage() + ": ";
    EXPECT_NE(surveyed.find(screen + "GUI_Root/Stack/Front/LoadingScreen(Clone)/Terms/Panel/Content/Text"),
              std::string::npos)
        << surveyed;
    EXPECT_NE(surveyed.find("spills"), std::string::npos) << surveyed;
    EXPECT_EQ(surveyed.find("Accept/Label"), std::string::npos) << surveyed;
    EXPECT_TRUE(
        std::regex_search(surveyed, std::regex("\n" + screen + "\\d+ looks at the screen, 1 label reading wrong\n$")))
        << surveyed;
}

// A start under `playtest`, as the journeys run it beside them, surveys the texts as the one in the journey's process
// does: with every label on its screens reading well, it leaves the survey's file with its count alone, where it had
// left none, as though the survey had not been taken.
TEST_F(InProcessJourney, ATextSurveyThatFindsNothingWrongSaysWhatItSurveyed) {
    const fs::path survey = GameDirectory().parent_path() / "texts.txt";
    setenv("ZARN_TEXT_SURVEY", survey.c_str(), 1);
    PlayBefore("wait Accept\ntap Accept\nwait BattleButton\n");
    unsetenv("ZARN_TEXT_SURVEY");
    const std::string surveyed = Read(survey);
    EXPECT_TRUE(std::regex_match(surveyed, std::regex("1280x720 " + Testing::PlayedLanguage() +
                                                      ": \\d+ looks at the screen, 0 labels reading wrong\n")))
        << surveyed;
}

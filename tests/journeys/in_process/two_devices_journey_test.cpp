#include "in_process_journey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

using Testing::InProcessJourney;
namespace fs = std::filesystem;

class TwoDevicesOfOnePlayer : public InProcessJourney {
protected:
    /// A keeper at level 6 past the tutorials, whose first start was online on this device.
    const std::string player = PastTheTutorials(R"("level": 6, )");
    /// The save folder of the other device.
    const fs::path other = GameDirectory().parent_path() / "other_device";

    /// The first start on this device; then the other device knows the player by the identity that it made.
    void StartOnBothDevices() const {
        FirstStartOnTheDragonsMap(player);
        fs::create_directories(other / "keystore");
        fs::copy(GameDirectory() / "keystore" / "attributes", other / "keystore" / "attributes",
                 fs::copy_options::recursive);
    }

    /// This device wins a level without the backend, which its win screen asks how the level was; says the coins that
    /// its copy holds then, at level 7.
    int WinALevelHereOffline() const {
        PlayBefore("wait BattleButton\ntap BattleButton\nwait LevelStartPopup/Play\ntap LevelStartPopup/Play\n"
                   "autoplay\nrun 2\ntap WinPopup/Rating/Good\nrun 1\ntap WinPopup(Clone)/Shade\nwait BattleButton\n"
                   "run 2\n",
                   "--backend http://127.0.0.1:9");
        const std::string copy = Read(GameDirectory() / "player.json");
        const std::size_t coinsAt = copy.find(R"("c":)");
        EXPECT_NE(copy.find(R"("level":7)"), std::string::npos) << copy;
        EXPECT_NE(coinsAt, std::string::npos) << copy;
        return coinsAt == std::string::npos ? -1 : std::stoi(copy.substr(coinsAt + 4));
    }

    /// The next start here, whose copy wins for its higher level: it shows the coins expected, and the backend takes
    /// them with that copy.
    GameDriver& StartWinningWith(int coins) {
        GameDriver& game = Start("dragons", player);
        game.Wait("BattleButton");
        game.Run(2);
        EXPECT_NE(ScreenReader::Tree("BattleButton").find("Label \"8\""), std::string::npos)
            << ScreenReader::Tree("BattleButton");
        EXPECT_TRUE(RunWatching([&] { return ShownCoins() == coins; }, 10)) << ShownCoins() << " for " << coins;
        const std::string held = R"("c":)" + std::to_string(coins);
        EXPECT_TRUE(game.RunUntil([&] { return ServerCopy().find(held) != std::string::npos; }, 60)) << ServerCopy();
        EXPECT_NE(ServerCopy().find(R"("level":7)"), std::string::npos) << ServerCopy();
        return game;
    }
};

/// A purchase whose coins never reached the server, since its packets failed until the game was stopped, is not lost
/// when another device of the same player changes the server's state meanwhile: the next start takes the server's
/// state, with the life that the other device lost, in which the store's transaction, still unconsumed, is paid once
/// more. The gift that both devices collected is paid once, by the device whose state the server took.
TEST_F(TwoDevicesOfOnePlayer, APurchaseThatNeverReachedTheServerIsPaidOnceWhenTheOtherDevicesStateWins) {
    StartOnBothDevices();
    {
        LocalServer::Server server(ServerOptionsOfTheGame("dragons"));
        // The purchase is validated; the packets that would carry it and the coins fail.
        server.Intervene().Fail("packet", 503, LocalServer::Interventions::Always);
        PlayBefore("wait BattleButton\ntap NewsButton\ntap NewsRow(Clone)/Button\nrun 2\ntap Coins/Plus\n"
                   "tap Small2/StoreItemCell(Clone)/Buy\ntap SystemDialog/DialogButton0\nrun 25\n",
                   "--backend " + server.BaseUrl());
        EXPECT_EQ(ServerCopy(server).find(R"("c":1000)"), std::string::npos);
        server.Intervene().Clear();
        Testing::PlayScript(
            GameDirectory().parent_path(), other,
            "wait BattleButton\ntap NewsButton\ntap NewsRow(Clone)/Button\nrun 2\ntap BattleButton\n"
            "wait LevelStartPopup/Play\ntap LevelStartPopup/Play\nrun 4\nautoplay 3\ntap PauseButton\nrun 1\n"
            "tap Quit\nrun 1\ntap PausePopup(Clone)/Frame/Content/Quit\nwait LevelStartPopup/Play\nrun 25\n",
            "--backend " + server.BaseUrl());
        EXPECT_NE(ServerCopy(server).find(R"("c":700)"), std::string::npos) << ServerCopy(server);
    }
    GameDriver& game = Start("dragons", player);
    game.Wait("BattleButton");
    // The life that the other device lost is the server's.
    game.Run(3);
    EXPECT_NE(ScreenReader::Tree("Lives").find("Label \"4\""), std::string::npos) << ScreenReader::Tree("Lives");
    EXPECT_TRUE(RunWatching([] { return ShownCoins() == 1000; }, 60)) << ScreenReader::Tree("ResourceBar");
    EXPECT_TRUE(game.RunUntil([&] { return ServerCopy().find(R"("c":1000)") != std::string::npos; }, 60))
        << ServerCopy();
    game.Run(30);
    EXPECT_EQ(ShownCoins(), 1000);
    EXPECT_EQ(Server().Requests().Commands("purchase").size(), 1U);
    game.Tap("NewsButton");
    game.Run(1);
    EXPECT_FALSE(Shows("NewsRow(Clone)")) << ScreenReader::Tree("NewsPopup(Clone)");
    EXPECT_TRUE(driver->Errors().empty()) << driver->Errors().front();
}

/// Coins that one device bought and the backend took stay with the player when the other device's copy wins at its
/// next start for its higher level: that copy lacks the purchase, so its goods are paid into it, once.
TEST_F(TwoDevicesOfOnePlayer, CoinsBoughtOnOneDeviceStayWhenTheOtherDevicesHigherLevelWins) {
    StartOnBothDevices();
    const int wonOffline = WinALevelHereOffline();
    {
        // The other device buys 300 coins, which the backend takes with its state.
        LocalServer::Server server(ServerOptionsOfTheGame("dragons"));
        Testing::PlayScript(GameDirectory().parent_path(), other, std::string(kBuySmallCoins) + "run 25\n",
                            "--backend " + server.BaseUrl());
        EXPECT_NE(ServerCopy(server).find(R"("c":800)"), std::string::npos) << ServerCopy(server);
        EXPECT_EQ(server.Requests().Commands("purchase").size(), 1U);
    }
    const int expected = wonOffline + 300;
    GameDriver& game = StartWinningWith(expected);
    game.Run(30);
    EXPECT_EQ(ShownCoins(), expected);
    EXPECT_TRUE(driver->Errors().empty()) << driver->Errors().front();
    const std::uint64_t user = Server().LastUserId();
    driver.reset();

    // Started again, neither copy pays it once more.
    const std::string coins = R"("c":)" + std::to_string(expected);
    PlayBefore("wait BattleButton\nrun 25\n", "--variant dragons");
    const LocalServer::Server server(ServerOptionsOfTheGame("dragons"));
    EXPECT_NE(server.PlayerState(user).value_or("").find(coins), std::string::npos)
        << server.PlayerState(user).value_or("");
    EXPECT_NE(Read(GameDirectory() / "player.json").find(coins), std::string::npos)
        << Read(GameDirectory() / "player.json");
}

/// The welcome gift that the other device took online, which the backend took with its state, stays with the player
/// when this device's copy, played offline to a higher level, wins at its next start: that copy lacks the gift, so its
/// coins are paid into it, once, and the inbox no longer lists it.
TEST_F(TwoDevicesOfOnePlayer, AGiftTakenOnTheOtherDeviceStaysWhenThisDevicesHigherLevelWins) {
    StartOnBothDevices();
    const int wonOffline = WinALevelHereOffline();
    {
        LocalServer::Server server(ServerOptionsOfTheGame("dragons"));
        Testing::PlayScript(GameDirectory().parent_path(), other,
                            "wait BattleButton\ntap NewsButton\ntap NewsRow(Clone)/Button\nrun 25\n",
                            "--backend " + server.BaseUrl());
        EXPECT_NE(ServerCopy(server).find(R"("c":700)"), std::string::npos) << ServerCopy(server);
    }
    const int expected = wonOffline + 200;
    GameDriver& game = StartWinningWith(expected);
    game.Run(10);
    EXPECT_EQ(ShownCoins(), expected);
    game.Tap("NewsButton");
    game.Run(1);
    EXPECT_FALSE(Shows("NewsRow(Clone)")) << ScreenReader::Tree("NewsPopup(Clone)");
    EXPECT_TRUE(driver->Errors().empty()) << driver->Errors().front();
}

/// Every purchase is paid once, under an order of its own: one before a restart and one after it on this device, one
/// on the other device between them, and one more here once the other device's has come in through the backend.
TEST_F(TwoDevicesOfOnePlayer, EveryPurchaseIsPaidOnceAcrossRestartsAndOnBothDevices) {
    StartOnBothDevices();
    const std::string buy = std::string(kBuySmallCoins) + "run 25\n";
    {
        LocalServer::Server server(ServerOptionsOfTheGame("dragons"));
        PlayBefore(buy, "--backend " + server.BaseUrl());
        EXPECT_NE(ServerCopy(server).find(R"("c":800)"), std::string::npos) << ServerCopy(server);
        PlayBefore(buy, "--backend " + server.BaseUrl());
        EXPECT_NE(ServerCopy(server).find(R"("c":1100)"), std::string::npos) << ServerCopy(server);
        Testing::PlayScript(GameDirectory().parent_path(), other, buy, "--backend " + server.BaseUrl());
        EXPECT_NE(ServerCopy(server).find(R"("c":1400)"), std::string::npos) << ServerCopy(server);
        EXPECT_EQ(server.Requests().Commands("purchase").size(), 3U);
    }
    GameDriver& game = Start("dragons", player);
    game.Wait("BattleButton");
    EXPECT_TRUE(RunWatching([] { return ShownCoins() == 1400; }, 10)) << ShownCoins();
    game.Tap("Coins/Plus");
    game.Tap("Small2/StoreItemCell(Clone)/Buy");
    game.Tap("SystemDialog/DialogButton0");
    EXPECT_TRUE(RunWatching([] { return ShownCoins() == 1700; }, 30)) << ShownCoins();
    EXPECT_TRUE(game.RunUntil([&] { return ServerCopy().find(R"("c":1700)") != std::string::npos; }, 60))
        << ServerCopy();
    game.Run(10);
    EXPECT_EQ(ShownCoins(), 1700);
    EXPECT_EQ(Server().Requests().Commands("purchase").size(), 1U);
    EXPECT_TRUE(driver->Errors().empty()) << driver->Errors().front();

    // The player keeps the four orders, each once.
    const std::string copy = Read(GameDirectory() / "player.json");
    std::set<std::string> orders;
    for (std::size_t at = copy.find(R"("order":")"); at != std::string::npos; at = copy.find(R"("order":")", at + 1)) {
        orders.insert(copy.substr(at + 9, copy.find('"', at + 9) - at - 9));
    }
    EXPECT_EQ(orders.size(), 4U) << copy;
}

/// The welcome gift, taken on this device while the backend took none of its packets, along with a level won there,
/// and then taken on the other device: this device's copy wins at its next start for its higher level, and holds the
/// gift once; the other device's payment goes with the state that lost.
TEST_F(TwoDevicesOfOnePlayer, AGiftTakenOnBothDevicesIsPaidOnceWhenTheCopyThatTookItFirstWins) {
    StartOnBothDevices();
    const std::string takeTheGift = "wait BattleButton\ntap NewsButton\ntap NewsRow(Clone)/Button\nrun 2\n";
    {
        LocalServer::Server server(ServerOptionsOfTheGame("dragons"));
        server.Intervene().Fail("packet", 503, LocalServer::Interventions::Always);
        PlayBefore(takeTheGift +
                       "tap BattleButton\n"
                       "wait LevelStartPopup/Play\ntap LevelStartPopup/Play\nautoplay\nrun 2\n"
                       "tap WinPopup/Rating/Good\nrun 1\ntap WinPopup(Clone)/Shade\nwait BattleButton\nrun 25\n",
                   "--backend " + server.BaseUrl());
        server.Intervene().Clear();
        Testing::PlayScript(GameDirectory().parent_path(), other, takeTheGift + "run 25\n",
                            "--backend " + server.BaseUrl());
        EXPECT_NE(ServerCopy(server).find(R"("c":700)"), std::string::npos) << ServerCopy(server);
    }
    const std::string copy = Read(GameDirectory() / "player.json");
    ASSERT_NE(copy.find(R"("level":7)"), std::string::npos) << copy;
    const std::size_t coinsAt = copy.find(R"("c":)");
    ASSERT_NE(coinsAt, std::string::npos) << copy;
    const int held = std::stoi(copy.substr(coinsAt + 4));
    // The gift's 200 and the level's coins over the 500 of before.
    EXPECT_GT(held, 700);

    GameDriver& game = Start("dragons", player);
    game.Wait("BattleButton");
    game.Run(3);
    EXPECT_NE(ScreenReader::Tree("BattleButton").find("Label \"8\""), std::string::npos)
        << ScreenReader::Tree("BattleButton");
    EXPECT_EQ(ShownCoins(), held);
    game.Tap("NewsButton");
    game.Run(1);
    EXPECT_FALSE(Shows("NewsRow(Clone)")) << ScreenReader::Tree("NewsPopup(Clone)");
    const std::string coins = R"("c":)" + std::to_string(held);
    EXPECT_TRUE(game.RunUntil([&] { return ServerCopy().find(coins) != std::string::npos; }, 60)) << ServerCopy();
    EXPECT_TRUE(driver->Errors().empty()) << driver->Errors().front();
}

/// The welcome gift, taken on the other device while this one, started before, still lists it, and then taken here
/// as well: each device pays it into its own state, so the state that the backend keeps, and every later start of
/// either device, holds it once.
TEST_F(TwoDevicesOfOnePlayer, AGiftTakenOnTheOtherDeviceWhileThisOneStillListsItIsPaidOnce) {
    StartOnBothDevices();
    GameDriver& game = Start("dragons", player);
    game.Wait("BattleButton");
    game.Run(3);
    Testing::PlayScript(GameDirectory().parent_path(), other,
                        "wait BattleButton\ntap NewsButton\ntap NewsRow(Clone)/Button\nrun 25\n",
                        "--backend " + Server().BaseUrl());
    EXPECT_NE(ServerCopy().find(R"("c":700)"), std::string::npos) << ServerCopy();

    const std::size_t syncsBefore = Server().Requests().Commands("sync").size();
    game.Tap("NewsButton");
    game.Tap("NewsRow(Clone)/Button");
    EXPECT_TRUE(RunWatching([] { return ShownCoins() == 700; })) << ShownCoins();
    EXPECT_TRUE(game.RunUntil([&] { return Server().Requests().Commands("sync").size() > syncsBefore; }, 60));
    game.Run(10);
    EXPECT_EQ(ShownCoins(), 700);
    EXPECT_NE(ServerCopy().find(R"("c":700)"), std::string::npos) << ServerCopy();
    EXPECT_TRUE(driver->Errors().empty()) << driver->Errors().front();
    driver.reset();

    const LocalServer::Server server(ServerOptionsOfTheGame("dragons"));
    const std::string look =
        "wait BattleButton\nrun 3\ntree ResourceBar\ntap NewsButton\nrun 1\ntree NewsPopup(Clone)\n";
    for (const std::string& printed :
         {PlayBefore(look, "--backend " + server.BaseUrl()),
          Testing::PlayScript(GameDirectory().parent_path(), other, look, "--backend " + server.BaseUrl())}) {
        const std::size_t coins = printed.find("Coins");
        const std::size_t label = coins == std::string::npos ? coins : printed.find("Label \"", coins);
        ASSERT_NE(label, std::string::npos) << printed;
        EXPECT_EQ(std::stoi(printed.substr(label + 7)), 700) << printed;
        EXPECT_EQ(printed.find("NewsRow(Clone)"), std::string::npos) << printed;
    }
}

} // namespace

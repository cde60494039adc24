#include "meta_game_journey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using Testing::MetaGameJourney;
namespace fs = std::filesystem;

using TwoDevicesOfOnePlayer = MetaGameJourney;

/// A purchase whose coins never reached the server, since its packets failed until the game was stopped, is not lost
/// when another device of the same player changes the server's state meanwhile: the next start takes the server's
/// state, with the life that the other device lost, in which the store's transaction, still unconsumed, is paid once
/// more. The gift that both devices collected is paid once, by the device whose state the server took.
TEST_F(TwoDevicesOfOnePlayer, APurchaseThatNeverReachedTheServerIsPaidOnceWhenTheOtherDevicesStateWins) {
    const std::string player = PastTheTutorials(R"("level": 6, )");
    PlayBefore("wait Accept\ntap Accept\nwait NewsPopup(Clone)/Frame/Close\ntap NewsPopup(Clone)/Frame/Close\n"
               "wait BattleButton\nrun 25\n",
               "--variant dragons --player " + player);
    // The other device knows the player by the identity that the first one made.
    const fs::path other = GameDirectory().parent_path() / "other_device";
    fs::create_directories(other / "keystore");
    fs::copy(GameDirectory() / "keystore" / "attributes", other / "keystore" / "attributes",
             fs::copy_options::recursive);
    {
        LocalServer::Server server(ServerOptionsOfTheGame("dragons"));
        // The purchase is validated; the packets that would carry it and the coins fail.
        server.Intervene().Fail("packet", 503, LocalServer::Interventions::Always);
        PlayBefore("wait BattleButton\ntap NewsButton\ntap NewsRow(Clone)/Button\nrun 2\ntap Coins/Plus\n"
                   "tap Small2/StoreItemCell(Clone)/Buy\ntap SystemDialog/DialogButton0\nrun 25\n",
                   "--backend " + server.BaseUrl());
        EXPECT_EQ(server.PlayerState(server.LastUserId()).value_or("").find(R"("c":1000)"), std::string::npos);
        server.Intervene().Clear();
        Testing::PlayScript(
            GameDirectory().parent_path(), other,
            "wait BattleButton\ntap NewsButton\ntap NewsRow(Clone)/Button\nrun 2\ntap BattleButton\n"
            "wait LevelStartPopup/Play\ntap LevelStartPopup/Play\nrun 4\nautoplay 3\ntap PauseButton\nrun 1\n"
            "tap Quit\nrun 1\ntap PausePopup(Clone)/Frame/Content/Quit\nwait LevelStartPopup/Play\nrun 25\n",
            "--backend " + server.BaseUrl());
        EXPECT_NE(server.PlayerState(server.LastUserId()).value_or("").find(R"("c":700)"), std::string::npos)
            << server.PlayerState(server.LastUserId()).value_or("");
    }
    GameDriver& game = Start("dragons", player);
    game.Wait("BattleButton");
    // The life that the other device lost is the server's.
    game.Run(3);
    EXPECT_NE(ScreenReader::Tree("Lives").find("Label \"4\""), std::string::npos) << ScreenReader::Tree("Lives");
    EXPECT_TRUE(RunWatching([] { return ShownCoins() == 1000; }, 60)) << ScreenReader::Tree("ResourceBar");
    const auto saved = [&] { return Server().PlayerState(Server().LastUserId()).value_or(""); };
    EXPECT_TRUE(game.RunUntil([&] { return saved().find(R"("c":1000)") != std::string::npos; }, 60)) << saved();
    game.Run(30);
    EXPECT_EQ(ShownCoins(), 1000);
    EXPECT_EQ(Server().Requests().Commands("purchase").size(), 1U);
    game.Tap("NewsButton");
    game.Run(1);
    EXPECT_FALSE(Shows("NewsRow(Clone)")) << ScreenReader::Tree("NewsPopup(Clone)");
    EXPECT_TRUE(driver->Errors().empty()) << driver->Errors().front();
}

} // namespace

#include "../journey.h"
#include "in_process_journey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Testing::InProcessJourney;

/// The last level of the game, won by the automatic player, and the map after it.
class LastLevelWon : public InProcessJourney, public ::testing::WithParamInterface<std::string> {
protected:
    static constexpr int kLastLevel = 65;
    /// The last level is the hardest, and the automatic player, which rates a move only by the pieces it matches,
    /// meets its goals within the level's own moves in only some games; which ones turns over when its moves come a
    /// frame sooner or later. Bought moves carry each game to the win: on the seeds and frame rates tried it took up
    /// to twelve purchases, and the player can pay for twice as many.
    static constexpr int kMostPurchases = 24;

    /// A player before the last level, with coins for the moves it may need.
    std::string APlayerBeforeTheLastLevel() const {
        std::string player = Testing::PlayerBeforeLevel(kLastLevel);
        const std::string coins = R"("c": 500)";
        player.replace(player.find(coins), coins.size(), R"("c": 10000)");
        const Testing::fs::path file = GameDirectory().parent_path() / "before_the_last_level.json";
        std::ofstream(file) << player;
        return file.string();
    }

    /// From the first start to the map, past the terms and, on the dragons map, the news that open over it.
    static void ReachTheMap(GameDriver& game) {
        game.Tap("Accept");
        ASSERT_TRUE(game.RunUntil([] { return Shows("BattleButton") || Shows("NewsPopup(Clone)/Frame/Close"); }));
        game.Run(1);
        if (Shows("NewsPopup(Clone)/Frame/Close")) {
            game.Tap("NewsPopup(Clone)/Frame/Close");
        }
        game.Wait("BattleButton");
        game.Run(3);
    }

    /// Plays the level on the board until it is won, buying five more moves whenever they run out; says how many
    /// purchases it took, or -1 when the level was not won.
    static int WinWithMovesBought(GameDriver& game) {
        for (int purchases = 0; purchases <= kMostPurchases; ++purchases) {
            game.Autoplay();
            game.Run(1);
            if (!Shows("BuyMoreMovesPopup")) {
                return Shows("WinPopup") ? purchases : -1;
            }
            game.Tap("BuyMoreMovesPopup/Buy");
            game.Run(1);
        }
        return -1;
    }
};

} // namespace

// Once the last level is won, the map's button says that every level is played, and its tap opens no start popup of a
// level that does not exist; the save holds the last level won.
TEST_P(LastLevelWon, LeavesAMapWhoseButtonSaysEveryLevelIsPlayed) {
    GameDriver& game = Start(GetParam(), APlayerBeforeTheLastLevel());
    ReachTheMap(game);
    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    game.Wait("UIAssistant/Top/Bar/Moves");
    ASSERT_GE(WinWithMovesBought(game), 0) << ScreenReader::Tree();

    // Now and then the popup asks how the level was instead of showing its button.
    game.Run(1);
    game.Tap("WinPopup/Shade");
    game.Wait("BattleButton");
    game.Run(3);
    EXPECT_NE(ScreenReader::Tree("BattleButton").find("BattleButton ["), std::string::npos)
        << ScreenReader::Tree("BattleButton");
    game.Tap("BattleButton");
    game.Run(0.5f);
    EXPECT_NE(
        ScreenReader::Tree("Toasts").find("Text \"" + Testing::Said("LID_MATCH3_NO_MORE_LEVELS_AVAILABLE") + "\""),
        std::string::npos)
        << ScreenReader::Tree("Toasts");
    EXPECT_FALSE(Shows("LevelStartPopup"));
    game.Run(25);
    EXPECT_FALSE(Shows("LevelStartPopup"));
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();

    driver.reset();
    const std::string saved = Read(GameDirectory() / "player.json");
    EXPECT_NE(saved.find("\"level\":" + std::to_string(kLastLevel) + ","), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(BothMaps, LastLevelWon, ::testing::Values("narrative", "dragons"));

#include "journey.h"

#include <fstream>
#include <string>

namespace {

/// The last level of the game, won by the automatic player, and the map after it.
class LastLevelJourney : public Testing::Journey {
protected:
    /// What the map shows once the last level is won and its button is tapped, on the given map.
    std::string WinTheLastLevelAndTapOn(const std::string& variant, const std::string& toTheMap) {
        const Testing::fs::path player = FileNamed("player.json");
        std::ofstream(player) << Testing::PlayerBeforeLevel(kLastLevel);
        return Play(toTheMap + "tap BattleButton\n"
                               "wait LevelStartPopup/Play\n"
                               "tap LevelStartPopup/Play\n"
                               "wait UIAssistant/Top/Bar/Moves\n"
                               "autoplay\n"
                               "run 2\n"
                               // Now and then the popup asks how the level was instead of showing its button.
                               "tap WinPopup/Shade\n"
                               "wait BattleButton\n"
                               "run 3\n"
                               "echo --- on the map ---\n"
                               "tree BattleButton\n"
                               "tap BattleButton\n"
                               "run 0.5\n"
                               "tree Toasts\n"
                               "tree LevelStartPopup\n"
                               "run 25\n",
                    "--variant " + variant + " --player " + player.string() + " --seed " +
                        std::to_string(kWinningSeed));
    }

    /// Beside the toast, what the map shows must be the map itself: no start popup of a level that does not exist.
    static void ExpectTheLevelsEnd(const std::string& printed) {
        const std::string onTheMap = printed.substr(printed.find("--- on the map ---"));
        EXPECT_NE(onTheMap.find("Text \"You have played every level. New ones are coming soon!\""), std::string::npos)
            << onTheMap;
        EXPECT_EQ(onTheMap.find("LevelStartPopup"), std::string::npos) << onTheMap;
        EXPECT_NE(onTheMap.find("BattleButton ["), std::string::npos) << onTheMap;
    }

    /// What the map's button shows for a save that holds `level`, and then what its tap opens.
    std::string TapTheButtonOfASaveAt(int level) {
        std::string player = Testing::PlayerBeforeLevel(1);
        const std::string first = R"("level": 0)";
        player.replace(player.find(first), first.size(), R"("level": )" + std::to_string(level));
        return Play("wait Accept\n"
                    "tap Accept\n"
                    "wait BattleButton\n"
                    "run 3\n"
                    "echo --- on the map ---\n"
                    "tree BattleButton\n"
                    "tap BattleButton\n"
                    "run 1\n"
                    "tree LevelStartPopup/Ribbon\n"
                    "tree Toasts\n",
                    StoryMapPlayer(player));
    }

    static constexpr int kLastLevel = 65;
    /// The last level is the hardest, and the automatic player loses it on most seeds; on this one it wins, on both
    /// maps, also at 65 frames a second (at 55 it runs out of moves on both).
    static constexpr int kWinningSeed = 4;
};

TEST_F(LastLevelJourney, OnTheStoryMapTheLastLevelWonLeavesAMapWhoseButtonSaysEveryLevelIsPlayed) {
    const std::string printed = WinTheLastLevelAndTapOn("narrative", "wait Accept\n"
                                                                     "tap Accept\n"
                                                                     "wait BattleButton\n"
                                                                     "run 3\n");
    ExpectTheLevelsEnd(printed);
    EXPECT_NE(SavedPlayer().find("\"level\":" + std::to_string(kLastLevel) + ","), std::string::npos) << SavedPlayer();
}

TEST_F(LastLevelJourney, OnTheDragonsMapTheLastLevelWonLeavesAMapWhoseButtonSaysEveryLevelIsPlayed) {
    // The welcome gift waits in the news, which open over the map at the first start.
    const std::string printed = WinTheLastLevelAndTapOn("dragons", "wait Accept\n"
                                                                   "tap Accept\n"
                                                                   "wait NewsPopup/Close\n"
                                                                   "run 1\n"
                                                                   "tap NewsPopup/Close\n"
                                                                   "wait BattleButton\n"
                                                                   "run 3\n");
    ExpectTheLevelsEnd(printed);
    EXPECT_NE(SavedPlayer().find("\"level\":" + std::to_string(kLastLevel) + ","), std::string::npos) << SavedPlayer();
}

// A save damaged to a level below the first offers the first on the map's button, whose start popup opens it. Taken as
// it stands, the saved level plus one would read "-4" on the button and "Level -4" on its start popup.
TEST_F(LastLevelJourney, ASaveBelowTheFirstLevelOffersTheFirstOnTheMapsButton) {
    const std::string printed = TapTheButtonOfASaveAt(-5);
    EXPECT_NE(printed.find("BattleButton [tap 1110 640]\n  Label \"1\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("Title \"Level 1\""), std::string::npos) << printed;
}

// A save far past the last level offers on the map's button the one after the last, as a player who has won every level
// sees it, and its tap says that every level is played. Taken as it stands, the saved level plus one would read "100".
TEST_F(LastLevelJourney, ASavePastTheLastLevelOffersTheOneAfterItOnTheMapsButton) {
    const std::string printed = TapTheButtonOfASaveAt(99);
    EXPECT_NE(printed.find("Label \"" + std::to_string(kLastLevel + 1) + "\""), std::string::npos) << printed;
    ExpectTheLevelsEnd(printed);
}

} // namespace

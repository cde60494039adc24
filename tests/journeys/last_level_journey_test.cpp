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

    static constexpr int kLastLevel = 65;
    /// The last level is the hardest, and the automatic player loses it on most seeds; on this one it wins, on both
    /// maps.
    static constexpr int kWinningSeed = 5;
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

} // namespace

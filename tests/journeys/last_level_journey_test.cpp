#include "journey.h"

#include <string>

namespace {

/// The map's level button for saves at either end of the levels; the last level won on the map is a journey in the
/// game's own process, which buys moves when the automatic player needs them.
class LastLevelJourney : public Testing::Journey {
protected:
    /// Beside the toast, what the map shows must be the map itself: no start popup of a level that does not exist.
    static void ExpectTheLevelsEnd(const std::string& printed) {
        const std::string onTheMap = printed.substr(printed.find("--- on the map ---"));
        EXPECT_NE(onTheMap.find("Text \"" + Testing::Said("LID_MATCH3_NO_MORE_LEVELS_AVAILABLE") + "\""),
                  std::string::npos)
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
};

// A save damaged to a level below the first offers the first on the map's button, whose start popup opens it. Taken as
// it stands, the saved level plus one would read "-4" on the button and "Level -4" on its start popup.
TEST_F(LastLevelJourney, ASaveBelowTheFirstLevelOffersTheFirstOnTheMapsButton) {
    const std::string printed = TapTheButtonOfASaveAt(-5);
    EXPECT_NE(printed.find("BattleButton [tap 1110 640]\n  Label \"1\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("Title \"" + Testing::Said("LID_MATCH3_LEVEL", {"1"}) + "\""), std::string::npos) << printed;
}

// A save far past the last level offers on the map's button the one after the last, as a player who has won every level
// sees it, and its tap says that every level is played. Taken as it stands, the saved level plus one would read "100".
TEST_F(LastLevelJourney, ASavePastTheLastLevelOffersTheOneAfterItOnTheMapsButton) {
    const std::string printed = TapTheButtonOfASaveAt(99);
    EXPECT_NE(printed.find("Label \"" + std::to_string(kLastLevel + 1) + "\""), std::string::npos) << printed;
    ExpectTheLevelsEnd(printed);
}

} // namespace

#include "journey.h"

using Testing::Journey;

namespace {

/// A player past the lessons, before level 15, which the automatic player runs out of moves on with the seed of
/// `Options`.
constexpr const char* kPlayer =
    R"({"level": 14, "level_attempts": 1, "resources": {"c": 500, "s": 0, "f": 50, "l": 5},
 "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
 "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5, 20, 21, 22]}, "music_active": true, "sound_active": true,
 "legal_version": 0, "core_islands": [1]})";

/// From the first start to the offer of more moves on level 15, as it waits for a tap.
constexpr const char* kToTheOffer = "wait Accept\n"
                                    "tap Accept\n"
                                    "wait BattleButton\n"
                                    "run 3\n"
                                    "tap BattleButton\n"
                                    "wait LevelStartPopup/Play\n"
                                    "run 1\n"
                                    "tap LevelStartPopup/Play\n"
                                    "run 4\n"
                                    "autoplay\n"
                                    "run 1\n"
                                    "echo offered\n";

class MoreMovesJourney : public Journey {
protected:
    /// Level 15 is won in about one game of two, and which games turns over when the automatic player's moves come a
    /// frame sooner or later: on this seed it runs out of moves at 50, 60 and 70 frames a second, where the seed before
    /// won at 50 once the board held nine cookies, and the first left one cookie at 65 and won at 50.
    std::string Options() const { return StoryMapPlayer(kPlayer) + " --seed 4"; }
};

} // namespace

// Out of moves, the player buys five more for coins and the level goes on; left later, the map holds the coins paid.
TEST_F(MoreMovesJourney, OutOfMovesThePlayerBuysFiveMoreForCoinsAndPlaysOn) {
    const std::string printed = Play(std::string(kToTheOffer) +
                                         "tree BuyMoreMovesPopup/Buy/Price\n"
                                         "tree UIAssistant/Top/Bar/Moves/Count\n"
                                         "tap BuyMoreMovesPopup/Buy\n"
                                         "run 1\n"
                                         "echo bought\n"
                                         "tree BuyMoreMovesPopup\n"
                                         "tree UIAssistant/Top/Bar/Moves/Count\n" +
                                         std::string(Testing::kLeaveTheLevelThroughThePause) +
                                         "tap LevelStartPopup/Close\n"
                                         "wait BattleButton\n"
                                         "run 2\n"
                                         "echo map\n"
                                         "tree ResourceBar/Coins/Label\n",
                                     Options());
    const std::size_t offered = printed.find("offered");
    const std::size_t bought = printed.find("bought");
    const std::size_t map = printed.find("map\n");
    ASSERT_NE(map, std::string::npos) << printed;
    EXPECT_NE(printed.find("Price \"90\"", offered), std::string::npos) << printed;
    EXPECT_NE(printed.find("Count \"0\"", offered), std::string::npos) << printed;
    const std::string afterBuying = printed.substr(bought, map - bought);
    EXPECT_EQ(afterBuying.find("BuyMoreMovesPopup"), std::string::npos) << "the offer closes: " << printed;
    EXPECT_EQ(afterBuying.find("Count \"0\""), std::string::npos) << "the level goes on: " << printed;
    EXPECT_NE(printed.find("Label \"410\"", map), std::string::npos) << "five moves cost 90: " << printed;
}

// Out of moves, a double tap on the offer's close button loses the level and leaves its replay's start popup open:
// that popup's close stands a little above where the offer's stood, and a second tap that reached it would take the
// player to the map past it. A later tap on it goes to the map.
TEST_F(MoreMovesJourney, ADoubleTapOnTheOffersCloseLeavesTheReplayOffered) {
    const std::string printed = Play(std::string(kToTheOffer) + "tree BuyMoreMovesPopup(Clone)/Frame/Close\n"
                                                                "tap BuyMoreMovesPopup(Clone)/Frame/Close\n"
                                                                "run 0.15\n"
                                                                "tap 964 197\n"
                                                                "run 1\n"
                                                                "echo second\n"
                                                                "tree LevelStartPopup/Frame/Close\n"
                                                                "tap LevelStartPopup/Frame/Close\n"
                                                                "wait BattleButton\n"
                                                                "echo map\n",
                                     Options());
    const std::size_t second = printed.find("second\n");
    const std::size_t map = printed.find("map\n");
    ASSERT_NE(map, std::string::npos) << printed;
    EXPECT_NE(printed.find("Close [tap 964 199]"), std::string::npos) << "the offer's close: " << printed;
    EXPECT_NE(printed.substr(second, map - second).find("Close [tap 966 134]"), std::string::npos)
        << "the replay is still offered, its close above where the offer's was: " << printed;
}

// "Give up" stands in the offer's corner, clear of the play button of the replay's start popup that comes up in the
// offer's place, not partly over that button. A slow double tap there, its second tap 0.3 s after the first, leaves the
// replay offered rather than starting the level again; a later tap on the play button starts it.
TEST_F(MoreMovesJourney, ASlowDoubleTapOnGiveUpLeavesTheReplayOffered) {
    const std::string printed = Play(std::string(kToTheOffer) + "tree BuyMoreMovesPopup(Clone)/Frame/Content/Quit\n"
                                                                "tap 417 623\n"
                                                                "run 0.3\n"
                                                                "tap 417 623\n"
                                                                "run 1\n"
                                                                "echo second\n"
                                                                "tree LevelStartPopup/Play\n"
                                                                "tree PauseButton\n"
                                                                "echo later\n"
                                                                "tap LevelStartPopup/Play\n"
                                                                "wait PauseButton\n"
                                                                "echo level\n",
                                     Options());
    const std::size_t second = printed.find("second\n");
    const std::size_t later = printed.find("later\n");
    ASSERT_NE(printed.find("level\n", later), std::string::npos) << printed;
    EXPECT_NE(printed.find("Quit [tap 417 623]"), std::string::npos) << "the spot is on Give up: " << printed;
    const std::string afterSecond = printed.substr(second, later - second);
    EXPECT_NE(afterSecond.find("Play [tap 640 580]"), std::string::npos) << "and on Play: " << printed;
    EXPECT_EQ(afterSecond.find("PauseButton"), std::string::npos) << "no level started: " << printed;
}

#include "journey.h"

using Testing::Journey;

namespace {

/// A player past the lessons, before level 15, which the automatic player runs out of moves on.
constexpr const char* kPlayer =
    R"({"level": 14, "level_attempts": 1, "resources": {"c": 500, "s": 0, "f": 50, "l": 5},
 "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
 "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5, 20, 21, 22]}, "music_active": true, "sound_active": true,
 "legal_version": 0, "core_islands": [1]})";

class MoreMovesJourney : public Journey {
protected:
    std::string Options() const { return StoryMapPlayer(kPlayer); }
};

} // namespace

// Out of moves, the player buys five more for coins and plays on; the next time the offer costs more.
TEST_F(MoreMovesJourney, OutOfMovesThePlayerBuysFiveMoreAndTheNextOfferCostsMore) {
    const std::string printed = Play("wait Accept\n"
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
                                     "echo first\n"
                                     "tree BuyMoreMovesPopup/Buy/Price\n"
                                     "tree UIAssistant/Top/Bar/Moves/Count\n"
                                     "tap BuyMoreMovesPopup/Buy\n"
                                     "run 0.5\n"
                                     "echo bought\n"
                                     "tree BuyMoreMovesPopup\n"
                                     "autoplay\n"
                                     "run 1\n"
                                     "echo second\n"
                                     "tree BuyMoreMovesPopup/Buy/Price\n",
                                     Options());
    const std::size_t first = printed.find("first");
    const std::size_t bought = printed.find("bought");
    const std::size_t second = printed.find("second");
    ASSERT_NE(second, std::string::npos) << printed;
    EXPECT_NE(printed.find("Price \"90\"", first), std::string::npos) << printed;
    EXPECT_NE(printed.find("Count \"0\"", first), std::string::npos) << printed;
    EXPECT_EQ(printed.substr(bought, second - bought).find("BuyMoreMovesPopup"), std::string::npos)
        << "the offer closes once the moves are bought: " << printed;
    EXPECT_NE(printed.find("Price \"150\"", second), std::string::npos) << printed;
    EXPECT_NE(SavedPlayer().find(R"("c":410)"), std::string::npos) << "the first five cost 90: " << SavedPlayer();
}

#include "journey.h"

using Testing::Journey;

namespace {

/// A player past the lessons who holds one colour bomb to take into a level, and coins for more.
constexpr const char* kPlayer =
    R"({"level": 10, "level_attempts": 1, "resources": {"c": 500, "s": 0, "f": 50, "l": 5, "d": 1},
 "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
 "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5, 20, 21, 22]}, "music_active": true, "sound_active": true,
 "legal_version": 0, "core_islands": [1]})";

/// From the first start to level 11's start popup, which offers the boosters taken along.
constexpr const char* kToTheStartPopup = Testing::kToTheStartPopupFromTheMap;

/// From the start popup to the board of a level that opens with no lesson, settled.
constexpr const char* kToABoardWithoutALesson = "tap LevelStartPopup/Play\n"
                                                "wait UIAssistant/Top/Bar/Moves\n"
                                                "run 5\n";

/// From the start popup to the board of level 11, settled, past the mentor's line on its rocks.
constexpr const char* kToTheBoard = "tap LevelStartPopup/Play\n"
                                    "wait UIAssistant/Top/Bar/Moves\n"
                                    "wait SpeechBubble/Tap\n"
                                    "run 1\n"
                                    "tap SpeechBubble/Tap\n"
                                    "run 5\n";

constexpr const char* kCells = "LevelStartPopup/Frame/Content/Boosters/";
constexpr const char* kHammer = "UIAssistant/BoosterSide/BoosterPanel/Button_container";

class BoostersJourney : public Journey {
protected:
    std::string Options(const std::string& player = kPlayer) const { return StoryMapPlayer(player); }

    /// At a screen size where the start popup's close button, at `startClose`, lies near the purchase popup's.
    void ExpectADoubleTapOnThePurchasePopupsCloseToLeaveTheStartPopupOpen(const std::string& size,
                                                                          const std::string& startClose) {
        std::string player = kPlayer;
        player.replace(player.find(R"(, "d": 1)"), 8, "");
        const std::string printed =
            Play(std::string(kToTheStartPopup) + "tree LevelStartPopup/Frame/Close\n" + "tap " + kCells +
                     "BoosterCell1_container\n"
                     "wait BuyBoostersPopup(Clone)/Frame/Close\n"
                     "run 1\n"
                     "tap BuyBoostersPopup(Clone)/Frame/Close\n"
                     "run 0.15\n"
                     "tap " +
                     startClose +
                     "\n"
                     "run 1\n"
                     "echo second\n"
                     "tree Stack\n"
                     "tap LevelStartPopup/Frame/Close\n"
                     "run 1\n"
                     "echo later\n"
                     "tree Stack\n",
                 Options(player) + " --size " + size);
        ASSERT_NE(printed.find("Close [tap " + startClose + "]"), std::string::npos)
            << "the start popup's close stands there: " << printed;
        const std::size_t second = printed.find("second\n");
        const std::size_t later = printed.find("later\n");
        ASSERT_NE(later, std::string::npos) << printed;
        const std::string afterSecond = printed.substr(second, later - second);
        EXPECT_NE(afterSecond.find("LevelStartPopup"), std::string::npos) << "still open: " << printed;
        EXPECT_EQ(afterSecond.find("BuyBoostersPopup"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("LevelStartPopup", later), std::string::npos) << "closed later: " << printed;
    }
};

} // namespace

// The rocket and bomb are bought on the start popup for coins; taken along with the colour bomb held, both stand on
// the first board and each is charged once.
TEST_F(BoostersJourney, BoostersBoughtAndHeldOnTheStartPopupStandOnTheBoardAndAreChargedOnce) {
    const std::string cells = kCells;
    const std::string printed =
        Play(std::string(kToTheStartPopup) + "tap " + cells + "BoosterCell2_container\n" +
                 "wait BuyBoostersPopup(Clone)/Frame/Content/Buy\n"
                 "run 1\n"
                 "tap BuyBoostersPopup(Clone)/Frame/Content/Buy\n"
                 "run 2\n"
                 "echo bought\n"
                 "tree " +
                 cells + "BoosterCell2_container/BoosterCell2/Amount\n" + "tap " + cells + "BoosterCell1_container\n" +
                 "tap " + cells + "BoosterCell2_container\n" + "run 1\n" + kToTheBoard +
                 "echo board\n"
                 "tree\n",
             Options());
    const std::size_t bought = printed.find("bought");
    const std::size_t board = printed.find("board\n");
    ASSERT_NE(board, std::string::npos) << printed;
    EXPECT_NE(printed.find("Label \"3\"", bought), std::string::npos) << "three bought: " << printed;
    EXPECT_NE(printed.find("    Cake\n", board), std::string::npos) << "the colour bomb: " << printed;
    EXPECT_NE(printed.find("    GrayBomb\n", board), std::string::npos) << "the bomb: " << printed;
    EXPECT_TRUE(printed.find("    HorizontalGrayBomb\n", board) != std::string::npos ||
                printed.find("    VerticalGrayBomb\n", board) != std::string::npos)
        << "the rocket: " << printed;
    const std::string saved = SavedPlayer();
    for (const char* amount : {R"("c":380)", R"("d":0)", R"("b":2)"}) {
        EXPECT_NE(saved.find(amount), std::string::npos) << "120 coins for three, one of each taken: " << saved;
    }
}

// A double tap on the purchase popup's "Buy" buys once and starts nothing: its second tap fell on the start popup's
// play button, which stands where "Buy" stood, and took the player into the level. A later tap on it plays.
TEST_F(BoostersJourney, ADoubleTapOnBuyBuysOnceAndTheSecondTapDoesNotStartTheLevel) {
    const std::string printed = Play(std::string(kToTheStartPopup) + "tap " + kCells + "BoosterCell2_container\n" +
                                         "wait BuyBoostersPopup(Clone)/Frame/Content/Buy\n"
                                         "run 1\n"
                                         "tap BuyBoostersPopup(Clone)/Frame/Content/Buy\n"
                                         "run 0.15\n"
                                         "tap LevelStartPopup/Play\n"
                                         "run 2\n"
                                         "echo second\n"
                                         "tree\n"
                                         "echo later\n" +
                                         kToTheBoard + "echo board\n",
                                     Options());
    const std::size_t second = printed.find("second\n");
    const std::size_t later = printed.find("later\n");
    ASSERT_NE(later, std::string::npos) << printed;
    const std::string afterSecond = printed.substr(second, later - second);
    EXPECT_NE(afterSecond.find("LevelStartPopup"), std::string::npos) << "still on the start popup: " << afterSecond;
    EXPECT_EQ(afterSecond.find("PauseButton"), std::string::npos) << "no level: " << afterSecond;
    EXPECT_NE(printed.find("board\n", later), std::string::npos) << printed;
    EXPECT_NE(SavedPlayer().find(R"("c":380)"), std::string::npos) << "bought once: " << SavedPlayer();
}

// Without a booster chosen the board starts with plain pieces, and nothing is charged.
TEST_F(BoostersJourney, ABoardWithoutAChosenBoosterHasNoSpecialPieceAndChargesNothing) {
    const std::string printed = Play(std::string(kToTheStartPopup) + kToTheBoard +
                                         "echo board\n"
                                         "tree\n",
                                     Options());
    const std::size_t board = printed.find("board\n");
    ASSERT_NE(board, std::string::npos) << printed;
    EXPECT_EQ(printed.find("    Cake\n", board), std::string::npos) << printed;
    EXPECT_EQ(printed.find("GrayBomb\n", board), std::string::npos) << printed;
    EXPECT_NE(SavedPlayer().find(R"("c":500)"), std::string::npos) << SavedPlayer();
    EXPECT_NE(SavedPlayer().find(R"("d":1)"), std::string::npos) << SavedPlayer();
}

// A hammer held is charged once its blow has landed on the board.
TEST_F(BoostersJourney, AHammerHeldIsChargedOnceItsBlowLands) {
    std::string player = kPlayer;
    player.replace(player.find(R"("d": 1)"), 6, R"("d": 1, "h": 2)");
    const std::string printed = Play(std::string(kToTheStartPopup) + kToTheBoard +
                                         "tap UIAssistant/BoosterSide/BoosterPanel/Button_container\n"
                                         "run 2\n"
                                         "tap 640 400\n"
                                         "run 6\n"
                                         "echo struck\n"
                                         "tree UIAssistant/BoosterSide/BoosterPanel\n",
                                     Options(player));
    const std::size_t struck = printed.find("struck");
    ASSERT_NE(struck, std::string::npos) << printed;
    EXPECT_NE(printed.find("Label \"1\"", struck), std::string::npos) << printed;
    EXPECT_NE(SavedPlayer().find(R"("h":1)"), std::string::npos) << SavedPlayer();
}

// A tap on the hammer with none held offers three for coins, and once they are bought the button counts them.
TEST_F(BoostersJourney, ATapOnTheHammerWithNoneHeldOffersItAndTheButtonCountsThoseBought) {
    const std::string printed = Play(std::string(kToTheStartPopup) + kToTheBoard + "tap " + kHammer +
                                         "\n"
                                         "wait BuyBoostersPopup(Clone)/Frame/Content/Buy\n"
                                         "run 1\n"
                                         "tap BuyBoostersPopup(Clone)/Frame/Content/Buy\n"
                                         "run 2\n"
                                         "echo bought\n"
                                         "tree UIAssistant/BoosterSide/BoosterPanel\n",
                                     Options());
    const std::size_t bought = printed.find("bought");
    ASSERT_NE(bought, std::string::npos) << printed;
    EXPECT_NE(printed.find("Label \"3\"", bought), std::string::npos) << printed;
    EXPECT_NE(SavedPlayer().find(R"("h":3)"), std::string::npos) << SavedPlayer();
    EXPECT_NE(SavedPlayer().find(R"("c":350)"), std::string::npos) << SavedPlayer();
}

// Below the hammer's level a tap says where it unlocks, once however often it is tapped within the second.
TEST_F(BoostersJourney, BelowItsLevelTheHammerSaysOnceAtWhichLevelItUnlocks) {
    std::string player = kPlayer;
    player.replace(player.find(R"("level": 10)"), 11, R"("level": 2)");
    const std::string printed = Play(std::string(kToTheStartPopup) + kToABoardWithoutALesson + "tap " + kHammer +
                                         "\n"
                                         "run 0.3\n"
                                         "tap " +
                                         kHammer +
                                         "\n"
                                         "run 0.3\n"
                                         "echo told\n"
                                         "tree\n",
                                     Options(player));
    const std::size_t told = printed.find("told");
    ASSERT_NE(told, std::string::npos) << printed;
    const std::string notice = Testing::Said("LID_MATCH3_HAMMER_UNLOCKED_LEVEL", {"4"});
    const std::size_t first = printed.find(notice, told);
    EXPECT_NE(first, std::string::npos) << printed;
    EXPECT_EQ(printed.find(notice, first + 1), std::string::npos) << "told once: " << printed;
}

// With a locked booster's note open on the start popup, the next tap closes the note and is not lost: on another
// locked booster it opens that one's note, and on one that may be bought it opens the purchase popup.
TEST_F(BoostersJourney, WithABoostersNoteOpenTheNextTapOnAnotherBoosterIsAnsweredAtOnce) {
    std::string player = kPlayer;
    player.replace(player.find(R"("level": 10)"), 11, R"("level": 5)");
    player.replace(player.find(R"(, "d": 1)"), 8, "");
    // At 1280x720 the three cells stand at these points, and a tap by name would find the note's sheet over them.
    const std::string printed = Play(std::string(kToTheStartPopup) + "tap " + kCells +
                                         "BoosterCell2_container\n"
                                         "run 0.5\n"
                                         "echo bomb\n"
                                         "tree LevelStartPopup\n"
                                         "tap 755 454\n"
                                         "run 0.5\n"
                                         "echo airplanes\n"
                                         "tree LevelStartPopup\n"
                                         "tap 525 454\n"
                                         "run 1\n"
                                         "echo colour\n"
                                         "tree Stack\n",
                                     Options(player));
    const std::size_t bomb = printed.find("bomb\n");
    const std::size_t airplanes = printed.find("airplanes\n");
    const std::size_t colour = printed.find("colour\n");
    ASSERT_NE(colour, std::string::npos) << printed;
    const auto unlocksAt = [](const std::string& level) { return Testing::Said("LID_TOOLTIP_DOUBLE_BOMB", {level}); };
    EXPECT_NE(printed.substr(bomb, airplanes - bomb).find(unlocksAt("8")), std::string::npos) << printed;
    const std::string second = printed.substr(airplanes, colour - airplanes);
    EXPECT_NE(second.find(unlocksAt("10")), std::string::npos) << "the second note: " << printed;
    EXPECT_EQ(second.find(unlocksAt("8")), std::string::npos) << "the first note went: " << printed;
    const std::string third = printed.substr(colour);
    EXPECT_NE(third.find("BuyBoostersPopup"), std::string::npos) << "the colour bomb is offered: " << printed;
    EXPECT_EQ(third.find(unlocksAt("")), std::string::npos) << "no note left: " << printed;
}

// Opened from the map, the start popup takes a tap on its close button at once: no double tap closed anything there,
// so nothing is held.
TEST_F(BoostersJourney, ATapOnTheStartPopupsCloseAsSoonAsItOpensTakesThePlayerBackToTheMap) {
    const std::string printed = Play("wait Accept\n"
                                     "tap Accept\n"
                                     "wait BattleButton\n"
                                     "run 3\n"
                                     "tap BattleButton\n"
                                     "wait LevelStartPopup/Frame/Close\n"
                                     "tap LevelStartPopup/Frame/Close\n"
                                     "run 1\n"
                                     "echo closed\n"
                                     "tree Stack\n",
                                     Options());
    const std::size_t closed = printed.find("closed\n");
    ASSERT_NE(closed, std::string::npos) << printed;
    EXPECT_EQ(printed.find("LevelStartPopup", closed), std::string::npos) << printed;
}

// A double tap on the purchase popup's close button closes that popup alone: upright and on a tablet the start
// popup's own close button stands a little above it, and a second tap that reached it would take the player back to
// the map.
// A later tap on it closes the start popup.
TEST_F(BoostersJourney, ADoubleTapOnThePurchasePopupsCloseLeavesTheStartPopupOpenUpright) {
    ExpectADoubleTapOnThePurchasePopupsCloseToLeaveTheStartPopupOpen("720x1280", "659 433");
}

TEST_F(BoostersJourney, ADoubleTapOnThePurchasePopupsCloseLeavesTheStartPopupOpenOnATablet) {
    ExpectADoubleTapOnThePurchasePopupsCloseToLeaveTheStartPopupOpen("1536x2048", "1406 583");
}

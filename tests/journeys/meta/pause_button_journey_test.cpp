#include "meta_game_journey.h"

#include "engine/render/screen.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using Testing::MetaGameJourney;
namespace Screen = Velder::Screen;

constexpr const char* kPauseButton = "UIAssistant/Top/Bar/PauseButton";

/// Level 31 of the story map by a player past the first lessons, on its board once the goals that open it have gone.
GameDriver& ToTheBoardOfLevel31(MetaGameJourney& journey) {
    GameDriver& game = journey.Start("narrative", journey.PastTheTutorials(R"("level": 30,)"));
    for (const char* step : {"wait Accept", "tap Accept", "wait BattleButton", "run 3", "tap BattleButton",
                             "tap LevelStartPopup/Play", "wait UIAssistant/Top/Bar/Moves", "run 5"}) {
        game.Execute(step);
    }
    return game;
}

void Do(GameDriver& game, std::initializer_list<const char*> steps) {
    for (const char* step : steps) {
        game.Execute(step);
    }
}

} // namespace

// Every road that takes the pause button away while the level can still be played brings it back: the pause menu
// folded by the back key or by a press beside it, the window turned and turned back, the question after a move
// answered with Continue, and the level left and started again.
TEST_F(MetaGameJourney, ThePauseButtonComesBackOnEveryRoadThatTookItWhileTheLevelIsPlayable) {
    GameDriver& game = ToTheBoardOfLevel31(*this);
    const auto expectShown = [&](bool shown, const std::string& after) {
        EXPECT_EQ(Shows(kPauseButton), shown) << after;
    };
    expectShown(true, "the goals' presentation");
    Do(game, {"key Escape", "run 1"});
    expectShown(false, "the pause menu opened");
    Do(game, {"key Escape", "run 1"});
    expectShown(true, "the pause menu folded by the back key");
    Do(game, {"key Escape", "run 1", "tap 900 600", "run 1"});
    expectShown(true, "the pause menu folded by a press beside it");
    Screen::SetResolution(720, 1280);
    game.Run(1);
    expectShown(true, "the window turned upright");
    Screen::SetResolution(1280, 720);
    game.Run(1);
    expectShown(true, "the window turned back");
    game.Autoplay(3);
    game.Run(2);
    Do(game, {"key Escape", "run 1", "tap DropDownPause/Panel/Quit", "wait PausePopup(Clone)/Frame/Content/Continue",
              "run 1", "tap PausePopup(Clone)/Frame/Content/Continue", "run 1"});
    expectShown(true, "the question after a move answered with Continue");
    Do(game, {"key Escape", "run 1", "tap DropDownPause/Panel/Quit", "wait PausePopup(Clone)/Frame/Content/Quit",
              "run 1", "tap PausePopup(Clone)/Frame/Content/Quit", "wait LevelStartPopup/Play", "run 1",
              "tap LevelStartPopup/Play", "wait UIAssistant/Top/Bar/Moves", "run 5"});
    expectShown(true, "the level left after a move and started again");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The pause menu open as the level's goals are reached folds away with the pause button: it stayed over the won
// level's coin count and popups, with its way out of a level already won.
TEST_F(MetaGameJourney, ThePauseMenuOpenAsTheLevelIsWonFoldsAwayWithItsButton) {
    GameDriver& game = ToTheBoardOfLevel31(*this);
    Do(game, {"key Escape", "run 1"});
    ASSERT_TRUE(Shows("DropDownPause/Panel/Quit"));
    game.Autoplay(300);
    ASSERT_TRUE(game.RunUntil([] { return Shows("TargetIsReachedPopup") || Shows("WinPopup"); }, 30));
    EXPECT_FALSE(Shows("DropDownPause"));
    EXPECT_FALSE(Shows(kPauseButton));
    game.Press(Velder::KeyCode::Escape);
    game.Run(1);
    EXPECT_FALSE(Shows("DropDownPause"));
    EXPECT_FALSE(Shows(kPauseButton));
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The pause menu open as the moves run out folds away before the offer of more: it stayed open beside the offer, and
// beside the level's start popup once the player gave up, out of reach under their shade. Bought, the moves bring the
// level back with its pause button, whose menu opens again.
TEST_F(MetaGameJourney, ThePauseMenuOpenAsTheMovesRunOutFoldsAwayBeforeTheOfferOfMore) {
    // Level 15, on which the automatic player runs out of moves.
    GameDriver& game = Start("narrative", PastTheTutorials(R"("level": 14,)"));
    Do(game, {"wait Accept", "tap Accept", "wait BattleButton", "run 3", "tap BattleButton", "tap LevelStartPopup/Play",
              "wait UIAssistant/Top/Bar/Moves", "run 5", "key Escape", "run 1"});
    ASSERT_TRUE(Shows("DropDownPause/Panel/Quit"));
    game.Autoplay(300);
    ASSERT_TRUE(game.RunUntil([] { return Shows("BuyMoreMovesPopup"); }, 30));
    EXPECT_FALSE(Shows("DropDownPause"));
    Do(game, {"run 1", "tap BuyMoreMovesPopup/Buy", "run 2"});
    EXPECT_TRUE(Shows(kPauseButton));
    Do(game, {"key Escape", "run 1"});
    EXPECT_TRUE(Shows("DropDownPause/Panel/Quit")) << "the menu opens again";
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

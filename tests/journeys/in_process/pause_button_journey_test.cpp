#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/render/screen.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace {

using Testing::InProcessJourney;
namespace Screen = Velder::Screen;

constexpr const char* kPauseButton = "UIAssistant/Top/Bar/PauseButton";

/// Level 31 of the story map by a player past the first lessons, on its board once the goals that open it have gone.
GameDriver& ToTheBoardOfLevel31(InProcessJourney& journey) {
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
TEST_F(InProcessJourney, ThePauseButtonComesBackOnEveryRoadThatTookItWhileTheLevelIsPlayable) {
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

// The pause menu open as the level's goals are reached folds away with the pause button, rather than staying over the
// won level's coin count and popups with its way out of a level already won.
TEST_F(InProcessJourney, ThePauseMenuOpenAsTheLevelIsWonFoldsAwayWithItsButton) {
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

// The pause menu open as the moves run out folds away before the offer of more, rather than staying open beside the
// offer, and beside the level's start popup once the player gives up, out of reach under their shade. Bought, the moves
// bring the level back with its pause button, whose menu opens again.
TEST_F(InProcessJourney, ThePauseMenuOpenAsTheMovesRunOutFoldsAwayBeforeTheOfferOfMore) {
    // Level 15, past the mentor's line on its cookies, with a seed on which the automatic player runs out of moves at
    // 50, 60 and 70 frames a second; the one before won the level at 60 once the board held nine cookies.
    seed = 3;
    GameDriver& game = Start("narrative", PastTheTutorials(R"("level": 14,)"));
    Do(game, {"wait Accept", "tap Accept", "wait BattleButton", "run 3", "tap BattleButton", "tap LevelStartPopup/Play",
              "wait UIAssistant/Top/Bar/Moves", "wait SpeechBubble/Tap", "run 1", "tap SpeechBubble/Tap", "run 5",
              "key Escape", "run 1"});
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

namespace {

/// Whether the area takes in the whole of the other, to a pixel's rounding.
bool TakesIn(const Velder::Rect& outer, const Velder::Rect& inner) {
    constexpr float kPixel = 0.5f;
    return outer.x <= inner.x + kPixel && outer.y <= inner.y + kPixel && outer.XMax() >= inner.XMax() - kPixel &&
           outer.YMax() >= inner.YMax() - kPixel;
}

} // namespace

// The pause menu drops over the dragon's charge below the pause button and hides the whole of it, in every shape of
// window, the count's last digit too, which a narrower menu would leave peeking out beside its edge. Upright the moves
// come down nearest the menu, and it keeps clear of them and of the goals, and of the board's cells, on an upright
// tablet too. The charge itself keeps clear of the moves' corner.
TEST_F(InProcessJourney, ThePauseMenuHidesTheWholeOfTheDragonsChargeInEveryShape) {
    GameDriver& game = ToTheBoardOfLevel31(*this);
    for (const auto [width, height] : {std::pair{1280, 720},
                                       {1680, 720},
                                       {1024, 768},
                                       {720, 1280},
                                       {768, 1024},
                                       {1080, 1920},
                                       {2560, 1080},
                                       {1536, 2048},
                                       {800, 1280},
                                       {540, 960}}) {
        Screen::SetResolution(width, height);
        Do(game, {"run 1", "key Escape", "run 1"});
        const std::string shape = Testing::ShapeName(Screen::Size());
        const Velder::Ref<Velder::VelderEntity> menu = Testing::Only("DropDownPause/Panel");
        const Velder::Ref<Velder::VelderEntity> charge = Testing::Only("UIAssistant/Top/Bar/DragonBooster");
        ASSERT_TRUE(menu && charge) << shape;
        const Velder::Rect covering = Testing::OnScreen(menu);
        const Velder::Rect shown = Testing::DrawnUiArea(charge);
        // The charge's round glass keeps a little room from the moves' corner, as it has across.
        const Velder::Rect glass = Testing::DrawnUiArea(Testing::Only("UIAssistant/Top/Bar/DragonBooster/Back"));
        const Velder::Rect moves = Testing::DrawnUiArea(Testing::Only("UIAssistant/Top/Bar/Moves"));
        const Velder::Vector2 nearest =
            Velder::Vector2::Min(Velder::Vector2::Max(glass.Center(), moves.Min()), moves.Max());
        EXPECT_GE((nearest - glass.Center()).Magnitude() - glass.width / 2, glass.width / 5)
            << "the charge at " << Testing::Describe(glass) << " by the moves at " << Testing::Describe(moves) << " at "
            << shape;
        EXPECT_TRUE(TakesIn(covering, shown)) << "the menu at " << Testing::Describe(covering) << ", the charge at "
                                              << Testing::Describe(shown) << " at " << shape;
        for (const char* counter : {"UIAssistant/Top/Bar/Moves", "UIAssistant/Top/Bar/Goals"}) {
            const Velder::Rect area = Testing::DrawnUiArea(Testing::Only(counter));
            // Upright the menu's top stands a little below the moves' foot.
            const Velder::Rect shared = covering.Intersection(area);
            EXPECT_TRUE(shared.width < 1 || shared.height < 1)
                << "the menu at " << Testing::Describe(covering) << " over " << counter << " at "
                << Testing::Describe(area) << " at " << shape;
        }
        const Velder::Rect cells = Testing::CellsOnScreen();
        const Velder::Rect overBoard = covering.Intersection(cells);
        EXPECT_TRUE(overBoard.width < 1 || overBoard.height < 1)
            << "the menu at " << Testing::Describe(covering) << " over the cells at " << Testing::Describe(cells)
            << " at " << shape;
        Do(game, {"key Escape", "run 1"});
        ASSERT_FALSE(Shows("DropDownPause")) << shape;
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// Left from the pause question while the last move still falls, the level costs one life and offers only its replay:
// the level does not go on under the replay's popup, nor offer more moves over it that would take a second life when
// given up.
TEST_F(InProcessJourney, LeavingAsTheLastMoveFallsCostsOneLifeAndOffersOnlyTheReplay) {
    // Level 15, with a seed on which the automatic player runs out of moves at 50 to 70 frames a second with two to
    // four of the four cookies still to bring down, so that the last move's pieces fall with the level lost; the one
    // before left one at 60, which those pieces brought down. The automatic player taps the mentor's line on the
    // cookies away.
    seed = 12;
    GameDriver& game = Start("narrative", PastTheTutorials(R"("level": 14,)"));
    Do(game, {"wait Accept", "tap Accept", "wait BattleButton", "run 3", "tap BattleButton", "tap LevelStartPopup/Play",
              "wait UIAssistant/Top/Bar/Moves", "run 5"});
    const auto movesLeft = [] { return ScreenReader::TextOf(Testing::Only("UIAssistant/Top/Bar/Moves/Count")); };
    for (int step = 0; step < 6000 && movesLeft() != "0"; ++step) {
        game.Autoplay(0.05f);
    }
    ASSERT_EQ(movesLeft(), "0");
    ASSERT_FALSE(Shows("BuyMoreMovesPopup")) << "the pieces of the last move still fall";
    Do(game, {"key Escape", "run 0.1", "tap DropDownPause/Panel/Quit", "wait PausePopup(Clone)/Frame/Content/Quit",
              "tap PausePopup(Clone)/Frame/Content/Quit", "run 5"});
    EXPECT_FALSE(Shows("BuyMoreMovesPopup"));
    EXPECT_FALSE(Shows("WinPopup"));
    ASSERT_TRUE(Shows("LevelStartPopup/Close"));
    Do(game, {"tap LevelStartPopup/Close", "wait BattleButton", "run 2"});
    EXPECT_EQ(ScreenReader::TextOf(Testing::Only("ResourceBar/Lives/Label")), "4");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

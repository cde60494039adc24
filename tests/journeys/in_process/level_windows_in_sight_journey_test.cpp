#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/render/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Testing::InProcessJourney;
namespace Screen = Velder::Screen;

/// The shapes on which a window over a level stands otherwise: wide, 4:3, between 4:3 and square, where a window is
/// largest against the width, square, upright tablets and phones.
const std::vector<std::pair<int, int>> kShapes{{1680, 1050}, {1280, 720}, {2560, 1080}, {1024, 768}, {2048, 1536},
                                               {1100, 900},  {1000, 900}, {900, 900},   {900, 960},  {900, 1100},
                                               {1536, 2048}, {768, 1024}, {1200, 1920}, {720, 1280}, {1080, 2340}};

/// Level 15 started past the mentor's line on its cookies, with a seed on which the automatic player runs out of moves.
GameDriver& OnLevel15(GameDriver& game) {
    for (const char* step :
         {"wait Accept", "tap Accept", "wait BattleButton", "run 3", "tap BattleButton", "tap LevelStartPopup/Play",
          "wait UIAssistant/Top/Bar/Moves", "wait SpeechBubble/Tap", "run 1", "tap SpeechBubble/Tap", "run 5"}) {
        game.Execute(step);
    }
    return game;
}

/// On every shape the window leaves the dragon's charge in sight, its portrait, its count and the rim of the ring that
/// its chips fill, and with `goals` the top bar's goal counts, and stands whole on the screen.
void ExpectInSightBeside(GameDriver& game, const std::string& window, bool goals) {
    for (const auto [width, height] : kShapes) {
        Screen::SetResolution(width, height);
        game.Run(1);
        const std::string shape = Testing::ShapeName(Screen::Size());
        const auto standing = Testing::LevelStandingOnScreen(goals);
        ASSERT_EQ(standing.size(), goals ? 3U : 2U) << shape;
        const auto parts = Testing::WindowOnScreen(window);
        ASSERT_EQ(parts.size(), 3U) << window << " at " << shape;
        const auto ring = Testing::Only("UIAssistant/Top/Bar/DragonBooster/Back");
        ASSERT_TRUE(ring) << shape;
        const auto charge = Testing::RingOnScreen::Of(ring);
        const auto wood = Testing::FrameWoodOnScreen(Testing::Only(window + "/Frame"));
        for (const auto& [part, area] : parts) {
            const Testing::RoundedArea drawn = part == window + "/Frame" ? wood : Testing::RoundedArea{area};
            EXPECT_TRUE(charge.ClearOf(drawn))
                << part << " at " << Testing::Describe(drawn.area) << " over the charge's ring "
                << Testing::Describe(Testing::OnScreen(ring)) << " at " << shape;
            for (const auto& [seen, letters] : standing) {
                EXPECT_TRUE(Testing::Apart(area, letters))
                    << part << " at " << Testing::Describe(area) << " over " << seen << " at "
                    << Testing::Describe(letters) << " at " << shape;
            }
            EXPECT_TRUE(Velder::Rect::MinMax({}, Screen::Size()).Holds(area))
                << part << " at " << Testing::Describe(area) << " leaves the screen at " << shape;
        }
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

} // namespace

// Out of moves, the offer of more leaves in sight how the level stands: the dragon's charge beside the board with its
// count, which tells whether a few more moves would fire it, and the top bar's counts of the goals still open. Across
// it stands low enough that its ribbon stays under the top bar; between 4:3 and square, where the window is largest
// against the width, it keeps room for the charge at its sides, and at 4:3 its frame's corner, which had covered the
// ring's rim, stands clear of it; upright, where it takes nearly the whole width, it stands below the charge.
TEST_F(InProcessJourney, TheOfferOfMoreMovesLeavesTheDragonsChargeAndTheGoalsCountsInSightOnEveryShape) {
    seed = 3;
    GameDriver& game = OnLevel15(Start("narrative", PastTheTutorials(R"("level": 14,)")));
    game.Autoplay(300);
    ASSERT_TRUE(game.RunUntil([] { return Shows("BuyMoreMovesPopup"); }, 30));
    ExpectInSightBeside(game, "BuyMoreMovesPopup(Clone)", true);
}

// After a move, the question whether to give up the level leaves the dragon's charge beside the board in sight with
// its count, on every shape: from a little squarer than 4:3 on, where the window stands in front of the charge's
// side, and upright, where it takes nearly the whole width, it stands lower, below it.
TEST_F(InProcessJourney, ThePauseQuestionLeavesTheDragonsChargeInSightOnEveryShape) {
    seed = 3;
    GameDriver& game = OnLevel15(Start("narrative", PastTheTutorials(R"("level": 14,)")));
    game.Autoplay(4);
    game.Run(3);
    for (const char* step : {"tap PauseButton", "run 1", "tap DropDownPause/Panel/Quit", "run 2"}) {
        game.Execute(step);
    }
    ASSERT_TRUE(Shows("PausePopup(Clone)/Frame/Content/Quit"));
    ExpectInSightBeside(game, "PausePopup(Clone)", false);
}

// The hammer's offer, which its button opens when the player has none, leaves the dragon's charge in sight with its
// count on every shape, as the pause question does.
TEST_F(InProcessJourney, TheHammersOfferLeavesTheDragonsChargeInSightOnEveryShape) {
    seed = 3;
    GameDriver& game = OnLevel15(Start("narrative", PastTheTutorials(R"("level": 14,)")));
    for (const char* step : {"tap UIAssistant/Top/BoosterSide/BoosterPanel/Button_container", "run 2"}) {
        game.Execute(step);
    }
    ASSERT_TRUE(Shows("BuyBoostersPopup(Clone)/Frame/Content/Buy"));
    ExpectInSightBeside(game, "BuyBoostersPopup(Clone)", false);
}

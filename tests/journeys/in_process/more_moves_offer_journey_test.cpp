#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/render/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using Testing::InProcessJourney;
namespace Screen = Velder::Screen;

} // namespace

// Out of moves, the offer of more leaves in sight how the level stands: the dragon's charge beside the board with its
// count, which tells whether a few more moves would fire it, and the top bar's counts of the goals still open. The
// window, its ribbon and its close button keep clear of them on every shape: across, where the ribbon stands under the
// top bar, on those between 4:3 and square, where the window is largest against the width, and upright, where it takes
// nearly the whole width.
TEST_F(InProcessJourney, TheOfferOfMoreMovesLeavesTheDragonsChargeAndTheGoalsCountsInSightOnEveryShape) {
    // Level 15, past the mentor's line on its cookies, with a seed on which the automatic player runs out of moves.
    seed = 3;
    GameDriver& game = Start("narrative", PastTheTutorials(R"("level": 14,)"));
    for (const char* step :
         {"wait Accept", "tap Accept", "wait BattleButton", "run 3", "tap BattleButton", "tap LevelStartPopup/Play",
          "wait UIAssistant/Top/Bar/Moves", "wait SpeechBubble/Tap", "run 1", "tap SpeechBubble/Tap", "run 5"}) {
        game.Execute(step);
    }
    game.Autoplay(300);
    ASSERT_TRUE(game.RunUntil([] { return Shows("BuyMoreMovesPopup"); }, 30));
    for (const auto [width, height] : {std::pair{1280, 720},
                                       {1680, 1050},
                                       {2560, 1080},
                                       {1024, 768},
                                       {2048, 1536},
                                       {1100, 900},
                                       {1000, 900},
                                       {900, 900},
                                       {900, 960},
                                       {900, 1100},
                                       {1536, 2048},
                                       {768, 1024},
                                       {1200, 1920},
                                       {720, 1280},
                                       {1080, 2340}}) {
        Screen::SetResolution(width, height);
        game.Run(1);
        const std::string shape = Testing::ShapeName(Screen::Size());
        const auto standing = Testing::LevelStandingOnScreen(true);
        ASSERT_EQ(standing.size(), 3U) << shape;
        for (const auto& [part, area] : Testing::WindowOnScreen("BuyMoreMovesPopup(Clone)")) {
            for (const auto& [seen, letters] : standing) {
                EXPECT_TRUE(Testing::Apart(area, letters))
                    << part << " at " << Testing::Describe(area) << " over " << seen << " at "
                    << Testing::Describe(letters) << " at " << shape;
            }
        }
        // The window stays whole on the screen, lowered as it is.
        const Velder::Rect window = Testing::OnScreen(Testing::Only("BuyMoreMovesPopup(Clone)/Frame"));
        EXPECT_GE(window.y, 0) << Testing::Describe(window) << " at " << shape;
        EXPECT_GE(window.x, 0) << Testing::Describe(window) << " at " << shape;
        EXPECT_LE(window.XMax(), static_cast<float>(width)) << Testing::Describe(window) << " at " << shape;
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

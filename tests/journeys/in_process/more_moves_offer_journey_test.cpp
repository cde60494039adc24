#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/render/screen.h"
#include "engine/ui/graphics/label.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using Testing::InProcessJourney;
namespace Screen = Velder::Screen;

/// Where a label's letters lie on the screen: its rectangle's height, and as wide as its lines about its middle.
Velder::Rect LettersOnScreen(const Velder::Ref<Velder::VelderEntity>& text) {
    const Velder::Rect area = Testing::OnScreen(text);
    const float width = Testing::TextWidthOnScreen(text->GetComponent<Velder::Label>());
    return {area.Center().x - width / 2, area.y, width, area.height};
}

bool Apart(const Velder::Rect& one, const Velder::Rect& other) {
    const Velder::Rect shared = one.Intersection(other);
    return shared.width < 1 || shared.height < 1;
}

} // namespace

// Out of moves, the offer of more leaves the dragon's charge beside the board in sight with its count, which tells
// whether a few more moves would fire it: the window, its ribbon and its close button keep clear of the count on every
// shape, on those between 4:3 and square, where the window is largest against the width, and upright, where it takes
// nearly the whole width.
TEST_F(InProcessJourney, TheOfferOfMoreMovesLeavesTheDragonsChargeCountInSightOnEveryShape) {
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
        const Velder::Ref<Velder::VelderEntity> count = Testing::Only("UIAssistant/Top/Bar/DragonBooster/Count");
        ASSERT_TRUE(count) << shape;
        const Velder::Rect letters = LettersOnScreen(count);
        for (const char* part : {"BuyMoreMovesPopup(Clone)/Frame", "BuyMoreMovesPopup(Clone)/Frame/Ribbon",
                                 "BuyMoreMovesPopup(Clone)/Frame/Close"}) {
            const Velder::Ref<Velder::VelderEntity> widget = Testing::Only(part);
            ASSERT_TRUE(widget) << part << " at " << shape;
            // The frame's own picture, without its parts; the ribbon and the button as they are drawn.
            const Velder::Rect area = part == std::string("BuyMoreMovesPopup(Clone)/Frame")
                                          ? Testing::OnScreen(widget)
                                          : Testing::DrawnUiArea(widget);
            EXPECT_TRUE(Apart(area, letters)) << part << " at " << Testing::Describe(area) << " over the count at "
                                              << Testing::Describe(letters) << " at " << shape;
        }
        // The window stays whole on the screen, lowered as it is.
        const Velder::Rect window = Testing::OnScreen(Testing::Only("BuyMoreMovesPopup(Clone)/Frame"));
        EXPECT_GE(window.y, 0) << Testing::Describe(window) << " at " << shape;
        EXPECT_GE(window.x, 0) << Testing::Describe(window) << " at " << shape;
        EXPECT_LE(window.XMax(), static_cast<float>(width)) << Testing::Describe(window) << " at " << shape;
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

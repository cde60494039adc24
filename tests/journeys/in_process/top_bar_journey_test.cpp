#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/vector.h"

#include <gtest/gtest.h>

#include <optional>

using Testing::Describe;
using Testing::InProcessJourney;
using Testing::OnScreen;

namespace {

/// On a window of that size: a tap on the counter just left of the coins' buy button, beside its picture.
class TopBarJourney : public InProcessJourney {
protected:
    bool ATapBesideTheCoinsButtonOpensTheShop(std::pair<int, int> size) {
        windowSize = size;
        GameDriver& game = OnTheStoryMap(PastTheTutorials());
        const std::optional<Velder::Vector2> plus = ScreenReader::TapPoint(game.Wait("Coins/Plus"));
        EXPECT_TRUE(plus) << game.Execute("tree ResourceBar");
        game.Tap(plus.value_or(Velder::Vector2{}) - Velder::Vector2{24, 0});
        game.Run(1);
        EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
        return Shows("StorePopup");
    }

    /// The buy and info buttons of the lives, coins and stars: each of them drawn at least that many pixels across.
    void TheBarsButtonsDrawAtLeast(std::pair<int, int> size, float pixels) {
        windowSize = size;
        GameDriver& game = OnTheStoryMap(PastTheTutorials());
        for (const char* counter : {"ResourceBar/Lives/Plus", "ResourceBar/Coins/Plus", "ResourceBar/Stars/Plus"}) {
            const Velder::Rect drawn = OnScreen(game.Wait(counter));
            EXPECT_GE(std::min(drawn.width, drawn.height), pixels) << counter << " " << Describe(drawn);
        }
        EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
    }
};

} // namespace

// On a 4:3 tablet across and a phone upright the top bar stands at three quarters of its size. A finger that lands
// beside the coins' buy button, on the counter just left of its picture, still opens the shop, not the map beneath.
TEST_F(TopBarJourney, ATapJustBesideTheCoinsBuyButtonOpensTheShopOnATabletAcross) {
    EXPECT_TRUE(ATapBesideTheCoinsButtonOpensTheShop({1024, 768}));
}

TEST_F(TopBarJourney, ATapJustBesideTheCoinsBuyButtonOpensTheShopOnAPhoneUpright) {
    EXPECT_TRUE(ATapBesideTheCoinsButtonOpensTheShop({720, 1280}));
}

// The bar stands at three quarters of its size there; its buttons are as large as the counters' pictures, and read and
// take a finger as well as the counters do.
TEST_F(TopBarJourney, TheBarsButtonsDrawAtSomeFortyFivePixelsOnATabletAcross) {
    TheBarsButtonsDrawAtLeast({1024, 768}, 45);
}

TEST_F(TopBarJourney, TheBarsButtonsDrawAtSomeFortyFivePixelsOnAPhoneUpright) {
    TheBarsButtonsDrawAtLeast({720, 1280}, 44);
}

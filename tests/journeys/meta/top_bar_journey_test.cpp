#include "meta_game_journey.h"

#include "engine/core/maths/vector.h"

#include <gtest/gtest.h>

#include <optional>

using Testing::MetaGameJourney;

namespace {

/// On a window of that size: a tap on the counter just left of the coins' buy button, beside its picture.
class TopBarJourney : public MetaGameJourney {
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
};

} // namespace

// On a 4:3 tablet across and a phone upright the top bar's buy buttons draw at some 35 pixels. A finger that lands
// beside the coins' one, on the counter just left of its picture, still opens the shop; the tap had gone to the map.
TEST_F(TopBarJourney, ATapJustBesideTheCoinsBuyButtonOpensTheShopOnATabletAcross) {
    EXPECT_TRUE(ATapBesideTheCoinsButtonOpensTheShop({1024, 768}));
}

TEST_F(TopBarJourney, ATapJustBesideTheCoinsBuyButtonOpensTheShopOnAPhoneUpright) {
    EXPECT_TRUE(ATapBesideTheCoinsButtonOpensTheShop({720, 1280}));
}

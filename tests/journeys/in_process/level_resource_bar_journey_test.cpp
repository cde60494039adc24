#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Velder;

namespace {

using Testing::Describe;
using Testing::InProcessJourney;
using Testing::Only;
using Testing::OnScreen;
using Testing::ShapeName;

constexpr const char* kBuyHammer = "BuyBoostersPopup(Clone)/Frame/Content/Buy";
constexpr const char* kLevelCounters[] = {"UIAssistant/Top/Bar/Moves", "UIAssistant/Top/Bar/Goals"};

/// Says which of the level's moves and goals show under a counter of a popup's resource bar.
void ExpectNoCounterOfTheLevelUnderTheBar(const std::string& shape) {
    std::vector<Rect> bar;
    for (const char* counter : {"Lives", "Coins", "Stars", "Food"}) {
        if (const Ref<VelderEntity> shown = Only(std::string("ResourceTopBarComponent(Clone)/Bar/") + counter)) {
            bar.push_back(OnScreen(shown));
        }
    }
    ASSERT_FALSE(bar.empty()) << "the resource bar at " << shape;
    for (const char* path : kLevelCounters) {
        const Ref<VelderEntity> shown = Only(path);
        for (const Rect& counter : bar) {
            EXPECT_FALSE(shown && OnScreen(shown).Overlaps(counter))
                << path << " at " << Describe(OnScreen(shown)) << " under the bar's counter at " << Describe(counter)
                << " at " << shape;
        }
    }
}

/// From the map, plays the next level and taps its hammer, which the player has none of.
void OpenTheHammersPurchaseInALevel(GameDriver& game) {
    game.Tap("Accept");
    game.Run(1);
    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    game.Wait("UIAssistant/Top/Bar/Moves");
    game.Run(5);
    game.Tap("BoosterPanel/Button_container");
    game.Wait(kBuyHammer);
    game.Run(1);
}

} // namespace

// The hammer's purchase popup over a level shows the player's lives, coins, stars and food at the top of the screen,
// where the level's moves and goals stand: their figures showed through its counters, the lives' "Full" over the
// moves left, across in one row and upright in two. While it shows they give way, in every shape that the window
// turns to; once the hammer is bought and the popup has closed, they are back.
TEST_F(InProcessJourney, TheLevelsMovesAndGoalsGiveWayToAPopupsResourceBar) {
    windowSize = {720, 1280};
    GameDriver& game = Start("narrative", PastTheTutorials(R"("level": 30,)"));
    OpenTheHammersPurchaseInALevel(game);
    ExpectNoCounterOfTheLevelUnderTheBar("the popup opened upright");
    for (const auto [width, height] : {std::pair{1280, 720}, {1680, 720}, {1024, 768}, {1080, 1920}, {720, 1280}}) {
        Screen::SetResolution(width, height);
        game.Run(0.5f);
        ExpectNoCounterOfTheLevelUnderTheBar(ShapeName(Screen::Size()));
    }

    game.Tap(kBuyHammer);
    game.Run(2);
    EXPECT_FALSE(Only("BuyBoostersPopup(Clone)")) << "the popup closes once the hammer is bought";
    for (const char* path : kLevelCounters) {
        EXPECT_TRUE(Only(path)) << path << " is back";
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The shop opened from the hammer's purchase popup over a level shows the player's coins once, in its own counter: the
// popup's bar of lives, coins, stars and food gives way while the shop shows, so that no second coins counter stands
// beside the shop's, across and upright. Once the shop has closed the bar is back over its popup.
TEST_F(InProcessJourney, TheShopOverALevelShowsThePlayersCoinsOnce) {
    GameDriver& game = Start("narrative", PastTheTutorials(R"("level": 30,)"));
    OpenTheHammersPurchaseInALevel(game);
    game.Tap("ResourceTopBarComponent(Clone)/Bar/Coins/Plus");
    game.Wait("StorePopup(Clone)/Frame/CoinBar");
    game.Run(1);
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}, {1680, 720}, {1024, 768}}) {
        Screen::SetResolution(width, height);
        game.Run(0.5f);
        const std::string shape = ShapeName(Screen::Size());
        EXPECT_TRUE(Only("StorePopup(Clone)/Frame/CoinBar/ResourceBarComponent(Clone)")) << shape;
        EXPECT_FALSE(Only("ResourceTopBarComponent(Clone)/Bar/Coins"))
            << "the bar's coins beside the shop's at " << shape;
    }
    game.Tap("StorePopup(Clone)/Frame/Close");
    game.Run(2);
    EXPECT_TRUE(Only("ResourceTopBarComponent(Clone)/Bar/Coins")) << "the bar is back over the hammer's popup";
    EXPECT_TRUE(Only(kBuyHammer));
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

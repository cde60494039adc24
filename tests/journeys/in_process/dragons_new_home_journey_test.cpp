#include "in_process_journey.h"
#include "screen_areas.h"

#include "framework/core/dependency/services.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/buildings/base_building.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/elements/clickable_tooltip_controller.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/model/player_model.h"

#include <gtest/gtest.h>

#include <string>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

using Testing::InProcessJourney;

constexpr const char* kEmptyHome = "N007_(island:002,building:30) - Map/Buildings/HabitatNature";

/// A Lotus in the hatchery. The one nature habitat that can take it is N007, and N009 beside it has made all the coins
/// it holds, so its bubble stands in front of N007.
std::string ALotusAndANeighbourFullOfCoins(const InProcessJourney& journey) {
    return journey.ALotusKeeper(
        R"([{"node_id": 1, "building_id": 11, "dragon": 1}, {"node_id": 2, "building_id": 21, "dragon": 2},
            {"node_id": 3, "building_id": 10, "dragon": 7}, {"node_id": 6, "building_id": 1},
            {"node_id": 7, "building_id": 30}, {"node_id": 9, "building_id": 31, "dragon": 3, "last_collection": 1}])");
}

Ref<BaseBuilding> Home(int node) {
    return Services::Resolve<PlayerManager>()->MapCoreManager->BuildingsManager->GetBuilding(node);
}

bool ShowsBubble(int node) {
    const Ref<BaseBuilding> building = Home(node);
    return building && building->GetComponentInChildren<ClickableTooltipController>();
}

// While the map waits for the new dragon's home, the neighbour's bubble steps aside, so the tap on the habitat on
// offer reaches it; once the dragon is home the bubble is back with all that the neighbour had made.
TEST_F(InProcessJourney, ANeighboursBubbleLetsTheTapThroughToTheHomeOnOfferForANewDragon) {
    GameDriver& game = Start("dragons", ALotusAndANeighbourFullOfCoins(*this));
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    ASSERT_TRUE(ShowsBubble(9)) << "the neighbour shows what it has made";
    const Ref<PlayerModel> player = Services::Resolve<PlayerManager>()->PlayerModel;
    const int coins = player->Resources->Get("c");
    const int made = Home(9)->GetCurrentResources();
    ASSERT_GT(made, 0);

    game.Tap("HatchingButton");
    game.Tap("HatchingScreen/Button");
    game.Run(2);
    EXPECT_FALSE(ShowsBubble(9)) << "the neighbour's bubble stands aside while the map waits";
    game.Tap(kEmptyHome);
    game.Wait("Unlocked/Content/Continue");
    EXPECT_EQ(Services::Resolve<PlayerManager>()->MapCoreManager->BuildingsManager->GetBuildingForDragon(9), Home(7));

    game.Tap("Unlocked/Content/Continue");
    game.Tap("RenameDragonPopup/Confirm");
    game.Run(3);
    EXPECT_TRUE(ShowsBubble(9)) << "the bubble is back after the placement";
    EXPECT_GE(Home(9)->GetCurrentResources(), made) << "nothing was collected or lost";
    EXPECT_EQ(player->Resources->Get("c"), coins);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

} // namespace

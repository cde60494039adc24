#include "engine/render/renderers/sprite_renderer.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"
#include "framework/collections/extensions/velder_entity_extension.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/tooltips/hatching_tooltip_controller.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/buildings/farm_building.h"
#include "game/meta/map/buildings/feed_tutorial.h"
#include "game/meta/map/buildings/habitat_building.h"
#include "game/meta/map/buildings/model/buildings_core_model.h"
#include "game/meta/map/buildings/model/buildings_core_type_model.h"
#include "game/meta/map/buildings/picture_collider.h"
#include "game/meta/map/elements/clickable_tooltip_controller.h"
#include "game/meta/map/islands/islands_core_model.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/model/player_model.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include "core_map_fixture.h"

#include <fmt/core.h>

using namespace Velder;
namespace Extension = Tessaro::Base::VelderEntityExtension;

namespace {

class MapBuildingsTest : public Testing::CoreMapTest {
protected:
    /// The text of the tooltip over the building, or nothing when it has none.
    static std::string TooltipText(const Ref<BaseBuilding>& building) {
        const auto tooltip =
            Ref<VelderEntity>(building->Entity())->GetComponentInChildren<ClickableTooltipController>();
        if (!tooltip) {
            return {};
        }
        const auto text = Extension::GetChildRecursive(Ref<VelderEntity>(tooltip->Entity()), "Text");
        return text ? text->GetComponent<Label>()->Text() : std::string();
    }
    float Alpha(int node) const { return Building(node)->GetComponent<SpriteRenderer>()->Alpha(); }
};

TEST_F(MapBuildingsTest, AFarmHoldsWhatItGrewSinceItsLastCollectionUpToItsCapacity) {
    // Farm row 1 grows 60 an hour and holds 30.
    OpenMap(Player(Record(5, 1, 0, 0) + "," + Record(6, 1, 0, Now() - 59) + "," + Record(11, 1, 0, Now() - 61) + "," +
                   Record(16, 1, 0, Now() - 100 * 3600)));
    const auto full = Building(5).As<FarmBuilding>();
    EXPECT_EQ(full->GetCurrentResources(), 30);
    EXPECT_EQ(Building(6)->GetCurrentResources(), 0);
    EXPECT_EQ(Building(11)->GetCurrentResources(), 1);
    EXPECT_EQ(Building(16)->GetCurrentResources(), 30);
    EXPECT_FLOAT_EQ(full->GetCurrentResourcePercentage(), 1);
    EXPECT_EQ(full->GetCapacity(), 30);

    EXPECT_EQ(full->State(), FarmBuildingState::AwaitingCollection);
    EXPECT_EQ(Building(6).As<FarmBuilding>()->State(), FarmBuildingState::Collecting);
    EXPECT_EQ(TooltipText(full), "<sprite=1>");
    EXPECT_EQ(TooltipText(Building(6)), "");
}

TEST_F(MapBuildingsTest, ABubbleToCollectStandsJustOverItsOwnBuildingTheLowFarmAsMuchAsTheHabitat) {
    OpenMap(Player(Record(1, 10, 1, Now() - 90 * 60) + "," + Record(5, 1, 0, 0)));
    for (const int node : {1, 5}) {
        const Ref<BaseBuilding> building = Building(node);
        const auto tooltip =
            Ref<VelderEntity>(building->Entity())->GetComponentInChildren<ClickableTooltipController>();
        ASSERT_TRUE(tooltip) << node;
        const Ref<PictureCollider> box = building->GetComponent<PictureCollider>();
        EXPECT_NEAR(tooltip->GetTransform()->LocalPosition().y,
                    box->center.y + box->size.y / 2 + BaseBuilding::kTooltipClearance, 1e-4)
            << node;
    }
}

TEST_F(MapBuildingsTest, AHabitatEarnsOnlyWithADragonAtThatDragonsRate) {
    OpenMap(Player(Record(1, 10, 1, Now() - 90 * 60) + "," + Record(2, 20, 0, Now() - 90 * 60) + "," +
                   Record(7, 30, 3, Now() - 10 * 3600) + "," + Record(4, 20, 2, Now() + 600)));
    const auto fire = Building(1).As<HabitatBuilding>();
    EXPECT_EQ(fire->GetCurrentResources(), 45);
    EXPECT_EQ(fire->State(), HabitatBuildingState::AwaitingCollection);
    EXPECT_EQ(fire->AssignedDragon()->Id(), 1);
    EXPECT_EQ(TooltipText(fire), "<sprite=0>");

    const auto empty = Building(2).As<HabitatBuilding>();
    EXPECT_EQ(empty->GetCurrentResources(), 0);
    EXPECT_EQ(empty->State(), HabitatBuildingState::AwaitingDragon);
    EXPECT_FALSE(empty->AssignedDragon());
    // Ten hours fill it to the brim; a clock set back gives nothing rather than less.
    EXPECT_EQ(Building(7)->GetCurrentResources(), Building(7)->GetCapacity());
    EXPECT_EQ(Building(4)->GetCurrentResources(), 0);
    EXPECT_EQ(Building(4).As<HabitatBuilding>()->State(), HabitatBuildingState::Collecting);
}

// The bubbles of the buildings that are not on offer stand aside while the map waits for a dragon's home, so none
// stands in front of a home on offer and takes its tap for nothing; afterwards they are back, nothing collected.
TEST_F(MapBuildingsTest, WhileADragonsHomeIsPickedOnlyTheHomesOnOfferKeepTheirBubbles) {
    OpenMap(
        Player(Record(1, 10, 1, Now() - 90 * 60) + "," + Record(5, 1, 0, 0) + "," + Record(7, 30, 0, Now()),
               fmt::format(R"(, "hatching": {{"dragonHatchingId": 3, "hatchingFinishTimestamp": {}}})", Now() + 600)));
    const auto hatcheryBubble = [] {
        return VelderEntity::Find("i01_Hatchery")->GetComponentInChildren<HatchingTooltipController>();
    };
    ASSERT_TRUE(hatcheryBubble());
    ASSERT_EQ(TooltipText(Building(5)), "<sprite=1>");
    ASSERT_EQ(TooltipText(Building(7)), "");
    const int food = Building(5)->GetCurrentResources();

    const Ref<BuildingsCoreManager> buildings = Map()->BuildingsManager;
    buildings->PrepareSelectionBuildings({1}, {});
    RunFrames(1);
    EXPECT_EQ(TooltipText(Building(1)), "<sprite=0>") << "a home on offer keeps its bubble, whose tap picks it";
    EXPECT_EQ(TooltipText(Building(5)), "");
    EXPECT_FALSE(hatcheryBubble());
    // A bubble that comes up meanwhile waits aside too.
    Building(7)->ShowToolipCommon("<sprite=1>");
    EXPECT_EQ(TooltipText(Building(7)), "");

    buildings->ResetPlacementMode();
    RunFrames(1);
    EXPECT_EQ(TooltipText(Building(1)), "<sprite=0>");
    EXPECT_EQ(TooltipText(Building(5)), "<sprite=1>");
    EXPECT_EQ(TooltipText(Building(7)), "<sprite=1>");
    EXPECT_TRUE(hatcheryBubble());
    EXPECT_EQ(Building(5)->GetCurrentResources(), food);
    EXPECT_EQ(hub->PlayerModel->Resources->Get("f"), 10);
    Building(5)->OnClicked();
    EXPECT_EQ(hub->PlayerModel->Resources->Get("f"), 10 + food) << "its tap collects again";
}

TEST_F(MapBuildingsTest, AFreeNodeIsFadedNamedByItsNodeAndOffersItsNextRow) {
    OpenMap(Player(Record(1, 10, 1, Now())));
    const auto free = Building(3).As<HabitatBuilding>();
    EXPECT_EQ(free->Name(), "N003_(island:001,building:10) - Map/Buildings/HabitatFire");
    EXPECT_EQ(free->State(), HabitatBuildingState::Locked);
    EXPECT_TRUE(free->IsLocked());
    EXPECT_FLOAT_EQ(Alpha(3), BaseBuilding::kLockedAlpha);
    EXPECT_FLOAT_EQ(Alpha(1), BaseBuilding::kDefaultAlpha);
    // The picture of the element it is for: fire.
    EXPECT_EQ(TooltipText(free), "<sprite=2>");
    EXPECT_EQ(TooltipText(Building(5)), "<sprite=1>");
    // One fire habitat owned: the next costs more.
    EXPECT_EQ(free->GetCurrentUnlock()->Id, 11);
    EXPECT_TRUE(free->CanBeBought());
    EXPECT_EQ(free->GetCurrentResources(), 0);
}

TEST_F(MapBuildingsTest, CollectingPaysTheAmountShownAndStartsTheStoreAgain) {
    OpenMap(Player(Record(1, 10, 1, Now() - 90 * 60) + "," + Record(5, 1, 0, 0)));
    const Ref<PlayerModel> player = hub->PlayerModel;
    const auto farm = Building(5).As<FarmBuilding>();
    const auto tooltip = Ref<VelderEntity>(farm->Entity())->GetComponentInChildren<ClickableTooltipController>();
    farm->Collect();
    EXPECT_EQ(player->Resources->Get("f"), 40);
    EXPECT_EQ(farm->State(), FarmBuildingState::Collecting);
    EXPECT_EQ(player->Buildings->GetBuildingByNodeId(5)->TimestampLastResourceCollection, Now());
    EXPECT_EQ(farm->GetCurrentResources(), 0);
    const auto effect = Extension::GetChildRecursive(Ref<VelderEntity>(tooltip->Entity()), "Collected");
    EXPECT_EQ(Extension::GetChildRecursive(effect, "Text")->GetComponent<Label>()->Text(), "<sprite=1> +30");

    const auto habitat = Building(1).As<HabitatBuilding>();
    habitat->Collect();
    EXPECT_EQ(player->Resources->Get("c"), 145);
    EXPECT_EQ(habitat->State(), HabitatBuildingState::Collecting);
    // The effect plays out, and the tooltip goes with it.
    RunSeconds(1.5f);
    EXPECT_FALSE(tooltip);
    EXPECT_EQ(TooltipText(habitat), "");
}

TEST_F(MapBuildingsTest, ATapCollectsAboveTheThresholdAndOtherwiseSelects) {
    // At 20 percent a farm looks ready, yet only more than that is collected by a tap.
    OpenMap(Player(Record(5, 1, 0, Now() - 360) + "," + Record(6, 1, 0, Now() - 420)));
    const Ref<BuildingsCoreManager> buildings = Map()->BuildingsManager;
    const auto atThreshold = Building(5).As<FarmBuilding>();
    EXPECT_EQ(atThreshold->State(), FarmBuildingState::AwaitingCollection);
    atThreshold->OnClicked();
    EXPECT_EQ(hub->PlayerModel->Resources->Get("f"), 10);
    EXPECT_EQ(hub->PlayerModel->Buildings->GetBuildingByNodeId(5)->TimestampLastResourceCollection, Now() - 360);

    Building(6)->OnClicked();
    EXPECT_EQ(hub->PlayerModel->Resources->Get("f"), 17);
    // The tick notices the new state within a second.
    RunSeconds(1.1f);
    EXPECT_EQ(Building(6).As<FarmBuilding>()->State(), FarmBuildingState::Collecting);
}

TEST_F(MapBuildingsTest, TheFeedingTutorialFillsTheFarmsAndHoldsTheirTooltipsAndTapsUntilItEnds) {
    // Farm row 3 holds 90; collected a minute ago it would hold 2. Its island opens while the tutorial runs.
    OpenMap(PlayerBeforeFeeding(Record(11, 3, 0, Now() - 60)));
    const Ref<TutorialManager> tutorials = hub->TutorialManager;
    ASSERT_TRUE(tutorials->IsTutorialStarted());
    hub->PlayerModel->CoreIslands->UnlockIsland(2);
    Map()->BuildingsManager->LoadBuildingsAtIsland(2);
    const auto farm = Building(11).As<FarmBuilding>();
    EXPECT_EQ(farm->GetCurrentResources(), 90);
    EXPECT_EQ(farm->State(), FarmBuildingState::AwaitingCollection);
    EXPECT_EQ(TooltipText(farm), "");
    // The tutorial points at no building, so a tap collects nothing.
    farm->OnClicked();
    EXPECT_EQ(hub->PlayerModel->Resources->Get("f"), 10);

    tutorials->CompleteTutorial(kFeedTutorial);
    RunFrames(1);
    EXPECT_FALSE(tutorials->IsTutorialStarted());
    EXPECT_EQ(TooltipText(farm), "<sprite=1>");
    farm->OnClicked();
    EXPECT_EQ(hub->PlayerModel->Resources->Get("f"), 100);
}

// Three dragons are enough for the second island, left locked in the save: the start opens it, but only once the
// lesson that holds the map has ended, and its buildings stand once however often they are loaded.
TEST_F(MapBuildingsTest, AnIslandDueAtTheStartOpensOnceTheLessonEndsAndLoadsItsBuildingsOnce) {
    OpenMap(PlayerBeforeFeeding(Record(11, 3, 0, Now() - 60)));
    const Ref<TutorialManager> tutorials = hub->TutorialManager;
    ASSERT_TRUE(tutorials->IsTutorialStarted());
    RunSeconds(5);
    EXPECT_FALSE(hub->PlayerModel->CoreIslands->IsUnlocked(2));
    EXPECT_FALSE(Building(11));

    tutorials->CompleteTutorial(kFeedTutorial);
    RunFrames(2);
    EXPECT_TRUE(hub->PlayerModel->CoreIslands->IsUnlocked(2));
    // The flight over the island loads its buildings when it ends; a load before it changes nothing.
    Map()->BuildingsManager->LoadBuildingsAtIsland(2);
    const Ref<BaseBuilding> farm = Building(11);
    ASSERT_TRUE(farm);
    RunSeconds(5);
    EXPECT_EQ(Building(11), farm);
    Map()->BuildingsManager->LoadBuildingsAtIsland(2);
    EXPECT_EQ(Building(11), farm);
}

TEST_F(MapBuildingsTest, ASavedBuildingWhoseRowHasLeftShowsNothingAndKeepsItsRecord) {
    OpenMap(Player(Record(1, 999, 1, Now())));
    EXPECT_FALSE(Building(1));
    EXPECT_TRUE(hub->PlayerModel->Buildings->GetBuildingByNodeId(1));
    // The other nodes stand as usual.
    EXPECT_TRUE(Building(2));
}

} // namespace

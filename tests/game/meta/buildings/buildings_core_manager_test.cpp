#include "game/meta/map/buildings/buildings_core_manager.h"

#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/dependency/services.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/buildings/base_building.h"
#include "game/meta/map/buildings/model/building_parsers.h"
#include "game/meta/map/buildings/model/building_placements_core_type_model.h"
#include "game/meta/map/buildings/model/buildings_core_model.h"
#include "game/meta/map/buildings/model/buildings_core_type_model.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/islands/islands_core_manager.h"
#include "game/meta/map/islands/islands_core_model.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/model/player_model.h"

#include "core_map_fixture.h"
#include "support/json.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <map>

using namespace Velder;
using Testing::JsonValue;

namespace {

Ref<BuildingPlacementCoreTypeModel> Node(int nodeId, int islandId, BuildingType type,
                                         std::optional<Element> element = std::nullopt) {
    auto placement = Make<BuildingPlacementCoreTypeModel>();
    placement->NodeId = nodeId;
    placement->IslandId = islandId;
    placement->BuildingType = type;
    placement->Element = element;
    placement->DragonPosition = Vector3(float(nodeId), 0, 1);
    return placement;
}

/// Farms offered at 0, 1 and 3 owned, fire habitats at 0 and 1; nodes 1 to 4 on the open island 1, node 9 on the
/// closed island 2.
struct Map {
    Ref<BuildingsCoreTypeModel> rows = BuildingsCoreTypeModelParser().Parse(JsonValue(R"([
        {"type": "farm", "id": 1, "amount_owned": 0, "cost": 5},
        {"type": "farm", "id": 2, "amount_owned": 1, "cost": 10},
        {"type": "farm", "id": 3, "amount_owned": 3, "cost": 20},
        {"type": "habitat", "id": 10, "amount_owned": 0, "cost": 7, "element": "fire"},
        {"type": "habitat", "id": 11, "amount_owned": 1, "cost": 9, "element": "fire"},
        {"type": "habitat", "id": 20, "amount_owned": 1, "cost": 4, "element": "water"}])"));
    Ref<BuildingPlacementsCoreTypeModel> nodes =
        Make<BuildingPlacementsCoreTypeModel>(BuildingPlacementsCoreTypeModel::List{
            Node(1, 1, BuildingType::Farm), Node(2, 1, BuildingType::Habitat, Element::Fire),
            Node(3, 1, BuildingType::Habitat, Element::Water), Node(4, 1, BuildingType::Farm),
            Node(9, 2, BuildingType::Habitat, Element::Fire)});
    Ref<BuildingsCoreModel> owned = Make<BuildingsCoreModel>();
    Ref<ResourcePool> wallet = Make<ResourcePool>();
    Ref<IslandsCoreModel> islands = Make<IslandsCoreModel>();
    Ref<IslandsCoreManager> islandsManager;
    Ref<BuildingsCoreManager> manager;

    Map() {
        islands->Init({1});
        islandsManager = Make<IslandsCoreManager>(nullptr, nullptr, nullptr, nullptr, islands, nullptr);
        manager = Make<BuildingsCoreManager>(nullptr, wallet, nodes, rows, owned, islandsManager, nullptr, nullptr);
    }
    void Own(int nodeId, int buildingId, int dragonId = 0) {
        owned->AddNewBuilding(nodeId, buildingId)->AssignedDragon = dragonId;
    }
    int Offer(int nodeId) const {
        const auto row = manager->GetCandidateBuildingForNode(nodeId);
        return row ? row->Id : 0;
    }
};

} // namespace

TEST(BuildingsCoreManagerTest, ANodeWithoutABuildingIsAtTheOriginAndNothingIsSelected) {
    const auto manager =
        Make<BuildingsCoreManager>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(manager->GetBuildingWorldPosition(7), Vector3(0, 0, 0));
    EXPECT_FALSE(manager->GetBuilding(7));
    // Before the map has loaded there is no menu to hide.
    EXPECT_NO_THROW(manager->DeselectBuilding());
    EXPECT_NO_THROW(manager->OnMapClicked());
}

TEST(BuildingsCoreManagerTest, AFreeNodeOffersTheLastRowItsKindHasReached) {
    Map map;
    EXPECT_EQ(map.Offer(1), 1);
    EXPECT_EQ(map.manager->GetUnlockCostForNode(1), 5);
    map.Own(4, 1);
    EXPECT_EQ(map.Offer(1), 2);
    map.Own(20, 2);
    EXPECT_EQ(map.Offer(1), 2);
    map.Own(21, 2);
    EXPECT_EQ(map.Offer(1), 3);
    // Habitats count their own element only: three farms bring the water node nothing, which starts at one.
    EXPECT_EQ(map.Offer(3), 0);
    EXPECT_EQ(map.manager->GetUnlockCostForNode(3), 0);
    EXPECT_EQ(map.Offer(2), 10);
    map.Own(30, 10);
    EXPECT_EQ(map.Offer(2), 11);
    EXPECT_EQ(map.Offer(3), 0);
}

TEST(BuildingsCoreManagerTest, OnlyAFreeNodeThatThePlayerCanPayForCanBeBought) {
    Map map;
    map.wallet->Set("s", 6);
    EXPECT_TRUE(map.manager->CanBeBought(1));
    EXPECT_FALSE(map.manager->CanBeBought(2)); // costs 7
    EXPECT_FALSE(map.manager->CanBeBought(3)); // offers nothing
    map.Own(1, 1);
    map.wallet->Set("s", 100);
    EXPECT_FALSE(map.manager->CanBeBought(1));
    EXPECT_TRUE(map.manager->CanBeBought(4));
}

TEST(BuildingsCoreManagerTest, ARefusedMoveLeavesTheDragonAtHome) {
    Map map;
    map.Own(1, 1, 5);
    map.Own(2, 10, 6);
    map.Own(4, 1);
    // To its own home, to an occupied one and to a node nobody owns: nothing changes.
    for (const int target : {1, 2, 3}) {
        EXPECT_FALSE(map.manager->AssignDragon(5, target)) << target;
        EXPECT_EQ(map.owned->GetBuildingByNodeId(1)->AssignedDragon, 5) << target;
    }
    EXPECT_EQ(map.manager->GetBuildingForDragon(5), nullptr); // no view without a loaded map
    EXPECT_EQ(map.manager->ResolveBuildingPositionForDragon(5), Vector3(1, 0, 1));

    map.owned->GetBuildingByNodeId(4)->TimestampLastResourceCollection = 1;
    map.manager->AssignDragon(5, 4);
    EXPECT_EQ(map.owned->GetBuildingByNodeId(1)->AssignedDragon, 0);
    EXPECT_EQ(map.owned->GetBuildingByNodeId(4)->AssignedDragon, 5);
    EXPECT_GT(map.owned->GetBuildingByNodeId(4)->TimestampLastResourceCollection, 1);
    EXPECT_EQ(map.manager->ResolveBuildingPositionForDragon(5), Vector3(4, 0, 1));
    EXPECT_EQ(map.manager->ResolveBuildingPositionForDragon(99), Vector3(0, 0, 0));
}

TEST(BuildingsCoreManagerTest, NodesAreFoundOnOpenIslandsOnlyAndInTheirOrder) {
    Map map;
    map.Own(1, 1);
    map.Own(2, 10, 6);
    using Nodes = std::vector<int>;
    EXPECT_EQ(map.manager->FindEmptyHabitats({}), Nodes{1}); // a farm counts without elements
    EXPECT_EQ(map.manager->FindEmptyHabitats({Element::Fire}), Nodes{});
    EXPECT_EQ(map.manager->FindUnlockableHabitats({}), (Nodes{3, 4}));
    EXPECT_EQ(map.manager->FindUnlockableHabitats({Element::Water, Element::Fire}), Nodes{3});
    EXPECT_EQ(map.manager->FindUnlockableBuildings(2), Nodes{4});
    EXPECT_EQ(map.manager->FindUnlockableBuildings(20), Nodes{3});
    EXPECT_EQ(map.manager->FindUnlockableBuildings(10), Nodes{});
    map.islands->UnlockIsland(2);
    EXPECT_EQ(map.manager->FindUnlockableBuildings(10), Nodes{9});
}

namespace {

class BuildingPurchaseTest : public Testing::CoreMapTest {
protected:
    /// Whether the selection's border stands on the node's building.
    bool Selected(int node) const {
        const auto border = Building(node)->GetTransform()->Find("BLD_Placeholder");
        return border && border->Entity()->IsActiveInHierarchy();
    }
    void Select(int node) const {
        Map()->BuildingsManager->DeselectBuilding();
        Map()->BuildingsManager->SelectBuilding(Building(node));
    }
    int Stars() const { return hub->PlayerModel->Resources->Get("s"); }
    bool Owned(int node) const { return static_cast<bool>(hub->PlayerModel->Buildings->GetBuildingByNodeId(node)); }
    static bool Blocked() { return VelderEntity::Find("BlockScreen(Clone)") != nullptr; }
};

} // namespace

// A purchase is announced before it is paid for and before the building is the player's. A selected building that is
// bought stays selected as its new building, and buying another keeps the selection; short of stars, the player is
// told so, the selection is cleared, and nothing is announced or held.
TEST_F(BuildingPurchaseTest, APurchaseIsAnnouncedFirstKeepsTheSelectionAndShortOfStarsOnlyTellsThePlayer) {
    OpenMap(Player(Record(5, 1, 0, 0)));
    const Ref<BuildingsCoreManager> buildings = Map()->BuildingsManager;
    std::vector<std::string> heard;
    const auto listener =
        Tessaro::ScriptEvents::IEventDispatcher::Listener<BuildingBought>::Unowned([&](const BuildingBought& event) {
            heard.push_back(fmt::format("{} for {} owned {}", event.BuildingId, Stars(), Owned(6) || Owned(1)));
        });
    const auto events = Tessaro::Dependency::Services::Resolve<Tessaro::ScriptEvents::IEventDispatcher>();
    events->AddListener<BuildingBought>(listener);

    // The second farm costs 3.
    Select(6);
    ASSERT_TRUE(Selected(6));
    const Ref<BaseBuilding> offered = Building(6);
    buildings->Build(6);
    EXPECT_EQ(heard, std::vector<std::string>{"2 for 9 owned false"});
    EXPECT_TRUE(Blocked());
    ASSERT_TRUE(RunUntil([&] { return Owned(6) && !Blocked(); }));
    EXPECT_EQ(Stars(), 6);
    EXPECT_NE(Building(6), offered);
    EXPECT_TRUE(Selected(6));

    // The first fire habitat costs 1.
    Select(5);
    buildings->Build(1);
    ASSERT_TRUE(RunUntil([&] { return Owned(1) && !Blocked(); }));
    EXPECT_EQ(Stars(), 5);
    EXPECT_TRUE(Selected(5));
    EXPECT_FALSE(Selected(1));

    hub->PlayerModel->Resources->Set("s", 0);
    heard.clear();
    buildings->Build(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(Blocked());
    EXPECT_FALSE(Selected(5));
    EXPECT_TRUE(RunUntil([] { return VelderEntity::Find("NotEnoughStars(Clone)") != nullptr; }, 2));
    EXPECT_FALSE(Owned(2));
    events->RemoveListener<BuildingBought>(listener);
}

// The stars of a purchase leave the stars counter for the building: each lands, on the screen, where the building
// stands once the camera has flown to it, rather than where it stood before the flight, or at the top left, where its
// point of the screen would lie taken as a place in the HUD.
TEST_F(BuildingPurchaseTest, TheStarsOfAPurchaseLandWhereTheBuildingStandsOnTheScreen) {
    OpenMap(Player(Record(5, 1, 0, 0)));
    const Ref<MapCoreManager> map = Map();
    const Ref<Camera> mapCamera = map->CameraManager->CurrentCamera()->Camera();
    const Vector3 before = mapCamera->WorldToViewportPoint(map->BuildingsManager->GetBuildingWorldPosition(6));
    const Ref<Camera> hudCamera = map->HUDTileMap->Camera();
    ASSERT_TRUE(hudCamera);
    const Ref<Transform> counter = map->HUDTileMap->GetTransform()->Find("ResourceBar/Stars");
    ASSERT_TRUE(counter);

    // The second farm costs 3: three stars, each followed to the last place where it flew.
    map->BuildingsManager->Build(6);
    std::map<VelderEntity*, std::pair<Ref<VelderEntity>, Vector3>> flights;
    ASSERT_TRUE(RunUntil([&] {
        for (int i = 0; i < counter->ChildCount(); ++i) {
            const Ref<VelderEntity> star = counter->Child(i)->Entity();
            if (star->Name() == "Icon(Clone)" && !star->IsDestroyed()) {
                flights[star.Get()] = {star, star->GetTransform()->Position()};
            }
        }
        return Owned(6);
    }));
    ASSERT_EQ(flights.size(), 3u);
    // The camera holds over the new building for a while before it leaves.
    const Vector3 building = mapCamera->WorldToViewportPoint(map->BuildingsManager->GetBuildingWorldPosition(6));
    EXPECT_GT((building - before).XY().Magnitude(), 0.05f) << "the flight moved the building on the screen";
    for (const auto& [_, flight] : flights) {
        const Vector3 landed = hudCamera->WorldToViewportPoint(flight.second);
        EXPECT_NEAR(landed.x, building.x, 0.02f);
        EXPECT_NEAR(landed.y, building.y, 0.02f);
    }
}

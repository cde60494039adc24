/*
 * Checks how the dragon map offers and fills habitats, where it says buildings stand, and what
 * hatching and moving a dragon do. Most tests open a map from a player text put together by the
 * fixture, call MapCoreManager directly, and then ask the buildings manager who lives where.
 * Hatching takes two steps: a node has to be selected among the shown candidates before
 * HatchDragon has a place for the dragon, and a successful placement is announced through
 * ObtainDragonSuccess.
 */
#include "engine/assets/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/popups/dragon_name_popup.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/buildings/base_building.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/model/player_model.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include "../buildings/core_map_fixture.h"

using namespace Velder;

namespace {

class MapCoreManagerTest : public Testing::CoreMapTest {
protected:
    /// Fire habitats (building 10) at the nodes 1, 3 and 17 of the first island, the fire dragon 1 living at node 1;
    /// with `firstLesson` the first lesson is still to come, and starts as the map opens.
    void OpenWithFireHabitats(bool firstLesson = false) {
        std::string player =
            Player(Record(1, 10, 1, Now()) + "," + Record(3, 10, 0, Now()) + "," + Record(17, 10, 0, Now()));
        if (firstLesson) {
            const std::string done = "[20, 21, 22]";
            // Without 22 among the finished entries, the first lesson is still to be done. The
            // searched text must occur in the player exactly as written, since `replace` throws
            // when `find` gives npos.
            player.replace(player.find(done), done.size(), "[20, 21]");
        }
        OpenMap(player);
    }

    // Gives 0 for a dragon without a home, which cannot be mistaken for a habitat here because the
    // nodes used start at 1.
    int HomeOf(int dragonId) const {
        const Ref<BaseBuilding> home = Map()->BuildingsManager->GetBuildingForDragon(dragonId);
        return home ? home->NodeId() : 0;
    }
};

} // namespace

TEST_F(MapCoreManagerTest, ADragonIsOfferedTheEmptyHabitatsOfItsElementAndOnRequestItsOwnHomeLast) {
    OpenWithFireHabitats();
    // Node 1 is a fire habitat too, but dragon 1 lives there, so it is not empty. On request it is
    // added behind 17, not sorted in by number.
    EXPECT_EQ(Map()->FindAllocationsForDragon(1, false), (std::vector<int>{3, 17}));
    EXPECT_EQ(Map()->FindAllocationsForDragon(1, true), (std::vector<int>{3, 17, 1}));
    EXPECT_EQ(Map()->FindAllocationsForDragon(2, true), std::vector<int>{}) << "no water habitat is built";
    EXPECT_EQ(Map()->FindUnlockableBuildingsForDragon(1), std::vector<int>{}) << "every fire node is built";
    EXPECT_FALSE(Map()->FindUnlockableBuildingsForDragon(2).empty());
}

TEST_F(MapCoreManagerTest, TheFixedPlacesHaveTheirOwnPositionsAndANodeWithoutABuildingIsAtTheOrigin) {
    OpenWithFireHabitats();
    const Ref<BuildingsCoreManager> buildings = Map()->BuildingsManager;
    // The negative ids name places with fixed coordinates; for a built node, as in the last check,
    // the position is that of its building.
    EXPECT_EQ(MapCoreManager::GetBuildingPosition(buildings, -1), Vector3(-3.37f, -10.58f, 39.75f));
    EXPECT_EQ(MapCoreManager::GetBuildingPosition(buildings, -2), Vector3(3.13f, -11.57f, 38.76f));
    EXPECT_EQ(MapCoreManager::GetBuildingPosition(buildings, 999), Vector3::Zero) << "no node has that id";
    EXPECT_EQ(MapCoreManager::GetBuildingPosition(buildings, 3), Building(3)->GetTransform()->Position());
}

TEST_F(MapCoreManagerTest, AHatchWithoutAChosenHabitatPlacesNothingAndAnnouncesNothing) {
    OpenWithFireHabitats();
    std::vector<int> announced;
    Object listener;
    // `listener` identifies the subscription. The lambda writes to `announced` by reference, so
    // that list has to outlive any raise.
    Map()->ObtainDragonSuccess.Add(&listener, [&](int dragonId) { announced.push_back(dragonId); });
    // No placement was selected before these calls, so neither has a target: dragon 4 is not added
    // to the player, and dragon 1 stays at node 1.
    Map()->HatchDragon(4);
    Map()->MoveDragon(1);
    RunFrames(2);
    EXPECT_EQ(announced, std::vector<int>{});
    EXPECT_FALSE(hub->PlayerModel->Dragons->GetDragonById(4));
    EXPECT_EQ(HomeOf(1), 1);
}

TEST_F(MapCoreManagerTest, ADragonMovesOnlyIntoABuiltEmptyHabitat) {
    OpenWithFireHabitats();
    Map()->RelocateDragon(1, 2, false);
    EXPECT_EQ(HomeOf(1), 1) << "nothing is built at node 2";
    Map()->RelocateDragon(1, 1, false);
    EXPECT_EQ(HomeOf(1), 1);
    Map()->RelocateDragon(1, 3, false);
    EXPECT_EQ(HomeOf(1), 3);
    // Depends on the move just before it: dragon 1 now fills node 3, so dragon 3 is turned away
    // and dragon 1 is not pushed out.
    Map()->RelocateDragon(3, 3, false);
    EXPECT_EQ(HomeOf(3), 0) << "node 3 is taken";
    EXPECT_EQ(HomeOf(1), 3);
}

TEST_F(MapCoreManagerTest, TheDragonsMapSceneBuildsNothingForAPlayerOfTheStoryMap) {
    OpenNarrativeMap(Player(Record(1, 10, 1, Now())));
    // The player's record has a building at node 1, so its absence below comes from the kind of
    // map the player is on, not from an empty save.
    SceneManager::LoadScene(MapCoreManager::kSceneName);
    RunFrames(3);
    EXPECT_FALSE(Map()->HUDTileMap);
    EXPECT_FALSE(Map()->CameraManager);
    EXPECT_FALSE(Building(1));
}

// Dragon 8 is of fire and nature: a hatched one goes into the fire habitat picked for it and is flown to, and is
// offered its name afterwards, but not while the first lesson runs.
TEST_F(MapCoreManagerTest, AHatchedDragonIsPlacedFocusedAndNamedButNotNamedDuringTheFirstLesson) {
    for (const bool firstLesson : {false, true}) {
        OpenWithFireHabitats(firstLesson);
        ASSERT_EQ(hub->TutorialManager->IsTutorialStarted(), firstLesson);
        EXPECT_EQ(Map()->ShowRenamePopup(), !firstLesson);
        std::vector<int> announced;
        Object listener;
        Map()->ObtainDragonSuccess.Add(&listener, [&](int dragonId) { announced.push_back(dragonId); });
        Map()->ShowBuildingPlacementCandidates({3, 17}, {});
        // Both candidates are empty fire habitats. Picking the second one shows that the selection
        // decides, not the order of the list.
        Map()->OnSelectedPlacement(17);
        Map()->HatchDragon(8);
        EXPECT_EQ(announced, std::vector<int>{8});
        EXPECT_EQ(HomeOf(8), 17);
        // The announcement and the new home are there as soon as HatchDragon returns; the name
        // popup is checked after three seconds, which leaves time for the flight to the habitat.
        RunSeconds(3);
        const auto stack = Tessaro::Dependency::Services::Resolve<Tessaro::GUIControl::UIStackController>();
        EXPECT_EQ(stack->IsStacked<DragonNamePopup>(), !firstLesson) << firstLesson;
        // Clears the popup of the first round, which would otherwise still be stacked in the
        // second, where none is expected.
        while (stack->Count() > 0) {
            stack->PopImmediate();
        }
    }
}

/*
 * Checks which islands count as open, which elements they bring, which one comes next, and how
 * they are placed and opened on a running map. The parsed configuration gives the islands and
 * their order, an IslandsCoreModel holds the ids opened so far, and IslandsCoreManager answers by
 * combining the two. The first tests use a manager without a hub, the load test adds a scene and
 * templates, and the last one runs a full map, where a raised ObtainDragonSuccess makes the
 * manager look for an island to open.
 */
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/data/json/json_attr_parser.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/islands/island_parsers.h"
#include "game/meta/map/islands/islands_core_manager.h"
#include "game/meta/map/islands/islands_core_model.h"
#include "game/meta/map/islands/islands_core_type_model.h"
#include "game/meta/map/islands/ui_island_lock.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/model/player_model.h"
#include "support/engine_test.h"

#include "../buildings/core_map_fixture.h"

using namespace Velder;
using Tessaro::Attributes::JsonAttrParser;

namespace {

// Fire belongs to both island 1 and island 2, so a list that failed to drop repeats would show it
// twice. The rows are in the order that the next and last island are judged by.
constexpr std::string_view kIslands = R"([
    {"id": 1, "asset_key": "Isles/A", "element": "Fire,Nature", "root_position": "1,0,2", "dragons_required": 0},
    {"id": 2, "asset_key": "Isles/B", "element": "Water,Fire", "dragons_required": 2, "egg_reward_id": 5},
    {"id": 3, "asset_key": "../Isles/B", "element": "Ice", "dragons_required": 4, "egg_reward_id": 6}])";

// Wires a manager to a configuration and a list of open islands, with null for its other
// collaborators. The member initialisers run before the constructor body, so `config` and `model`
// exist when the manager is made. The manager shares `model` with the test, which can therefore
// read the effect of a call straight from it.
struct CoreIslands {
    explicit CoreIslands(std::vector<int> unlocked) {
        model->Init(std::move(unlocked));
        manager = Make<IslandsCoreManager>(nullptr, nullptr, nullptr, config, model, nullptr);
    }

    Ref<IslandsCoreTypeModel> config = IslandsCoreTypeModelParser().Parse(JsonAttrParser().ParseString(kIslands));
    Ref<IslandsCoreModel> model = Make<IslandsCoreModel>();
    Ref<IslandsCoreManager> manager;
};

TEST(CoreIslandsTest, OpeningAnIslandKeepsTheOrderAndNeverRepeats) {
    IslandsCoreModel model;
    model.UnlockIsland(2);
    model.UnlockIsland(1);
    model.UnlockIsland(2);
    // The second request for 2 is ignored: it neither adds an entry nor moves 2 behind 1.
    EXPECT_EQ(model.UnlockedIslands, (std::vector<int>{2, 1}));
    EXPECT_TRUE(model.IsUnlocked(1));
    EXPECT_FALSE(model.IsUnlocked(3));
}

TEST(CoreIslandsTest, ElementsOfOpenIslandsAreListedOnceInIslandOrder) {
    // Unlocking order differs from configuration order: the configuration decides.
    CoreIslands islands({2, 1});
    // Island 1 gives Fire and Nature, then island 2 adds Water; its Fire is already listed.
    EXPECT_EQ(islands.manager->GetElementsUnlocked(),
              (std::vector<Element>{Element::Fire, Element::Nature, Element::Water}));
    EXPECT_TRUE(islands.manager->IsIslandUnlocked(2));
    EXPECT_FALSE(islands.manager->IsIslandUnlocked(3));
    // Water comes from island 2 and Nature from island 1: the elements asked for need not share an
    // island, but one closed element, such as Ice below, fails the whole list.
    EXPECT_TRUE(islands.manager->IsElementsUnlocked({Element::Water, Element::Nature}));
    EXPECT_FALSE(islands.manager->IsElementsUnlocked({Element::Water, Element::Ice}));
    EXPECT_TRUE(islands.manager->IsElementsUnlocked({}));
    EXPECT_FALSE(islands.manager->IsElementUnlocked(Element::Ice));
}

TEST(CoreIslandsTest, NoOpenIslandOpensOnlyTheEmptyElementList) {
    CoreIslands islands({});
    EXPECT_TRUE(islands.manager->GetElementsUnlocked().empty());
    EXPECT_TRUE(islands.manager->IsElementsUnlocked({}));
    EXPECT_FALSE(islands.manager->IsElementsUnlocked({Element::Fire}));
    // Without a hub there is nothing to stop listening to.
    islands.manager->Dispose();
}

TEST(CoreIslandsTest, TheNextAndLastIslandsFollowTheConfigurationOrder) {
    CoreIslands islands({3, 1});
    // The next island is the first row not yet open, so 2 is found although 3 is open already. The
    // last one is the furthest open row, 3, even though 1 stands after it in the unlocking list.
    EXPECT_EQ(islands.manager->GetNextIslandToUnlock()->Id, 2);
    EXPECT_EQ(islands.manager->GetLastIslandUnlocked()->Id, 3);
    EXPECT_EQ(islands.manager->GetIslandById(2)->RequiredDragons, 2);
    EXPECT_FALSE(islands.manager->GetIslandById(9));
    CoreIslands none({});
    EXPECT_FALSE(none.manager->GetLastIslandUnlocked());
    CoreIslands all({1, 2, 3});
    EXPECT_FALSE(all.manager->GetNextIslandToUnlock());
    // With nothing left to open, the check changes nothing.
    all.manager->UnlockNewIslandIfNeeded(1);
    EXPECT_EQ(all.model->UnlockedIslands, (std::vector<int>{1, 2, 3}));
}

class CoreIslandsLoadTest : public Testing::EngineTest {
protected:
    // The parent object and the templates have to exist before Load, which hangs the islands under
    // the object of this name and builds them from these assets.
    CoreIslandsLoadTest() {
        Spawn("{}")->SetName("Islands Matrix");
        WriteAsset("resources/Isles/A.yaml", "children:\n  Top: {}\n");
        WriteAsset("resources/Isles/B.yaml", "children:\n  Top: {}\n");
        WriteAsset("resources/GUI_IslandLock_Core.yaml", "CanvasGroup: {}\nUIIslandLock: { _canvasGroup: . }\n");
    }
};

TEST_F(CoreIslandsLoadTest, IslandsStandUnderTheMatrixAndOnlyLockedOnesCarryALockEvenAfterAReload) {
    CoreIslands islands({1});
    // The second pass loads over islands that already stand. The roots are looked up again after
    // each Load, so the checks do not rest on objects from the pass before.
    for (int load = 0; load < 2; ++load) {
        islands.manager->Load();
        const Ref<Transform> first = islands.manager->TryGetIslandRoot(1);
        const Ref<Transform> second = islands.manager->TryGetIslandRoot(2);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->Parent()->Entity()->Name(), "Islands Matrix");
        EXPECT_EQ(first->LocalPosition(), (Vector3{1, 0, 2}));
        EXPECT_FALSE(first->Child(0)->Entity()->GetComponentInChildren<UIIslandLock>(true));
        const Ref<UIIslandLock> lock = second->Child(0)->Entity()->GetComponentInChildren<UIIslandLock>(true);
        ASSERT_TRUE(lock);
        EXPECT_EQ(lock->IslandId(), 2);
        const Ref<Transform> placement = lock->Entity()->GetTransform();
        // The lock's offset and its scale of a hundredth are relative to its parent, so they hold
        // wherever the island itself stands.
        EXPECT_EQ(placement->LocalPosition(), (Vector3{0, 0, -2}));
        EXPECT_NEAR(placement->LocalScale().x, 0.01f, 1e-6f);
        // A template name that leaves the resource folder gives no view.
        EXPECT_FALSE(islands.manager->TryGetIslandRoot(3));
    }
}

class CoreIslandsOnTheMapTest : public Testing::CoreMapTest {};

// Six dragons are as many as the last island needs and more than the second one does: each placement opens one
// island, the next in line, and a map loaded again still hears each placement once.
TEST_F(CoreIslandsOnTheMapTest, EachPlacementOpensTheNextIslandOnlyAReloadedMapHearsItOnceAndADisposedOneNot) {
    std::string player = WithIslandsOpen(Player(""), "[1]");
    const std::string dragons = R"({"id": 3, "level": 1}])";
    // The replaced text ends with the closing bracket of the dragon list, so the three new entries
    // extend that list from three dragons to six. The text must match exactly: on a miss `find`
    // gives npos and `replace` throws.
    player.replace(player.find(dragons), dragons.size(),
                   R"({"id": 3, "level": 1}, {"id": 7, "level": 1}, {"id": 8, "level": 1}, {"id": 13, "level": 1}])");
    OpenMap(player);
    RunSeconds(8);
    const Ref<IslandsCoreModel> opened = hub->PlayerModel->CoreIslands;
    ASSERT_EQ(hub->PlayerModel->Dragons->Count(), 6);
    EXPECT_EQ(opened->UnlockedIslands, (std::vector<int>{1, 2})) << "the map's start opens one island";

    // Takes back the island opened at the start, so that the placements raised below begin from
    // island 1 alone.
    opened->Init({1});
    Map()->IslandsManager->Load();
    Map()->IslandsManager->Load();
    // Six dragons satisfy both remaining islands, so a listener added by each Load would open 2
    // and 3 on this single raise. The result {1, 2} shows that one listener answered.
    Map()->ObtainDragonSuccess.Raise(13);
    EXPECT_EQ(opened->UnlockedIslands, (std::vector<int>{1, 2}));
    Map()->ObtainDragonSuccess.Raise(13);
    EXPECT_EQ(opened->UnlockedIslands, (std::vector<int>{1, 2, 3})) << "six dragons are exactly enough";
    Map()->ObtainDragonSuccess.Raise(13);
    EXPECT_EQ(opened->UnlockedIslands, (std::vector<int>{1, 2, 3}));

    // Disposed, the islands hear placements no more.
    opened->Init({1});
    Map()->IslandsManager->Dispose();
    Map()->ObtainDragonSuccess.Raise(13);
    EXPECT_EQ(opened->UnlockedIslands, std::vector<int>{1});
}

} // namespace

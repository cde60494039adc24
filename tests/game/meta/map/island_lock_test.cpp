#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "framework/collections/extensions/velder_entity_extension.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/islands/islands_core_manager.h"
#include "game/meta/map/islands/ui_island_lock.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include "../buildings/core_map_fixture.h"

#include <string>
#include <utility>
#include <vector>

using namespace Velder;
namespace Extension = Tessaro::Base::VelderEntityExtension;

namespace {

class IslandLockTest : public Testing::CoreMapTest {
protected:
    /// The map with only the first island open: the others stand locked, each under a sign.
    void OpenWithOnlyTheFirstIsland() { OpenMap(WithIslandsOpen(Player(""), "[1]")); }
};

TEST_F(IslandLockTest, ALockedIslandCarriesItsSignWithNameRewardAndDragonsStillNeeded) {
    OpenWithOnlyTheFirstIsland();
    const Ref<IslandsCoreManager> manager = Map()->IslandsManager;
    ASSERT_TRUE(manager);
    const auto text = [](const Ref<UIIslandLock>& lock, const std::string& child) {
        const auto found = Extension::GetChildRecursive(Ref<VelderEntity>(lock->Entity()), child);
        return found ? found->GetComponent<Label>()->Text() : std::string();
    };
    EXPECT_FALSE(manager->TryGetIslandRoot(1)->Entity()->GetComponentInChildren<UIIslandLock>(true));
    for (const auto& [id, needed] : {std::pair{2, "3 / 3"}, std::pair{3, "3 / 6"}}) {
        SCOPED_TRACE(id);
        const Ref<Transform> island = manager->TryGetIslandRoot(id);
        ASSERT_TRUE(island);
        ASSERT_GT(island->ChildCount(), 0);
        const Ref<UIIslandLock> lock = island->Child(0)->Entity()->GetComponentInChildren<UIIslandLock>(true);
        ASSERT_TRUE(lock);
        EXPECT_EQ(lock->IslandId(), id);
        EXPECT_EQ(text(lock, "Label"), needed);
        const std::string name = text(lock, "Name");
        EXPECT_NE(name.find("<sprite="), std::string::npos) << name;
        EXPECT_GT(name.size(), name.find('>') + 1) << "the island is named";
        const auto egg = Extension::GetChildRecursive(Ref<VelderEntity>(lock->Entity()), "Egg");
        ASSERT_TRUE(egg);
        EXPECT_TRUE(egg->GetComponent<Image>()->GetSprite()) << "the reward egg shows";
    }
}

// The signs over locked islands look in every frame at where the HUD's buttons and counters lie; what they keep of
// that holds none of the HUD, so a HUD that is destroyed goes whole, and the signs carry on without one.
TEST_F(IslandLockTest, ADestroyedHudsMarksAreFreedWithItAndTheSignsCarryOn) {
    OpenWithOnlyTheFirstIsland();
    const Ref<HUDTileMap> hud = Map()->HUDTileMap;
    ASSERT_TRUE(hud);
    ASSERT_FALSE(FindObjectsOfType<UIIslandLock>().empty()) << "the map has no locked island to watch the HUD";
    std::vector<Weak<TutorialKeepClear>> marks;
    for (const Ref<TutorialKeepClear>& mark : hud->Entity()->GetComponentsInChildren<TutorialKeepClear>()) {
        marks.emplace_back(mark);
    }
    ASSERT_FALSE(marks.empty());
    RunFrames(2);

    Destroy(hud->Entity());
    RunFrames(2);
    for (const Weak<TutorialKeepClear>& mark : marks) {
        EXPECT_EQ(mark.Get(), nullptr) << "a mark of the destroyed HUD is still held";
    }
}

} // namespace

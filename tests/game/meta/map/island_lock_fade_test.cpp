#include "engine/scene/velder_entity.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/islands/ui_island_lock.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include "../buildings/core_map_fixture.h"

#include <string>
#include <vector>

using namespace Velder;

namespace {

class IslandLockFadeTest : public Testing::CoreMapTest {};

// The signs over locked islands look in every frame at where the HUD's buttons and counters lie; what they keep of
// that holds none of the HUD, so a HUD that is destroyed goes whole, and the signs carry on without one.
TEST_F(IslandLockFadeTest, ADestroyedHudsMarksAreFreedWithItAndTheSignsCarryOn) {
    // Only the first island open: the others stand locked, each under a sign.
    OpenMap(WithIslandsOpen(Player(""), "[1]"));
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

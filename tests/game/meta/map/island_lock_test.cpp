#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/collections/extensions/velder_entity_extension.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/islands/islands_core_manager.h"
#include "game/meta/map/islands/ui_island_lock.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include "../buildings/core_map_fixture.h"

#include <algorithm>
#include <functional>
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

// A still map keeps each sign's fade from one frame to the next: the sign moved under a HUD button or out again, or the
// button moved over it or away, the sign fades or shows as worked out afresh. (The journeys pan the camera and resize
// the screen.)
TEST_F(IslandLockTest, ASignOnAStillMapFadesAndShowsAgainAsWhatCoversItMoves) {
    OpenWithOnlyTheFirstIsland();
    const Ref<HUDTileMap> hud = Map()->HUDTileMap;
    ASSERT_TRUE(hud);
    const Ref<UIIslandLock> lock = FindObjectOfType<UIIslandLock>();
    ASSERT_TRUE(lock);
    const Ref<Transform> sign = lock->GetTransform();
    const Ref<Transform> button = hud->GetTransform()->Find("Buttons/BattleButton");
    ASSERT_TRUE(button);
    const Ref<Camera> camera = Camera::Main();
    // Whether the HUD covers some of the sign or some of it lies off the screen, asked afresh.
    const auto covered = [&] {
        std::vector<Rect> marks;
        for (const Ref<TutorialKeepClear>& mark : hud->Entity()->GetComponentsInChildren<TutorialKeepClear>()) {
            marks.push_back(mark->ScreenArea());
        }
        const bool underTheHud =
            std::ranges::any_of(lock->Entity()->GetComponentsInChildren<TutorialKeepClear>(), [&](const auto& part) {
                return std::ranges::any_of(marks, [&](const Rect& mark) { return mark.Overlaps(part->ScreenArea()); });
            });
        const Rect panel = RectTransformUtility::ScreenRect(*sign.As<RectTransform>());
        const Rect screen = Rect::MinMax({}, Screen::Size());
        return underTheHud || !screen.Holds(panel);
    };
    const auto name = [&] { return sign->Find("Name")->Entity()->GetComponent<TutorialKeepClear>()->ScreenArea(); };
    const auto alpha = [&] { return sign->Find("Name")->Entity()->GetComponent<CanvasGroup>()->alpha; };
    // The sign's own place, and a point in the world at its distance that the camera shows at a screen point.
    const Vector3 signAt = sign->Position();
    const float depth = camera->WorldToScreenPoint(signAt).z;
    const auto worldAt = [&](Vector2 screen) { return camera->ScreenToWorldPoint({screen, depth}); };
    const Vector3 buttonAt = button->LocalPosition();
    const struct {
        const char* change;
        std::function<void()> make;
        bool hidden;
    } cases[] = {
        {"the sign moved under the play button",
         [&] { sign->SetPosition(worldAt(RectTransformUtility::ScreenRect(*button.As<RectTransform>()).Center())); },
         true},
        {"the sign moved back", [&] { sign->SetPosition(signAt); }, false},
        {"the play button moved over the sign's name",
         [&] {
             const Rect onScreen = RectTransformUtility::ScreenRect(*button.As<RectTransform>());
             const float pixelsPerUnit = onScreen.width / button.As<RectTransform>()->GetRect().width;
             button->SetLocalPosition(buttonAt + Vector3((name().Center() - onScreen.Center()) / pixelsPerUnit, 0));
         },
         true},
        {"the play button moved back", [&] { button->SetLocalPosition(buttonAt); }, false},
    };
    RunFrames(30);
    ASSERT_FALSE(covered()) << "the sign starts under the HUD";
    ASSERT_EQ(alpha(), 1);
    for (const auto& [change, make, hidden] : cases) {
        SCOPED_TRACE(change);
        make();
        RunSeconds(0.5f);
        ASSERT_EQ(covered(), hidden) << "the case does not do what it says";
        EXPECT_EQ(alpha(), hidden ? 0 : 1);
    }
}

} // namespace

#include "dragon_hub_test.h"

#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "game/meta/dragons/breedingscreen/dummy_points_breeding_view.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/widgets/animation_discovering_dragon.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "support/screen_extent.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace Velder;
using Side = ScreenControllerBreedingView::SidePosition;

namespace {

/// Coral (7) is owned, with Ember (1) to breed with, and a Coral egg lies ready in the hatchery: the hatchery can
/// present Coral as it presents a new dragon, and the breeding screen can show the same Coral as a parent.
constexpr const char* kPlayer = R"({"resources": {"c": 500, "f": 50},
    "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0},
                {"id": 7, "level": 1, "feed_step": 0}],
    "hatching": {"dragonHatchingId": 7, "hatchingFinishTimestamp": 1000}, "core_islands": [1]})";

/// Its height against the screen's shorter side.
float AgainstTheScreen(const Rect& drawn) {
    const Vector2 screen = Screen::Size();
    return drawn.height / std::min(screen.x, screen.y);
}

class HatcheryRevealSizeTest : public DragonHubTests::DragonHubTest {
protected:
    HatcheryRevealSizeTest() { hub = Hub(kPlayer, "narrative"); }

    static std::string Named(const Size& shape) {
        return std::to_string(shape.first) + "x" + std::to_string(shape.second);
    }

    /// What an entity's model draws, in pixels from the bottom left, as the camera that draws it shows it.
    static Rect DrawnModel(const Ref<VelderEntity>& point) {
        Testing::Extent drawn{CameraDrawing(point)};
        drawn.AddDrawn(point);
        return drawn.Area();
    }

    const std::vector<Size> shapes{{1280, 720}, {1920, 1080}, {2560, 1440}, {1024, 768}, {720, 1280}};

    Ref<PlayerManager> hub;
};

} // namespace

// The dragon that the hatchery reveals stands over two fifths of the screen's shorter side tall, at least as large as
// the same dragon stands as a parent on the breeding screen, at every shape, and it stands whole on the screen above
// the panel that presents it, clear of the panel's name, description and Claim button.
TEST_F(HatcheryRevealSizeTest, TheRevealedDragonStandsAsLargeAsOnTheBreedingScreenAboveItsPanel) {
    std::map<std::string, float> revealed;
    {
        const Ref<ScreenControllerHatchingView> screen = PopupCreationUtils::CreateHatchingScreen();
        screen->Init();
        RunFrames(30);
        screen->ForceHatchingAnimation();
        RunSeconds(13);
        const Ref<AnimationDiscoveringDragon> stage = screen->GetComponentInChildren<AnimationDiscoveringDragon>();
        ASSERT_TRUE(stage);
        const Ref<VelderEntity> panel = screen->GetTransform()->Find("Unlocked")->Entity();
        ASSERT_TRUE(panel->IsActiveInHierarchy());
        for (const Size& shape : shapes) {
            Screen::SetResolution(shape.first, shape.second);
            RunFrames(2);
            const Rect dragon = DrawnModel(stage->DummyDragonPoint);
            const Rect presented = Testing::DrawnUiArea(panel);
            const Vector2 whole = Screen::Size();
            revealed[Named(shape)] = AgainstTheScreen(dragon);
            EXPECT_GT(AgainstTheScreen(dragon), 0.4f) << Named(shape);
            // Its feet may stand on the rim of the ribbon that names it, no lower; what the panel says and its
            // button it leaves whole.
            const float rim = 0.03f * std::min(whole.x, whole.y);
            EXPECT_GE(dragon.y, presented.YMax() - rim) << "the dragon over its panel at " << Named(shape);
            const Rect name = Testing::DrawnUiArea(panel->GetTransform()->Find("Ribbon/Title")->Entity());
            EXPECT_GE(dragon.y, name.YMax() - rim) << "the dragon over its name at " << Named(shape);
            for (const char* part : {"Content/Elements", "Content/Description", "Content/Continue"}) {
                const Rect text = Testing::DrawnUiArea(panel->GetTransform()->Find(part)->Entity());
                EXPECT_GT(text.width, 0) << part;
                EXPECT_FALSE(dragon.Overlaps(text)) << part << " at " << Named(shape);
            }
            EXPECT_TRUE(dragon.x >= 0 && dragon.XMax() <= whole.x && dragon.YMax() <= whole.y) << Named(shape);
            EXPECT_TRUE(presented.y >= 0 && presented.x >= 0 && presented.XMax() <= whole.x) << Named(shape);
        }
        Screen::SetResolution(1280, 720);
        screen->OnClose();
        RunFrames(5);
    }

    const Ref<ScreenControllerBreedingView> breeding = PopupCreationUtils::CreateBreedingScreen();
    breeding->Init(hub, nullptr);
    RunFrames(30);
    breeding->OnDragonSelected(Side::LEFT, 7);
    breeding->OnDragonSelected(Side::RIGHT, 1);
    RunSeconds(2);
    const Ref<DummyPointsBreedingView> scene = FindObjectOfType<DummyPointsBreedingView>();
    ASSERT_TRUE(scene);
    ASSERT_GT(scene->DummyPointLeft->ChildCount(), 0);
    for (const Size& shape : shapes) {
        Screen::SetResolution(shape.first, shape.second);
        RunFrames(2);
        const float parent = AgainstTheScreen(DrawnModel(scene->DummyPointLeft->Entity()));
        ASSERT_GT(parent, 0.1f) << Named(shape);
        EXPECT_GE(revealed[Named(shape)] / parent, 0.97f)
            << "revealed " << revealed[Named(shape)] << ", a parent " << parent << " at " << Named(shape);
    }
    Screen::SetResolution(1280, 720);
}

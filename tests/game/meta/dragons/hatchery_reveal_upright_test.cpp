#include "dragon_hub_test.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/device/locale/i_localization_manager.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/widgets/animation_discovering_dragon.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "support/screen_extent.h"

#include <algorithm>
#include <string>

using namespace Velder;

namespace {

constexpr const char* kPlayer = R"({"resources": {"c": 500, "f": 50},
    "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
    "hatching": {"dragonHatchingId": 7, "hatchingFinishTimestamp": 1000}, "core_islands": [1]})";

class HatcheryRevealUprightTest : public DragonHubTests::DragonHubTest {
protected:
    HatcheryRevealUprightTest() { hub = Hub(kPlayer, "narrative"); }

    /// The hatchery with Coral's egg ready, its cinematic played up to the panel that presents Coral.
    Ref<ScreenControllerHatchingView> Reveal(float turnUprightAt = -1) {
        const Ref<ScreenControllerHatchingView> screen = PopupCreationUtils::CreateHatchingScreen();
        screen->Init();
        RunFrames(30);
        screen->ForceHatchingAnimation();
        for (float clock = 0; clock < 13; clock += Step) {
            if (turnUprightAt >= 0 && clock >= turnUprightAt && Screen::Width() > Screen::Height()) {
                Screen::SetResolution(720, 1280);
            }
            RunFrames(1);
        }
        stage = screen->GetComponentInChildren<AnimationDiscoveringDragon>();
        return screen;
    }

    /// The revealed dragon as the screen draws it, in pixels from the bottom left.
    Rect Dragon() const {
        const Ref<VelderEntity> point = stage->DummyDragonPoint;
        Testing::Extent drawn{CameraDrawing(point)};
        drawn.AddDrawn(point);
        return drawn.Area();
    }

    Rect Panel(const Ref<ScreenControllerHatchingView>& screen) const {
        return Testing::DrawnUiArea(screen->GetTransform()->Find("Unlocked")->Entity());
    }

    /// The dragon's height against the screen's shorter side, and its foot's height against the screen's height.
    static std::pair<float, float> Standing(const Rect& drawn) {
        const Vector2 screen = Screen::Size();
        return {drawn.height / std::min(screen.x, screen.y), drawn.y / screen.y};
    }

    Ref<PlayerManager> hub;
    Ref<AnimationDiscoveringDragon> stage;
};

} // namespace

// Upright, the hatched dragon stands as large against the screen's width as across against its height, at the same
// height of the glade, and the panel that presents it stands right under it as across: at the canvas's scale it would
// stand at three quarters of that, small in a tall sky, with the panel far below at the screen's foot. At 4:3 it stands
// as large against the height as at 16:9, not smaller over the glade with a gap above its panel. A reveal that begins
// across and ends upright is framed as one that begins upright, and turning back across puts it all where it was.
TEST_F(HatcheryRevealUprightTest, UprightTheHatchedDragonFillsTheWidthAsItFillsTheHeightAcross) {
    const auto languages = Tessaro::Dependency::Services::Resolve<Tessaro::Locale::ILocalizationManager>();
    const Ref<ScreenControllerHatchingView> screen = Reveal();
    ASSERT_TRUE(stage);
    ASSERT_TRUE(screen->GetTransform()->Find("Unlocked")->Entity()->IsActiveInHierarchy());
    const Rect acrossDragon = Dragon();
    const Ref<RectTransform> point = stage->DummyDragonPoint->GetComponent<RectTransform>();
    const Vector2 acrossPlace = point->AnchoredPosition();
    const Vector3 acrossScale = point->LocalScale();
    const auto [size, foot] = Standing(acrossDragon);
    ASSERT_GT(size, 0.2f);
    const float gap = (acrossDragon.y - Panel(screen).YMax()) / 720;
    const auto expectAsAcross = [&](const Ref<ScreenControllerHatchingView>& shown, const std::string& shape) {
        const Rect dragon = Dragon();
        const Rect panel = Panel(shown);
        const auto [seenSize, seenFoot] = Standing(dragon);
        EXPECT_NEAR(seenSize / size, 1, 0.1f) << shape;
        EXPECT_NEAR(seenFoot, foot, 0.02f) << shape;
        const Vector2 whole = Screen::Size();
        EXPECT_NEAR((dragon.y - panel.YMax()) / std::min(whole.x, whole.y), gap, 0.05f)
            << "the panel under it, " << shape;
        EXPECT_TRUE(panel.y >= 0 && panel.x >= 0 && panel.XMax() <= whole.x) << "the panel whole, " << shape;
        EXPECT_TRUE(dragon.YMax() <= whole.y && dragon.x >= 0 && dragon.XMax() <= whole.x) << shape;
        EXPECT_EQ(Testing::TextsSmallerThan(shown->Entity(), 14), std::vector<std::string>{}) << shape;
    };
    for (const char* language : {"en", "es"}) {
        languages->SetCurrentLanguage(language);
        for (const auto& [width, height] :
             std::vector<Size>{{720, 1280}, {1080, 1920}, {768, 1024}, {1125, 2436}, {1024, 768}}) {
            Screen::SetResolution(width, height);
            RunFrames(2);
            expectAsAcross(screen,
                           language + std::string(" at ") + std::to_string(width) + "x" + std::to_string(height));
        }
        Screen::SetResolution(1280, 720);
        RunFrames(2);
        EXPECT_EQ(point->AnchoredPosition(), acrossPlace) << "back across";
        EXPECT_EQ(point->LocalScale(), acrossScale) << "back across";
    }
    languages->SetCurrentLanguage("en");
    Shoot("hatchery_reveal_upright", {{720, 1280}, {1080, 1920}, {768, 1024}, {1024, 768}});
    screen->OnClose();
    RunFrames(5);

    // Turned upright while the egg falls through the sky, before the glade rises.
    const Ref<ScreenControllerHatchingView> turned = Reveal(7);
    ASSERT_EQ(Screen::Width(), 720);
    expectAsAcross(turned, "turned upright on the way");
    Screen::SetResolution(1280, 720);
}

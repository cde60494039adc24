/*
 * Checks when the HUD shows, hides or clears the way as views are pushed onto the GUI stack and
 * popped off it, and that a camera of its own draws it. Cases change the stack, let frames pass so
 * that the HUD can respond, and then read its active flag or the screen rectangles of its
 * counters. The fixture's HUD has already lived through a frame when a test begins; the case about
 * a popup opened together with the HUD therefore destroys it and makes its own.
 */
#include "../../gui_test.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/layers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/window/offscreen_context.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "framework/ui/control/views/ui_view_controller.h"
#include "game/meta/hud/hud_buttons.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/scenery/velder_entity_utils.h"

#include <cstdlib>
#include <string>
#include <utility>

using namespace Velder;
using namespace Tessaro::GUIControl;

namespace {

class MapHudTest : public Testing::GuiTest {
protected:
    MapHudTest() {
        hud = VelderEntityUtils::SpawnPrefabResource<HUDTileMap>("GUI_HUD");
        // Lets the HUD start up before a test touches the stack.
        RunFrames(1);
    }

    // Returns a view that is not on the stack yet; the caller pushes it.
    Ref<UIViewController> View(bool fullScreen) {
        const Ref<UIViewController> view =
            Spawn("base: Widgets/Screen\nUIViewController: {}")->GetComponent<UIViewController>();
        view->IsFullScreen = fullScreen;
        return view;
    }

    Ref<HUDTileMap> hud;
};

TEST_F(MapHudTest, AFullScreenViewHidesTheHUDUntilTheLastOneCloses) {
    ASSERT_TRUE(hud->Entity()->IsActiveSelf());
    stack->PushImmediate(View(true));
    RunFrames(1);
    EXPECT_FALSE(hud->Entity()->IsActiveSelf());
    stack->PushImmediate(View(true));
    RunFrames(1);
    // One of the two full-screen views is still open after this, so a HUD that came back at the
    // first pop would fail the next check.
    stack->PopImmediate();
    RunFrames(1);
    EXPECT_FALSE(hud->Entity()->IsActiveSelf());
    stack->PopImmediate();
    RunFrames(1);
    EXPECT_TRUE(hud->Entity()->IsActiveSelf());
}

TEST_F(MapHudTest, TheSettingsButtonTappedAgainWhileTheSettingsShowLeavesThemOnTheStackOnce) {
    // Whatever brings the HUD back over the settings, a second tap on its button must not push them again.
    const Ref<Transform> button = hud->GetTransform()->Find("Buttons/SettingsButton");
    ASSERT_TRUE(button);
    const Ref<HUDSettingsButton> settings = button->Entity()->GetComponent<HUDSettingsButton>();
    ASSERT_TRUE(settings);
    settings->OnClick();
    // Gives the settings time to open, so that the second tap meets them already on the stack.
    RunFrames(30);
    settings->OnClick();
    RunFrames(30);
    EXPECT_EQ(stack->Count(), 1);
    // A single pop has to empty the stack and bring the HUD back; settings pushed twice would
    // leave one view behind.
    stack->PopImmediate();
    RunFrames(1);
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_TRUE(hud->Entity()->IsActiveSelf());
}

TEST_F(MapHudTest, APopupThatLeavesTheMapInSightKeepsTheHUD) {
    stack->PushImmediate(View(false));
    RunFrames(1);
    EXPECT_TRUE(hud->Entity()->IsActiveSelf());
}

// A map opens the lives popup in the same frame as it makes its HUD, when a level was left with the last life gone:
// the HUD, which listened to the stack only from its first frame, kept its counters over the popup's ribbon and its
// title "Lives". On both maps, across and upright, none of the counters may show over the ribbon.
TEST_F(MapHudTest, APopupOpenedInTheFrameThatMakesTheHUDKeepsTheCountersOffItsRibbonAtEveryShape) {
    // Clears away the fixture's HUD, so that the only one present is the one made together with
    // the popup.
    Destroy(hud->Entity());
    RunFrames(1);
    for (const char* hudTemplate : {"GUI_HUD", "GUI_HUDCore"}) {
        const Ref<UIViewController> popup = Instantiate(Resources::Load<VelderEntity>("NotEnoughPopups/NotEnoughLives"))
                                                ->GetComponent<UIViewController>();
        ASSERT_TRUE(popup);
        // No frame may run between making the HUD and pushing the popup: with one, the HUD would
        // have started first, and the case would no longer cover a popup that beats it to the
        // stack.
        const Ref<HUDTileMap> late = VelderEntityUtils::SpawnPrefabResource<HUDTileMap>(hudTemplate);
        stack->PushImmediate(popup);
        const Ref<Transform> ribbon = popup->GetTransform()->Find("Frame/Ribbon");
        const Ref<Transform> bar = late->GetTransform()->Find("ResourceBar");
        ASSERT_TRUE(ribbon && bar) << hudTemplate;
        for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}, {720, 1280}, {540, 960}}) {
            Screen::SetResolution(width, height);
            // Lets the layout take up the new resolution before the rectangles are read, which is
            // also why the ribbon is measured again for each shape.
            RunFrames(2);
            const std::string shape = std::to_string(width) + "x" + std::to_string(height);
            const Rect title = RectTransformUtility::ScreenRect(*ribbon.As<RectTransform>());
            for (const Ref<Transform>& counter : bar->Children()) {
                // A hidden counter cannot cover the ribbon, so hiding the counters or the whole
                // HUD satisfies the check as well as moving them.
                if (counter->Entity()->IsActiveInHierarchy()) {
                    EXPECT_FALSE(RectTransformUtility::ScreenRect(*counter.As<RectTransform>()).Overlaps(title))
                        << hudTemplate << ": " << counter->Entity()->Name() << " over the ribbon at " << shape;
                }
            }
        }
        // The second template then starts from the same shape as the first.
        Screen::SetResolution(1280, 720);
        stack->PopImmediate();
        RunFrames(1);
        // Without this check, a HUD that hid for the popup and never returned would pass.
        EXPECT_TRUE(late->Entity()->IsActiveSelf())
            << hudTemplate << ": the HUD stays hidden once the popup has closed";
        Destroy(late->Entity());
        RunFrames(1);
    }
}

} // namespace

namespace {

TEST_F(MapHudTest, TheHUDIsDrawnByItsUICameraOverTheMap) {
    SceneManager::LoadScene("MainScene");
    RunFrames(1);
    const auto map = VelderEntityUtils::SpawnPrefabResource<HUDTileMap>("GUI_HUD");
    // Hands over the camera manager of the scene just loaded; the frames after it let the HUD set
    // up its camera before the check.
    map->SetCameraManager(FindObjectOfType<CameraManager>());
    RunFrames(2);
    ASSERT_TRUE(map->Camera());
    EXPECT_TRUE(map->Camera()->cullingMask.Contains(Layers::NameToLayer("GUILevel1")));
    // Pictures are optional: unless the variable names a folder, the test ends with the checks
    // above and writes nothing.
    if (const char* folder = std::getenv("ZARN_SHOTS")) {
        OffscreenContext::Ensure();
        RunFrames(2);
        SaveScreenshot(Format("{0}/map_hud_camera.png", folder));
    }
}

} // namespace

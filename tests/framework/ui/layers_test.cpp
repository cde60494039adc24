/*
 * Checks how the layers controller hands each shown view a camera, a layer and a sorting order,
 * and how it shares them out again when views, 3D objects or scenes come and go. Views find the
 * controller through a static default, which the fixture sets before a test shows any view and
 * clears afterwards. Most tests show views and then read the outcome back as one short text of
 * camera, layer and order. The rest cover fitting world-space views to a camera, fog in the 3D
 * camera and the safe area.
 */
#include "engine/core/maths/maths.h"
#include "engine/render/camera.h"
#include "engine/render/debug_lines.h"
#include "engine/render/render_settings.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/layers.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/offscreen_context.h"
#include "framework/ui/control/layers/ui_3d_camera.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/layers/ui_safe_area_view.h"
#include "ui_test.h"

#include <cmath>

using namespace Velder;
using namespace Tessaro::GUIControl;
using namespace UiTests;

namespace {

// Four cameras are stacked by depth, with a separate one on top. Only Second is GUI3D, and this
// shapes the expected results: a view with 3D objects draws on First and its objects on Second, so
// the next view starts at Third. The fixture's name hides the engine's own Layers, which is why
// that one is written with its namespace.
class Layers : public ViewTest {
protected:
    Layers() {
        root = Spawn(R"(
name: Cameras
UILayersController:
  _cameras:
    - { camera: First, layerName: GUILevel1, cameraType: GUI2D, depth: 10 }
    - { camera: Second, layerName: GUILevel2, cameraType: GUI3D, depth: 11 }
    - { camera: Third, layerName: GUILevel3, cameraType: GUI2D, depth: 12 }
    - { camera: Fourth, layerName: GUILevel4, cameraType: GUI2D, depth: 13 }
  _cameraUITop: { camera: Top, layerName: GUILayerTop, cameraType: UI_TOP, depth: 20 }
children:
  First: { Camera: { orthographic: true } }
  Second: { Camera: {} }
  Third: { Camera: { orthographic: true } }
  Fourth: { Camera: { orthographic: true } }
  Top: { Camera: { orthographic: true } }
)");
        layers = root->GetComponent<UILayersController>();
        // Views reach the controller through this static, so it must be set before any is shown.
        // The destructor clears it, or it would carry over into the next test.
        UIViewController::DefaultLayersController = layers;
    }
    ~Layers() override { UIViewController::DefaultLayersController = nullptr; }

    // The name must be that of a direct child of the root, such as "First".
    Ref<Camera> CameraNamed(std::string_view name) const {
        return root->GetTransform()->Find(name)->Entity()->GetComponent<Camera>();
    }

    // Expects a child called "Canvas". The views from ShowFullScreenView carry the canvas on their
    // own entity and do not fit here.
    static Ref<Canvas> CanvasOf(const Ref<UIViewController>& view) {
        return view->GetTransform()->Find("Canvas")->Entity()->GetComponent<Canvas>();
    }

    // Puts the outcome into one text: "Third/GUILevel3/1" means the camera Third, a canvas on the
    // layer GUILevel3 and sorting order 1.
    std::string Drawing(const Ref<UIViewController>& view) const {
        const Ref<Canvas> canvas = CanvasOf(view);
        return canvas->WorldCamera()->Name() + "/" + Velder::Layers::LayerToName(canvas->Entity()->Layer()) + "/" +
               std::to_string(canvas->SortingOrder());
    }

    /// A view in the world as large as the screen, shown.
    Ref<TestScreen> ShowFullScreenView() {
        const Ref<TestScreen> world = Spawn(R"(
RectTransform: { size: [1280, 720] }
Canvas: { renderMode: WorldSpace }
TestScreen: {}
)")
                                          ->GetComponent<TestScreen>();
        world->ShowImmediate();
        return world;
    }

    Ref<VelderEntity> root;
    Ref<UILayersController> layers;
};

TEST_F(Layers, CamerasDrawOnlyTheirOwnLayerOverTheOnesBelow) {
    const Ref<Camera> first = CameraNamed("First");
    // With no view shown yet, the first camera is already on and the later ones wait until a view
    // needs them.
    EXPECT_TRUE(first->Entity()->IsActiveSelf());
    EXPECT_FALSE(CameraNamed("Third")->Entity()->IsActiveSelf());
    EXPECT_EQ(first->cullingMask, LayerMask::Of({"GUILevel1"}));
    EXPECT_EQ(first->clearFlags, CameraClearFlags::Depth);
    EXPECT_EQ(first->depth, 10);
    EXPECT_TRUE(CameraNamed("Second")->Entity()->GetComponent<UI3DCamera>());
    EXPECT_EQ(layers->GetCameraDataByLayer(Velder::Layers::NameToLayer("GUILevel3"))->Depth, 12);
    // The top camera is kept apart from the list, so the ordinary lookup finds nothing for its
    // layer.
    EXPECT_FALSE(layers->GetCameraDataByLayer(Velder::Layers::NameToLayer("GUILayerTop")));
    EXPECT_TRUE(layers->GetCameraDataTopByLayer(Velder::Layers::NameToLayer("GUILayerTop")));
}

TEST_F(Layers, AnEmptyEntryInTheCameraListIsPassedOver) {
    const Ref<VelderEntity> other = Spawn(R"(
name: Gapped
UILayersController:
  _cameras:
    - ~
    - { camera: Only, layerName: GUILevel5, cameraType: GUI2D, depth: 30 }
children:
  Only: { Camera: { orthographic: true } }
)");
    const Ref<UILayersController> gapped = other->GetComponent<UILayersController>();
    // The gap does not count as the first camera: Only, which comes after it, is switched on just
    // as First is in the fixture.
    EXPECT_TRUE(other->GetTransform()->Find("Only")->Entity()->IsActiveSelf());
    EXPECT_EQ(gapped->GetCameraDataByLayer(Velder::Layers::NameToLayer("GUILevel5"))->Depth, 30);
    EXPECT_FALSE(gapped->GetCameraDataByLayer(Velder::Layers::NameToLayer("GUILevel1")));
}

TEST_F(Layers, ALaterViewDrawsAboveThe3DObjectsOfTheOneBefore) {
    const Ref<TestScreen> screen = View("Breeding");
    // Tail is inactive so that the test can tell whether the layer is handed on to inactive
    // children as well.
    const Ref<VelderEntity> dragon = Spawn("name: Dragon\nchildren: { Wing: {}, Tail: { active: false } }");
    screen->Add3DContainer(dragon);
    screen->ShowImmediate();
    const Ref<TestPopup> popup = View<TestPopup>("Info");
    popup->ShowImmediate();

    EXPECT_EQ(Drawing(screen), "First/GUILevel1/0");
    EXPECT_EQ(Velder::Layers::LayerToName(dragon->Layer()), "GUILevel2");
    EXPECT_EQ(Velder::Layers::LayerToName(dragon->GetTransform()->Find("Wing")->Entity()->Layer()), "GUILevel2");
    // An inactive child is passed over and keeps its layer, while the active Wing moves along with
    // the dragon.
    EXPECT_EQ(dragon->GetTransform()->Find("Tail")->Entity()->Layer(), Velder::Layers::Default);
    // The popup skips Second, which now draws the dragon; on a camera below that, it would lie
    // behind the dragon. Its order is 1 because the screen's canvas took 0.
    EXPECT_EQ(Drawing(popup), "Third/GUILevel3/1");
    EXPECT_TRUE(CameraNamed("Second")->Entity()->IsActiveSelf());

    // Once the dragon is gone, the popup moves down to the camera that the screen has.
    Destroy(dragon);
    RunFrames(1);
    // The camera changes but the order does not: the popup is still the second canvas, now on the
    // same camera as the screen.
    EXPECT_EQ(Drawing(popup), "First/GUILevel1/1");
    EXPECT_FALSE(CameraNamed("Third")->Entity()->IsActiveSelf());

    popup->HideImmediate();
    screen->HideImmediate();
    EXPECT_FALSE(CameraNamed("Second")->Entity()->IsActiveSelf());
}

TEST_F(Layers, AWorldSpaceViewKeepsIts3DObjectsAndPushesTheNextViewOn) {
    const Ref<TestScreen> world = View("World");
    CanvasOf(world)->SetRenderMode(RenderMode::WorldSpace);
    const Ref<VelderEntity> island = Spawn("name: Island");
    world->Add3DContainer(island);
    world->ShowImmediate();
    const Ref<TestPopup> popup = View<TestPopup>("Info");
    popup->ShowImmediate();
    // In world space the objects share the view's own layer instead of moving to Second, yet the
    // popup still goes on to Third.
    EXPECT_EQ(Velder::Layers::LayerToName(island->Layer()), "GUILevel1");
    EXPECT_EQ(Drawing(popup), "Third/GUILevel3/1");

    // Every refresh does the same, though the world view keeps its camera.
    View<TestPopup>("Tip")->ShowImmediate();
    EXPECT_EQ(Drawing(popup), "Third/GUILevel3/1");
}

TEST_F(Layers, AWorldSpaceViewIsStretchedToFillItsCamerasView) {
    const Ref<TestScreen> world = ShowFullScreenView();
    EXPECT_EQ(world->GetTransform()->Position(), (Vector3{0, 0, 10}));
    // An orthographic size of 5 sees ten units of height.
    const float scale = 10.f / 720;
    // 10 / 720 is about 0.0139 units to a pixel, so the view's 720 becomes 10 units high and its
    // 1280 about 17.8 wide.
    EXPECT_NEAR(world->GetTransform()->LocalScale().x, scale, 1e-6);
    EXPECT_NEAR(world->GetTransform()->LocalScale().y, scale, 1e-6);
    EXPECT_NEAR(world->GetTransform()->LocalScale().z, scale, 1e-6);

    // The fitting is done when a view is shown, so the view is hidden, its scale reset to one and
    // then shown again; a scale still at one proves that nothing was fitted.
    world->HideImmediate();
    world->WorldSpaceFullScreen = false;
    world->GetTransform()->SetLocalScale(Vector3::One);
    world->ShowImmediate();
    EXPECT_EQ(world->GetTransform()->LocalScale(), Vector3::One);
}

TEST_F(Layers, APerspectiveCameraIsFilledWithHalfItsViewsHeightAtTheCamerasDepth) {
    const Ref<VelderEntity> other = Spawn(R"(
name: Perspective
UILayersController:
  _cameras: [{ camera: Eye, layerName: GUILevel6, cameraType: GUI2D, depth: 10 }]
children:
  Eye: { Camera: { orthographic: false, fieldOfView: 60 } }
)");
    // Replaces the fixture's controller for this test; the destructor clears the default whichever
    // controller it holds.
    UIViewController::DefaultLayersController = other->GetComponent<UILayersController>();
    const Ref<TestScreen> world = ShowFullScreenView();
    EXPECT_EQ(world->GetTransform()->Position(), (Vector3{0, 0, 10}));
    // Half of the 60 degree view gives tan(30) * 10, about 5.77 units at depth 10, so the scale is
    // about 0.0080. The whole height would be twice that.
    const float scale = std::tan(30 * Maths::DegToRad) * 10 / 720;
    EXPECT_NEAR(world->GetTransform()->LocalScale().x, scale, 1e-6);
    EXPECT_NEAR(world->GetTransform()->LocalScale().y, scale, 1e-6);
}

TEST_F(Layers, SortingOrdersFollowTheCanvasesInTheOrderTheyAppearedAtEveryRefresh) {
    const Ref<TestScreen> pair = Spawn(R"(
name: Pair
TestScreen: {}
children:
  Back: { Canvas: {} }
  Front: { Canvas: {}, children: { Inner: { Canvas: {} } } }
)")
                                     ->GetComponent<TestScreen>();
    const Ref<TestPopup> popup = View<TestPopup>("Info");
    // Collects the orders of the pair's canvases, followed by that of the popup.
    const auto orders = [&] {
        std::vector<int> all;
        for (const Ref<Canvas>& canvas : UILayersController::GetCanvasFromElement(pair->Entity())) {
            all.push_back(canvas->SortingOrder());
        }
        all.push_back(CanvasOf(popup)->SortingOrder());
        return all;
    };
    pair->ShowImmediate();
    popup->ShowImmediate();
    // Three numbers stand for four canvases: Back has 0, Front 1 and the popup 2. Inner lies
    // within Front's canvas and is not listed.
    EXPECT_EQ(orders(), (std::vector<int>{0, 1, 2}));
    // Showing another view refreshes them all; the numbering must start again from 0 and not go on
    // from the last value.
    View<TestPopup>("Tip")->ShowImmediate();
    EXPECT_EQ(orders(), (std::vector<int>{0, 1, 2}));
}

TEST_F(Layers, OnTopViewsTakeTheTopCameraAndTheirOwnOrders) {
    const Ref<TestScreen> screen = View("Map");
    const Ref<TestPopup> toast = View<TestPopup>("Toast", "{ IsOnTop: true }");
    screen->ShowImmediate();
    toast->ShowImmediate();
    // Orders on the top camera start at 100, apart from the 0, 1, 2 of ordinary views.
    EXPECT_EQ(Drawing(toast), "Top/GUILayerTop/100");
    const Ref<VelderEntity> top = CameraNamed("Top")->Entity();
    EXPECT_TRUE(top->IsActiveSelf());

    // The screen asks for the top camera and lets it go while the toast still uses it, so the
    // camera must stay on until the toast is hidden as well.
    layers->EnableCameraTop(screen->Entity());
    layers->DisableCameraTop(screen->Entity());
    EXPECT_TRUE(top->IsActiveSelf());
    toast->HideImmediate();
    EXPECT_FALSE(top->IsActiveSelf());

    layers->EnableCameraTop(screen->Entity());
    // Showing a view triggers a refresh, which must not switch off a camera that the screen has
    // asked for by hand.
    View<TestPopup>("Tip")->ShowImmediate();
    EXPECT_TRUE(top->IsActiveSelf());
    // The forced form switches the camera off although the screen has not let go of it.
    layers->ForceDisableCamera();
    EXPECT_FALSE(top->IsActiveSelf());
}

TEST_F(Layers, ADisplayedSceneHidesTheViewsBehindIt) {
    const Ref<TestScreen> map = View("Map");
    map->ShowImmediate();
    const Ref<VelderEntity> scene = Spawn("name: Cutscene");
    layers->DisplayScene(scene);
    EXPECT_FALSE(CanvasOf(map)->IsEnabled());
    const Ref<TestPopup> dialogue = View<TestPopup>("Dialogue");
    dialogue->ShowImmediate();
    // The map is hidden behind the scene and takes up neither camera nor order, so the dialogue
    // starts at First with 0.
    EXPECT_EQ(Drawing(dialogue), "First/GUILevel1/0");
    // Displaying the same scene twice is not counted: a single null below is enough to bring the
    // map back.
    layers->DisplayScene(scene);

    // Null stands for no scene. The views shown before the scene return, and the dialogue that was
    // opened over it is hidden.
    layers->DisplayScene(nullptr);
    EXPECT_TRUE(CanvasOf(map)->IsEnabled());
    EXPECT_FALSE(CanvasOf(dialogue)->IsEnabled());
    // Once its scene is removed, the dialogue is no longer tied to it and becomes visible again.
    layers->RemoveScene(scene);
    EXPECT_TRUE(CanvasOf(dialogue)->IsEnabled());
}

/// Notes whether there was fog while its camera drew.
class FogWitness final : public VelderBehaviour {
public:
    // Starts as true so that the test fails if the camera never calls OnPreRender.
    bool sawFog = true;

private:
    void OnPreRender() override { sawFog = RenderSettings::fog; }
};

TEST_F(Layers, The3DCameraDrawsWithoutFogAndGivesItBack) {
    // The camera really renders here, so a graphics context has to exist first.
    OffscreenContext::Ensure();
    const Ref<Camera> camera = CameraNamed("Second");
    camera->Entity()->SetActive(true);
    const Ref<FogWitness> witness = camera->Entity()->AddComponent<FogWitness>();
    // Both values are tried because the camera must restore what it found: always switching fog
    // back on would pass with true alone.
    for (const bool fog : {true, false}) {
        RenderSettings::fog = fog;
        camera->Render();
        EXPECT_FALSE(witness->sawFog);
        EXPECT_EQ(RenderSettings::fog, fog);
    }
}

TEST_F(Layers, AZeroSafeAreaLeavesTheAnchorsAlone) {
    const Ref<VelderEntity> entity = Spawn("UISafeAreaView: {}");
    const Ref<UISafeAreaView> safeArea = entity->GetComponent<UISafeAreaView>();
    const Ref<RectTransform> rect = RectTransform::Of(entity);
    // An empty area would give anchors of zero size, so it is ignored and the anchors stay at the
    // centre.
    safeArea->ApplySafeArea({});
    EXPECT_EQ(rect->AnchorMin(), (Vector2{0.5f, 0.5f}));
    // The anchors are shares of the 1280x720 screen: 64 / 1280 = 0.05 on the left and (64 + 1152)
    // / 1280 = 0.95 on the right; the full height gives 0 and 1.
    safeArea->ApplySafeArea({64, 0, 1152, 720});
    EXPECT_EQ(rect->AnchorMin(), (Vector2{0.05f, 0}));
    EXPECT_EQ(rect->AnchorMax(), (Vector2{0.95f, 1}));
    EXPECT_FALSE(safeArea->IsIphoneX());
    // The answer follows the screen's resolution, so changing that alone turns it from false to
    // true.
    Screen::SetResolution(2436, 1125);
    EXPECT_TRUE(safeArea->IsIphoneX());
}

TEST_F(Layers, TheSafeAreaIsOutlinedOnlyWhenItsGizmosAreShown) {
    const Ref<VelderEntity> entity = Spawn("UISafeAreaView: { ShowGizmos: false }");
    DebugLines::SetEnabled(true);
    // Lines are compared with this count and not with zero, so any that were there already do no
    // harm.
    const int before = DebugLines::Count();
    FrameLoop::RaiseDrawGizmos();
    EXPECT_EQ(DebugLines::Count(), before);
    entity->GetComponent<UISafeAreaView>()->ShowGizmos = true;
    FrameLoop::RaiseDrawGizmos();
    // One line for each side of the rectangle.
    EXPECT_EQ(DebugLines::Count(), before + 4);
    // The switch is static, so it is turned off again for the tests that follow.
    DebugLines::SetEnabled(false);
}

} // namespace

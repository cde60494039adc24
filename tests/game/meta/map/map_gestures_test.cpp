/*
 * Plays queued mouse input into the loaded main scene and checks how the map's camera and the
 * objects on the map answer. The fixture's constructor makes its own queue the source of input
 * before it loads the scene, then keeps the camera controller that is current after two frames.
 * Each test writes moves, presses or scrolls into that queue and runs frames for them to take
 * effect, then compares the camera or a tap count with what it was before.
 */
#include "engine/assets/scene_manager.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/camera/pan_zoom_rotate_camera_controller.h"
#include "game/meta/map/elements/map_element.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "support/engine_test.h"

#include "counting_element.h"
#include "map_services.h"

using namespace Velder;

namespace {

class MapGesturesTest : public Testing::EngineTest {
protected:
    MapGesturesTest() {
        WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml", kMapServices);
        Screen::SetResolution(1280, 720);
        Input::SetSource(input);
        // The UI's event system comes first and outlives the map, as in the game.
        DontDestroyOnLoad(Spawn("base: EventSystem"));
        SceneManager::LoadScene("MainScene");
        RunFrames(2);
        camera = FindObjectOfType<CameraManager>()->CurrentCamera();
    }

    void Settle() {
        // Frames run until the queue is empty, so a caller can check results without knowing how
        // many frames its events take; an empty queue runs none.
        while (!input->IsDrained()) {
            RunFrames(1);
        }
    }

    void Drag(Vector2 from, Vector2 to) {
        input->MoveMouse(from);
        input->SetMouseButton(0, true);
        // The pointer already rests at the start, so the steps count from 1, and step 20 lands
        // exactly on the end. From x 640 to 440 that is 10 pixels a frame.
        for (int step = 1; step <= 20; ++step) {
            input->MoveMouse(Vector2::Lerp(from, to, static_cast<float>(step) / 20));
            RunFrames(1);
        }
        input->SetMouseButton(0, false);
        Settle();
    }

    // Initialized before the constructor's body, which hands it to Input.
    Ref<InputQueue> input = Make<InputQueue>();
    Ref<BaseCameraController> camera;
};

TEST_F(MapGesturesTest, ALeftDragPansTheMapAndTheWheelZoomsIt) {
    const Vector3 start = camera->GetTransform()->Position();
    Drag({640, 360}, {440, 360});
    const Vector3 moved = camera->GetTransform()->Position();
    // The ground follows the finger to the left, so the camera goes right, at its height.
    EXPECT_GT(moved.x, start.x + 1);
    EXPECT_FLOAT_EQ(moved.y, start.y);

    const float size = camera->Camera()->orthographicSize;
    input->Scroll({0, 1});
    Settle();
    RunFrames(1);
    // One notch up takes a tenth off the orthographic size, say from 10 to 9, which brings the map
    // nearer.
    EXPECT_NEAR(camera->Camera()->orthographicSize, size * 0.9f, 1e-3);
}

using Testing::CountingElement;

TEST_F(MapGesturesTest, ATapOnAMapObjectReachesItAndADragAcrossItDoesNot) {
    const Ref<VelderEntity> building =
        Spawn("position: [0, 0, 0]\nBoxCollider: { size: [3, 3, 3] }\nCountingElement: {}");
    RunFrames(1);
    const auto tapped = building->GetComponent<CountingElement>();
    const Vector3 seen = camera->Camera()->WorldToScreenPoint({0, 1, 0});
    const Vector2 at{seen.x, seen.y};
    input->MoveMouse(at);
    input->SetMouseButton(0, true);
    RunFrames(1);
    input->SetMouseButton(0, false);
    Settle();
    EXPECT_EQ(tapped->taps, 1);
    // The press lands on the same point as the tap did, so only the movement tells the two apart;
    // the count must stay at 1.
    Drag(at, at + Vector2{150, 0});
    EXPECT_EQ(tapped->taps, 1);
}

TEST_F(MapGesturesTest, ADragBegunOnTheHUDLeavesTheMapWhereItIs) {
    VelderEntityUtils::SpawnPrefabResource<HUDTileMap>("GUI_HUD");
    RunFrames(1);
    const Vector3 start = camera->GetTransform()->Position();
    // From the play button in the bottom right corner.
    Drag({1110, 80}, {800, 300});
    // Compared without a tolerance: even a slight pan fails.
    EXPECT_EQ(camera->GetTransform()->Position(), start);
}

} // namespace

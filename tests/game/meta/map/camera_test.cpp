/*
 * Drives the map's camera manager and its pan, zoom and rotate controller through a small spawned
 * scene, and checks where the lens stands, what size it has and which callbacks have run.
 * MapCameraTest builds that scene for each test and joins its controller to a Gestures object, so
 * a test can raise a drag or scroll there, or call the manager or controller directly, let
 * simulated time pass and read the lens. RoutedController stands in where the routing of gestures
 * or the base controller's glide is checked. Touch source and time scale are global, so a test
 * that changes one puts it back.
 */
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_source.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/events/event_data.h"
#include "framework/collections/extensions/camera_extension.h"
#include "framework/data/attributes/attr.h"
#include "framework/ui/eventsystems/action_event_system.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/camera/camera_model.h"
#include "game/meta/map/camera/camera_parser.h"
#include "game/meta/map/camera/pan_zoom_rotate_camera_controller.h"
#include "support/engine_test.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace Velder;

namespace {

/// The map's input, raised by hand.
class Gestures final : public Object, public Tessaro::EventSystems::IActionEventSystem {};

/// Writes down which gesture each drag reached.
class RoutedController final : public BaseCameraController {
public:
    static void Describe(TypeBuilder<RoutedController>& /*type*/) {}

    // Entries stand in the order the gestures arrived and are not cleared between steps, so a test
    // that compares the size compares a running total.
    std::vector<std::string> heard;

protected:
    // Both finger ids are kept, in order, so that a test sees which two of several touches were
    // handed on and not merely that two were.
    void OnDragTwoTouches(const Touch& touch0, const Touch& touch1) override {
        heard.push_back("two " + std::to_string(touch0.fingerId) + "," + std::to_string(touch1.fingerId));
    }
    void OnDragOneTouch(const Touch& touch) override { heard.push_back("one " + std::to_string(touch.fingerId)); }
    void OnDragLeftMouse(PointerEventData& /*eventData*/) override { heard.push_back("left"); }
    void OnDragRightMouse(PointerEventData& /*eventData*/) override { heard.push_back("right"); }
    void OnScrollWheel(PointerEventData& /*eventData*/) override { heard.push_back("wheel"); }
};
VELDER_REGISTER(RoutedController);

// Scene and helpers shared by the tests. Main's lens looks down at 45 degrees from (0, 20, -20),
// so its view is centred on the origin of the ground; at size 10 on a screen 720 pixels high, one
// pixel is 20 / 720 = 1/36 of a unit. Far has a camera but no controller, and Notes has neither;
// several tests rest on these differences.
class MapCameraTest : public Testing::EngineTest {
protected:
    MapCameraTest() {
        Screen::SetResolution(1280, 720);
        root = Spawn(R"(
children:
  Events: {}
  Cameras:
    CameraManager: { _initialCameraObject: Main }
    children:
      Main:
        children:
          Lens:
            position: [0, 20, -20]
            rotation: [45, 0, 0]
            Camera: { orthographic: true, orthographicSize: 10 }
            PanZoomRotateCameraController: { RotationEnabled: true, PanEnabled: true, ZoomEnabled: true }
      Far:
        children:
          Lens:
            position: [10, 30, -30]
            Camera: { orthographic: true, orthographicSize: 20 }
      Notes: {}
)");
        manager = root->GetTransform()->Find("Cameras")->GetComponent<CameraManager>();
        // A frame runs before CurrentCamera is read, so that the manager and the controller have
        // had their first update by then.
        RunFrames(1);
        controller = manager->CurrentCamera().As<PanZoomRotateCameraController>();
        lens = controller->GetTransform();
        // The member initialisers run before this body, so events already exists here. From now on
        // whatever a test raises on it reaches this controller too, even when the test gives the
        // same object to a second one.
        controller->SetEventSystem(events);
    }

    // Makes a recording controller outside the manager's scene, with the camera that it needs on
    // the same entity. It comes back without an event system: the caller has to set one before any
    // gesture can be heard.
    Ref<RoutedController> SpawnRouted() {
        const Ref<RoutedController> routed =
            Spawn("Camera: { orthographic: true }\nRoutedController: {}")->GetComponent<RoutedController>();
        RunFrames(1);
        return routed;
    }

    // Gives the entry itself and not its Lens child. Switching cameras turns the entry on or off,
    // while the tag, the camera and the position belong to the lens, which callers look up from
    // here.
    Ref<VelderEntity> Entry(const char* name) const {
        return root->GetTransform()->Find(std::string("Cameras/") + name)->Entity();
    }

    Ref<VelderEntity> root;
    Ref<CameraManager> manager;
    Ref<PanZoomRotateCameraController> controller;
    Ref<Transform> lens;
    Ref<Gestures> events = Make<Gestures>();
    // Handed over with each callback as the object it belongs to. As a member of the fixture it
    // exists before the first callback is made and outlives the test's body.
    Object owner;
};

TEST_F(MapCameraTest, TheInitialEntryIsTheMainCameraAndEntriesAreChildrenWithACamera) {
    // Main and Far count; Notes is a child as well but holds no camera, so it gets no index.
    ASSERT_EQ(manager->Cameras.size(), 2u);
    ASSERT_TRUE(controller);
    EXPECT_TRUE(Entry("Main")->IsActiveSelf());
    EXPECT_FALSE(Entry("Far")->IsActiveSelf());
    EXPECT_EQ(Camera::Main(), controller->Camera());
    // With two entries the indices are 0 and 1, so 2 is the first one past the end and yields no
    // controller.
    EXPECT_FALSE(manager->SetCameraController(2));
}

TEST_F(MapCameraTest, ASwitchWithoutDurationCompletesWithinTheCall) {
    int arrived = 0;
    manager->SwitchToCamera("Far", {&owner, [&] { ++arrived; }});
    // No frame has run since the call, so the callback must have been made from inside it.
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(Entry("Main")->IsActiveSelf());
    EXPECT_TRUE(Entry("Far")->IsActiveSelf());
    // The main camera's tag moves from one lens to the other along with the switch, and the camera
    // left behind loses it, so that two cameras do not carry it at once.
    EXPECT_EQ(Entry("Far")->GetTransform()->Find("Lens")->Entity()->Tag(), "MainCamera");
    EXPECT_EQ(Entry("Main")->GetTransform()->Find("Lens")->Entity()->Tag(), "Untagged");
}

TEST_F(MapCameraTest, ATwoStepSwitchMovesFirstAndBlendsTheLensAfterwards) {
    manager->CreateTransitionToCamera("Far", 1);
    RunSeconds(0.9f);
    // While the switch runs, the view is carried by a temporary camera that is found by its name;
    // Far stays off until the end.
    const Ref<Camera> blend = VelderEntity::Find("TransitionCameraTemp")->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(blend->orthographicSize, 10);
    // At 0.9 of the 1 second that the move takes, the temporary camera is past the halfway point
    // between x 0 and x 10, while its size is still Main's 10.
    EXPECT_GT(blend->GetTransform()->Position().x, 5);
    // Now 1.2 seconds in: the move is over and the size has begun to go from 10 towards Far's 20.
    RunSeconds(0.3f);
    EXPECT_GT(blend->orthographicSize, 10);
    EXPECT_FALSE(Entry("Far")->IsActiveSelf());
    // At 1.6 seconds both steps are done, so Far has taken over and the temporary camera is gone.
    RunSeconds(0.4f);
    EXPECT_TRUE(Entry("Far")->IsActiveSelf());
    EXPECT_FALSE(VelderEntity::Find("TransitionCameraTemp"));
}

TEST_F(MapCameraTest, AFlightWaitsItsDelayThenMovesAndResizes) {
    int arrived = 0;
    // The numbers after the target are the flight's duration 1, its delay 2 and the final size 6.
    // The lens therefore stands still until second 2, reaches the target at second 3 and changes
    // its size after that.
    manager->CreateTransitionToWorldObject({4, 20, -16}, 1, 2, 6, true, {&owner, [&] { ++arrived; }});
    RunSeconds(1.9f);
    EXPECT_EQ(lens->Position(), (Vector3{0, 20, -20}));
    RunSeconds(1.1f);
    EXPECT_EQ(lens->Position(), (Vector3{4, 20, -16}));
    // Reaching the place is not yet arriving: the callback waits for the change of size, which is
    // over by second 3.6.
    EXPECT_EQ(arrived, 0);
    RunSeconds(0.6f);
    EXPECT_NEAR(controller->Camera()->orthographicSize, 6, 1e-4);
    EXPECT_EQ(arrived, 1);
}

TEST_F(MapCameraTest, AFlightWithoutDurationArrivesAtOnceWithoutMoving) {
    int arrived = 0;
    // Without a duration the callback runs inside the call and the lens is not put on the target
    // either, so a caller cannot use a zero duration to jump there.
    manager->CreateTransitionToWorldObject({4, 20, -16}, 0, 0, true, {&owner, [&] { ++arrived; }});
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(lens->Position(), (Vector3{0, 20, -20}));
}

TEST_F(MapCameraTest, AReplacedFlightIsToldItWasCutShortAndNeverArrives) {
    int arrived = 0, cutShort = 0, secondArrived = 0;
    // The first callback is for arriving and the second for being cut short; a flight that is
    // replaced calls the second one alone.
    manager->CreateTransitionToWorldObject({4, 20, -16}, 1, 0, false, {&owner, [&] { ++arrived; }},
                                           {&owner, [&] { ++cutShort; }});
    RunSeconds(0.3f);
    manager->CreateTransitionToWorldObject({-4, 20, -24}, 1, 0, false, {&owner, [&] { ++secondArrived; }});
    // Checked before time goes on, since the first flight is told during the call that replaces
    // it.
    EXPECT_EQ(cutShort, 1);
    // Two seconds are enough for the second flight and would also have let the first one finish,
    // so a count of 0 for the first means that it really ended.
    RunSeconds(2);
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(secondArrived, 1);
    EXPECT_EQ(lens->Position(), (Vector3{-4, 20, -24}));
}

// One transition at a time: a flight asked for during a switch finishes the switch on its target without calling its
// caller and flies that camera; a switch asked for during a flight completes at once and the flight never arrives.
TEST_F(MapCameraTest, ATransitionAskedForWhileAnotherRunsEndsThatOneFirst) {
    int switched = 0, flown = 0, back = 0;
    manager->CreateTransitionToCamera("Far", 1, AnimationCurve::EaseInOut(0, 0, 1, 1), {&owner, [&] { ++switched; }});
    RunSeconds(0.3f);
    // The switch must still be under way here, or the flight below would interrupt nothing and the
    // test would pass without checking anything.
    ASSERT_FALSE(Entry("Far")->IsActiveSelf());
    manager->CreateTransitionToWorldObject({14, 30, -26}, 1, 0, 12, false, {&owner, [&] { ++flown; }});
    EXPECT_TRUE(Entry("Far")->IsActiveSelf());
    EXPECT_FALSE(VelderEntity::Find("TransitionCameraTemp"));
    EXPECT_EQ(switched, 0);
    const Ref<Transform> farLens = Entry("Far")->GetTransform()->Find("Lens");
    RunSeconds(0.3f);
    // Kept to compare with later: the flight moves Far's own lens, which started at x 10 and is on
    // its way to x 14.
    const Vector3 partWay = farLens->Position();
    EXPECT_GT(partWay.x, 10);
    EXPECT_LT(partWay.x, 14);

    // Although this switch asks for a duration of 1, it is done on return, because a flight was
    // running when it was asked for.
    manager->CreateTransitionToCamera("Main", 1, AnimationCurve::EaseInOut(0, 0, 1, 1), {&owner, [&] { ++back; }});
    EXPECT_EQ(back, 1);
    EXPECT_TRUE(Entry("Main")->IsActiveSelf());
    EXPECT_FALSE(Entry("Far")->IsActiveSelf());
    // Longer than what was left of the flight, so that a flight still running in the background
    // would have carried the lens on from partWay.
    RunSeconds(2);
    EXPECT_EQ(flown, 0);
    EXPECT_EQ(switched, 0);
    EXPECT_EQ(farLens->Position(), partWay);
}

// The zoom level is the starting size divided by the present one: with a starting size of 12 and a
// desired level of 2, the camera wakes at 12 / 2 = 6. The fixture's controller asks for no level
// and stays at 1.
TEST_F(MapCameraTest, AControllerWakesAtItsDesiredZoomLevelAndReadsItsZoomAgainstItsStartingSize) {
    const Ref<VelderEntity> close = Spawn(R"(
position: [0, 20, -20]
rotation: [45, 0, 0]
Camera: { orthographic: true, orthographicSize: 12 }
PanZoomRotateCameraController: { _desiredZoomLevel: 2 }
)");
    RunFrames(2);
    const auto zoomed = close->GetComponent<PanZoomRotateCameraController>();
    EXPECT_FLOAT_EQ(close->GetComponent<Camera>()->orthographicSize, 6);
    EXPECT_FLOAT_EQ(zoomed->ZoomLevel(), 2);
    EXPECT_FLOAT_EQ(controller->ZoomLevel(), 1);
}

TEST_F(MapCameraTest, ATransitionWithoutACurveIsAMissingArgumentThatNamesIt) {
    // The expectation comes before the calls that log the error. A curve that was only
    // default-constructed counts as missing.
    ExpectLoggedError("ArgumentNullException: curve cannot be null or empty!");
    int arrived = 0;
    manager->CreateTransitionToCamera("Far", 1, AnimationCurve{}, {&owner, [&] { ++arrived; }});
    manager->StopTransition();
    // The flight below is given no curve of its own, so the manager's linearCurve is emptied to
    // leave it without one as well.
    manager->linearCurve = AnimationCurve{};
    manager->CreateTransitionToWorldObject({4, 20, -16}, 1, 0, true, {&owner, [&] { ++arrived; }});
    RunSeconds(2);
    // Neither the switch nor the flight starts, so no callback comes and the lens has not moved
    // after more time than either would take.
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(lens->Position(), (Vector3{0, 20, -20}));
}

TEST_F(MapCameraTest, AKindOfControllerIsMadeTheActiveCamerasOnlyOneAndAddedWhereItLacks) {
    // A second controller of the same kind on the same entity, so that the manager has to choose:
    // it keeps the first one enabled and disables the other.
    const auto second = lens->Entity()->AddComponent<PanZoomRotateCameraController>();
    EXPECT_EQ(manager->SetCameraController<PanZoomRotateCameraController>(), controller) << "the first of its kind";
    EXPECT_TRUE(controller->Enabled());
    EXPECT_FALSE(second->Enabled());
    EXPECT_EQ(controller->EventSystem(), events) << "one that has input keeps it";

    manager->SwitchToCamera("Far");
    const Ref<Transform> far = Entry("Far")->GetTransform()->Find("Lens");
    // Makes sure that Far's lens has no controller yet, so that the one returned next can only be
    // newly added.
    ASSERT_FALSE(far->Entity()->GetComponent<PanZoomRotateCameraController>());
    const auto added = manager->SetCameraController<PanZoomRotateCameraController>();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetTransform(), far);
    EXPECT_TRUE(added->Enabled());
    EXPECT_EQ(manager->CurrentCamera(), added);
}

TEST_F(MapCameraTest, AFocusStandsOverItsTargetAndCallsBackAfterBothDurationsAlsoWhileTheGameIsPaused) {
    namespace TileMap = PanZoomRotationCameraControllerTileMapExtension;
    const Ref<VelderEntity> target = Spawn("position: [6, 0, 4]");
    // Looking down at 45 degrees from a height of 20, the camera stands 20 units short of the point.
    EXPECT_NEAR(Vector3::Distance(TileMap::GetCameraPositionForPosition(controller, {6, 0, 4}), {6, 20, -16}), 0, 1e-3);
    // Without a controller there is no camera to reckon from, and the answer is the zero vector.
    EXPECT_EQ(TileMap::GetCameraPositionForPosition(nullptr, {6, 0, 4}), Vector3::Zero);

    int called = 0;
    // Stops scaled game time. The callback still comes after 1 + 0.5 = 1.5 seconds, between the
    // checks at 1.4 and 1.6, so the transition has to count time that ignores the scale.
    Time::SetTimeScale(0);
    controller->StartFocusCameraTransition(target->GetTransform(), 1, 0.5f, 1, {&owner, [&] { ++called; }});
    // The lens stands over the target as soon as the call returns, before any frame has run; what
    // takes time is the rest of the transition.
    EXPECT_NEAR(Vector3::Distance(lens->Position(), {6, 20, -16}), 0, 1e-3);
    RunSeconds(1.4f);
    EXPECT_EQ(called, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(called, 1);
    // The scale is global, so it goes back to 1 before the last stretch of time is run.
    Time::SetTimeScale(1);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(controller->Camera()->orthographicSize, 10);
}

// An area that the view takes exactly from top to bottom, at many heights: the focus stands over the area's middle,
// where rounding had put the two ends of where it may stand a hair the wrong way round and stopped the game.
TEST_F(MapCameraTest, AFocusOnAnAreaThatFillsTheViewExactlyStandsOverItsMiddle) {
    namespace TileMap = PanZoomRotationCameraControllerTileMapExtension;
    const Ref<VelderEntity> target = Spawn("position: [6, 0, 4]");
    const Vector3 start = lens->Position();
    // Converts heights on the screen into world units: 2 * 10 / 720, about 0.028 units for each
    // pixel.
    const float unitsPerPixel = 2 * controller->Camera()->orthographicSize / Screen::Size().y;
    // The smallest size that the controller may zoom to, as its lowest zoom factor times its
    // starting size.
    const float nearest = controller->MinZoom() * controller->DefaultCameraSize();
    // The view's height less its edges' room, in pixels, at the size that the focus may zoom to at least.
    const float full = Screen::Size().y * 0.94f;
    int tried = 0;
    for (int step = 0; step <= 400; ++step) {
        // The focus of the step before has moved the lens. Without this reset the target's place
        // on the screen, read next, would drift from step to step.
        lens->SetPosition(start);
        const Vector2 aim = controller->Camera()->WorldToScreenPoint(target->GetTransform()->Position()).XY();
        // Runs from half of the usable height to all of it, 338.4 to 676.8 pixels in 401 steps, so
        // that many different roundings are met.
        const float height = full * (0.5f + 0.5f * static_cast<float>(step) / 400);
        // The size at which this area would just fill the view: 10 for the full height and 5 for
        // half of it. An area that needs a size below the smallest cannot fill the view exactly
        // and is left out.
        if (height * unitsPerPixel / 2 / 0.94f < nearest) {
            continue;
        }
        ++tried;
        // The area reaches 0.3 of its height below the target and 0.7 above, so its middle lies
        // (0.7 - 0.3) / 2 = 0.2 of the height above the target. Being ten pixels wide and centred
        // on the target, it asks for no shift sideways.
        const Rect whole = Rect::MinMax({aim.x - 5, aim.y - 0.3f * height}, {aim.x + 5, aim.y + 0.7f * height});
        controller->StartFocusCameraTransition(target->GetTransform(), 0.5f, 0.5f, 1, {}, whole);
        const Vector3 aside =
            lens->Position() - TileMap::GetCameraPositionForPosition(controller, target->GetTransform()->Position());
        // The shift is measured along the lens's own up direction, since the area is given on the
        // screen. At the full height it is 0.2 * 676.8 / 36, or 3.76 units.
        EXPECT_NEAR(Vector3::Dot(aside, lens->Up()), 0.2f * height * unitsPerPixel, 1e-3f) << height;
        EXPECT_NEAR(Vector3::Dot(aside, lens->Right()), 0, 1e-3f) << height;
    }
    // Guards against the size check above leaving out nearly every step, which would let the test
    // pass with hardly anything tried.
    EXPECT_GT(tried, 100);
}

TEST_F(MapCameraTest, TheWheelZoomsByATenthAndStopsAtBothLimits) {
    PointerEventData scroll{nullptr};
    scroll.position = {640, 360};
    scroll.scrollDelta = {0, 1};
    events->OnScroll.Raise(scroll);
    // One notch forward takes a tenth off the size, 10 to 9. The later loops turn the wheel far
    // more often than needed, so that the limits are what stops it.
    EXPECT_NEAR(controller->Camera()->orthographicSize, 9, 1e-4);
    for (int i = 0; i < 40; ++i) {
        events->OnScroll.Raise(scroll);
    }
    // AccumZoom runs against ZoomLevel: zooming in makes it smaller, so the closest view is at
    // MinZoom and the widest at MaxZoom, where PercentageZoom is 0.
    EXPECT_NEAR(controller->AccumZoom(), controller->MinZoom(), 1e-4);
    scroll.scrollDelta = {0, -1};
    for (int i = 0; i < 60; ++i) {
        events->OnScroll.Raise(scroll);
    }
    EXPECT_NEAR(controller->AccumZoom(), controller->MaxZoom(), 1e-4);
    EXPECT_NEAR(controller->PercentageZoom(), 0, 1e-4);
}

TEST_F(MapCameraTest, ALeftDragPansAgainstTheFingerAndKeepsTheHeight) {
    PointerEventData drag{nullptr};
    // With no touches present, the pointer id decides the gesture: the left button pans and the
    // right one turns.
    drag.pointerId = BaseCameraController::LeftMouseId;
    drag.delta = {100, 0};
    events->OnBeginDrag.Raise(drag);
    events->OnDragMain.Raise(drag);
    EXPECT_LT(lens->Position().x, 0);
    // The lens is pitched by 45 degrees, so a pan along its own axes would change the height; the
    // pan has to run level with the ground.
    EXPECT_FLOAT_EQ(lens->Position().y, 20);
}

TEST_F(MapCameraTest, ARightDragTurnsTheViewAboutTheGroundPointWhereItBegan) {
    PointerEventData drag{nullptr};
    drag.pointerId = BaseCameraController::RightMouseId;
    drag.position = {640, 360};
    events->OnBeginDrag.Raise(drag);
    // The pointer is at the middle of the screen, so the pivot is the origin of the ground and the
    // lens stands 20 units from it, measured level.
    const Vector3 pivot = Tessaro::Base::CameraExtension::WorldPosFromScreenPos(controller->Camera(), {640, 360});
    const float distance = Vector2{lens->Position().x - pivot.x, lens->Position().z - pivot.z}.Magnitude();
    drag.delta = {90, 0};
    events->OnDragMain.Raise(drag);
    EXPECT_FLOAT_EQ(lens->Position().y, 20);
    EXPECT_NEAR(Vector2(lens->Position().x - pivot.x, lens->Position().z - pivot.z).Magnitude(), distance, 1e-3);
    // A drag of 90 pixels gives a turn of 90 degrees, one degree for each pixel, and the lens
    // moves along the circle about the pivot as it turns.
    EXPECT_NEAR(lens->EulerAngles().y, 90, 1e-2);
}

TEST_F(MapCameraTest, APanStopsWhereTheMiddleOfTheViewWouldLeaveTheBoundsAndKeepsTheHeight) {
    const Ref<VelderEntity> map = Spawn(R"(
children:
  Box: { BoxCollider: { size: [10, 2, 10] } }
  Eye:
    position: [0, 20, -20]
    rotation: [45, 0, 0]
    Camera: { orthographic: true }
    PanZoomRotateCameraController: { _bounds: /Box }
)");
    const auto boxed = map->GetTransform()->Find("Eye")->GetComponent<PanZoomRotateCameraController>();
    RunFrames(1);
    // MovePosition takes a shift and not a place. From x 3 a shift of 100 would lead to 103, but
    // the box is 10 wide about the origin and the view's middle stops at its side, x 5.
    boxed->MovePosition({3, 0, 0});
    EXPECT_NEAR(boxed->GetTransform()->Position().x, 3, 1e-3);
    boxed->MovePosition({100, 0, 0});
    EXPECT_NEAR(boxed->GetTransform()->Position().x, 5, 1e-3);
    EXPECT_NEAR(boxed->GetTransform()->Position().y, 20, 1e-3);
    // Pushed against an edge and back, over and over, the camera keeps its height: one that rose or sank at each push
    // would in the end stand below the islands, its near plane cutting them open.
    for (const Vector3 push : {Vector3{0, 0, 100}, Vector3{0, 0, -100}, Vector3{100, 0, 100}}) {
        for (int round = 0; round < 20; ++round) {
            boxed->MovePosition(push);
            // Goes back by three hundredths of the push, 3 units for a push of 100, so that the
            // next push starts inside the box and meets the edge anew.
            boxed->MovePosition(push * -0.03f);
        }
        EXPECT_NEAR(boxed->GetTransform()->Position().y, 20, 1e-3) << "pushed along " << push.x << "," << push.z;
        const Vector3 middle = Tessaro::Base::CameraExtension::WorldPosFromScreenPos(boxed->Camera(), {640, 360});
        EXPECT_TRUE(std::abs(middle.x) <= 5.01f && std::abs(middle.z) <= 5.01f)
            << "the middle of the view at " << middle.x << "," << middle.z;
    }
}

// A pan pushed against a side of a thin box, as the dragons map's is, stops there and moves the view only across,
// however often it is pushed, whether the map keeps the view's middle or its sides in the box, and a push against the
// near edge moves it only in depth: where the view's axis meets the box off its middle, the clamp had carried the view
// deeper at the first push past a side, the islands up the screen.
TEST_F(MapCameraTest, APanPushedAgainstASideOfTheBoundsMovesTheViewOnlyAcross) {
    for (const bool sides : {false, true}) {
        // The axis meets the box's top 3 units beyond its middle; the view is more than twice as wide as the box, as
        // the dragons map's is at 32:9, so that where the sides are kept the middle is what stops it.
        const Ref<VelderEntity> map = Spawn(std::string(R"(
children:
  Box: { position: [0, -0.5, 0], BoxCollider: { size: [10, 1, 10] } }
  Eye:
    position: [0, 20, -34.6]
    rotation: [28, 0, 0]
    Camera: { orthographic: true, orthographicSize: 6 }
    PanZoomRotateCameraController: { _bounds: /Box, _sidesInsideBounds: )") +
                                            (sides ? "true" : "false") + " }");
        const auto boxed = map->GetTransform()->Find("Eye")->GetComponent<PanZoomRotateCameraController>();
        RunFrames(1);
        const Ref<Transform> eye = boxed->GetTransform();
        // From a height of 20 at a pitch of 28 degrees the axis runs about 37.6 units forward
        // before it meets the box's top at y 0; starting at z -34.6, it lands near z 3.
        const Vector3 start = eye->Position();
        for (const float way : {1.f, -1.f}) {
            eye->SetPosition(start);
            float reached = start.x;
            for (int push = 0; push < 20; ++push) {
                // Twenty pushes of 2 units make 40, far beyond the 5 units from the middle to the
                // side. Depth and height are checked after each push, so a slip at the first
                // contact is caught and not only the sum.
                boxed->MovePosition({way * 2, 0, 0});
                EXPECT_NEAR(eye->Position().z, start.z, 1e-3) << (sides ? "sides" : "middle") << " kept, push " << push;
                EXPECT_NEAR(eye->Position().y, start.y, 1e-3);
                reached = eye->Position().x;
            }
            EXPECT_LT(std::abs(reached), 5.001f) << "stopped at the side";
            // Holds off an empty success: a camera that never moved would also keep its depth and
            // height.
            EXPECT_GT(std::abs(reached), 0.5f) << "moved across";
        }
        eye->SetPosition(start);
        // The reverse case: a push in depth may change z but must leave x alone.
        boxed->MovePosition({0, 0, -100});
        EXPECT_NEAR(eye->Position().x, start.x, 1e-3) << "pushed against the near edge";
        EXPECT_LT(eye->Position().z, start.z);
        DestroyImmediate(map);
    }
}

// A pan stops at the box's edge; a zoom or a turn that follows, with no pan after it, must not leave the view past
// that edge: zoomed out, a view whose sides the map keeps in the box reached past it until the next pan, and a turn
// about a point aside of the middle swung the middle out of the box.
TEST_F(MapCameraTest, AZoomOrATurnAfterAPanToTheEdgeStaysInsideTheLimitsThatThePanKeeps) {
    enum class Gesture { Wheel, Pinch, Turn };
    // One pass of the loop below; sides says whether the map keeps the view's sides in the box or
    // only its middle.
    struct Case {
        const char* name;
        bool sides;
        Gesture gesture;
    };
    for (const Case& each :
         {Case{"wheel, sides kept", true, Gesture::Wheel}, Case{"pinch, sides kept", true, Gesture::Pinch},
          Case{"turn, middle kept", false, Gesture::Turn}}) {
        const Ref<VelderEntity> map = Spawn(std::string(R"(
children:
  Box: { BoxCollider: { size: [10, 2, 2] } }
  Eye:
    position: [0, 20, -20]
    rotation: [45, 0, 0]
    Camera: { orthographic: true, orthographicSize: 2 }
    PanZoomRotateCameraController: { _bounds: /Box, _sidesInsideBounds: )") +
                                            (each.sides ? "true" : "false") + " }");
        const auto boxed = map->GetTransform()->Find("Eye")->GetComponent<PanZoomRotateCameraController>();
        RunFrames(1);
        // The fixture's controller listens to the same object and moves as well; the checks below
        // look at this camera alone.
        boxed->SetEventSystem(events);
        const Ref<Camera> eye = boxed->Camera();
        // Pans to the left edge. At size 2 the view is 2 * 1280 / 720 = 3.56 units wide on each
        // side of its middle, so the middle stops near x -1.44 where the sides are kept and at x
        // -5 where they are not.
        boxed->MovePosition({-100, 0, 0});
        PointerEventData pointer{nullptr};
        pointer.position = {640, 360};
        if (each.gesture == Gesture::Wheel) {
            pointer.scrollDelta = {0, -1};
            for (int notch = 0; notch < 5; ++notch) {
                events->OnScroll.Raise(pointer);
            }
        } else if (each.gesture == Gesture::Pinch) {
            // Two fingers closing in towards the middle over two frames; each frame pans, and so clamps, before it
            // zooms, so that only the last frame's zoom can leave the view past the edge.
            const auto fingers = Make<InputSource>();
            Input::SetSource(fingers);
            for (int frame = 0; frame < 2; ++frame) {
                Touch left, right;
                left.position = {440, 360};
                left.deltaPosition = {4, 0};
                right.fingerId = 1;
                right.position = {840, 360};
                right.deltaPosition = {-4, 0};
                fingers->touches = {left, right};
                events->OnDragMain.Raise(pointer);
            }
            // The touches are taken away before the next case, since a drag with fingers down
            // would never be read as a mouse button's.
            Input::SetSource(nullptr);
        } else {
            // Right-dragged from the screen's right edge, the view turns about the ground there.
            pointer.pointerId = BaseCameraController::RightMouseId;
            // The ground at this point lies 3.56 units to the right of the middle. A quarter turn
            // about it would swing the middle 3.56 units in depth, well outside the box, which
            // reaches 1 unit each way.
            pointer.position = {1280, 360};
            events->OnBeginDrag.Raise(pointer);
            pointer.delta = {90, 0};
            events->OnDragMain.Raise(pointer);
        }
        if (each.gesture != Gesture::Turn) {
            // The fingers close from 408 to 400 pixels apart in each frame, which widens the size
            // by 1.02 each time: 2 becomes 2.04 and then 2.08. The limit of 2.05 thus needs both
            // frames to have zoomed.
            ASSERT_GT(eye->orthographicSize, 2.05f) << each.name << ": the gesture zoomed nothing";
        }
        const Vector3 middle = Tessaro::Base::CameraExtension::WorldPosFromScreenPos(eye, {640, 360});
        EXPECT_TRUE(std::abs(middle.x) <= 5.01f && std::abs(middle.z) <= 1.01f)
            << each.name << ": the middle of the view at " << middle.x << "," << middle.z;
        if (each.sides) {
            // The pan went to the left, so the left side is the one that a wider view would push
            // past the box.
            const Vector3 left = Tessaro::Base::CameraExtension::WorldPosFromScreenPos(eye, {0, 360});
            EXPECT_GE(left.x, -5.01f) << each.name << ": the view's left side";
        }
        // Removed before the next case, which raises its gestures on the same events object and
        // spawns a Box and an Eye of its own.
        DestroyImmediate(map);
        RunFrames(1);
    }
}

TEST_F(MapCameraTest, ADragGoesToTheTwoFingerOrOneFingerGestureOrElseToTheMouseButtonThatMadeIt) {
    const Ref<RoutedController> routed = SpawnRouted();
    routed->SetEventSystem(events);
    const auto fingers = Make<InputSource>();
    Input::SetSource(fingers);
    PointerEventData pointer{nullptr};
    for (const int count : {3, 2, 1}) {
        fingers->touches.clear();
        for (int finger = 0; finger < count; ++finger) {
            Touch touch;
            // Ids start at 4, so that the record shows the touch's own id and not its place in the
            // list.
            touch.fingerId = finger + 4;
            fingers->touches.push_back(touch);
        }
        events->OnDragMain.Raise(pointer);
    }
    fingers->touches.clear();
    // With no fingers down the button decides. The last id is neither of the two buttons and must
    // leave no entry, which is why seven raised events give six entries.
    for (const int id : {BaseCameraController::LeftMouseId, BaseCameraController::RightMouseId, -3}) {
        pointer.pointerId = id;
        events->OnDragMain.Raise(pointer);
    }
    events->OnScroll.Raise(pointer);
    Input::SetSource(nullptr);
    EXPECT_EQ(routed->heard, (std::vector<std::string>{"two 4,5", "two 4,5", "one 4", "left", "right", "wheel"}));
}

TEST_F(MapCameraTest, AnEventSystemGivenToADisabledControllerConnectsAtOnceAndEnablingAddsNoSecondSubscription) {
    const Ref<RoutedController> routed = SpawnRouted();
    routed->SetEnabled(false);
    routed->SetEventSystem(events);
    PointerEventData pointer{nullptr};
    // The controller is still disabled and hears this scroll all the same, because handing over
    // the system connected it.
    events->OnScroll.Raise(pointer);
    routed->SetEnabled(true);
    events->OnScroll.Raise(pointer);
    // One scroll heard while disabled and one after enabling; a second subscription made on
    // enabling would have brought the total to 3.
    EXPECT_EQ(routed->heard.size(), 2u);
    // Disabling after that does disconnect: the scroll that follows adds nothing.
    routed->SetEnabled(false);
    events->OnScroll.Raise(pointer);
    EXPECT_EQ(routed->heard.size(), 2u);

    // A new system takes the old one's place.
    const auto other = Make<Gestures>();
    routed->SetEnabled(true);
    routed->SetEventSystem(other);
    // The controller is enabled but has moved on to the other system, so this scroll goes unheard
    // and the total grows by one, from the next.
    events->OnScroll.Raise(pointer);
    other->OnScroll.Raise(pointer);
    EXPECT_EQ(routed->heard.size(), 3u);
}

TEST_F(MapCameraTest, AfterADragTheCameraGlidesOnAtThreeQuartersOfItsSpeedEachFrameUntilANewDragBegins) {
    const Ref<RoutedController> routed = SpawnRouted();
    routed->SetEventSystem(events);
    const Ref<Transform> eye = routed->GetTransform();
    PointerEventData pointer{nullptr};
    events->OnBeginDrag.Raise(pointer);
    // The shift made during the drag is the speed that the glide starts from.
    routed->MovePosition({1, 0, 0});
    events->OnEndDrag.Raise(pointer);
    float x = eye->Position().x;
    // The first frame after the drag repeats the whole shift of 1, and each later one moves 0.75
    // of the frame before: 0.75, then 0.75 * 0.75 = 0.5625.
    for (const float step : {1.f, 0.75f, 0.5625f}) {
        RunFrames(1);
        EXPECT_NEAR(eye->Position().x - x, step, 1e-4);
        x = eye->Position().x;
    }
    // Beginning a drag ends the glide at once, so the position is compared exactly and not within
    // a tolerance.
    events->OnBeginDrag.Raise(pointer);
    RunFrames(2);
    EXPECT_EQ(eye->Position().x, x);
}

TEST_F(MapCameraTest, AimingAtACentreKeepsTheDistanceAndTheYawAndBringsThePitchWithinItsLimits) {
    const Vector3 centre{3, 0, 4};
    // Each pair holds the pitch before and the pitch expected after: 88 is brought down to 80, 0
    // is raised to 2, and 45 lies between the limits and stays.
    for (const auto [pitch, kept] : {std::pair{88.f, 80.f}, std::pair{0.f, 2.f}, std::pair{45.f, 45.f}}) {
        lens->SetRotation(Quaternion::Euler(pitch, 30, 0));
        // Read after the rotation and before the call, because the call moves the lens around the
        // centre to face it and should keep this distance.
        const float distance = (lens->Position() - centre).Magnitude();
        controller->SetTargetCenter(centre);
        EXPECT_EQ(controller->TargetCenter().x, 3);
        EXPECT_NEAR(lens->EulerAngles().x, kept, 1e-3) << pitch;
        EXPECT_NEAR(lens->EulerAngles().y, 30, 1e-3) << pitch;
        EXPECT_NEAR((lens->Position() - centre).Magnitude(), distance, 1e-3) << pitch;
        const Vector3 look = (centre - lens->Position()).Normalized();
        // Two unit vectors have a dot product of 1 when they point the same way, so the lens looks
        // straight at the centre.
        EXPECT_NEAR(Vector3::Dot(lens->Forward(), look), 1, 1e-4) << pitch;
    }
}

TEST_F(MapCameraTest, TwistingTwoFingersTurnsTheCameraAboutTheGroundBetweenThemAndSpreadingThemZoomsIn) {
    // The line between the fingers turns by ten degrees about their midpoint, and its length doubles.
    const Vector2 middle{700, 400};
    // Ten degrees in radians; one radian is about 57.29578 degrees.
    const float turn = 10 / 57.29578f;
    Touch first;
    Touch second;
    second.fingerId = 1;
    first.position = middle + Vector2{std::cos(turn), std::sin(turn)} * 100;
    // The delta is the present position less the former one, which puts the fingers 50 pixels
    // either side of the middle before, level with each other, and 100 pixels after.
    first.deltaPosition = first.position - (middle + Vector2{50, 0});
    second.position = middle - Vector2{std::cos(turn), std::sin(turn)} * 100;
    second.deltaPosition = second.position - (middle - Vector2{50, 0});
    EXPECT_NEAR(controller->GetRotationAngle(first, second), 10, 1e-3);

    // The pivot is asked for before the turn, since the same touches would meet other ground once
    // the lens has moved.
    const Vector3 pivot = controller->GetPivotPos(first, second);
    EXPECT_NEAR(pivot.y, 0, 1e-4);
    const Vector3 before = lens->Position();
    const float yaw = lens->EulerAngles().y;
    controller->UpdateRotation(first, second);
    const Vector3 after = lens->Position();
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_NEAR(Vector2(after.x - pivot.x, after.z - pivot.z).Magnitude(),
                Vector2(before.x - pivot.x, before.z - pivot.z).Magnitude(), 1e-3);
    EXPECT_NEAR(lens->EulerAngles().y - yaw, 10, 1e-2);

    controller->UpdateZoom(first, second, false);
    // The size shrinks as the fingers spread: 10 * 100 / 200 = 5.
    EXPECT_NEAR(controller->Camera()->orthographicSize, 5, 1e-3);
}

TEST_F(MapCameraTest, AControllerWithoutACameraIsAnArgumentErrorThatNamesIt) {
    ExpectLoggedError("ArgumentNullException: _camera cannot be null or empty!");
    // The same component as in SpawnRouted but with no Camera beside it, which is what brings the
    // error.
    Spawn("RoutedController: {}");
}

TEST_F(MapCameraTest, TouchesOnOneSpotAndAFrameWithoutTimeLeaveTheCameraFinite) {
    Touch touch;
    touch.position = {500, 300};
    // Both fingers on one spot are zero pixels apart, so a ratio of distances has nothing to
    // divide by; the size must stay as it was.
    controller->UpdateZoom(touch, touch, false);
    EXPECT_FLOAT_EQ(controller->Camera()->orthographicSize, 10);
    // A frame that lasts no time. A speed reckoned as shift over time would not be finite, and the
    // glide in the frames after would carry that into the position.
    RunFrames(1, 0);
    controller->MovePosition({1, 0, 0});
    RunFrames(3);
    const Vector3 at = lens->Position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
}

TEST_F(MapCameraTest, ASavedPoseReadsBackAndAWrongLengthReadsAsZero) {
    const auto model = Make<CameraModel>();
    CameraParser parser(model);
    // Writes out a pose separate from model, so that the values found in model afterwards can only
    // have come through Parse.
    const auto saved = parser.Serialize([] {
        auto pose = Make<CameraModel>();
        pose->Init({1, 2, 3}, Quaternion::Euler(10, 20, 0));
        return pose;
    }());
    parser.Parse(saved);
    EXPECT_EQ(model->Position, (Vector3{1, 2, 3}));
    EXPECT_TRUE(model->HasPosition());
    // Two numbers where a position takes three, and five where a rotation takes four. The model
    // still holds the good pose from before, so the checks also show that a bad list clears old
    // values and does not leave them standing.
    saved->AsDic()->Set("position", Tessaro::Attributes::AttrList::Of({1, 2}));
    saved->AsDic()->Set("rotation", Tessaro::Attributes::AttrList::Of({1, 2, 3, 4, 5}));
    parser.Parse(saved);
    EXPECT_FALSE(model->HasPosition());
    EXPECT_TRUE(model->Rotation.IsZero());
}

TEST_F(MapCameraTest, APoseCountsAsZeroOnlyWhileEveryComponentIsWithinItsEpsilon) {
    EXPECT_TRUE(CameraModel::Vec3::Zero.IsZero() && CameraModel::Quat::Zero.IsZero());
    EXPECT_FALSE(CameraModel::Vec3::One.IsZero() || CameraModel::Quat::One.IsZero());
    CameraModel::Quat rotation = CameraModel::Quat::Zero;
    // The limit lies between 9e-6 and 2e-5. One component above it is enough for the rotation to
    // count as set, even with the other three at zero.
    rotation.Set(0, 0, 0, 9e-6f);
    EXPECT_TRUE(rotation.IsZero());
    rotation.Set(0, 0, 0, 2e-5f);
    EXPECT_FALSE(rotation.IsZero());
    const CameraModel pose({0, 9e-6f, 0}, rotation);
    EXPECT_FALSE(pose.HasPosition());
    // IsZero judges the values without changing them: a tiny component comes through the
    // conversion as it was.
    EXPECT_EQ(Quaternion(pose.Rotation).w, 2e-5f);
}

} // namespace

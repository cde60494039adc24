/*
 * Drives simulated mouse, touch and key input through the event system and checks who hears of it,
 * and asks raycasters what lies under a point of the screen. Most tests build a scene from text,
 * attach listeners that append words to a log, change one thing, run one or more frames and
 * compare the log or the names hit with an expected text. Many walk a table of changes in which
 * each row starts from the scene that the row before it left, so rows can't be reordered or
 * removed alone. Several compare an answer that may be kept between frames with one worked out
 * afresh, or destroy and replace a component to see that the old one is let go of.
 */
#include "engine/render/camera.h"
#include "engine/render/colliders/box_collider.h"
#include "engine/render/colliders/mesh_collider.h"
#include "engine/render/colliders/physics.h"
#include "engine/render/colliders/round_colliders.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/events/modules/standalone_input_module.h"
#include "engine/ui/events/raycasters/base_raycaster.h"
#include "engine/ui/events/raycasters/graphic_raycaster.h"
#include "engine/ui/events/raycasters/physics_raycaster.h"
#include "engine/ui/graphics/image.h"
#include "ui_test.h"

#include <fmt/core.h>

#include <functional>
#include <memory>

using namespace Velder;

namespace {

using Events = UiTest;

// The centre of a 1280x720 screen, with y growing upwards. A centred widget with an anchored
// position of [x, y] therefore stands at (640 + x, 360 + y): [300, 0] is (940, 360) and [0, -250]
// is (640, 110).
constexpr Vector2 Middle{640, 360};

// Writes one word for each event it hears, in the order they come, so that a single string
// comparison checks which events came, how many and in what order. Every word ends in a space, and
// so do the expected texts.
class Recorder final : public VelderBehaviour,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IDropHandler,
                       public IMoveHandler {
public:
    void OnPointerDown(PointerEventData&) override { log += "down "; }
    void OnPointerUp(PointerEventData&) override { log += "up "; }
    // The click count is part of the word, which is how a test tells a double tap ("click2") from
    // two separate clicks ("click1 click1").
    void OnPointerClick(PointerEventData& data) override { log += "click" + std::to_string(data.clickCount) + " "; }
    void OnBeginDrag(PointerEventData&) override { log += "begin "; }
    void OnDrag(PointerEventData&) override { log += "drag "; }
    void OnEndDrag(PointerEventData&) override { log += "end "; }
    void OnDrop(PointerEventData&) override { log += "drop "; }
    void OnMove(AxisEventData&) override { log += "move "; }

    // Empties the log as it hands it over, so each expectation covers just the events since the
    // last one.
    std::string Take() { return std::exchange(log, {}); }

    std::string log;
};

/// Tells which of the watched entities a pointer enters and leaves, in the order it does.
class Hover final : public VelderBehaviour, public IPointerEnterHandler, public IPointerExitHandler {
public:
    // Writes through the pointer without a check, so the log has to be set right after the
    // component is added, before a frame can bring the first event.
    void OnPointerEnter(PointerEventData&) override { *log += "enter " + Name() + " "; }
    void OnPointerExit(PointerEventData&) override { *log += "exit " + Name() + " "; }

    /// Shared, since the pointer leaves everything when the test's scene is taken down.
    std::shared_ptr<std::string> log;
};

// All four changes are handed over before a frame runs, and the input has to spread them out: the
// press at (10, 10) in the first frame, the move in the second, the release in the third.
TEST_F(Events, AClickWithinOneFrameIsStillSeenHeldWhereItHappened) {
    input.MoveMouse({10, 10});
    input.SetMouseButton(0, true);
    input.MoveMouse({50, 50});
    input.SetMouseButton(0, false);
    RunFrames(1);
    // Down and held are both true in the frame of the press, and the position is still that of the
    // press, although the move to (50, 50) has already been handed over.
    EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), (Vector2{10, 10}));
    // The move is seen held, so that it may start a drag, and the release in a frame of its own.
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0) && !Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), (Vector2{50, 50}));
    RunFrames(1);
    // In the frame of the release the button no longer counts as held; one frame later the release
    // itself is over too.
    EXPECT_TRUE(Input::GetMouseButtonUp(0) && !Input::GetMouseButton(0));
    RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

// Follows presses from the graphic that is hit to the listener above it, first as clicks, then as
// a drag onto another widget, then as two touches at once.
TEST_F(Events, PressesBubbleUpAndBecomeClicksOrDrags) {
    Show(R"(
  Source: { children: { Face: { Image: {} } } }
  Target: { RectTransform: { position: [300, 0] }, Image: {} })");
    // The recorder sits on the parent, which has no image of its own. The pointer hits Face, so
    // whatever Source records has bubbled up from its child.
    const Ref<Recorder> source = At<Transform>("Source")->Entity()->AddComponent<Recorder>();
    const Ref<Recorder> target = At("Target")->Entity()->AddComponent<Recorder>();

    // Nine pixels of movement while held are too few to start a drag, so the release still makes a
    // click. The tap that follows at once counts as the second of a pair; after another 0.4
    // seconds the count starts again at 1.
    Mouse(Middle, true);
    Mouse(Middle + Vector2{9, 0}, true);
    Mouse(Middle, false);
    Tap(Middle);
    RunSeconds(0.4f);
    Tap(Middle);
    EXPECT_EQ(source->Take(), "down up click1 down up click2 down up click1 ");

    // Three hundred pixels are enough for a drag: the source hears begin and drag, then up and end
    // but no click, while the widget under the release hears the drop and nothing else.
    Mouse(Middle, true);
    Mouse({940, 360}, true);
    Mouse({940, 360}, false);
    EXPECT_EQ(source->Take(), "down begin drag up end ");
    EXPECT_EQ(target->Take(), "drop ");

    // Two fingers with ids of their own press and lift on different widgets, all handed over
    // before a frame runs. Each must end as a click on its own widget, with neither finger's
    // release taken for the other's. Several frames are run so that the queued phases can be
    // played out.
    input.SetTouch(3, TouchPhase::Began, Middle);
    input.SetTouch(4, TouchPhase::Began, {940, 360});
    input.SetTouch(3, TouchPhase::Ended, Middle);
    input.SetTouch(4, TouchPhase::Ended, {940, 360});
    RunFrames(6);
    EXPECT_EQ(source->Take(), "down up click1 ");
    EXPECT_EQ(target->Take(), "down up click1 ");
}

// The box has no image and no pointer is involved: the move events reach it because it is the
// selected entity. The key stays down for the whole test.
TEST_F(Events, AHeldArrowKeyRepeatsAfterADelay) {
    Show("\n  Box: {}");
    const Ref<Recorder> box = At<Transform>("Box")->Entity()->AddComponent<Recorder>();
    EventSystem::Current()->SetSelected(box->Entity());
    input.SetKey(KeyCode::LeftArrow, true);
    // One move comes with the press itself and none follows within 0.45 seconds. The next two both
    // fall between 0.45 and 0.7 seconds, so repeats come closer together than the first delay.
    RunSeconds(0.45f);
    EXPECT_EQ(box->Take(), "move ");
    RunSeconds(0.25f);
    EXPECT_EQ(box->Take(), "move move ");
}

TEST_F(Events, PickingFollowsDrawingOrderMasksGroupsAndSwitches) {
    Show(R"(
  Raised: { Canvas: { overrideSorting: true, sortingOrder: 1 }, Image: {} }
  Back: { RectTransform: { anchor: stretch }, Image: { color: clear } }
  Window:
    RectTransform: { size: 300 }
    RectMask: {}
    CanvasGroup: {}
    children: { Wide: { RectTransform: { size: [900, 200] }, Image: {} } })");
    // Raised comes first among its siblings, yet its own canvas sorts it above them. Wide spans x
    // from 190 to 1090, but the mask cuts it to the window's 490 to 790: a point at 740 hits it,
    // and one at 900 falls through to Back, which is hit although its colour is clear.
    EXPECT_EQ(Hit(Middle), "Raised");
    EXPECT_EQ(Hit({740, 360}), "Wide");
    EXPECT_EQ(Hit({900, 360}), "Back");

    // Each switch takes away the front answer and uncovers the next: without its canvas Raised is
    // not picked, a group that lets pointers through gives up Wide below it, and without the
    // screen's own raycaster nothing is left to hit.
    At<Canvas>("Raised")->SetEnabled(false);
    EXPECT_EQ(Hit(Middle), "Wide");
    At<CanvasGroup>("Window")->SetBlocksRaycasts(false);
    EXPECT_EQ(Hit(Middle), "Back");
    At<GraphicRaycaster>("")->SetEnabled(false);
    EXPECT_EQ(Hit(Middle), "");
}

TEST_F(Events, APointerThatStandsStillEntersWhatComesUnderItAndLeavesWhatGoes) {
    Show(R"(
  Under: { RectTransform: { size: 300 }, CanvasGroup: {}, Image: {} }
  Over: { RectTransform: { position: [400, 0] }, Image: {} }
  Raised: { RectTransform: { position: [0, 300] }, Canvas: { overrideSorting: true, sortingOrder: 1 }, Image: {} })");
    // One log for all three widgets, so that the order between one's exit and another's enter can
    // be checked, which separate logs would lose.
    const auto log = std::make_shared<std::string>();
    for (const char* name : {"Under", "Over", "Raised"}) {
        At<Transform>(name)->Entity()->AddComponent<Hover>()->log = log;
    }
    // The mouse is moved just this once. Every later enter or exit has to come from a change of
    // the scene under a resting pointer.
    input.MoveMouse(Middle);
    RunFrames(2);
    EXPECT_EQ(std::exchange(*log, {}), "enter Under ");

    const Ref<RectTransform> over = At("Over");
    const Ref<RectTransform> raised = At("Raised");
    const Ref<CanvasGroup> group = At<CanvasGroup>("Under");
    // The rows build on each other. Over, once no target, stays where it is without being hit, so
    // Raised comes up over Under; when sorted behind, it is reached again only as Under's group
    // lets pointers through. With a pivot of 2, its 100 wide rectangle runs from 440 to 540 and
    // misses 640. Turning the screen puts its centre at (360, 640), away from the pointer.
    const struct {
        const char* change;
        std::function<void()> make;
        const char* seen;
    } cases[] = {
        {"moved under it", [&] { over->SetAnchoredPosition({}); }, "exit Under enter Over "},
        {"switched off", [&] { over->Entity()->SetActive(false); }, "enter Under "},
        {"switched on", [&] { over->Entity()->SetActive(true); }, "exit Under enter Over "},
        {"no longer a target", [&] { over->GetComponent<Image>()->SetRaycastTarget(false); }, "exit Over enter Under "},
        {"a canvas moved over it", [&] { raised->SetAnchoredPosition({}); }, "exit Under enter Raised "},
        {"sorted behind", [&] { raised->GetComponent<Canvas>()->SetSortingOrder(-1); }, "exit Raised enter Under "},
        {"letting pointers through", [&] { group->SetBlocksRaycasts(false); }, "exit Under enter Raised "},
        {"its rectangle shifted off it", [&] { raised->SetPivot({2, 0.5f}); }, "exit Raised "},
        {"blocking again", [&] { group->SetBlocksRaycasts(true); }, "enter Under "},
        {"the screen turned", [&] { Screen::SetResolution(720, 1280); }, "exit Under "},
        {"and back", [&] { Screen::SetResolution(1280, 720); }, "enter Under "},
    };
    for (const auto& [change, make, seen] : cases) {
        SCOPED_TRACE(change);
        make();
        RunFrames(2);
        // Taking the log empties it for the next row, so an event that came too late would show up
        // under the wrong change.
        EXPECT_EQ(std::exchange(*log, {}), seen);
    }
}

// A sign in the world stands beside things that move in every frame; what it answers still follows every change of its
// own or of those above it.
TEST_F(Events, ASignInTheWorldIsPickedAsItStandsWhileWhatIsBesideItMoves) {
    // The sign's canvas names no camera, so the one tagged as main is what it is picked through.
    // At a scale of 0.01 the 100 wide panel is one unit wide and stands at the origin, straight
    // ahead of the camera.
    Spawn("{ tag: MainCamera, position: [0, 0, -10], Camera: {} }");
    const Ref<VelderEntity> world = Spawn(R"(
children:
  Island:
    CanvasGroup: {}
    children:
      Sign:
        scale: 0.01
        RectTransform: { size: 100 }
        Canvas: { renderMode: WorldSpace }
        GraphicRaycaster: {}
        children: { Panel: { RectTransform: { size: 100 }, Image: {} } }
      Dragon: { position: [3, 0, 0] }
)");
    const Ref<Transform> island = world->GetTransform()->Find("Island");
    const Ref<Transform> dragon = world->GetTransform()->Find("Island/Dragon");
    const Ref<CanvasGroup> group = island->GetComponent<CanvasGroup>();
    const auto log = std::make_shared<std::string>();
    // The listener is on the panel deep inside, while most of the changes are made to its
    // ancestors or its neighbour, so they have to be noticed without anything on the sign itself
    // being touched.
    world->GetTransform()->Find("Island/Sign/Panel")->Entity()->AddComponent<Hover>()->log = log;
    input.MoveMouse(Middle);
    RunFrames(2);
    EXPECT_EQ(std::exchange(*log, {}), "enter Panel ");

    // Switching the group off makes its letting pointers through count for nothing, so the panel
    // is hit again. In the last two rows the island goes to x = 5 and its parent to -5, which puts
    // the sign back at 0: a move two levels above it must count as much as one directly above.
    const struct {
        const char* change;
        std::function<void()> make;
        const char* seen;
    } cases[] = {
        {"what is beside it moved", [&] { dragon->SetLocalPosition({0, 0, 0}); }, ""},
        {"its island letting pointers through", [&] { group->SetBlocksRaycasts(false); }, "exit Panel "},
        {"its island's group switched off", [&] { group->SetEnabled(false); }, "enter Panel "},
        {"its island moved away", [&] { island->SetLocalPosition({5, 0, 0}); }, "exit Panel "},
        {"the world moved it back", [&] { world->GetTransform()->SetLocalPosition({-5, 0, 0}); }, "enter Panel "},
    };
    for (const auto& [change, make, seen] : cases) {
        SCOPED_TRACE(change);
        make();
        RunFrames(2);
        EXPECT_EQ(std::exchange(*log, {}), seen);
    }
}

// A pointer that stands still keeps its answer while only graphics that it can't hit move, as a heart beating on a
// button does; whatever moves a graphic that it can hit, or makes one hittable, is seen at once.
TEST_F(Events, APointerStandingStillSeesEveryChangeButGraphicsItCannotHitMoving) {
    Show(R"(
  Button:
    RectTransform: { size: 200 }
    Image: {}
    children:
      Heart:
        RectTransform: { size: 40 }
        Image: { raycastTarget: false }
        children: { Spark: { active: false, RectTransform: { size: 40 }, Image: {} } })");
    const Ref<RectTransform> button = At("Button");
    const Ref<RectTransform> heart = At("Button/Heart");
    const Ref<VelderEntity> spark = At("Button/Heart/Spark")->Entity();
    // To the right of the button, where only the heart reaches once it has grown.
    constexpr Vector2 beside{760, 360};
    input.MoveMouse(beside);
    // A frame with the pointer at rest comes before the first change, so that an answer for this
    // point can already be kept when the changes begin.
    RunFrames(1);
    EXPECT_EQ(Hit(beside), "");
    // The point is 120 to the right of the centre and the button reaches 100. The heart, 40 wide,
    // reaches 160 at a scale of 8, and its spark 240 at 12 but just 20 at 1. So moving a heart
    // that is no target still matters once it carries a spark that is one. At the end the button
    // reaches 200, then is moved to span 140 to 540.
    const struct {
        const char* change;
        std::function<void()> make;
        const char* hit;
    } cases[] = {
        {"the heart grown over the point", [&] { heart->SetLocalScale({8, 8, 1}); }, ""},
        {"the heart grown further", [&] { heart->SetLocalScale({9, 9, 1}); }, ""},
        {"the heart made a target", [&] { At<Image>("Button/Heart")->SetRaycastTarget(true); }, "Heart"},
        {"the heart no target again", [&] { At<Image>("Button/Heart")->SetRaycastTarget(false); }, ""},
        {"the heart shrunk back", [&] { heart->SetLocalScale({1, 1, 1}); }, ""},
        {"the heart's spark shown, small", [&] { spark->SetActive(true); }, ""},
        {"the heart grown, and its spark with it", [&] { heart->SetLocalScale({12, 12, 1}); }, "Spark"},
        {"the spark gone", [&] { Destroy(spark); }, ""},
        {"the heart shrunk, and the button grown",
         [&] {
             heart->SetLocalScale({1, 1, 1});
             button->SetSizeDelta({400, 200});
         },
         "Button"},
        {"the button moved away", [&] { button->SetAnchoredPosition({-300, 0}); }, ""},
    };
    for (const auto& [change, make, hit] : cases) {
        SCOPED_TRACE(change);
        make();
        RunFrames(1);
        EXPECT_EQ(Hit(beside), hit);
    }
}

/// Finds its own entity wherever a pointer is, as seen by the camera beside it, and counts the times it is asked.
class Everywhere final : public BaseRaycaster {
public:
    // Adds exactly one result whatever the position. Its distance of 100 is far behind the
    // colliders in these tests, so within the same camera it sorts after them.
    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) override {
        ++asked;
        results.push_back({.entity = Entity(), .raycaster = this, .distance = 100, .screenPosition = pointer.position});
    }
    // Looked up at each call and null when no camera is beside it, which lets tests add, destroy
    // and replace cameras while the raycaster stays.
    Ref<Camera> EventCamera() const override { return GetComponent<Camera>(); }

    // Never reset: a test compares the count before and after a cast.
    int asked = 0;
};

// Each name is followed by a space, the last one too, so an expected text is "Box Rock " and an
// empty cast gives an empty string.
std::string Names(const std::vector<RaycastResult>& results) {
    std::string names;
    for (const RaycastResult& result : results) {
        names += result.entity->Name() + " ";
    }
    return names;
}

/// The names of what a raycaster hits under a pointer in the middle of the screen.
std::string HitInTheMiddle(BaseRaycaster& raycaster) {
    // Asks this one raycaster directly, without the event system, so what other raycasters would
    // hit or how they are sorted has no part in the answer.
    PointerEventData pointer(EventSystem::Current());
    pointer.position = Middle;
    std::vector<RaycastResult> results;
    raycaster.Raycast(pointer, results);
    return Names(results);
}

// Sky answers everywhere, so it shows whether the camera's depth was looked at at all, and Rock is
// a real collider in front of it at that same depth.
TEST_F(Events, TheFrontCastStopsAtTheFirstDepthThatHitsSomethingAndAgreesWithTheWholeCast) {
    const Ref<VelderEntity> eye = Spawn("position: [0, 0, -10]\nCamera: {}\nPhysicsRaycaster: {}");
    eye->SetName("Sky");
    const Ref<Everywhere> sky = eye->AddComponent<Everywhere>();
    Spawn("BoxCollider: { size: 4 }")->SetName("Rock");
    Show("\n  Box: { Image: {} }");
    const Ref<EventSystem> events = EventSystem::Current();

    const auto askedBy = [&](const std::function<std::string()>& cast) {
        const int before = sky->asked;
        return cast() + std::to_string(sky->asked - before);
    };
    // The digit at the end counts how often Sky was asked. Where the overlay's Box is hit, the
    // front cast leaves the camera's raycasters alone, while the whole cast asks them too.
    EXPECT_EQ(askedBy([&] { return Names(events->RaycastFront(Middle)); }), "Box 0");
    EXPECT_EQ(askedBy([&] { return Names(events->RaycastAll(Middle)); }), "Box Rock Sky 1");
    // Nothing of the overlay's there: the camera's raycasters are all asked, and sorted as in the whole cast.
    EXPECT_EQ(askedBy([&] { return Names(events->RaycastFront({720, 360})); }), "Rock Sky 1");
    // Box spans x from 590 to 690, so 720 misses it, while Rock is still under the point.
    EXPECT_EQ(askedBy([&] { return Names(events->RaycastAll({720, 360})); }), "Rock Sky 1");
}

// Changes depths, cameras and raycasters in turn, mostly by writing to plain fields and without a
// frame between, so an order of raycasters that is kept from one cast to the next has to be found
// out of date at the very next one.
TEST_F(Events, TheFrontCastFollowsEveryChangeOfTheRaycastersDepths) {
    const auto eye = [&](const std::string& name, float depth) {
        const Ref<VelderEntity> entity = Spawn("Camera: { depth: " + std::to_string(depth) + " }");
        entity->SetName(name);
        entity->AddComponent<Everywhere>();
        return entity;
    };
    const Ref<VelderEntity> low = eye("Low", 0);
    const Ref<VelderEntity> high = eye("High", 1);
    const Ref<EventSystem> events = EventSystem::Current();
    // The whole cast asks every raycaster for its depth as it sorts: the front cast must agree with it.
    const auto front = [&] {
        // Both casts are made at the same moment, and just the first result of each is compared,
        // inside the lambda, so that every call checks their agreement as well as returning a
        // name.
        const std::vector<RaycastResult> all = events->RaycastAll(Middle);
        const std::vector<RaycastResult> results = events->RaycastFront(Middle);
        const std::string first = results.empty() ? "" : results[0].entity->Name();
        EXPECT_EQ(first, all.empty() ? "" : all[0].entity->Name());
        return first;
    };
    // A greater depth is in front: 1 beats 0, and once High drops to -1, Low wins. With Low's
    // raycaster switched off, High answers again despite its lower depth.
    EXPECT_EQ(front(), "High");
    high->GetComponent<Camera>()->depth = -1;
    EXPECT_EQ(front(), "Low");
    low->GetComponent<Everywhere>()->SetEnabled(false);
    EXPECT_EQ(front(), "High");
    low->GetComponent<Everywhere>()->SetEnabled(true);
    EXPECT_EQ(front(), "Low");

    // An overlay stands in front of every camera, and a canvas seen through a camera at that camera's depth.
    Show("\n  Box: { Image: {} }");
    EXPECT_EQ(front(), "Box");
    // Seen through High at depth -1, the canvas falls behind Low at 0. At depth 2 it comes before
    // Low, and also before High's own raycaster, which shares that depth. Low then passes it at 3.
    At<Canvas>("")->SetWorldCamera(high->GetComponent<Camera>());
    EXPECT_EQ(front(), "Low");
    high->GetComponent<Camera>()->depth = 2;
    EXPECT_EQ(front(), "Box");
    low->GetComponent<Camera>()->depth = 3;
    EXPECT_EQ(front(), "Low");
    // Back as an overlay it beats every depth, and as a camera canvas again it returns to High's
    // depth of 2, behind Low's 3.
    At<Canvas>("")->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(front(), "Box");
    At<Canvas>("")->SetRenderMode(RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(front(), "Low");
    // A camera that goes, and one that comes in front.
    Destroy(low->GetComponent<Camera>());
    RunFrames(1);
    // Which name comes first is left open here; the call is made for the comparison inside it, now
    // that Low's raycaster has lost its camera.
    front();
    const Ref<VelderEntity> near = eye("Near", 4);
    EXPECT_EQ(front(), "Near");
    // A camera given to an entity whose raycaster had none, and its depth set once it is there.
    low->AddComponent<Camera>();
    EXPECT_EQ(front(), "Near");
    low->GetComponent<Camera>()->depth = 5;
    EXPECT_EQ(front(), "Low");
    // A raycaster without any camera still hits everywhere, but must not come before one with a
    // camera at depth 5. It gets to the front only with a camera of its own at 6.
    const Ref<VelderEntity> blind = Spawn("");
    blind->SetName("Blind");
    blind->AddComponent<Everywhere>();
    EXPECT_EQ(front(), "Low");
    blind->AddComponent<Camera>()->depth = 6;
    EXPECT_EQ(front(), "Blind");
}

TEST_F(Events, APointerStandingStillOnTheWorldSeesEveryChangeOfWhatItCouldHit) {
    const Ref<VelderEntity> eye = Spawn("position: [0, 0, -10]\nCamera: {}\nPhysicsRaycaster: {}");
    const Ref<Camera> camera = eye->GetComponent<Camera>();
    const Ref<PhysicsRaycaster> raycaster = eye->GetComponent<PhysicsRaycaster>();
    // The rock hangs on a stand, so that the first change moves the collider through its parent,
    // not through its own transform. At x = 3 its box spans 2 to 4, clear of the ray along x = 0.
    const Ref<Transform> stand =
        Spawn("position: [3, 0, 0]\nchildren: { Rock: { BoxCollider: { size: 2 } } }")->GetTransform();
    const Ref<BoxCollider> rock = stand->Find("Rock")->GetComponent<BoxCollider>();
    const Ref<VelderEntity> ball = Spawn("position: [0.8, 0, -2]\nSphereCollider: {}");
    ball->SetName("Ball");
    const Ref<VelderEntity> leaf = Spawn("position: [0, 0, -5]\nBoxCollider2D: { offset: [3, 0] }");
    leaf->SetName("Leaf");
    const Ref<EventSystem> events = EventSystem::Current();
    // The names and distances of what the pointer's ray hits, as the raycaster finds them, and as the colliders
    // answer when each is asked afresh.
    const auto kept = [&] {
        // Casts through the raycaster itself, which may answer from what it kept. Printing the
        // distance as well as the name exposes an answer that names the right collider but is out
        // of date.
        PointerEventData pointer(events);
        pointer.position = Middle;
        std::vector<RaycastResult> results;
        raycaster->Raycast(pointer, results);
        std::string found;
        for (const RaycastResult& result : results) {
            found += fmt::format("{} {} ", result.entity->Name(), result.distance);
        }
        return found;
    };
    const auto fresh = [&] {
        // Builds the same ray, reach and mask from the camera and the raycaster, and puts the
        // question to the physics directly. Solid hits are listed before flat ones and nothing is
        // sorted, so the raycaster has to add its results in that order too for the texts to be
        // equal.
        const Ray ray = camera->ScreenPointToRay(Middle);
        const float reach = camera->farClipPlane - camera->nearClipPlane;
        std::string found;
        for (const RaycastHit& hit : Physics::RaycastAll(ray, reach, raycaster->FinalEventMask())) {
            found += fmt::format("{} {} ", hit.collider->Name(), hit.distance);
        }
        for (const RaycastHit2D& hit : Physics2D::RaycastAll(ray, reach, raycaster->FinalEventMask())) {
            found += fmt::format("{} {} ", hit.collider->Name(), hit.distance);
        }
        return found;
    };
    const int hidden = Layers::UI;
    // Each row leaves the scene to the next. Shifted by 2, the rock's box spans 1 to 3 and misses;
    // widened to 5, it spans -0.5 to 4.5 and is hit. The ball's centre is 0.8 beside the ray, so a
    // radius of 1 reaches it, at z = -2.6 and thus in front of the rock. The shift of 4e-6 changes
    // no name, just the last digits of the distance, which the comparison with the fresh answer
    // catches.
    const struct {
        const char* change;
        std::function<void()> make;
        const char* hit;
    } cases[] = {
        {"the rock's stand moved under the pointer", [&] { stand->SetLocalPosition({0, 0, 0}); }, "Rock"},
        {"the rock's box moved a hair nearer", [&] { rock->SetCenter({0, 0, -4e-6f}); }, "Rock"},
        {"the rock's box moved aside", [&] { rock->SetCenter({2, 0, 0}); }, ""},
        {"the rock's box widened back under the pointer", [&] { rock->SetSize({5, 2, 2}); }, "Rock"},
        {"the camera blind to a layer", [&] { camera->cullingMask = LayerMask(~(1 << hidden)); }, "Rock"},
        {"the rock put on that layer", [&] { rock->Entity()->SetLayer(hidden); }, ""},
        {"the camera seeing every layer again", [&] { camera->cullingMask = LayerMask::All; }, "Rock"},
        {"the raycaster no longer picking the rock's layer", [&] { raycaster->eventMask = LayerMask(1); }, ""},
        {"the raycaster picking every layer again", [&] { raycaster->eventMask = LayerMask::All; }, "Rock"},
        {"the ball grown into the ray", [&] { ball->GetComponent<SphereCollider>()->SetRadius(1); }, "Ball Rock"},
        {"the ball switched off", [&] { ball->GetComponent<SphereCollider>()->SetEnabled(false); }, "Rock"},
        {"the ball switched on", [&] { ball->GetComponent<SphereCollider>()->SetEnabled(true); }, "Ball Rock"},
        {"the ball's entity switched off", [&] { ball->SetActive(false); }, "Rock"},
        {"the flat leaf's box moved under the pointer", [&] { leaf->GetComponent<BoxCollider2D>()->SetOffset({0, 0}); },
         "Leaf Rock"},
        {"the leaf turned edge on", [&] { leaf->GetTransform()->SetLocalEulerAngles({0, 90, 0}); }, "Rock"},
        {"the rock gone", [&] { Destroy(rock->Entity()); }, ""},
        {"the ball's entity switched on", [&] { ball->SetActive(true); }, "Ball"},
        {"the camera moved aside", [&] { eye->GetTransform()->SetLocalPosition({-3, 0, -10}); }, ""},
    };
    input.MoveMouse(Middle);
    RunFrames(1);
    // Nothing is under the pointer yet. This first cast also gives the raycaster an answer that it
    // could wrongly keep through the first change.
    EXPECT_EQ(kept(), "");
    for (const auto& [change, make, hit] : cases) {
        SCOPED_TRACE(change);
        make();
        RunFrames(1);
        // The table leaves out the space that follows the last name, so it is added here unless
        // nothing is to be hit. These names are sorted nearest first, unlike those in the line
        // below.
        EXPECT_EQ(Names(events->RaycastAll(Middle)), hit + std::string(*hit ? " " : ""));
        EXPECT_EQ(kept(), fresh());
    }
}

// An input module keeps the event system beside it from one asking to the next, and answers with the one put there in
// place of the last.
TEST_F(Events, AnInputModuleAnswersWithTheEventSystemPutBesideItInPlaceOfTheLast) {
    const Ref<VelderEntity> entity = VelderEntity::Create("Events");
    const Ref<EventSystem> first = entity->AddComponent<EventSystem>();
    const Ref<StandaloneInputModule> module = entity->AddComponent<StandaloneInputModule>();
    // Asking before the destruction matters: it gives the module a first event system to keep,
    // which must read as gone straight afterwards, with no frame between.
    EXPECT_EQ(module->GetEventSystem(), first);
    DestroyImmediate(first);
    EXPECT_FALSE(module->GetEventSystem());
    const Ref<EventSystem> second = entity->AddComponent<EventSystem>();
    EXPECT_EQ(module->GetEventSystem(), second);
}

// An event system keeps the input modules beside it from one frame to the next, and follows each one added, switched
// off or taken away.
TEST_F(Events, AnEventSystemTakesUpAnInputModuleAddedBesideItAndLetsGoOfOneSwitchedOffOrTakenAway) {
    const Ref<VelderEntity> entity = VelderEntity::Create("Events");
    const Ref<EventSystem> system = entity->AddComponent<EventSystem>();
    EventSystem::SetCurrent(system);
    // A frame without any module comes first, so that the system has already settled on having
    // none when one is added.
    RunFrames(1);
    EXPECT_FALSE(system->CurrentInputModule());
    const Ref<StandaloneInputModule> module = entity->AddComponent<StandaloneInputModule>();
    module->forceModuleActive = true;
    RunFrames(1);
    EXPECT_EQ(system->CurrentInputModule(), module);
    module->SetEnabled(false);
    RunFrames(1);
    EXPECT_FALSE(system->CurrentInputModule());
    module->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(system->CurrentInputModule(), module);
    // The old module goes and a new one comes with no frame between, so the system never sees
    // itself without a module and has to notice the exchange itself.
    DestroyImmediate(module);
    const Ref<StandaloneInputModule> another = entity->AddComponent<StandaloneInputModule>();
    another->forceModuleActive = true;
    RunFrames(1);
    EXPECT_EQ(system->CurrentInputModule(), another);
}

// A physics raycaster keeps the camera beside it from one cast to the next, and casts through the one put there in
// place of the last, or through the first one given to it.
TEST_F(Events, APhysicsRaycasterCastsThroughTheCameraPutBesideItInPlaceOfTheLast) {
    const Ref<VelderEntity> eye = Spawn("position: [0, 0, -10]\nPhysicsRaycaster: {}");
    const Ref<PhysicsRaycaster> raycaster = eye->GetComponent<PhysicsRaycaster>();
    const Ref<VelderEntity> rock = Spawn("BoxCollider: { size: 2 }");
    rock->SetName("Rock");
    // On this layer the rock can be hidden from the first camera by its mask. The second camera
    // has a mask of its own, so hitting the rock again shows that nothing of the first one's mask
    // is still used.
    rock->SetLayer(Layers::UI);
    const auto hit = [&] { return HitInTheMiddle(*raycaster); };
    // Without a camera there is no ray to cast: the raycaster answers with nothing instead of
    // failing, and takes up the camera as soon as one is added.
    EXPECT_EQ(hit(), "");
    EXPECT_FALSE(raycaster->EventCamera());
    const Ref<Camera> first = eye->AddComponent<Camera>();
    EXPECT_EQ(raycaster->EventCamera(), first);
    EXPECT_EQ(hit(), "Rock ");
    first->cullingMask = LayerMask(~(1 << Layers::UI));
    EXPECT_EQ(hit(), "");
    DestroyImmediate(first);
    EXPECT_FALSE(raycaster->EventCamera());
    const Ref<Camera> second = eye->AddComponent<Camera>();
    EXPECT_EQ(raycaster->EventCamera(), second);
    EXPECT_EQ(hit(), "Rock ");
}

// A world canvas without a camera of its own is cast through the main camera, whichever that is at the cast.
TEST_F(Events, AWorldCanvasWithoutACameraIsPickedThroughTheMainCameraOfTheMoment) {
    const Ref<Camera> facing = Spawn("{ tag: MainCamera, position: [0, 0, -10], Camera: {} }")->GetComponent<Camera>();
    const Ref<VelderEntity> sign = Spawn(R"(
scale: 0.01
RectTransform: { size: 100 }
Canvas: { renderMode: WorldSpace }
GraphicRaycaster: {}
children: { Panel: { RectTransform: { size: 100 }, Image: {} } }
)");
    const Ref<Canvas> canvas = sign->GetComponent<Canvas>();
    const Ref<GraphicRaycaster> raycaster = sign->GetComponent<GraphicRaycaster>();
    // The raycaster is asked directly and no frame is run between the steps, so each change of
    // tag, switch or camera has to count at the next cast.
    const auto hit = [&] { return HitInTheMiddle(*raycaster); };
    EXPECT_EQ(hit(), "Panel ");
    EXPECT_EQ(canvas->EventCamera(), facing);

    const Ref<Camera> aside = Spawn("{ tag: MainCamera, position: [5, 0, -10], Camera: {} }")->GetComponent<Camera>();
    EXPECT_EQ(hit(), "Panel ") << "the first camera tagged stays the main one";
    // With its tag gone, the first camera hands over to the second, whose middle ray runs along x
    // = 5 while the sign spans -0.5 to 0.5. Once the second is switched off too, no main camera is
    // left and nothing is hit.
    facing->Entity()->SetTag("Untagged");
    EXPECT_EQ(canvas->EventCamera(), aside);
    EXPECT_EQ(hit(), "") << "the camera beside it sees the sign off its middle";
    aside->SetEnabled(false);
    EXPECT_FALSE(canvas->EventCamera());
    EXPECT_EQ(hit(), "");
    facing->Entity()->SetTag("MainCamera");
    EXPECT_EQ(hit(), "Panel ");
    aside->SetEnabled(true);
    // Both cameras are tagged and enabled again at this point, so destroying the one in use has to
    // move the choice to the other at once.
    DestroyImmediate(facing);
    EXPECT_EQ(canvas->EventCamera(), aside);
    EXPECT_EQ(hit(), "");
}

// What a raycaster keeps of its last ray does not keep a collider alive: one destroyed after the cast is freed at the
// end of that frame, though the raycaster, switched off, casts no ray again to let go of it.
TEST_F(Events, AColliderDestroyedAfterACastIsFreedThoughTheRaycasterCastsNoMore) {
    const Ref<PhysicsRaycaster> raycaster =
        Spawn("position: [0, 0, -10]\nCamera: {}\nPhysicsRaycaster: {}")->GetComponent<PhysicsRaycaster>();
    // Held weakly, so that the test itself doesn't keep the collider alive and the pointer turns
    // null once the last owner lets go.
    const Weak<BoxCollider> rock = Spawn("BoxCollider: { size: 2 }")->GetComponent<BoxCollider>();
    PointerEventData pointer(EventSystem::Current());
    pointer.position = Middle;
    std::vector<RaycastResult> results;
    raycaster->Raycast(pointer, results);
    // The cast must really have hit the rock, or the raycaster would have nothing to keep and the
    // test would pass for no reason.
    ASSERT_EQ(results.size(), 1u);
    // The results refer to the entity that was hit, so they are dropped before the destruction;
    // after that, no result of this test can be what holds it.
    results.clear();
    raycaster->SetEnabled(false);
    Destroy(rock->Entity());
    RunFrames(1);
    EXPECT_EQ(rock.Get(), nullptr);
}

// A mesh is shared and may be edited in place, with no setter of the collider's to hear of it: a pointer standing still
// over the collider still sees the edit in the next frame.
TEST_F(Events, APointerStandingStillSeesAnEditOfTheSharedMeshUnderIt) {
    const Ref<VelderEntity> eye = Spawn("position: [0, 0, -10]\nCamera: {}\nPhysicsRaycaster: {}");
    const auto sheet = Make<Mesh>();
    // Replaces the corners of the shared mesh in place with a square two units wide around x. The
    // collider isn't told: its mesh is set once, further down.
    const auto placeAt = [&](float x) {
        sheet->SetVertices({{x - 1, -1, 0}, {x - 1, 1, 0}, {x + 1, 1, 0}, {x + 1, -1, 0}});
    };
    placeAt(0);
    // Both sides, so that the ray meets it whichever way it faces.
    sheet->SetTriangles({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
    const Ref<VelderEntity> wall = VelderEntity::Create("Wall");
    wall->AddComponent<MeshCollider>()->SetMesh(sheet);
    const auto hits = [&] {
        PointerEventData pointer(EventSystem::Current());
        pointer.position = Middle;
        std::vector<RaycastResult> results;
        eye->GetComponent<PhysicsRaycaster>()->Raycast(pointer, results);
        return results.size();
    };
    input.MoveMouse(Middle);
    RunFrames(1);
    // Makes sure of a hit before the first edit, so that there is an answer to go out of date.
    ASSERT_EQ(hits(), 1u);
    // At 5 the square spans 4 to 6 and the ray along x = 0 misses it; at 0 it spans -1 to 1 and is
    // hit again. Both ways are tried, so neither a kept hit nor a kept miss gets by.
    for (const auto& [x, expected] : {std::pair{5.f, 0u}, std::pair{0.f, 1u}}) {
        SCOPED_TRACE(x);
        placeAt(x);
        RunFrames(1);
        EXPECT_EQ(hits(), expected);
    }
}

TEST_F(Events, UiBlocksTheWorldAndAMovedWidgetIsPickedOnItsNewCanvas) {
    const Ref<Camera> camera = Spawn("position: [0, 0, -10]\nCamera: {}\nPhysicsRaycaster: {}")->GetComponent<Camera>();
    Spawn("BoxCollider: { size: 4 }")->SetName("Rock");
    Show("\n  Box: { Image: {} }");
    // Drawn through the same camera that looks at the rock, the canvas still comes first: Box
    // hides the rock where it stands, and 30 pixels beyond its right edge the rock is picked.
    At<Canvas>("")->SetWorldCamera(camera);
    ExpectOnScreen("Box", {590, 310, 100, 100});
    EXPECT_EQ(Hit(Middle), "Box");
    EXPECT_EQ(Hit({720, 360}), "Rock");

    // Taken before the second screen is shown, since the box is to be moved from the first screen
    // to that one.
    const Ref<RectTransform> box = At("Box");
    Show("\n  Shade: { RectTransform: { anchor: stretch }, Image: {} }");
    EXPECT_EQ(Hit(Middle), "Shade");
    // As the last child it is drawn over Shade, which fills the screen, and so is picked before
    // it, by the raycaster of its new canvas and no longer by that of the old one.
    box->SetParent(screen->GetTransform(), false);
    EXPECT_EQ(Hit(Middle), "Box");
}

// What a tap has closed leaves presses held for a double tap's time: over where it stood with what it showed, and on
// what has come up since, wherever that is. A press elsewhere goes through at once, beside it where a part that showed
// nothing reached too, and once the time is up every press does.
TEST_F(Events, AHoldTakesTheRestOfADoubleTapWhereTheClosedThingStoodOrOnWhatCameUpAndNothingElse) {
    Show(R"(
  Closed: { RectTransform: { position: [-300, 0], size: [200, 100] }, children: { Close: { RectTransform: { anchor: topRight, size: 40 }, Image: {} }, Room: { RectTransform: { size: [400, 0] } } } }
  Beneath: { RectTransform: { position: [-300, 0] }, Image: {} }
  Corner: { RectTransform: { position: [-200, 50], size: 30 }, Image: {} }
  Beside: { RectTransform: { position: [-120, 0], size: 30 }, Image: {} }
  Elsewhere: { RectTransform: { position: [300, 0] }, Image: {} })");
    const Ref<Recorder> beneath = At("Beneath")->Entity()->AddComponent<Recorder>();
    const Ref<Recorder> corner = At("Corner")->Entity()->AddComponent<Recorder>();
    const Ref<Recorder> beside = At("Beside")->Entity()->AddComponent<Recorder>();
    const Ref<Recorder> elsewhere = At("Elsewhere")->Entity()->AddComponent<Recorder>();
    const Ref<RectTransform> closed = At("Closed");
    // Closed spans 240 to 440 across and 310 to 410 up. Its close button, centred on the top right
    // corner, reaches on to (460, 430), so (448, 418) lies outside the panel but on the button.
    // Room stretches to x = 540 but has no height and shows nothing, so (520, 360) must not be
    // held.
    const Vector2 itsPlace{340, 360};
    const Vector2 overItsCorner{448, 418};
    const Vector2 besideIt{520, 360};
    const Vector2 right{940, 360};

    // Called while the panel is still active, since the hold covers where it stands with what it
    // shows. The popup is spawned afterwards, and so counts as having come up since.
    EventSystem::HoldPressesOver(*closed);
    closed->Entity()->SetActive(false);
    const Ref<VelderEntity> cameUp =
        Spawn("base: Widgets/Screen\nchildren:\n  Popup: { RectTransform: { position: [0, -250] }, Image: {} }");
    const Ref<Recorder> popup = cameUp->GetTransform()->Find("Popup")->Entity()->AddComponent<Recorder>();
    RunFrames(1);
    const Vector2 onThePopup{640, 110};
    // The hold doesn't change what is picked: Popup is the one hit, and still the tap on it below
    // must not reach it.
    EXPECT_EQ(Hit(onThePopup), "Popup");
    // The first three taps fall within the hold and are swallowed whole, down and up included, not
    // just the click. The other two go through in the same span of time.
    Tap(itsPlace);
    Tap(overItsCorner);
    Tap(onThePopup);
    Tap(besideIt);
    Tap(right);
    EXPECT_EQ(beneath->Take(), "");
    EXPECT_EQ(corner->Take(), "") << "its close button stood out over its corner";
    EXPECT_EQ(popup->Take(), "");
    EXPECT_EQ(beside->Take(), "down up click1 ");
    EXPECT_EQ(elsewhere->Take(), "down up click1 ");

    // Waits the full length of the hold on top of the time the taps took, so it is over by now.
    // The same two places then answer with a first click, so the swallowed taps haven't counted
    // towards a double one.
    RunSeconds(EventSystem::kDoubleTapHoldSeconds);
    Tap(itsPlace);
    Tap(onThePopup);
    EXPECT_EQ(beneath->Take(), "down up click1 ");
    EXPECT_EQ(popup->Take(), "down up click1 ");
}

} // namespace

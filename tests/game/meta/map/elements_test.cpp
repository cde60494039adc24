/*
 * Runs map elements, tooltips, billboards and a drifting decoration in a live scene and checks
 * what a player would see of them. Cases spawn entities from short scene texts, run frames so that
 * components wake and update, and then read transforms, active flags or tap counts. A stub camera
 * controller lets a case dictate the zoom and the viewing camera without a real map. Cases that
 * depend on lessons and cutscenes use a second fixture, which opens the story map with its player
 * hub; the others need only the service configuration that the first fixture writes.
 */
#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/colliders/box_collider.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "game/meta/cutscenes/player/timeline_controller.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/billboards/billboards_controller.h"
#include "game/meta/map/buildings/base_building.h"
#include "game/meta/map/camera/i_camera_controller.h"
#include "game/meta/map/elements/clickable_tooltip_controller.h"
#include "game/meta/map/elements/map_element.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/tutorials/tutorial_manager.h"
#include "support/engine_test.h"

#include "../buildings/core_map_fixture.h"
#include "counting_element.h"
#include "map_services.h"

#include <fmt/core.h>

using namespace Velder;

namespace {

using Testing::CountingElement;
// The scene texts below name this type as a string, so it has to be registered before a test
// spawns one.
VELDER_REGISTER(CountingElement);

/// A camera whose zoom a test sets.
class FixedZoom final : public Object, public ICameraController {
public:
    // The controller reports itself enabled and ignores both setters, so its state changes only
    // where a test writes the two public fields.
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}
    Ref<Tessaro::EventSystems::IActionEventSystem> EventSystem() const override { return nullptr; }
    void SetEventSystem(const Ref<Tessaro::EventSystems::IActionEventSystem>&) override {}
    float PercentageZoom() const override { return percentage; }
    // These limits give the factors that the world billboard's case expects: 1.5 at percentage 0
    // and 0.5 at percentage 1.
    float MinZoom() const override { return 0.5f; }
    float MaxZoom() const override { return 1.5f; }
    Ref<Velder::Camera> Camera() const override { return camera; }

    // Runs from 0, far out, to 1, close in. A test may change it between frames.
    float percentage = 0;
    // Null until a test assigns it, which the billboard cases do before they call Initialize.
    Ref<Velder::Camera> camera;
};

class MapElementsTest : public Testing::EngineTest {
protected:
    // Written during construction, so the configuration is in place before a test body spawns its
    // first entity.
    MapElementsTest() { WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml", kMapServices); }

    // Hands a press and its release straight to the element, with no raycast between, so that only
    // the two positions decide whether it was a tap. One event object serves both calls, and just
    // its position changes.
    void Press(const Ref<MapElement>& element, Vector2 down, Vector2 up) {
        PointerEventData event{nullptr};
        event.position = down;
        element->OnPointerDown(event);
        event.position = up;
        element->OnPointerUp(event);
    }
};

TEST_F(MapElementsTest, ATapMayMoveUpToTheThresholdAndAnyFurtherIsADrag) {
    const auto element = Spawn("CountingElement: {}")->GetComponent<CountingElement>();
    RunFrames(1);
    // Without a configuration the threshold is one square pixel.
    Press(element, {100, 100}, {101, 100});
    EXPECT_EQ(element->taps, 1);
    // One pixel across and one up is a squared distance of 2, over the threshold of 1, so the
    // count stays. The press before moved one pixel, a squared distance of exactly 1, and still
    // counted.
    Press(element, {100, 100}, {101, 101});
    EXPECT_EQ(element->taps, 1);
    // A direct click passes no distance check, so it counts even right after a drag.
    element->OnClicked();
    EXPECT_EQ(element->taps, 2);
}

TEST_F(MapElementsTest, ATooltipWithoutPictureOrTextShowsNeitherBadgeAndCallsBackOnATap) {
    const auto tooltip = Spawn(R"(
position: [0, 2, 0]
ClickableTooltipController: { _badgeImage: Badge, _badgeText: Text, _offset: [0, 1, 0] }
children:
  Badge: { Image: {} }
  Text: { Label: {} }
)")
                             ->GetComponent<ClickableTooltipController>();
    int tapped = 0;
    // The callback is tied to this object, which lives to the end of the test and so outlasts the
    // tap.
    const Object owner;
    tooltip->Init(nullptr, "", {&owner, [&] { ++tapped; }});
    EXPECT_FALSE(tooltip->GetTransform()->Find("Badge")->Entity()->IsActiveSelf());
    EXPECT_FALSE(tooltip->GetTransform()->Find("Text")->Entity()->IsActiveSelf());
    // The spawned height of 2 plus the offset's 1 gives 3.
    EXPECT_EQ(tooltip->GetTransform()->LocalPosition(), (Vector3{0, 3, 0}));
    // A text that arrives later brings its badge back, so the empty one only switched the entity
    // off.
    tooltip->UpdateText("Ready");
    EXPECT_TRUE(tooltip->GetTransform()->Find("Text")->Entity()->IsActiveSelf());
    tooltip->OnTooltipClicked();
    EXPECT_EQ(tapped, 1);
}

TEST_F(MapElementsTest, AWorldBillboardKeepsItsScreenSizeAndFacesTheCameraAlongDepthOnly) {
    const auto billboards = Spawn("BillboardsController: {}")->GetComponent<BillboardsController>();
    const Ref<VelderEntity> target = Spawn("position: [3, 0, 2]");
    const auto camera = Make<FixedZoom>();
    camera->camera = Spawn("position: [20, 10, -10]\nCamera: { orthographic: true }")->GetComponent<Velder::Camera>();
    // A scale other than 1 shows that the zoom factor multiplies the prefab's own scale and does
    // not replace it.
    const Ref<VelderEntity> prefab = Spawn("scale: 2\nchildren: { Face: {} }");
    const auto billboard = billboards->SpawnWorldSpace<WorldSpaceBillboardController>(prefab, target);
    ASSERT_TRUE(billboard);
    billboard->Initialize(camera);
    // The expected scales are 3, 2 and 1: the prefab's 2 times 1.5, 1 and 0.5.
    for (const float percentage : {0.f, 0.5f, 1.f}) {
        camera->percentage = percentage;
        RunFrames(1);
        // With inverse scaling the scale follows the view: 1.5 far out, 0.5 close in.
        EXPECT_NEAR(billboard->GetTransform()->LocalScale().x, 2 * (1.5f - percentage), 1e-4) << percentage;
    }
    // The camera stands 17 units to the side of the target, 10 above it and 12 in front. The
    // sideways part must not turn the billboard, while the height tilts it: its forward axis
    // points down and away from the camera.
    const Vector3 forward = billboard->GetTransform()->Forward();
    EXPECT_NEAR(forward.x, 0, 1e-4);
    EXPECT_LT(forward.y, 0);
    EXPECT_GT(forward.z, 0);
}

TEST_F(MapElementsTest, ABuildingBubbleStandsAsHighOverItsBuildingFromANewPoolAsFromAGrownOne) {
    // The pool's first copy wakes only when it is spawned, the later ones as they are made.
    Spawn("position: [0, 5, -20]\nCamera: {}");
    const auto billboards = Spawn("BillboardsController: {}")->GetComponent<BillboardsController>();
    const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>("GUI_TooltipBuilding_Core");
    const Object owner;
    std::vector<float> heights;
    // The first bubble is still out when the second is asked for, so the second pass cannot simply
    // get the same copy back.
    for (int i = 0; i < 2; ++i) {
        const auto bubble = billboards->SpawnWorldSpace<ClickableTooltipController>(prefab, Spawn("{}"));
        ASSERT_TRUE(bubble);
        bubble->Init(nullptr, "", {&owner, [] {}});
        // Read before a frame runs, so this is the height that the bubble has straight after Init,
        // not one that a later update has put right.
        heights.push_back(bubble->GetTransform()->LocalPosition().y);
        RunFrames(2);
    }
    // Equal heights alone would also pass if neither bubble had been raised, so the first must
    // stand clearly above its building.
    EXPECT_GT(heights[0], 1);
    EXPECT_FLOAT_EQ(heights[0], heights[1]);
}

// Every bubble over a building is as large in the world as its template times its building's scale, once: a farm,
// drawn at 0.8, shows its bubble 8/7 the size of a habitat's, drawn at 0.7. The bubble's own scale is the one that it
// has as it is made, away from its building; taken under the building it had counted the building's scale twice, and
// a farm's bubble stood 30 % larger than a habitat's. A copy made again from the pool keeps the size.
TEST_F(MapElementsTest, EveryBuildingsBubbleTakesItsBuildingsScaleOnce) {
    Spawn("position: [0, 5, -20]\nCamera: {}");
    const auto billboards = Spawn("BillboardsController: {}")->GetComponent<BillboardsController>();
    for (const char* path : {"GUI_TooltipBuilding_Core", "GUI_TooltipLockedHabitat_Core", "GUI_TooltipHatching_Core",
                             "GUI_TooltipBreeding_Core"}) {
        const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(path);
        ASSERT_TRUE(prefab) << path;
        // Taken from the template itself, so each path is measured against its own size, and the
        // tolerance below grows with it.
        const float own = prefab->GetTransform()->LocalScale().x;
        // The 0.7 returns after the 0.8, so a copy that kept the scale of an earlier building
        // would show up in the second or third pass.
        for (const float building : {0.7f, 0.8f, 0.7f}) {
            const Ref<VelderEntity> target = Spawn(fmt::format("scale: {}", building));
            const auto bubble = billboards->SpawnWorldSpace<BaseBillboardController>(prefab, target);
            ASSERT_TRUE(bubble) << path;
            RunFrames(1);
            // LossyScale is the size in the world, parents included. For a template of scale 1 the
            // results are 0.7 and 0.8; counting the building twice would give 0.49 and 0.64.
            EXPECT_NEAR(bubble->GetTransform()->LossyScale().x, own * building, own * 1e-3f)
                << path << " over a building drawn at " << building;
            // Given back before the next pass, with a frame to settle, so that the pool can hand
            // the copy out again.
            BillboardsController::Remove(bubble);
            RunFrames(1);
        }
    }
}

TEST_F(MapElementsTest, ClearingGivesBackOnlyTheBillboards) {
    const auto billboards =
        Spawn("BillboardsController: {}\nchildren: { Plain: {} }")->GetComponent<BillboardsController>();
    const Ref<VelderEntity> prefab = Spawn("{}");
    const auto billboard = billboards->SpawnWorldSpace<WorldSpaceBillboardController>(prefab, Spawn("{}"));
    // Moved directly under the controller, beside Plain, so that Clear has to tell the two
    // children apart by what they are and not by where they hang.
    billboard->GetTransform()->SetParent(billboards->GetTransform());
    billboards->Clear();
    RunFrames(1);
    EXPECT_TRUE(billboards->GetTransform()->Find("Plain"));
    // Switched off or moved elsewhere both count as given back; only a billboard still active
    // under the controller fails.
    EXPECT_FALSE(billboard->Entity()->IsActiveSelf() &&
                 billboard->GetTransform()->Parent() == billboards->GetTransform());
}

// The billboard stands on its canvas where the camera sees its target, raised by its offset, and follows it.
TEST_F(MapElementsTest, AScreenBillboardStandsOnTheCanvasWhereItsTargetIsSeenAndFollowsIt) {
    const auto billboards = Spawn("BillboardsController: {}")->GetComponent<BillboardsController>();
    const Ref<Canvas> canvas = Spawn("Canvas: {}")->GetComponent<Canvas>();
    const auto area = canvas->GetTransform().As<RectTransform>();
    ASSERT_TRUE(area);
    const Ref<VelderEntity> target = Spawn("position: [2, 1, 0]");
    const auto camera = Make<FixedZoom>();
    camera->camera = Spawn("position: [0, 0, -10]\nCamera: { orthographic: true }")->GetComponent<Velder::Camera>();
    const Ref<VelderEntity> prefab = Spawn("ScreenSpaceBillboardController: { _offset: [0, 0.5, 0] }");
    const auto billboard = billboards->SpawnScreenSpace<ScreenSpaceBillboardController>(prefab, canvas, target);
    ASSERT_TRUE(billboard);
    EXPECT_EQ(billboard->GetTransform()->Parent(), Ref<Transform>(area));
    const auto expectOverTarget = [&](const char* when) {
        // The offset is added in world units before the projection, so the zoom of the camera also
        // governs how far it shows on screen.
        const Vector3 seen =
            camera->camera->WorldToScreenPoint(target->GetTransform()->Position() + Vector3{0, 0.5f, 0});
        // Pixels become a share of the screen from 0 to 1. Less 0.5 and times the canvas's size,
        // that is a position counted from the middle: a share of 0.25 on a canvas 1000 wide lies
        // at -250.
        const Vector2 across{seen.x / static_cast<float>(Screen::Width()),
                             seen.y / static_cast<float>(Screen::Height())};
        const Vector3 placed = billboard->GetTransform()->LocalPosition();
        EXPECT_NEAR(placed.x, (across.x - 0.5f) * area->SizeDelta().x, 1e-3) << when;
        EXPECT_NEAR(placed.y, (across.y - 0.5f) * area->SizeDelta().y, 1e-3) << when;
        EXPECT_EQ(placed.z, 0) << when;
    };
    billboard->Initialize(camera);
    // No frame has run since Initialize, so that call itself has to place the billboard.
    expectOverTarget("at once");
    // The target goes from right of the camera to left of it, so a billboard that stayed put would
    // end on the wrong side.
    target->GetTransform()->SetPosition({-3, -1, 4});
    RunFrames(1);
    expectOverTarget("after a frame");
    EXPECT_LT(billboard->GetTransform()->LocalPosition().x, 0) << "left of the middle, as its target";
}

TEST_F(MapElementsTest, ADriftingDecorationStartsAboveItsRangeAndAgainWhenItReachesItsCollider) {
    const auto ground =
        Spawn("position: [0, -50, 0]\nBoxCollider: { size: [100, 20, 100] }")->GetComponent<BoxCollider>();
    const auto drifting = Spawn("RespawnController: {}")->GetComponent<RespawnController>();
    drifting->RespawnCollider = ground;
    // The range is a box 10 units wide and deep around the origin, from 20 to 40 high. The
    // decoration is spawned below it, so the first check proves that it was moved.
    const auto aboveTheRange = [&] {
        const Vector3 at = drifting->GetTransform()->Position();
        return at.x >= -5 && at.x <= 5 && at.y >= 20 && at.y <= 40 && at.z >= -5 && at.z <= 5;
    };
    RunFrames(1);
    EXPECT_TRUE(aboveTheRange());
    // The collider is 20 high around -50 and so reaches from -60 to -40, and 50 units to each
    // side. This point lies inside it; the later one, at -10, is 30 above its top.
    drifting->GetTransform()->SetPosition({30, -45, 30});
    RunFrames(1);
    EXPECT_TRUE(aboveTheRange());
    drifting->GetTransform()->SetPosition({30, -10, 30});
    RunFrames(1);
    EXPECT_EQ(drifting->GetTransform()->Position(), Vector3(30, -10, 30)) << "clear of the collider it stays";
}

TEST_F(MapElementsTest, ADevelopmentOnlyObjectIsGoneOnceTheGameRuns) {
    const Ref<VelderEntity> tool = Spawn("DevelopShipping: {}");
    RunFrames(1);
    // The reference tests false once its entity is destroyed, so the object has to be gone and not
    // just switched off.
    EXPECT_FALSE(tool);
}

/// Map elements on a map that the game has opened, with its player hub.
class MapElementsOnAMapTest : public Testing::CoreMapTest {
protected:
    /// The story map for a player past its first lesson, or, with `firstLesson`, one for whom it starts now.
    Ref<CountingElement> OnTheStoryMap(bool firstLesson) {
        std::string player = Player("");
        if (!firstLesson) {
            // Adding 1 to the list marks the first lesson as done. The list must occur in the
            // fixture's text exactly like this: otherwise find returns npos and replace throws
            // std::out_of_range.
            const std::string done = "[20, 21, 22]";
            player.replace(player.find(done), done.size(), "[1, 20, 21, 22]");
        }
        OpenNarrativeMap(player);
        const auto element = Spawn("CountingElement: {}")->GetComponent<CountingElement>();
        RunFrames(1);
        return element;
    }
};

TEST_F(MapElementsOnAMapTest, OnTheStoryMapNoElementReactsDuringALessonOrACutsceneAndNoneGetsATooltip) {
    const Ref<CountingElement> element = OnTheStoryMap(false);
    // Makes sure that no lesson is running, as one would also swallow the taps and hide what the
    // cutscene does.
    ASSERT_FALSE(hub->TutorialManager->IsTutorialStarted());
    element->OnClicked();
    EXPECT_EQ(element->taps, 1);
    const Ref<TimelineController> cutscenes = hub->MapManager->Timeline;
    ASSERT_TRUE(cutscenes);
    cutscenes->CutscenePlaying = true;
    // No frame passes after the flag is set, so the element has to look at it at the moment of the
    // click.
    element->OnClicked();
    EXPECT_EQ(element->taps, 1);
    cutscenes->CutscenePlaying = false;
    element->OnClicked();
    EXPECT_EQ(element->taps, 2);
    EXPECT_FALSE(element->Tooltip(BaseBuilding::kBillboardPrefab)) << "tooltips belong to the dragons map";

    // Opens the map anew for another player. The new element starts at zero taps, and its click
    // must leave it there.
    const Ref<CountingElement> duringLesson = OnTheStoryMap(true);
    ASSERT_TRUE(hub->TutorialManager->IsTutorialStarted());
    duringLesson->OnClicked();
    EXPECT_EQ(duringLesson->taps, 0);
}

} // namespace

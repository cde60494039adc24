#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/widgets/slider.h"
#include "game/meta/map/islands/islands_core_type_model.h"
#include "game/meta/map/islands/ui_island_lock.h"
#include "game/meta/map/scene_components.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

class MapHelpersTest : public Testing::EngineTest {};

TEST_F(MapHelpersTest, AnIslandLockCountsTheDragonsItStillTakesAndAnEmptyDemandIsFull) {
    const Ref<VelderEntity> panel = Spawn(R"(
Canvas: {}
UIIslandLock: { _dragonsCounter: Counter }
children:
  Counter:
    ProgressBar: { _slider: Bar, _progressBarLabel: Label }
    children:
      Bar: { Slider: {} }
      Label: { Label: {} }
)");
    const auto lock = panel->GetComponent<UIIslandLock>();
    const auto label = panel->GetTransform()->Find("Counter/Label")->GetComponent<Label>();
    const auto bar = panel->GetTransform()->Find("Counter/Bar")->GetComponent<Slider>();
    for (const auto& [required, text, value] : {std::tuple{10, "0 / 10", 0.f}, {0, "0 / 0", 1.f}}) {
        const auto island = Make<IslandCoreTypeModel>();
        island->Id = 4;
        island->RequiredDragons = required;
        lock->Setup(nullptr, nullptr, island);
        EXPECT_EQ(label->Text(), text);
        EXPECT_FLOAT_EQ(bar->Value(), value);
        EXPECT_EQ(lock->IslandId(), 4);
    }
}

TEST_F(MapHelpersTest, AnIslandLockFadesOutInASecondAndThenCallsBack) {
    const auto lock = Spawn("CanvasGroup: {}\nUIIslandLock: { _canvasGroup: . }")->GetComponent<UIIslandLock>();
    int faded = 0;
    const Object owner;
    lock->DoFadeOutAnimation({&owner, [&] { ++faded; }});
    RunSeconds(0.9f);
    EXPECT_EQ(faded, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(faded, 1);
}

// The shipped sign's counter says what it counts with the head of the HUD's dragons counter.
TEST_F(MapHelpersTest, TheLockSignsCounterShowsTheDragonsHead) {
    const Ref<VelderEntity> sign = Resources::Load<VelderEntity>("GUI_IslandLock_Core");
    ASSERT_TRUE(sign);
    const Ref<Transform> head = sign->GetTransform()->Find("Progress/Dragons");
    ASSERT_TRUE(head);
    const Ref<Image> icon = head->Entity()->GetComponent<Image>();
    ASSERT_TRUE(icon && icon->GetSprite());
    EXPECT_EQ(icon->GetSprite()->Name(), "dragons");
}

TEST_F(MapHelpersTest, AMoverTurnsOnlyWhenItMovesEnough) {
    const Ref<VelderEntity> mover = Spawn("AlignToMovement: {}");
    RunFrames(1);
    mover->GetTransform()->SetPosition({0.02f, 0, 0});
    RunFrames(1);
    EXPECT_EQ(mover->GetTransform()->Forward(), Vector3::Forward);
    mover->GetTransform()->SetPosition({1, 0, 0});
    RunFrames(1);
    EXPECT_EQ(mover->GetTransform()->Forward(), Vector3::Right);
}

TEST_F(MapHelpersTest, AnAdaptedCameraIsAlwaysTheSameNumberOfUnitsWide) {
    const auto camera =
        Spawn("Camera: { orthographic: true }\nAdaptCameraSize: { screenResolution: 1000 }")->GetComponent<Camera>();
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}}) {
        Screen::SetResolution(width, height);
        RunFrames(1);
        EXPECT_FLOAT_EQ(camera->orthographicSize * 2 * camera->Aspect(), 1000);
    }
}

// A backdrop covers the camera's whole view in every shape. One that fits exactly has the least size that does, its
// picture reaching the view's edges along one axis; the map's sky keeps at least its own size, so that its islands
// stand on the same clouds whatever the shape.
TEST_F(MapHelpersTest, ABackdropCoversTheCamerasViewAndOneThatFitsExactlyCropsOnlyWhatTheShapeForces) {
    for (const bool exactly : {true, false}) {
        const Ref<VelderEntity> view = Spawn(std::string(R"(
Camera: { orthographic: true, orthographicSize: 5 }
children:
  Backdrop:
    SpriteRenderer: { sprite: Backgrounds/level_meadow, size: [32, 18] }
    CoverCameraView: { fitExactly: )") + (exactly ? "true" : "false") +
                                             " }\n");
        const auto picture = view->GetTransform()->Find("Backdrop")->GetComponent<SpriteRenderer>();
        for (const auto& [width, height] : {std::pair{1280, 720},
                                            {3840, 1080},
                                            {2560, 1080},
                                            {1024, 768},
                                            {720, 1280},
                                            {1536, 2048},
                                            {4000, 400},
                                            {300, 3000}}) {
            Screen::SetResolution(width, height);
            RunFrames(1);
            const Vector2 seen{10.f * width / height, 10};
            const float least = std::max(seen.x / 32, seen.y / 18);
            const float scale = exactly ? least : std::max(1.f, least);
            const Vector3 drawn = picture->WorldBounds().size;
            const std::string shape = std::to_string(width) + "x" + std::to_string(height);
            EXPECT_NEAR(drawn.x, 32 * scale, 1e-3) << shape << (exactly ? ", fitted exactly" : "");
            EXPECT_NEAR(drawn.y, 18 * scale, 1e-3) << shape << (exactly ? ", fitted exactly" : "");
        }
    }
}

// A backdrop's pieces stand at the corners of the view. Across they have the size and the place that a view as tall
// as the picture gives them, so that at 16:9 they stand where the picture has them and a wider view shows them as
// large at its sides; upright they shrink with the width, as 4:3 would have them. They fade with the backdrop.
TEST_F(MapHelpersTest, ABackdropsPiecesStandAtTheViewsCornersAsTheWholePictureWouldHaveThem) {
    const Ref<VelderEntity> view = Spawn(R"(
Camera: { orthographic: true, orthographicSize: 4.5 }
children:
  Backdrop:
    position: [0, 0, 30]
    SpriteRenderer: { sprite: Backgrounds/level_meadow, size: [64, 18] }
    CoverCameraView: { fitExactly: true }
    children:
      Tree:
        SpriteRenderer: { sprite: Backgrounds/level_meadow_left, size: [4, 6] }
        BackdropPiece: { corner: [0, 0], offset: [2, 3] }
      Island:
        SpriteRenderer: { sprite: Backgrounds/level_meadow_island, size: [2, 2] }
        BackdropPiece: { corner: [1, 1], offset: [-4, -5] }
)");
    const auto piece = [&](const char* name) {
        return view->GetTransform()->Find("Backdrop/" + std::string(name))->GetComponent<SpriteRenderer>();
    };
    // The view is 9 units tall, half the picture's height: a piece is drawn at half its size, half as far in.
    struct Case {
        std::pair<int, int> shape;
        float drawn;
    };
    for (const auto& [shape, drawn] : {Case{{1280, 720}, 0.5f},
                                       {{3840, 1080}, 0.5f},
                                       {{1024, 768}, 0.5f},
                                       {{900, 900}, 0.375f},
                                       {{720, 1280}, 0.5f * 0.75f * 720 / 1280}}) {
        Screen::SetResolution(shape.first, shape.second);
        RunFrames(1);
        const float width = 9.f * shape.first / shape.second;
        const std::string named = std::to_string(shape.first) + "x" + std::to_string(shape.second);
        const Bounds tree = piece("Tree")->WorldBounds();
        EXPECT_NEAR(tree.Min().x, -width / 2, 1e-3) << named << ": the tree stands at the left edge";
        EXPECT_NEAR(tree.Min().y, -4.5f, 1e-3) << named << ": on the bottom";
        EXPECT_NEAR(tree.size.x, 4 * drawn, 1e-3) << named;
        EXPECT_NEAR(tree.size.y, 6 * drawn, 1e-3) << named;
        const Bounds island = piece("Island")->WorldBounds();
        EXPECT_NEAR(island.center.x, width / 2 - 4 * drawn, 1e-3) << named << ": the island, in from the right";
        EXPECT_NEAR(island.center.y, 4.5f - 5 * drawn, 1e-3) << named << ": and down from the top";
        EXPECT_NEAR(island.size.x, 2 * drawn, 1e-3) << named;
    }
    view->GetTransform()->Find("Backdrop")->Entity()->GetComponent<SpriteRenderer>()->SetAlpha(0.35f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(piece("Tree")->Alpha(), 0.35f);
}

// An arrow shown for a target out of view stands at the screen's edge towards it, turned to point at it and held
// within its limits; hidden, or for a target in view or behind the camera, it stays where it is.
TEST_F(MapHelpersTest, AnArrowPointsFromTheScreensEdgeAtATargetOutOfView) {
    Screen::SetResolution(1280, 720);
    const Ref<VelderEntity> view = Spawn(R"(
Camera: { orthographic: true, orthographicSize: 5, nearClipPlane: 0.3 }
children:
  Arrow: { ArrowIndicator: { percentViewportX: 3, percentViewportY: 2 } }
  Target: {}
)");
    const auto arrow = view->GetTransform()->Find("Arrow")->GetComponent<ArrowIndicator>();
    arrow->_camera = view->GetComponent<Camera>();
    arrow->_target = view->GetTransform()->Find("Target");
    const Ref<Transform> placed = arrow->GetTransform();
    const auto at = [&](Vector3 target) {
        placed->SetLocalPosition({0.5f, 0.5f, 0.5f});
        placed->SetLocalEulerAngles({});
        arrow->_target->SetPosition(target);
        RunFrames(1);
    };

    at({100, 0, 10});
    EXPECT_EQ(placed->LocalPosition(), (Vector3{0.5f, 0.5f, 0.5f})) << "hidden, it does not move";
    arrow->ShowArrow(true);
    at({100, 0, 10});
    EXPECT_NEAR(placed->LocalPosition().x, 3, 1e-4) << "held within its limit";
    EXPECT_NEAR(placed->LocalPosition().y, 0, 1e-4);
    EXPECT_NEAR(placed->LocalPosition().z, 0.31f, 1e-4);
    EXPECT_NEAR(placed->LocalEulerAngles().z, 270, 1e-2) << "turned a quarter towards the right";
    at({0, -100, 10});
    EXPECT_NEAR(placed->LocalPosition().y, -2, 1e-4);
    EXPECT_NEAR(placed->LocalPosition().x, 0, 1e-4);
    for (const Vector3 unmoved : {Vector3{1, 1, 10}, Vector3{100, 0, -10}}) {
        at(unmoved);
        EXPECT_EQ(placed->LocalPosition(), (Vector3{0.5f, 0.5f, 0.5f})) << "in view or behind the camera";
    }
}

} // namespace

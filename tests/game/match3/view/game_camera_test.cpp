#include "../../gui_test.h"
#include "../../shipped_game.h"

#include "engine/assets/resources.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/dependency/services.h"
#include "game/match3/kit/grid/area.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/camera/camera_mask.h"
#include "game/match3/view/camera/field_area.h"
#include "game/match3/view/camera/game_camera.h"
#include "game/match3/view/dina_label.h"
#include "support/engine_test.h"

#include <optional>
#include <tuple>

using namespace Velder;

namespace {

class GameCameraTest : public Testing::EngineTest {
protected:
    GameCameraTest() {
        const Ref<VelderEntity> entity = VelderEntity::Create("GameCamera");
        entity->AddComponent<Camera>()->orthographic = true;
        camera = entity->AddComponent<GameCamera>();
    }

    void Resize(int width, int height, float dpi) {
        Screen::SetResolution(width, height);
        Screen::SetDpi(dpi);
        camera->CalcScreenResolution();
    }

    Ref<GameCamera> camera;
};

using GuiCameraTest = Testing::GuiTest;

TEST_F(GameCameraTest, TheDeviceIsClassifiedByTheHeightOfItsScreen) {
    using Size = GameCamera::deviceSize;
    struct Case {
        int width, height;
        float dpi;
        Size expected;
    };
    for (const Case& test : {
             Case{2436, 1125, 100, Size::IPHONEX},
             Case{2436, 1125, 1000, Size::IPHONEX},
             Case{1125, 2436, 1000, Size::MOBILE},
             Case{1000, 300, 100, Size::MOBILE},
             Case{1000, 380, 100, Size::TABLET_MINI},
             Case{1000, 500, 100, Size::TABLET},
         }) {
        Resize(test.width, test.height, test.dpi);
        EXPECT_EQ(camera->DeviceSize(), test.expected) << test.width << "x" << test.height << " at " << test.dpi;
    }
    Resize(1000, 380, 100);
    EXPECT_TRUE(camera->IsDifferentThanMobile());
    EXPECT_FALSE(camera->IsTablet());
}

TEST_F(GameCameraTest, TheAspectRatioIsRoundedToTenthsHalfToEven) {
    struct Case {
        int width, height;
        float expected;
    };
    for (const Case& test :
         {Case{1400, 800, 1.8f}, Case{1650, 1000, 1.6f}, Case{1750, 1000, 1.8f}, Case{1024, 768, 1.3f}}) {
        Resize(test.width, test.height, 100);
        EXPECT_FLOAT_EQ(camera->AspectRatio(), test.expected) << test.width << "x" << test.height;
    }
    Resize(1024, 768, 100);
    EXPECT_TRUE(camera->IsAspectRatioBaseTablet());
    EXPECT_FALSE(camera->IsAspectRatioPanoramic());
}

TEST_F(GameCameraTest, TheLevelEditorHasItsOwnSizeAndAMissingSettingGivesNone) {
    Resize(1280, 720, 96);
    EXPECT_EQ(camera->OrtoSize(), 0);
    LevelAssistant::fromLevelEditor = true;
    EXPECT_EQ(camera->OrtoSize(), 4.5f);
    LevelAssistant::fromLevelEditor = false;
}

/// With the game's own configuration, which gives each kind of device its size, while a level of the given design
/// runs.
class ConfiguredCameraTest : public GameCameraTest {
protected:
    ConfiguredCameraTest() { Testing::ParseShippedGame(R"({"level": 6})"); }

    ~ConfiguredCameraTest() override {
        SessionInfo::current = nullptr;
        LevelAssistant::fromLevelEditor = false;
    }

    void Play(const std::string& direction) {
        const Ref<LevelDesign> design = Make<LevelDesign>();
        design->deep = !direction.empty();
        design->deepLevelDirection = direction;
        SessionInfo::current = Make<SessionInfo>(design);
    }
};

// A level that scrolls up or down is shown 0.4 smaller in half-height, its pieces larger, on a phone and in the level
// editor; on a tablet, and in a level that scrolls sideways or not at all, the size is the one configured.
TEST_F(ConfiguredCameraTest, ALevelThatScrollsUpOrDownIsShownCloserOnPhonesAndInTheEditorOnly) {
    struct Device {
        const char* name;
        int width, height;
        float dpi;
        bool editor;
        float configured;
        bool closer;
    };
    for (const Device& device : {Device{"a phone", 1280, 720, 400, false, 4.8f, true},
                                 Device{"an iPhone X", 2436, 1125, 458, false, 4.6f, true},
                                 Device{"a small tablet", 1000, 400, 100, false, 4.6f, false},
                                 Device{"a tablet", 1000, 600, 100, false, 4.6f, false},
                                 Device{"the editor", 1280, 720, 96, true, 4.5f, true}}) {
        Resize(device.width, device.height, device.dpi);
        LevelAssistant::fromLevelEditor = device.editor;
        for (const std::string direction : {"Down", "Up", "Left", "Right", ""}) {
            Play(direction);
            const bool vertical = direction == "Down" || direction == "Up";
            EXPECT_FLOAT_EQ(camera->OrtoSize(), device.configured - (vertical && device.closer ? 0.4f : 0))
                << device.name << ", scrolling " << (direction.empty() ? "nowhere" : direction);
        }
    }
}

// On a phone taller than 16:9 a level that scrolls down frames its board in a 16:9 field at the top of the room, below
// the bar, and one that scrolls up in one at its foot, as far the other way from where a 16:9 phone puts it. On a 16:9
// phone both stand in the middle.
TEST_F(ConfiguredCameraTest, ATallPhoneFramesALevelThatScrollsDownHighAndOneThatScrollsUpLow) {
    std::optional<float> middle;
    for (const auto [width, height, taller] : {std::tuple{1080, 1920, false}, {1080, 2400, true}}) {
        Resize(width, height, 400);
        FieldArea::position = {0, 0};
        FieldArea::size = {static_cast<float>(width), static_cast<float>(height)};
        FieldArea::screen_size = FieldArea::size;
        camera->offsetX = 0;
        const auto placed = [&](const std::string& direction) {
            Play(direction);
            camera->SetField();
            return camera->targetPosition.y;
        };
        const float down = placed("Down");
        const float up = placed("Up");
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        if (!middle) {
            middle = down;
        }
        EXPECT_NEAR((down + up) / 2, *middle, 1e-4f) << shape;
        if (taller) {
            EXPECT_LT(down, up - 0.5f) << shape << ": the camera stands lower, so the board stands higher";
        } else {
            EXPECT_FLOAT_EQ(down, up) << shape;
        }
    }
}

TEST_F(GameCameraTest, OutsideADeepLevelEveryMaskIsSwitchedOff) {
    const Ref<VelderEntity> maskEntity = VelderEntity::Create("LeftMask");
    const Ref<CameraMask> mask = maskEntity->AddComponent<CameraMask>();
    mask->cam = camera->Entity()->GetComponent<Camera>();
    camera->cameraMaskList = {mask};
    Resize(2436, 1125, 100);
    camera->OnScreenResize();
    EXPECT_FALSE(maskEntity->IsActiveInHierarchy());
    EXPECT_EQ(maskEntity->GetTransform()->LocalScale(), Vector3::One);
}

TEST_F(GameCameraTest, EachEdgeMaskReachesFromItsEdgeToTheCellsInPlay) {
    // Eight rows in play in the middle of a board twenty-four high and eight wide, with eight more wide at its right,
    // seen by a camera 4.6 units high each way and twice as wide.
    const area cells{{0, 8}, {8, 8}};
    const area grid{{0, 0}, {16, 24}};
    const Vector3 camera{2.8f, 9.2f, -10};
    using enum CameraMask::CameraCorner;
    struct Case {
        CameraMask::CameraCorner corner;
        float reach;
    };
    // The left edge has no column beyond the cells in play: its mask reaches nowhere, and so tints nothing that stands
    // beside the board.
    for (const Case& test : {Case{TOP, 9.2f + 4.6f - 16 * 0.7f}, Case{BOTTOM, 8 * 0.7f - (9.2f - 4.6f)}, Case{LEFT, 0},
                             Case{RIGHT, 2.8f + 9.2f - 8 * 0.7f}}) {
        EXPECT_NEAR(CameraMask::Reach(test.corner, cells, grid, 0.7f, camera, 4.6f, 2), test.reach, 1e-5f)
            << static_cast<int>(test.corner);
    }
    // The window at the top of the board leaves the chutes over its first row clear of the top mask, however much of
    // the sky the view shows above them.
    EXPECT_EQ(CameraMask::Reach(TOP, {{0, 16}, {8, 8}}, grid, 0.7f, {2.8f, 14, -10}, 4.6f, 2), 0);
    EXPECT_GT(CameraMask::Reach(BOTTOM, {{0, 16}, {8, 8}}, grid, 0.7f, {2.8f, 14, -10}, 4.6f, 2), 0);
    // Cells that fill the view and more need no mask.
    EXPECT_EQ(CameraMask::Reach(TOP, {{0, 0}, {8, 30}}, {{0, 0}, {8, 40}}, 0.7f, camera, 4.6f, 2), 0);

    // The cover under the counters reaches as far in as it is asked, but never past the fade.
    const Ref<VelderEntity> maskEntity = Spawn("{ name: TopMask, SpriteRenderer: { size: [3, 40] }, CameraMask: { "
                                               "_cover: Cover:SpriteRenderer }, children: { Cover: { "
                                               "SpriteRenderer: { size: [0, 40] } } } }");
    const Ref<SpriteRenderer> renderer = maskEntity->GetComponent<SpriteRenderer>();
    const Ref<SpriteRenderer> cover =
        maskEntity->GetTransform()->Find("Cover")->Entity()->GetComponent<SpriteRenderer>();
    const Ref<CameraMask> mask = maskEntity->GetComponent<CameraMask>();
    mask->Fit(1.25f, 0.5f);
    EXPECT_EQ(renderer->size, (Vector2{2.5f, 40}));
    EXPECT_EQ(cover->size, (Vector2{1, 40}));
    mask->Fit(1.25f, 2);
    EXPECT_EQ(cover->size, (Vector2{2.5f, 40}));
}

TEST_F(GameCameraTest, EachEdgeMaskFindsHowFarInFromItsEdgeTheBoardsFieldBegins) {
    // A field 600 by 400 units whose middle stands 50 right of and 100 below the middle of a layout of 1000 by 800, in
    // a view 4 units high each way and twice as wide: its top lies 300 units below the layout's top, its foot 100
    // above the bottom, and its sides 150 and 250 in from the left and right.
    using enum CameraMask::CameraCorner;
    struct Case {
        CameraMask::CameraCorner corner;
        float margin;
    };
    for (const Case& test : {Case{TOP, 300.f / 400 * 4}, Case{BOTTOM, 100.f / 400 * 4}, Case{LEFT, 250.f / 500 * 8},
                             Case{RIGHT, 150.f / 500 * 8}}) {
        EXPECT_NEAR(CameraMask::FieldMargin(test.corner, {50, -100}, {600, 400}, {1000, 800}, 4, 2), test.margin, 1e-5f)
            << static_cast<int>(test.corner);
    }
    // A field beyond the layout's edge, or a layout not yet laid out, leaves nothing to cover.
    EXPECT_EQ(CameraMask::FieldMargin(TOP, {0, 0}, {1000, 900}, {1000, 800}, 4, 2), 0);
    EXPECT_EQ(CameraMask::FieldMargin(TOP, {0, 0}, {0, 0}, {0, 0}, 4, 2), 0);
}

TEST_F(GameCameraTest, ASetFieldPlacesTheBoardInTheFieldAreaAndAShowFieldKeepsAboveTheFloor) {
    Resize(1280, 720, 96);
    FieldArea::position = {0, 0};
    FieldArea::size = {1280, 720};
    FieldArea::screen_size = {1280, 720};
    camera->offsetX = 0;
    camera->SetField();
    // Without a session the cells in play are one cell at the origin.
    EXPECT_NEAR(camera->targetPosition.x, 0.5f, 1e-5f);
    EXPECT_NEAR(camera->targetPosition.y, 0.5f, 1e-5f);
    EXPECT_EQ(camera->targetPosition.z, -10);
    EXPECT_EQ(camera->GetTransform()->Position(), camera->targetPosition);
    EXPECT_FALSE(camera->IsMoving);

    camera->ShowField(false, 6);
    EXPECT_EQ(camera->targetPosition.y, GameCamera::kMaxYPosition);
    EXPECT_EQ(camera->GetTransform()->Position().y, GameCamera::kMaxYPosition);
}

TEST_F(GameCameraTest, InADeepLevelTheCameraGlidesToTheNewestWindowWhileThePlayerWaits) {
    Resize(1280, 720, 96);
    FieldArea::position = {0, 0};
    FieldArea::size = {1280, 720};
    FieldArea::screen_size = {1280, 720};
    camera->offsetX = 0;
    camera->deepLevel = true;
    const Vector3 start{0, 0, -10};
    camera->GetTransform()->SetPosition(start);
    camera->ShowField(false, 6);
    EXPECT_TRUE(camera->IsMoving);
    // A second window before the first is reached: both movements head for the newest.
    camera->offsetX = 2;
    camera->ShowField(false, 6);
    const Vector3 target = camera->targetPosition;
    RunFrames(3);
    EXPECT_EQ(camera->GetTransform()->Position(), start);
    ASSERT_TRUE(RunUntil([&] { return !camera->IsMoving; }));
    EXPECT_EQ(camera->GetTransform()->Position(), target);
    EXPECT_FALSE(camera->animate);
    RunFrames(10);
    EXPECT_FALSE(camera->IsMoving);
    EXPECT_EQ(camera->GetTransform()->Position(), target);
}

TEST_F(GameCameraTest, HidingSlidesTheBoardTwentyUnitsAwayAndThenLetsThePlayerBack) {
    camera->GetTransform()->SetPosition({1, 2, -10});
    // A deep level's mask is a child of the camera: it leaves with the board, not over the end screens.
    const Ref<VelderEntity> maskEntity = VelderEntity::Create("TopMask", camera->GetTransform());
    camera->cameraMaskList = {maskEntity->AddComponent<CameraMask>()};
    // The HUD's panels slide out of sight and then draw no more under the popups of the level's end.
    const Ref<VelderEntity> canvas = VelderEntity::Create("Hud");
    canvas->AddComponent<Canvas>();
    camera->BoostersPanel = VelderEntity::Create("Boosters", canvas->GetTransform());
    camera->GoalsNMovesPanel = VelderEntity::Create("Goals", canvas->GetTransform());
    for (const Ref<VelderEntity>& panel : {camera->BoostersPanel, camera->GoalsNMovesPanel}) {
        RectTransform::Of(panel)->SetAnchoredPosition({40, 5});
    }
    camera->StartRoutine(camera->HideFieldRoutine());
    EXPECT_TRUE(camera->IsMoving);
    ASSERT_TRUE(RunUntil([&] { return !camera->IsMoving; }));
    EXPECT_EQ(camera->GetTransform()->Position(), Vector3(-19, 2, -10));
    EXPECT_FALSE(camera->animate);
    EXPECT_FALSE(maskEntity->IsActiveSelf());
    RunSeconds(1);
    for (const Ref<VelderEntity>& panel : {camera->BoostersPanel, camera->GoalsNMovesPanel}) {
        EXPECT_EQ(RectTransform::Of(panel)->AnchoredPosition(), Vector2(40 - camera->OffsetPanelMovement, 5));
        EXPECT_FALSE(panel->IsActiveSelf()) << panel->Name();
    }
}

TEST_F(GameCameraTest, AFrameHeldUpAsTheBoardSlidesAwayMovesItNoFurtherThanTheLongestFrameOfTheGamesClock) {
    const Vector3 start{1, 2, -10};
    camera->GetTransform()->SetPosition(start);
    camera->StartRoutine(camera->HideFieldRoutine());
    RunFrames(1, 2);
    const float longest = Time::MaximumDeltaTime();
    // The slide's slowest pace, as it begins, is 0.3 of its way a second.
    EXPECT_LT(start.x - camera->GetTransform()->Position().x, 20 * 0.4f * longest)
        << "a two-second frame at its start has thrown the board a good way at once";
    ASSERT_TRUE(RunUntil([&] { return !camera->IsMoving; }));
    EXPECT_EQ(camera->GetTransform()->Position(), start - Vector3(20, 0, 0));
}

} // namespace

// The level's panel comes hidden, its field area with it, until the level shows it: a screen that turned before then
// stopped the level with an empty handle when the camera read the area. The area that shows later holds the shape that
// the screen turned to.
TEST_F(GuiCameraTest, AScreenTurnedBeforeTheLevelsPanelShowsFitsTheBoardOnceItShows) {
    const Ref<VelderEntity> hud = Instantiate(Resources::Load<VelderEntity>("Match3/LevelHUD"));
    const Ref<Transform> top = hud->GetTransform()->Find("Top");
    ASSERT_TRUE(top);
    ASSERT_FALSE(top->Entity()->IsActiveSelf());
    const Ref<FieldArea> area = top->Find("FieldArea")->Entity()->GetComponent<FieldArea>();
    const Ref<VelderEntity> entity = VelderEntity::Create("GameCamera");
    entity->AddComponent<Camera>()->orthographic = true;
    const Ref<GameCamera> camera = entity->AddComponent<GameCamera>();
    camera->fieldArea = area;
    FieldArea::size = {};

    Screen::SetResolution(720, 1280);
    EXPECT_NO_THROW(camera->OnScreenResize());
    EXPECT_EQ(FieldArea::size, Vector2{});

    // The moves' counter reads a running level, which there is none of here.
    top->Find("Bar/Moves/Count")->Entity()->GetComponent<DinaLabel>()->SetEnabled(false);
    top->Entity()->SetActive(true);
    EXPECT_GT(FieldArea::size.y, FieldArea::size.x);
    EXPECT_GT(FieldArea::size.x, 0);
}

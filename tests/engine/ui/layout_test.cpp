#include "engine/core/maths/maths.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/layout/box_layout_group.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/layout/upright_position.h"
#include "ui_test.h"

#include <tuple>

using namespace Velder;

namespace {

using Layout = UiTest;

class CountingRow final : public HorizontalLayoutGroup {
public:
    void SetLayoutHorizontal() override {
        ++rebuilds;
        HorizontalLayoutGroup::SetLayoutHorizontal();
    }

    int rebuilds = 0;
};

TEST_F(Layout, ShortFormsPlaceRectanglesAndFollowTheScreen) {
    Show(R"(
  Bottom: { RectTransform: { anchor: bottom, position: [0, 60], size: [200, 80] } }
  Inset: { RectTransform: { anchor: stretch, margin: [10, 20, 30, 40] } }
  Bar: { RectTransform: { anchor: stretchTop, margin: [20, 5], height: 50 } }
  Corner: { RectTransform: { anchor: topRight, margin: 16 }, Image: { sprite: Ui/close } }
  Half: { Image: { sprite: Ui/close }, RectTransform: { anchor: [0, 0, 0.5, 1] } })");
    ExpectOnScreen("Bottom", {540, 20, 200, 80});
    ExpectOnScreen("Inset", {10, 20, 1240, 660});
    ExpectOnScreen("Bar", {20, 665, 1240, 50});
    ExpectOnScreen("Corner", {1200, 640, 64, 64});
    ExpectOnScreen("Half", {0, 0, 640, 720});

    Screen::SetResolution(3200, 1440);
    RunFrames(1);
    ExpectOnScreen("Bottom", {1400, 40, 400, 160});
    ExpectOnScreen("Corner", {3040, 1280, 128, 128});
}

// With an anchor, the upright position counts from that point of the parent: anchored at the middle of the left side
// across, at the lower left corner upright, as far above that corner on a tall screen of any shape.
TEST_F(Layout, AnUprightPositionHoldsWhileTheParentIsTallerThanWideAndGivesTheFirstBackAcross) {
    Show(R"(
  Side: { RectTransform: { position: [300, 0], size: 100 }, UprightPosition: { position: [0, 400] } }
  Corner: { RectTransform: { anchor: left, position: [60, 100], size: 80 }, UprightPosition: { anchor: [0, 0], position: [60, 200] } })");
    ExpectOnScreen({{"Side", {890, 310, 100, 100}}, {"Corner", {20, 420, 80, 80}}});
    // Upright at 720x1280 the canvas is 960 units wide and 1706.7 high, at 0.75 pixels a unit; at 768x1024 it is
    // 1280 high, at 0.8.
    Turn(720, 1280);
    ExpectOnScreen({{"Side", {322.5f, 902.5f, 75, 75}}, {"Corner", {15, 120, 60, 60}}});
    Turn(768, 1024);
    ExpectOnScreen({{"Side", {344, 792, 80, 80}}, {"Corner", {16, 128, 64, 64}}});
    Turn(1280, 720);
    ExpectOnScreen({{"Side", {890, 310, 100, 100}}, {"Corner", {20, 420, 80, 80}}});
}

// A picture can take a share of a tall screen, and the whole of a wide one; a list can stand larger upright.
TEST_F(Layout, AnUprightPositionCanTakeOtherAnchorsAndAScaleUpright) {
    Show(R"(
  Picture: { RectTransform: { anchor: stretch }, UprightPosition: { anchorMin: [0, 0.2], anchorMax: [1, 1] } }
  List: { RectTransform: { anchor: stretch }, UprightPosition: { anchor: [0.5, 0.5], size: [240, 400], scale: 2 } })");
    ExpectOnScreen({{"Picture", {0, 0, 1280, 720}}, {"List", {0, 0, 1280, 720}}});
    // At 0.75 pixels a unit, twice 240x400 units.
    Turn(720, 1280);
    ExpectOnScreen({{"Picture", {0, 256, 720, 1024}}, {"List", {180, 340, 360, 600}}});
    Turn(1280, 720);
    ExpectOnScreen({{"Picture", {0, 0, 1280, 720}}, {"List", {0, 0, 1280, 720}}});
    EXPECT_EQ(At("List")->LocalScale(), (Vector3{1, 1, 1}));
}

// One that cannot come in step by step keeps its place across a little way past square, until the shape has turned
// the share that it names towards 3:4, so that a square screen and one a pixel taller show the same; a growing one
// takes its upright scale step by step over that turn.
TEST_F(Layout, AnUprightPositionCanWaitForAShareOfTheTurnAndAGrowingOneScalesStepByStep) {
    Show(R"(
  Late: { RectTransform: { anchor: left, position: [60, 100], size: 80 }, UprightPosition: { anchor: [0, 0], position: [60, 200], from: 0.2 } }
  Growing: { RectTransform: { size: 100 }, UprightPosition: { position: [0, 100], scale: 2, grows: true } })");
    for (const auto& [width, height] : {std::pair{1000, 1001}, {951, 1000}}) {
        Turn(width, height);
        EXPECT_FALSE(At("Late")->GetComponent<UprightPosition>()->IsUpright()) << width << "x" << height;
        EXPECT_EQ(At("Late")->AnchoredPosition(), (Vector2{60, 100})) << width << "x" << height;
        EXPECT_EQ(At("Late")->AnchorMin(), (Vector2{0, 0.5f})) << width << "x" << height;
    }
    EXPECT_NEAR(At("Growing")->LocalScale().x, 1.196f, 1e-3f);
    Turn(949, 1000);
    EXPECT_EQ(At("Late")->AnchoredPosition(), (Vector2{60, 200}));
    EXPECT_EQ(At("Late")->AnchorMin(), (Vector2{0, 0}));
    Turn(875, 1000);
    EXPECT_NEAR(At("Growing")->LocalScale().y, 1.5f, 1e-4f);
    EXPECT_NEAR(At("Growing")->AnchoredPosition().y, 50, 1e-3f);
    Turn(768, 1024);
    EXPECT_EQ(At("Growing")->LocalScale(), (Vector3{2, 2, 2}));
    Turn(1280, 720);
    EXPECT_EQ(At("Late")->AnchoredPosition(), (Vector2{60, 100}));
    EXPECT_EQ(At("Growing")->LocalScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(At("Growing")->AnchoredPosition(), (Vector2{}));
}

// One with a square place rises there across step by step as the shape squares from 4:3, keeps it through square to
// the share of the upright turn that it waits for, so that a square screen and one a pixel wider or taller show much
// the same, and gives its own place back at 4:3 and wider.
TEST_F(Layout, AnUprightPositionCanTakeASquarePlaceStepByStepAcross) {
    Show(R"(
  Side: { RectTransform: { anchor: left, position: [60, 100], size: 80 }, UprightPosition: { anchor: [0, 0], position: [60, 200], from: 0.2, square: [60, 300] } })");
    for (const auto& [width, height, y] : {std::tuple{1280, 720, 100.f},
                                           {1024, 768, 100.f},
                                           {1125, 900, 140.f},
                                           {1000, 875, 200.f},
                                           {1001, 1000, 299.2f},
                                           {1000, 1000, 300.f},
                                           {1000, 1001, 300.f}}) {
        Turn(width, height);
        EXPECT_NEAR(At("Side")->AnchoredPosition().y, y, 0.01f) << width << "x" << height;
        EXPECT_EQ(At("Side")->AnchoredPosition().x, 60) << width << "x" << height;
        EXPECT_EQ(At("Side")->AnchorMin(), (Vector2{0, 0.5f})) << width << "x" << height;
    }
    Turn(949, 1000);
    EXPECT_EQ(At("Side")->AnchoredPosition(), (Vector2{60, 200}));
    EXPECT_EQ(At("Side")->AnchorMin(), (Vector2{0, 0}));
    Turn(1000, 1000);
    EXPECT_EQ(At("Side")->AnchoredPosition(), (Vector2{60, 300}));
    EXPECT_EQ(At("Side")->AnchorMin(), (Vector2{0, 0.5f}));
    Turn(1280, 720);
    EXPECT_EQ(At("Side")->AnchoredPosition(), (Vector2{60, 100}));
}

// One whose square place comes in over other shapes, as from 16:10 to 4:3, goes there between those and keeps it on
// every squarer shape up to square.
TEST_F(Layout, AnUprightPositionCanTakeItsSquarePlaceOverOtherShapes) {
    Show(R"(
  Window: { RectTransform: { size: 100 }, UprightPosition: { position: [0, 40], square: [0, 80], squareOver: [0.625, 0.75] } })");
    for (const auto& [width, height, y] : {std::tuple{1280, 720, 0.f},
                                           {1600, 1000, 0.f},
                                           {1600, 1100, 40.f},
                                           {1024, 768, 80.f},
                                           {1000, 1000, 80.f},
                                           {1000, 1100, 40.f},
                                           {1920, 1080, 0.f}}) {
        Turn(width, height);
        EXPECT_NEAR(At("Window")->AnchoredPosition().y, y, 0.1f) << width << "x" << height;
    }
}

// A growing one with a square place sets out from there as the shape turns upright, so that a window lowered on a
// square screen does not jump back up on one a pixel taller than wide.
TEST_F(Layout, AGrowingUprightPositionSetsOutFromItsSquarePlace) {
    Show(R"(
  Window: { RectTransform: { size: 100 }, UprightPosition: { position: [0, -40], grows: true, square: [0, -80] } })");
    for (const auto& [width, height, y] : {std::tuple{1024, 768, 0.f},
                                           {1000, 1000, -80.f},
                                           {1000, 1001, -79.84f},
                                           {875, 1000, -60.f},
                                           {768, 1024, -40.f},
                                           {720, 1280, -40.f},
                                           {1280, 720, 0.f}}) {
        Turn(width, height);
        EXPECT_NEAR(At("Window")->AnchoredPosition().y, y, 0.01f) << width << "x" << height;
    }
}

// A lesson lifts the button that it points at onto a small holder over its shade: the button stays where the arrow
// points, and a turn while it is back home gives it its place for the new shape.
TEST_F(Layout, AnUprightPositionLiftedOntoAnotherParentStaysWhereItStands) {
    Show(R"(
  Holder: { RectTransform: { size: 10 } }
  Corner: { RectTransform: { anchor: left, position: [60, 100], size: 80 }, UprightPosition: { anchor: [0, 0], position: [60, 200] } })");
    Turn(720, 1280);
    const Ref<RectTransform> corner = At("Corner");
    corner->SetParent(At("Holder"), true);
    RunFrames(2);
    ExpectOnScreen("Holder/Corner", {15, 120, 60, 60});

    corner->SetParent(screen->GetTransform(), true);
    Screen::SetResolution(1280, 720);
    Canvas::ForceUpdateCanvases();
    corner->GetComponent<UprightPosition>()->FollowTheParentsShape();
    ExpectOnScreen("Corner", {20, 420, 80, 80});
}

// A part of a window whose frame is wider than high on every screen follows the screen's shape when asked to; without
// that it keeps its place, since its parent never stands upright.
TEST_F(Layout, AnUprightPositionCanFollowTheScreensShapeRatherThanItsParents) {
    Show(R"(
  Frame:
    RectTransform: { size: [600, 300] }
    children:
      Screen: { RectTransform: { anchor: bottomLeft, position: [-30, 70], size: 100 }, UprightPosition: { screen: true, position: [70, 60] } }
      Parent: { RectTransform: { anchor: bottomLeft, position: [-30, 70], size: 100 }, UprightPosition: { position: [70, 60] } })");
    ExpectOnScreen({{"Frame/Screen", {260, 230, 100, 100}}, {"Frame/Parent", {260, 230, 100, 100}}});
    // At 0.75 pixels a unit, the frame's lower left corner at (135, 527.5).
    Turn(720, 1280);
    ExpectOnScreen({{"Frame/Screen", {150.0f, 535.0f, 75, 75}}, {"Frame/Parent", {75.0f, 542.5f, 75, 75}}});
    Turn(1280, 720);
    ExpectOnScreen({{"Frame/Screen", {260, 230, 100, 100}}, {"Frame/Parent", {260, 230, 100, 100}}});
}

TEST_F(Layout, ReparentingKeepsEitherTheWorldPlacementOrTheAnchors) {
    Show(R"(
  Small: { RectTransform: { anchor: bottomLeft, margin: 0, size: 200 } }
  Keeps: { RectTransform: { anchor: stretch, margin: 100 } }
  Follows: { RectTransform: { anchor: stretch, margin: 10 } })");
    At("Keeps")->SetParent(At("Small"), true);
    At("Follows")->SetParent(At("Small"), false);
    ExpectOnScreen("Small/Keeps", {100, 100, 1080, 520});
    ExpectOnScreen("Small/Follows", {10, 10, 180, 180});

    At("Small/Follows")->SetPosition({500, 500});
    EXPECT_EQ(At("Small/Follows")->AnchoredPosition(), (Vector2{400, 400}));
}

TEST_F(Layout, ARootCanvasGetsItsOwnPlacementBackUnderAnother) {
    Show("\n  Panel: { RectTransform: { size: [400, 300] } }");
    const Ref<VelderEntity> inner = Spawn("base: Widgets/Screen");
    inner->SetName("Inner");
    inner->GetTransform()->SetParent(At("Panel"), false);
    RunFrames(1);
    ExpectOnScreen("Panel/Inner", OnScreen("Panel"));
}

TEST_F(Layout, GroupsShareOutTheirRoomAndSkipInactiveChildren) {
    Show(R"(
  Row:
    RectTransform: { anchor: stretchBottom, height: 100 }
    HorizontalLayoutGroup: { padding: 10, spacing: 20, childControlWidth: true }
    children:
      Fixed: { RectTransform: { height: 40 }, LayoutElement: { preferredWidth: 220 } }
      Single: { LayoutElement: { flexibleWidth: 1 } }
      Triple: { LayoutElement: { flexibleWidth: 3 } }
  Grid:
    RectTransform: { anchor: topLeft, pivot: topLeft, width: 210 }
    GridLayoutGroup: { cellSize: [100, 50], spacing: 10 }
    ContentSizeFitter: { verticalFit: PreferredSize }
    children: { A: { Image: {} }, B: { Image: {} }, C: { Image: {} } })");
    ExpectOnScreen("Row/Fixed", {10, 30, 220, 40});
    ExpectOnScreen("Row/Triple", {520, 0, 750, 100});
    ExpectOnScreen("Grid", {0, 610, 210, 110});
    ExpectOnScreen("Grid/C", {0, 610, 100, 50});

    At("Grid/A")->Entity()->SetActive(false);
    RunFrames(1);
    ExpectOnScreen("Grid", {0, 670, 210, 50});
    ExpectOnScreen("Grid/C", {110, 670, 100, 50});
}

// Cells that share the fewest rows evenly: four in one row where four fit, else two rows of two, never three and one.
TEST_F(Layout, AGridOfEvenRowsSharesItsCellsOutEvenly) {
    Show(R"(
  Grid:
    RectTransform: { anchor: topLeft, pivot: topLeft, width: 430 }
    GridLayoutGroup: { cellSize: [100, 50], spacing: 10, childAlignment: UpperLeft, evenRows: true }
    children: { A: { Image: {} }, B: { Image: {} }, C: { Image: {} }, D: { Image: {} } })");
    ExpectOnScreen("Grid/C", {220, 670, 100, 50});
    At("Grid")->SetSizeWithCurrentAnchors(0, 400);
    RunFrames(1);
    ExpectOnScreen("Grid/C", {0, 610, 100, 50});
    ExpectOnScreen("Grid/D", {110, 610, 100, 50});
    At("Grid/D")->Entity()->SetActive(false);
    RunFrames(1);
    ExpectOnScreen("Grid/C", {220, 670, 100, 50});
}

// A screen that does not show, as a HUD under a window that hides it, can be fitted to the screen and laid out while
// it is hidden, for what measures it meanwhile: its parts stand where they stand once it shows again, the bar's cells
// in two rows on a screen too narrow for one. Left alone while hidden, they keep the screen's last shape.
TEST_F(Layout, AHiddenScreenFittedAndLaidOutStandsWhereItWillShow) {
    Show(R"(
  Bar:
    RectTransform: { anchor: stretchTop, margin: [20, 5], height: 50 }
    GridLayoutGroup: { cellSize: [290, 50], spacing: 10, childAlignment: UpperCenter, evenRows: true }
    children: { A: { Image: {} }, B: { Image: {} }, C: { Image: {} }, D: { Image: {} } })");
    ExpectOnScreen("Bar/D", {945, 665, 290, 50});
    screen->Entity()->SetActive(false);
    Turn(600, 720);
    const Rect stale = OnScreen("Bar/D");
    screen->GetComponent<Canvas>()->FitToScreenWhileHidden();
    LayoutRebuilder::ForceRebuildLayoutWhileHidden(*At("Bar"));
    const Rect bar = OnScreen("Bar");
    const Rect hidden = OnScreen("Bar/D");
    screen->Entity()->SetActive(true);
    RunFrames(2);
    EXPECT_NE(stale.x, OnScreen("Bar/D").x);
    ExpectOnScreen({{"Bar", bar}, {"Bar/D", hidden}});
    EXPECT_LT(hidden.y, OnScreen("Bar/A").y) << "in one row";
}

// A screen's canvas of 1280x720 units that may narrow to 960: a landscape screen scales as a plain one does, by the
// nearer of its width and height, and an upright one from a tablet's 3:4 on keeps its height's scale down to 960 units
// across, and only then scales by its width; squarer, it goes over to that from the scale across.
TEST_F(Layout, ACanvasThatMayNarrowKeepsItsScaleDownToItsNarrowestWidth) {
    CanvasScaler scaler;
    scaler.narrowestWidth = 960;
    const struct {
        Vector2 screen;
        float scale;
    } cases[] = {
        {{1280, 720}, 1},    {{2560, 1080}, 1.5f}, {{1024, 768}, 0.8f},
        {{3200, 1440}, 2},   {{720, 1280}, 0.75f}, {{1080, 1920}, 1.125f},
        {{768, 1024}, 0.8f}, {{720, 2400}, 0.75f}, {{900, 1000}, Maths::Lerp(900 / 1280.f, 900 / 960.f, 0.4f)},
    };
    for (const auto& [screen, scale] : cases) {
        EXPECT_FLOAT_EQ(scaler.ScaleFor(screen), scale) << screen.x << "x" << screen.y;
    }
    // Without it, an upright screen takes the scale of its width against 1280.
    scaler.narrowestWidth = 0;
    EXPECT_FLOAT_EQ(scaler.ScaleFor({720, 1280}), 0.5625f);
    EXPECT_FLOAT_EQ(scaler.ScaleFor({2560, 1080}), 1.5f);
}

// A window of several parts that stand otherwise upright gives the scaler their upright size there, and only there;
// upright it takes the screen's width less the margins, past the scale that the shorter side gives across.
TEST_F(Layout, AWindowOfSeveralPartsCanTakeAnotherSizeUpright) {
    CanvasScaler scaler;
    scaler.contentSize = {920, 510};
    const struct {
        Vector2 screen;
        float scale;
        float uprightScale;
    } cases[] = {
        {{1280, 720}, 1, 1},
        {{1024, 768}, (1024 - 2 * 24 * 768 / 720.f) / 920, (1024 - 2 * 24 * 768 / 720.f) / 920},
        {{720, 1280}, 672 / 920.f, 672 / 660.f},
        {{1080, 1920}, 1008 / 920.f, 1008 / 660.f},
    };
    for (const auto& [screen, scale, uprightScale] : cases) {
        scaler.uprightContentSize = {};
        EXPECT_FLOAT_EQ(scaler.ScaleFor(screen), scale) << screen.x << "x" << screen.y;
        scaler.uprightContentSize = {660, 510};
        EXPECT_FLOAT_EQ(scaler.ScaleFor(screen), uprightScale)
            << screen.x << "x" << screen.y << " with its upright size";
    }
}

// What takes another scale or size upright goes over to it as the screen narrows from square to a tablet's 3:4: a
// pixel either side of square shows the same, rather than a window a fifth larger upright and a screen's canvas a
// third, and a tablet's and a phone's shapes keep their own.
TEST_F(Layout, UprightScalesAndSizesGoOverFromTheirShapeAcrossBetweenSquareAndATablet) {
    CanvasScaler canvas;
    canvas.narrowestWidth = 960;
    CanvasScaler window;
    window.contentSize = {560, 400};
    CanvasScaler parts;
    parts.contentSize = {920, 510};
    parts.uprightContentSize = {660, 510};
    const float margin = 24 * 768 / 720.f;
    const struct {
        const char* name;
        const CanvasScaler& scaler;
        float tablet;
    } cases[] = {
        {"a screen's canvas", canvas, 0.8f},
        {"a window", window, (768 - 2 * margin) / 560},
        {"a window of several parts", parts, (768 - 2 * margin) / 660},
    };
    for (const auto& [name, scaler, tablet] : cases) {
        const float square = scaler.ScaleFor({1000, 1000});
        for (const Vector2 shape : {Vector2{999, 1000}, Vector2{1000, 1001}, Vector2{1001, 1000}}) {
            EXPECT_NEAR(scaler.ScaleFor(shape) / square, 1, 0.005f) << name << " at " << shape.x << "x" << shape.y;
        }
        EXPECT_FLOAT_EQ(scaler.ScaleFor({768, 1024}), tablet) << name;
        EXPECT_FLOAT_EQ(scaler.ScaleFor({1536, 2048}), 2 * tablet) << name;
    }

    // A frame that reaches down a tall screen grows there over the same shapes, and its canvas keeps it inside.
    screen = Spawn(R"(base: Widgets/Screen
CanvasScaler: { content: Frame }
children:
  Frame: { RectTransform: { size: [600, 400] }, UprightPosition: { position: [0, -20], size: [600, 1000], grows: true } })");
    RunFrames(1);
    Turn(1000, 1000);
    const Rect square = OnScreen("Frame");
    for (const auto& [width, height] : {std::pair{999, 1000}, {1000, 1001}, {1001, 1000}}) {
        Turn(width, height);
        EXPECT_NEAR(OnScreen("Frame").height / square.height, 1, 0.01f) << width << "x" << height;
        EXPECT_NEAR(OnScreen("Frame").width / square.width, 1, 0.01f) << width << "x" << height;
    }
    Turn(875, 1000);
    EXPECT_EQ(At("Frame")->SizeDelta(), (Vector2{600, 700}));
    EXPECT_EQ(At("Frame")->AnchoredPosition(), (Vector2{0, -10}));
    Turn(768, 1024);
    EXPECT_EQ(At("Frame")->SizeDelta(), (Vector2{600, 1000}));
    // Its lower edge, 520 units below the centre, stands at the margin.
    EXPECT_NEAR(OnScreen("Frame").height, 1000 * (1024 - 2 * margin) / 1040, 0.05f);
    Turn(1280, 720);
    EXPECT_EQ(At("Frame")->SizeDelta(), (Vector2{600, 400}));
    EXPECT_EQ(At("Frame")->AnchoredPosition(), (Vector2{}));
}

TEST_F(Layout, ATooltipGrowsUpwardsWithItsWrappedText) {
    Show("\n  Tip: { base: Widgets/Tooltip, children: { Label: { Label: { text: Short } } } }");
    const Rect before = OnScreen("Tip");
    At<Label>("Tip/Label")->SetText("A much longer text that cannot possibly fit on a single line of the bubble");
    Canvas::ForceUpdateCanvases();
    EXPECT_GT(OnScreen("Tip").height, before.height + 40);
    EXPECT_NEAR(OnScreen("Tip").y, before.y, 0.01f);
    EXPECT_EQ(OnScreen("Tip").width, before.width);
}

TEST_F(Layout, AnUnchangedCanvasIsNotLaidOutAgain) {
    Show("\n  Row: { RectTransform: { anchor: stretch }, children: { A: { Label: { text: a } } } }");
    const Ref<CountingRow> row = At("Row")->Entity()->AddComponent<CountingRow>();
    RunFrames(1);
    row->rebuilds = 0;
    RunFrames(10);
    EXPECT_EQ(row->rebuilds, 0);

    Instantiate(At("Row/A"), At("Row"));
    RunFrames(1);
    ExpectOnScreen("Row/A", {540, 310, 100, 100});
}

} // namespace

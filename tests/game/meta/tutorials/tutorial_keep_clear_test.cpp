#include "engine/core/maths/geometry.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_lifecycle.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"
#include "support/engine_test.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace Velder;

namespace {

class TutorialKeepClearTest : public Testing::EngineTest {};

/// A bubble of 300 by 100 pixels about the place, and a pointer below its left end that reaches further down the
/// nearer it stands to the screen's left edge, as a spike aimed at a speaker in the corner does.
std::vector<Rect> BubbleAt(Vector2 place) {
    const Vector2 middle = place * Screen::Size();
    const Rect frame{middle.x - 150, middle.y - 50, 300, 100};
    const float reach = 20 + middle.x / 20;
    return {frame, {frame.x + 20, frame.y - reach, 20, reach}};
}

Rect FrameAt(Vector2 place) {
    return BubbleAt(place).front();
}

// The outline only spares the search work: with it the bubble lands where it lands without it, whether it finds a
// clear place, only one that the pointer leaves clear, or none, and it stands in full at far fewer places.
TEST_F(TutorialKeepClearTest, AnOutlineOfTheFirstPartFindsThePlaceThatTheWholeMentorFinds) {
    Screen::SetResolution(1280, 720);
    struct Case {
        std::string what;
        Vector2 start;
        std::vector<Rect> areas;
    };
    const std::vector<Case> cases{
        {"clear where it starts", {0.5f, 0.5f}, {{0, 0, 200, 200}}},
        {"a board in the middle", {0.5f, 0.5f}, {{440, 160, 400, 400}, {0, 620, 1280, 100}}},
        {"a gap that only the frame fits", {0.3f, 0.2f}, {{0, 180, 1280, 540}, {0, 0, 100, 60}, {500, 0, 780, 40}}},
        {"nowhere clear", {0.5f, 0.5f}, {{0, 0, 1280, 330}, {0, 390, 1280, 330}}},
    };
    for (const Case& each : cases) {
        int inFull = 0;
        const StandAt standAt = [&](Vector2 place) {
            ++inFull;
            return BubbleAt(place);
        };
        const Vector2 alone = NearestClearPlace(each.start, each.areas, standAt);
        const int withoutOutline = inFull;
        inFull = 0;
        const Vector2 outlined = NearestClearPlace(each.start, each.areas, standAt, FrameAt);
        EXPECT_LT((outlined - alone).Magnitude(), 1e-6f) << each.what;
        EXPECT_NEAR(AreaCovered(BubbleAt(outlined), each.areas), AreaCovered(BubbleAt(alone), each.areas), 0.01f)
            << each.what;
        if (withoutOutline > 1) {
            EXPECT_LT(inFull * 3, withoutOutline) << each.what;
        }
    }
}

// Between a wall and a floor the mentor stands in the corner, to the pixel, though no point of the grid that the search
// begins with lies there.
TEST_F(TutorialKeepClearTest, TheMentorStandsAsNearTheStartAsWhatHeLeavesInSightLetsHim) {
    Screen::SetResolution(1280, 720);
    const std::vector<Rect> wallAndFloor{{0, 0, 300, 720}, {0, 0, 1280, 200}};
    const StandAt standAt = [](Vector2 place) { return std::vector<Rect>{FrameAt(place)}; };
    const Vector2 middle = NearestClearPlace({0.1f, 0.1f}, wallAndFloor, standAt, FrameAt) * Screen::Size();
    EXPECT_NEAR(middle.x, 300 + 150, 1);
    EXPECT_NEAR(middle.y, 200 + 50, 1);
}

// A frame that finds no room among the areas is told so without a search, and one that may find room is never told
// otherwise: a gap as wide as it, or a pixel narrower, may hold it, one ten pixels narrower does not, and a speck of an
// area, which it covers by less than a square pixel, does not count.
TEST_F(TutorialKeepClearTest, AFrameIsToldThatItFindsNoRoomOnlyWhereEveryPlaceCoversASquarePixel) {
    const Vector2 frame{300, 100};
    const Rect corners{0, 0, 980, 620};
    const auto aGap = [](float width) {
        return std::vector<Rect>{{0, 0, 400, 720}, {400 + width, 0, 880 - width, 720}};
    };
    struct Case {
        std::string what;
        std::vector<Rect> areas;
        bool room;
    };
    const std::vector<Case> cases{
        {"nothing", {}, true},
        {"everything", {{0, 0, 1280, 720}}, false},
        {"a gap as wide as the frame", aGap(300), true},
        {"a gap a pixel narrower", aGap(299), true},
        {"a gap ten pixels narrower", aGap(290), false},
        {"a gap above a floor", {{0, 0, 1280, 500}, {0, 500, 200, 220}, {500, 500, 780, 220}}, true},
        {"a gap too low above a floor", {{0, 0, 1280, 630}, {0, 630, 200, 90}, {500, 630, 780, 90}}, false},
        {"a speck in the gap", {{0, 0, 400, 720}, {700, 0, 580, 720}, {550, 300, 0.8f, 0.8f}}, true},
        {"areas that overlap and leave room only at the end", {{0, 0, 700, 720}, {600, 0, 380, 720}}, true},
        {"areas that overlap and leave none", {{0, 0, 700, 720}, {600, 0, 390, 720}}, false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(MayStandClear(frame, corners, each.areas), each.room) << each.what;
    }
    // Areas strewn at random: wherever no room is told, every corner on a two-pixel grid covers a square pixel.
    std::uint32_t seed = 12345;
    const auto next = [&](float most) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * most;
    };
    int withoutRoom = 0;
    for (int round = 0; round < 40; ++round) {
        std::vector<Rect> areas;
        for (int area = 0; area < 12; ++area) {
            areas.push_back({next(1280), next(720), next(500), next(300)});
        }
        const Rect within{next(400), next(300), next(600), next(320)};
        if (MayStandClear(frame, within, areas)) {
            continue;
        }
        ++withoutRoom;
        for (float x = within.x; x <= within.XMax(); x += 2) {
            for (float y = within.y; y <= within.YMax(); y += 2) {
                const Rect placed{x, y, frame.x, frame.y};
                const bool covers = std::ranges::any_of(areas, [&](const Rect& area) {
                    const Rect both = placed.Intersection(area);
                    return both.width * both.height >= 1;
                });
                ASSERT_TRUE(covers) << "round " << round << ": the frame at " << x << ", " << y << " covers nothing";
            }
        }
    }
    EXPECT_GT(withoutRoom, 5);
}

// A mark keeps what its area is worked out from between frames, and a part switched off, destroyed, added or moved
// under another canvas since still counts as it would at once.
TEST_F(TutorialKeepClearTest, AMarksAreaFollowsItsPartsAndCanvasWhenTheyAreSwitchedOffDestroyedAddedOrMoved) {
    Screen::SetResolution(1280, 720);
    Spawn("{ tag: MainCamera, position: [0, 0, -10], Camera: { orthographic: true, orthographicSize: 5 } }");
    const Ref<VelderEntity> thing = Spawn(R"(
TutorialKeepClear: {}
children:
  Left: { position: [-2, 0, 0], MeshRenderer: {} }
  Right: { position: [2, 0, 0], MeshRenderer: {} }
)");
    const Ref<TutorialKeepClear> mark = thing->GetComponent<TutorialKeepClear>();
    const Ref<VelderEntity> right = thing->GetTransform()->Child(1)->Entity();
    const Rect both = mark->ScreenArea();
    EXPECT_NEAR(both.width, 4 * 72, 0.5f);

    right->SetActive(false);
    const Rect left = mark->ScreenArea();
    EXPECT_NEAR(left.width, 0, 0.5f);
    right->SetActive(true);
    EXPECT_EQ(mark->ScreenArea(), both);
    Destroy(right);
    RunFrames(1);
    EXPECT_EQ(mark->ScreenArea(), left);
    const Ref<VelderEntity> far = VelderEntity::Create("Far", thing->GetTransform());
    far->GetTransform()->SetLocalPosition({4, 0, 0});
    far->AddComponent<MeshRenderer>();
    EXPECT_NEAR(mark->ScreenArea().width, 6 * 72, 0.5f);

    // A widget is seen by the camera of the canvas that it lies on, whichever that is now.
    const Ref<VelderEntity> overlay = Spawn("Canvas: { renderMode: ScreenSpaceOverlay }");
    const Ref<VelderEntity> world = Spawn("{ scale: 0.01, Canvas: { renderMode: WorldSpace } }");
    const Ref<VelderEntity> widget = Spawn("{ RectTransform: { size: 100 }, TutorialKeepClear: {} }");
    widget->GetTransform()->SetParent(overlay->GetTransform(), false);
    const Ref<RectTransform> rect = widget->GetComponent<RectTransform>();
    const Ref<TutorialKeepClear> widgetMark = widget->GetComponent<TutorialKeepClear>();
    const Rect onTheOverlay = widgetMark->ScreenArea();
    EXPECT_EQ(onTheOverlay, RectTransformUtility::ScreenRect(*rect));
    widget->GetTransform()->SetParent(world->GetTransform(), false);
    EXPECT_EQ(widgetMark->ScreenArea(), RectTransformUtility::ScreenRect(*rect));
    EXPECT_NEAR(widgetMark->ScreenArea().width, 72, 0.5f);
    Destroy(world->GetComponent<Canvas>());
    RunFrames(1);
    EXPECT_EQ(widgetMark->ScreenArea(), RectTransformUtility::ScreenRect(*rect));
    EXPECT_NEAR(widgetMark->ScreenArea().width, 1, 0.5f);
    widget->GetTransform()->SetParent(overlay->GetTransform(), false);
    EXPECT_EQ(widgetMark->ScreenArea(), onTheOverlay);
}

// The marks are counted as a search of the scenes finds them, in its order, whatever has been added, moved, reordered,
// switched off or destroyed since the last asking; those of a template, which no search of the scenes meets, never.
TEST_F(TutorialKeepClearTest, TheMarkedAreasAreThoseOfTheScenesMarksInTheOrderThatASearchOfTheScenesFindsThem) {
    Screen::SetResolution(1280, 720);
    const Ref<VelderEntity> canvas = Spawn("Canvas: { renderMode: ScreenSpaceOverlay }");
    int made = 0;
    const auto mark = [&](const Ref<VelderEntity>& parent) {
        // Each a pixel wider than the last, so that its area tells which it is.
        const Ref<VelderEntity> widget = Spawn(fmt::format("{{ RectTransform: {{ size: [{}, 10] }} }}", ++made));
        widget->AddComponent<TutorialKeepClear>();
        widget->GetTransform()->SetParent(parent->GetTransform(), false);
        return widget;
    };
    const auto searched = [] {
        std::vector<Rect> areas;
        for (const Ref<TutorialKeepClear>& each : FindObjectsOfType<TutorialKeepClear>(true)) {
            if (each->Entity()->IsActiveInHierarchy()) {
                areas.push_back(each->ScreenArea());
            }
        }
        return areas;
    };
    const Ref<VelderEntity> first = mark(canvas);
    const Ref<VelderEntity> second = mark(canvas);
    const Ref<VelderEntity> inner = mark(first);
    const Ref<VelderEntity> template_ = SceneLifecycle::CreateDormant("Template");
    template_->AddComponent<RectTransform>();
    template_->AddComponent<TutorialKeepClear>();
    EXPECT_EQ(TutorialKeepClear::MarkedAreas().size(), 3u);
    EXPECT_EQ(TutorialKeepClear::MarkedAreas(), searched());
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"a second mark on an entity", [&] { first->AddComponent<TutorialKeepClear>(); }},
        {"a branch moved under a later one", [&] { first->GetTransform()->SetParent(second->GetTransform(), false); }},
        {"siblings reordered", [&] { second->GetTransform()->SetAsFirstSibling(); }},
        {"a mark added below", [&] { mark(inner); }},
        {"a branch switched off", [&] { first->SetActive(false); }},
        {"a branch taken to the top of the scene", [&] { second->GetTransform()->SetParent(nullptr, false); }},
        {"a mark destroyed", [&] { DestroyImmediate(inner); }},
        {"a branch switched on", [&] { first->SetActive(true); }},
    };
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        make();
        EXPECT_EQ(TutorialKeepClear::MarkedAreas(), searched());
    }
    EXPECT_EQ(TutorialKeepClear::MarkedAreas().size(), 3u);
    DestroyImmediate(template_);
}

// A screen's 3D figure stands on a small place of the canvas and draws far beyond it: its mark counts what it draws,
// as the camera for the screen's 3D content shows it, where the main camera shows the same parts elsewhere.
TEST_F(TutorialKeepClearTest, ADrawnMarkCountsWhatTheScreensCameraForItsFigureShows) {
    Screen::SetResolution(1280, 720);
    Spawn("{ tag: MainCamera, position: [0, 0, -10], Camera: { orthographic: true, orthographicSize: 5 } }");
    Spawn("{ position: [3, 0, -10], Camera: { orthographic: true, orthographicSize: 2.5, cullingMask: [GUILevel2] }, "
          "UI3DCamera: {} }");
    const Ref<VelderEntity> figure = Spawn(R"(
layer: GUILevel2
RectTransform: { size: 10 }
TutorialKeepClear: { drawn: true }
children:
  Wing: { layer: GUILevel2, position: [-1, 0, 0], MeshRenderer: {} }
  Tail: { layer: GUILevel2, position: [1, 0, 0], MeshRenderer: {} }
)");
    // That camera shows 144 pixels to a unit, and looks 3 units to the right of the figure.
    const Rect drawn = figure->GetComponent<TutorialKeepClear>()->ScreenArea();
    EXPECT_NEAR(drawn.width, 2 * 144, 0.5f);
    EXPECT_NEAR(drawn.Center().x, 640 - 3 * 144, 0.5f);
}

} // namespace

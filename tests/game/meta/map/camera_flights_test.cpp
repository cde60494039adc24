#include "engine/core/text/format.h"
#include "engine/render/camera.h"
#include "engine/render/colliders/collider.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/renderers/renderer.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/window/offscreen_context.h"
#include "framework/data/attributes/attr.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/buildings/hud_building_actions_controller.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/billboards/billboard_controllers.h"
#include "game/meta/map/buildings/base_building.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/dragons_manager.h"
#include "game/meta/map/islands/island_controller.h"
#include "game/meta/map/islands/island_outline.h"
#include "game/meta/map/islands/islands_core_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/tutorials/model/tutorial_step_type_model.h"
#include "game/meta/tutorials/steps/tutorial_action_steps.h"

#include "../buildings/core_map_fixture.h"
#include "support/screen_extent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace Velder;
using Tessaro::Attributes::AttrDic;

namespace {

struct Shape {
    int width;
    int height;
};

constexpr Shape kUpright{720, 1280};
constexpr int kFlightCount = 6;
constexpr Shape kShapes[] = {kUpright, {1080, 1920}, {1024, 768}, {1280, 720}, {2560, 1080}};

std::string Name(Shape shape) {
    return Format("{0}x{1}", shape.width, shape.height);
}

void PrintTo(Shape shape, std::ostream* out) {
    *out << Name(shape);
}

/// Where the map's camera stands and how much it sees.
struct Pose {
    static Pose Now() {
        const Ref<Camera> camera = Camera::Main();
        return {camera->GetTransform()->Position(), camera->GetTransform()->Forward(), camera->orthographicSize};
    }

    /// How far the other's view lies to the side of this one's: along the axis of the view, the picture stays the
    /// same.
    float OffsetTo(const Pose& other) const {
        const Vector3 apart = other.position - position;
        return (apart - forward * Vector3::Dot(apart, forward)).Magnitude();
    }

    Vector3 position;
    Vector3 forward;
    float size = 0;
};

/// What a flight goes to show: the point that it centres and all that must be seen around it; or, with `island`, the
/// point that it comes close on as far as that island, which it keeps whole, leaves it.
struct Sight {
    Vector3 aim;
    Bounds whole;
    Ref<VelderEntity> island;
};

/// A flight of one of the maps, started on the map as it opened.
struct Flight {
    const char* name;
    std::function<void()> open;
    /// Starts the flight and tells what it goes to show.
    std::function<Sight()> start;
    /// Time enough to arrive.
    float seconds;
};

/// The maps' flights. Each case opens a map of its own: what one flight leaves behind, such as the popups after an
/// island's opening, would hold up the next.
class MapFlightsTest : public Testing::CoreMapTest {
protected:
    /// Waits for the menu of an offered building to open as the camera lands, and expects the building above it and the
    /// view still as the menu opens.
    void ExpectLandedAboveTheMenu(const Ref<HUDBuildingActionsController>& menu, int offered) {
        for (int frame = 0; frame < 300 && !menu->ShowsMenu(); ++frame) {
            RunFrames(1);
        }
        ASSERT_TRUE(menu->ShowsMenu());
        const Ref<Camera> camera = Camera::Main();
        const Vector3 landed = camera->GetTransform()->Position();
        RunSeconds(1);
        EXPECT_EQ(camera->GetTransform()->Position(), landed) << "the menu moved the view";
        const float foot = camera->WorldToViewportPoint(CoreMapTest::Building(offered)->GetTransform()->Position()).y;
        EXPECT_GE(foot, menu->LowestClearOfTheMenu() - 0.001f);
    }

    MapFlightsTest() {
        if (std::getenv("ZARN_SHOTS")) {
            OffscreenContext::Ensure();
        }
    }

    /// Two fire habitats side by side on the first island, dragon 1 in the one at node 1.
    void OpenWithHabitats() { OpenMap(Player(Record(1, 10, 1, Now()) + "," + Record(3, 10, 0, Now()))); }

    /// Dragon 1 in the habitat at node 1, an hour after its last collection, with an egg ready in the hatchery and
    /// another in the breeding ground, so that the home island's islet shows both bubbles.
    void OpenWithEggsReady() {
        OpenMap(Player(Record(1, 10, 1, Now() - 3600),
                       R"(, "hatching": {"dragonHatchingId": 2, "hatchingFinishTimestamp": 1},
                          "breeding": {"dragonBreedingId": 3, "breedingFinishTimestamp": 1,
                                       "dragonBreedingParentLeftId": 1, "dragonBreedingParentRightId": 2})"));
    }

    /// A player who owns the dragons for the second island, which opens with the map.
    void OpenBeforeTheSecondIsland() { OpenMap(WithIslandsOpen(Player(Record(1, 10, 1, Now())), "[1]")); }

    void OpenStoryMap() {
        OpenNarrativeMap(Player(""));
        ASSERT_TRUE(hub->MapManager->ForceAddDragon(kStoryDragon));
    }

    static Bounds BoundsOf(const Ref<VelderEntity>& entity) {
        std::vector<Ref<Renderer>> renderers = entity->GetComponentsInChildren<Renderer>();
        Bounds bounds =
            renderers.empty() ? Bounds{entity->GetTransform()->Position(), {}} : renderers[0]->WorldBounds();
        for (const Ref<Renderer>& renderer : renderers) {
            bounds.Encapsulate(renderer->WorldBounds());
        }
        return bounds;
    }

    Sight Building(int node) const {
        const Ref<BaseBuilding> building = CoreMapTest::Building(node);
        return {building->GetTransform()->Position(), BoundsOf(building->Entity())};
    }

    std::vector<Flight> Flights() {
        return {
            {"a building's focus", [this] { OpenWithHabitats(); },
             [this] {
                 Map()->StartBuildingFocus(3);
                 return Building(3);
             },
             2},
            {"a dragon's focus", [this] { OpenWithHabitats(); },
             [this] {
                 Map()->StartDragonFocus(1, false);
                 const Ref<VelderEntity> dragon = Map()->DragonsManager->GetDragonInstance(1);
                 return Sight{dragon->GetTransform()->Position(), BoundsOf(dragon)};
             },
             2},
            {"the centring on a dragon's homes", [this] { OpenWithHabitats(); },
             [this] {
                 Map()->StartCenterOnBuildingsFocus({1, 3});
                 Sight both = Building(1);
                 const Sight other = Building(3);
                 both.aim = (both.aim + other.aim) / 2;
                 both.whole.Encapsulate(other.whole);
                 return both;
             },
             2},
            {"a lesson's centring step", [this] { OpenWithHabitats(); },
             [this] {
                 const auto row = Make<TutorialStepTypeModel>();
                 row->ElementNameToPoint = "3";
                 const auto parameters = Make<AttrDic>();
                 parameters->SetValue(TutorialStepCenterCamera::kZoomKey, 10.0f);
                 row->Parameters = parameters;
                 _step = Make<TutorialStepCenterCamera>(row);
                 _step->Reset();
                 _step->OnBegin();
                 return Building(3);
             },
             2},
            {"an island's opening", [this] { OpenBeforeTheSecondIsland(); },
             [this] {
                 // The island opened with the map; its flight waits two seconds before it sets off.
                 const Ref<Transform> island = Map()->IslandsManager->TryGetIslandRoot(2);
                 return Sight{island->Child(0)->Position(), BoundsOf(island->Child(0)->Entity())};
             },
             4},
            {"a hatched dragon's focus on the story map", [this] { OpenStoryMap(); },
             [this] {
                 hub->MapManager->HatchDragon(kStoryDragon, false);
                 const Ref<VelderEntity> dragon = hub->MapManager->SpawnDragonFromModel(
                     hub->ConfigModel->Dragons->GetDragonTypeById(kStoryDragon), nullptr);
                 return Sight{dragon->GetTransform()->Position(), BoundsOf(dragon),
                              hub->MapManager->IslandController->IslandRoots().GetOr("island_01")};
             },
             // The zoom has ended and the view holds on the dragon.
             2.5f},
        };
    }

    /// Flights back to the view that the map opened with.
    std::vector<Flight> Returns() {
        return {
            {"the return to the opening view after a building's focus", [this] { OpenWithHabitats(); },
             [this] {
                 Map()->StartBuildingFocus(3);
                 RunSeconds(2);
                 Map()->ReturnToOpeningView(0);
                 return Sight{};
             },
             1.5f},
            {"the story map's return after a hatched dragon's focus", [this] { OpenStoryMap(); },
             [this] {
                 hub->MapManager->HatchDragon(kStoryDragon, false);
                 return Sight{};
             },
             6},
        };
    }

    static constexpr int kStoryDragon = 7;
    Ref<TutorialStepCenterCamera> _step;
};

class CameraFlightsTest : public MapFlightsTest, public testing::WithParamInterface<std::tuple<int, Shape>> {};

// Whatever the window's shape, each flight ends on a view that has what it flew to in the middle, whole and clear of
// the edges; the map's focuses on a building, a dragon and a dragon's homes may stand it lower, to keep the bubbles
// over the hatchery and the breeding ground clear of the HUD's top bar, and the story map's focus on a hatched dragon
// stands it aside as far as keeps the dragon's island whole, its roofs and its rock: centred on the dragon, which
// stands at the island's front, the view had cut the hatchery's roof and the lighthouse at the top edge from 16:9 to
// 24:10 and at 4:3, and the island's sides upright. Across, it shows about as much of the map as a landscape screen's
// flight would: not a third of it.
TEST_P(CameraFlightsTest, ShowsWhatItFliesToWholeAndCentred) {
    const auto [index, shape] = GetParam();
    const std::vector<Flight> flights = Flights();
    ASSERT_EQ(flights.size(), static_cast<std::size_t>(kFlightCount));
    const Flight& flight = flights[static_cast<std::size_t>(index)];
    SCOPED_TRACE(std::string(flight.name) + " at " + Name(shape));
    Screen::SetResolution(shape.width, shape.height);
    flight.open();
    const Ref<Camera> camera = Camera::Main();
    ASSERT_TRUE(camera);
    const float fit = camera->orthographicSize;
    const Sight sight = flight.start();
    RunSeconds(flight.seconds);
    const Vector3 middle = camera->WorldToViewportPoint(sight.aim);
    constexpr int kMapFocuses = 3;
    if (sight.island) {
        ASSERT_TRUE(sight.island->IsActiveInHierarchy());
        const IslandOutline island = IslandOutline::Of(sight.island, *camera);
        const Vector2 edge = Vector2{1, 1} * 0.02f * Screen::Size().y;
        EXPECT_TRUE(island.Within(Rect::MinMax(edge, Screen::Size() - edge), 0))
            << "the island " << island.Bounds().x << "," << island.Bounds().y << " " << island.Bounds().width << "x"
            << island.Bounds().height;
    } else {
        EXPECT_NEAR(middle.x, 0.5f, 0.01f);
        if (index < kMapFocuses) {
            EXPECT_LT(middle.y, 0.51f);
        } else {
            EXPECT_NEAR(middle.y, 0.5f, 0.01f);
        }
    }
    const Vector3 low = sight.whole.Min();
    const Vector3 high = sight.whole.Max();
    for (const float x : {low.x, high.x}) {
        for (const float y : {low.y, high.y}) {
            for (const float z : {low.z, high.z}) {
                const Vector3 seen = camera->WorldToViewportPoint({x, y, z});
                EXPECT_TRUE(seen.x > 0.05f && seen.x < 0.95f && seen.y > 0.05f && seen.y < 0.95f)
                    << "a corner of what it shows at " << seen.x << "," << seen.y;
            }
        }
    }
    if (shape.width > shape.height) {
        EXPECT_GT(camera->orthographicSize, fit * 0.4f);
    }
    if (const char* folder = std::getenv("ZARN_SHOTS")) {
        SaveScreenshot(Format("{0}/flight_{1}_{2}.png", folder, index, Name(shape)));
    }
}

INSTANTIATE_TEST_SUITE_P(FlightsAndShapes, CameraFlightsTest,
                         testing::Combine(testing::Range(0, kFlightCount), testing::ValuesIn(kShapes)),
                         [](const testing::TestParamInfo<CameraFlightsTest::ParamType>& info) {
                             const Shape shape = std::get<1>(info.param);
                             return Format("Flight{0}At{1}", std::get<0>(info.param), Name(shape));
                         });

/// The flights that go to show one thing close up: a building, a dragon, a dragon's homes, a lesson's building and an
/// opened island.
constexpr int kCloseUpCount = 5;

class UprightCloseUpTest : public MapFlightsTest, public testing::WithParamInterface<int> {};

// Upright, a flight to show one thing close up comes as close as across at the screen's own scale, so that what it
// shows looks as large. Where that would not leave it whole, it stays far enough for it to fill about four fifths of
// the width or the height, and no farther than the map's own scale upright, where that leaves it whole. Turned while
// it holds there, the view becomes the flight's own at the new shape.
TEST_P(UprightCloseUpTest, ShowsItAsLargeAsAcrossWhereItFits) {
    const std::vector<Flight> flights = Flights();
    const Flight& flight = flights[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(flight.name);
    Screen::SetResolution(1280, 720);
    flight.open();
    flight.start();
    RunSeconds(flight.seconds);
    const float across = Camera::Main()->orthographicSize;
    // Across, the map's view stands back to show the hatchery's islet over the islands, and its close-ups with it.
    const float acrossAtItsOwnScale = across / FindObjectOfType<CameraManager>()->StandsBack();

    Screen::SetResolution(kUpright.width, kUpright.height);
    flight.open();
    const float fit = Camera::Main()->orthographicSize;
    const Sight sight = flight.start();
    RunSeconds(flight.seconds);
    const float upright = Camera::Main()->orthographicSize;
    EXPECT_LT(upright, fit * 0.6f) << "no nearer than the view that the map opened on";
    EXPECT_GE(upright, acrossAtItsOwnScale - 0.01f) << "never closer than across";
    if (upright > acrossAtItsOwnScale + 0.01f) {
        // Only as far as it takes for all of it to fill about four fifths of the screen's width or height. An island
        // is shown with all that stands on it and the rock below.
        const bool island = GetParam() == kCloseUpCount - 1;
        const Bounds shown = island ? BoundsOf(Map()->IslandsManager->TryGetIslandRoot(2)->Entity()) : sight.whole;
        float reach = 0;
        for (const Vector3& corner : BoxCorners(shown)) {
            const Vector3 seen = Camera::Main()->WorldToViewportPoint(corner);
            reach = std::max({reach, std::abs(seen.x - 0.5f) * 2, std::abs(seen.y - 0.5f) * 2});
        }
        // No farther than the scale at which the map shows the world upright, where that already leaves it whole.
        EXPECT_GE(reach, 0.78f);
        EXPECT_LE(reach, 0.9f);
    }
    // Held there while the window turns, the close-up takes the size that the flight has at each shape.
    Screen::SetResolution(1280, 720);
    RunSeconds(0.1f);
    EXPECT_NEAR(Camera::Main()->orthographicSize, across, 0.01f);
    Screen::SetResolution(kUpright.width, kUpright.height);
    RunSeconds(0.1f);
    EXPECT_NEAR(Camera::Main()->orthographicSize, upright, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(CloseUps, UprightCloseUpTest, testing::Range(0, kCloseUpCount));

/// A flight under way when the window takes another shape: `after` seconds from its start, in its delay, its move or
/// its change of size.
struct Interruption {
    bool isReturn;
    int flight;
    Shape from;
    Shape to;
    float after;
};

constexpr Interruption kInterruptions[] = {
    {false, 0, {1280, 720}, kUpright, 0.1f},   {false, 0, {1280, 720}, kUpright, 0.6f},
    {false, 0, kUpright, {2560, 1080}, 1.1f},  {false, 2, {1024, 768}, kUpright, 0.5f},
    {false, 4, {1280, 720}, kUpright, 1},      {false, 4, kUpright, {1024, 768}, 2.5f},
    {true, 0, {1024, 768}, {1280, 720}, 0.4f}, {true, 0, {1280, 720}, kUpright, 0.4f},
    {true, 0, kUpright, {1024, 768}, 0.1f},    {true, 1, {1280, 720}, kUpright, 1},
    {true, 1, kUpright, {2560, 1080}, 4.1f},
};

class InterruptedFlightTest : public MapFlightsTest, public testing::WithParamInterface<int> {};

// A flight that the window's resize interrupts re-aims and ends where the same flight ends at the new shape; a flight
// back to the opening view ends at the new shape's opening view.
TEST_P(InterruptedFlightTest, EndsAtTheNewShapesView) {
    const Interruption& cut = kInterruptions[GetParam()];
    const std::vector<Flight> flights = cut.isReturn ? Returns() : Flights();
    const Flight& flight = flights[static_cast<std::size_t>(cut.flight)];
    SCOPED_TRACE(Format("{0} from {1} to {2} after {3} s", flight.name, Name(cut.from), Name(cut.to), cut.after));
    Screen::SetResolution(cut.to.width, cut.to.height);
    flight.open();
    Pose expected = Pose::Now();
    if (!cut.isReturn) {
        flight.start();
        RunSeconds(flight.seconds);
        expected = Pose::Now();
    }

    Screen::SetResolution(cut.from.width, cut.from.height);
    flight.open();
    flight.start();
    RunSeconds(cut.after);
    Screen::SetResolution(cut.to.width, cut.to.height);
    RunSeconds(flight.seconds - cut.after);
    const Pose landed = Pose::Now();
    EXPECT_LT(landed.OffsetTo(expected), 0.01f);
    EXPECT_NEAR(landed.size, expected.size, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Resizes, InterruptedFlightTest,
                         testing::Range(0, static_cast<int>(std::size(kInterruptions))));

/// A focus of the dragons map and the thing on the map that it shows, with the bubble over it.
struct Focus {
    const char* name;
    std::function<void(MapCoreManager&)> start;
    const char* shown;
};

const Focus kFocuses[] = {
    {"the hatchery's", [](MapCoreManager& map) { map.StartBuildingFocus(MapCoreManager::kHatcheryNodeId); },
     "i01_Hatchery"},
    {"the breeding ground's", [](MapCoreManager& map) { map.StartBuildingFocus(MapCoreManager::kBreedingNodeId); },
     "i01_Breeding"},
    {"a habitat's", [](MapCoreManager& map) { map.StartBuildingFocus(1); }, "N001"},
    {"a dragon's", [](MapCoreManager& map) { map.StartDragonFocus(1, false); }, nullptr},
};

constexpr Shape kFocusShapes[] = {{1280, 720}, {2560, 1080}, {900, 900}, kUpright, {1536, 2048}, {1080, 2340}};

class FocusClearOfTheBarTest : public MapFlightsTest, public testing::WithParamInterface<std::tuple<int, Shape>> {
protected:
    /// On the map at that shape with eggs ready, the focus started and landed.
    void Land(const Focus& focus, Shape shape) {
        Screen::SetResolution(shape.width, shape.height);
        OpenWithEggsReady();
        RunSeconds(1);
        focus.start(*Map());
        RunSeconds(2);
    }
};

class IsletBubblesPannedTest : public FocusClearOfTheBarTest {
protected:
    static constexpr const char* kIslets[] = {"i01_Hatchery", "i01_Breeding"};

    static Ref<WorldSpaceBillboardController> BubbleOf(const char* islet) {
        return VelderEntity::Find(islet)->GetComponentInChildren<WorldSpaceBillboardController>();
    }
    /// On the map at the shape of the case, landed from the case's focus, with the camera's place as it landed.
    void LandForThePan() {
        shape = std::get<1>(GetParam());
        Land(kFocuses[std::get<0>(GetParam())], shape);
        camera = Camera::Main();
        eye = camera->GetTransform();
        start = eye->Position();
    }
    /// Whether each islet's bubble shows now.
    static std::map<std::string, bool> Shown() {
        std::map<std::string, bool> shown;
        for (const char* islet : kIslets) {
            shown[islet] = BubbleOf(islet)->IsShown();
        }
        return shown;
    }

    /// Takes the view from where it landed by `offset(step)` for each step from 0 to `steps`, a frame a step, showing
    /// `look` each bubble that shows, and says which bubbles hid on the way; then takes the view back to where it
    /// landed, where the bubbles that showed at first show again.
    std::map<std::string, bool> PanAndBack(
        int steps, const std::function<Vector3(float)>& offset,
        const std::function<void(const char* islet, const WorldSpaceBillboardController& bubble, int step)>& look) {
        const std::map<std::string, bool> shownAtFirst = Shown();
        std::map<std::string, bool> hid;
        for (int step = 0; step <= steps; ++step) {
            eye->SetPosition(start + offset(static_cast<float>(step) / static_cast<float>(steps)));
            RunFrames(1);
            for (const char* islet : kIslets) {
                const Ref<WorldSpaceBillboardController> bubble = BubbleOf(islet);
                if (bubble->IsShown()) {
                    look(islet, *bubble, step);
                } else {
                    hid[islet] = true;
                }
            }
        }
        eye->SetPosition(start);
        RunFrames(1);
        EXPECT_EQ(Shown(), shownAtFirst) << "back where the view started";
        return hid;
    }

    Shape shape{};
    Ref<Camera> camera;
    Ref<Transform> eye;
    Vector3 start;
};

// A focus on the hatchery, the breeding ground, a habitat or a dragon ends with what it shows and the bubble over it
// below the HUD's top bar. Upright, where a focus on the home island had its islet under the bar, the view stands the
// focused thing lower, so that the hatchery's "Ready!" and the breeding ground's "Egg ready!" show clear of the bar
// too. Across, where that would take the focused thing under the HUD's buttons, the view keeps it in the middle.
TEST_P(FocusClearOfTheBarTest, EndsWithWhatItShowsAndItsBubbleBelowTheBar) {
    const auto [index, shape] = GetParam();
    const Focus& focus = kFocuses[index];
    SCOPED_TRACE(std::string(focus.name) + " focus at " + Name(shape));
    Land(focus, shape);
    Ref<VelderEntity> shown;
    if (focus.shown == nullptr) {
        shown = Map()->DragonsManager->GetDragonInstance(1);
    } else if (std::string(focus.shown).starts_with("N")) {
        shown = CoreMapTest::Building(1)->Entity();
    } else {
        shown = VelderEntity::Find(focus.shown);
    }
    ASSERT_TRUE(shown);
    const Bounds whole = CameraManager::ShownBounds(shown);
    const Ref<Camera> camera = Camera::Main();
    float top = 0;
    for (const Vector3& corner : BoxCorners(whole)) {
        top = std::max(top, camera->WorldToViewportPoint(corner).y);
    }
    const Ref<HUDTileMap> hud = FindObjectOfType<HUDTileMap>();
    ASSERT_TRUE(hud);
    const Rect bar = RectTransformUtility::ScreenRect(*hud->GetTransform()->Find("ResourceBar").As<RectTransform>());
    const float barFoot = bar.y / static_cast<float>(shape.height);
    EXPECT_LT(top, barFoot) << "its top under the bar";
    const Vector3 aim = camera->WorldToViewportPoint(whole.center);
    EXPECT_GT(aim.y, 0.05f) << "in view";
    if (shape.height > shape.width) {
        for (const char* islet : {"i01_Hatchery", "i01_Breeding"}) {
            float bubbleTop = 0;
            for (const Vector3& corner : BoxCorners(CameraManager::ShownBounds(VelderEntity::Find(islet)))) {
                bubbleTop = std::max(bubbleTop, camera->WorldToViewportPoint(corner).y);
            }
            EXPECT_LT(bubbleTop, barFoot) << islet << "'s bubble under the bar";
        }
    }
    if (const char* folder = std::getenv("ZARN_SHOTS")) {
        SaveScreenshot(Format("{0}/focus_{1}_{2}.png", folder, index, Name(shape)));
    }
}

/// Where an islet's bubble and its word reach across the screen, from left to right, and where its place does.
struct BubbleAcross {
    Vector2 shown;
    Vector2 place;
};

BubbleAcross IsletBubbleAcross(const char* islet, const WorldSpaceBillboardController& bubble) {
    const Ref<Camera> camera = Camera::Main();
    const auto across = [&](const RectTransform& area, float share) {
        const std::array<Vector3, 4> corners = area.WorldCorners();
        const float middle = camera->WorldToScreenPoint((corners[0] + corners[2]) / 2).x;
        Vector2 reach{middle, middle};
        for (const Vector3& corner : corners) {
            const float x = middle + (camera->WorldToScreenPoint(corner).x - middle) * share;
            reach = {std::min(reach.x, x), std::max(reach.y, x)};
        }
        return reach;
    };
    const Ref<Transform> shown = bubble.GetTransform()->Find("Shown");
    const Ref<Label> word = shown->Find("Label")->GetComponent<Label>();
    const Vector2 drawn = across(*shown->Find("Bubble").As<RectTransform>(), 1);
    const Vector2 said =
        across(*word->GetTransform().As<RectTransform>(),
               std::min(1.f, word->PreferredWidth() / word->GetTransform().As<RectTransform>()->GetRect().width));
    Vector2 place{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (const Vector3& corner : BoxCorners(VelderEntity::Find(islet)->GetComponent<Collider>()->WorldBounds())) {
        const float x = camera->WorldToScreenPoint(corner).x;
        place = {std::min(place.x, x), std::max(place.y, x)};
    }
    return {{std::min(drawn.x, said.x), std::max(drawn.y, said.y)}, place};
}

// After any focus, a bubble over the home island's islet, where the islet stands in view, shows whole across the
// screen: one that its place would leave partly past the left or right edge steps aside, and one that stands whole
// where it is stays there. One that hides does so only where its islet stands too far out of view to have the bubble
// whole over it.
TEST_P(FocusClearOfTheBarTest, LeavesEveryBubbleThatShowsWholeAcrossTheScreen) {
    const auto [index, shape] = GetParam();
    const Focus& focus = kFocuses[index];
    SCOPED_TRACE(std::string(focus.name) + " focus at " + Name(shape));
    Land(focus, shape);
    for (const char* islet : {"i01_Hatchery", "i01_Breeding"}) {
        const Ref<WorldSpaceBillboardController> bubble =
            VelderEntity::Find(islet)->GetComponentInChildren<WorldSpaceBillboardController>();
        ASSERT_TRUE(bubble) << islet;
        const auto [shown, place] = IsletBubbleAcross(islet, *bubble);
        const float width = static_cast<float>(shape.width);
        // Where its islet's place stands out of view, the bubble goes with it.
        if (std::min(place.y, width) - std::max(place.x, 0.f) < shown.y - shown.x) {
            continue;
        }
        EXPECT_TRUE(bubble->IsShown()) << islet;
        EXPECT_GE(shown.x, 0) << islet << " at " << shown.x << " to " << shown.y;
        EXPECT_LE(shown.y, width) << islet << " at " << shown.x << " to " << shown.y;
        if (shown.x > 9 && shown.y < width - 9) {
            const float apart = Vector3::Distance(bubble->GetTransform()->LocalPosition(), bubble->OwnPlace());
            EXPECT_LT(apart, 0.05f) << islet << "'s bubble stands whole, and need not step aside";
        }
    }
}

// A view taken sideways a little at a time until the islet leaves it at either side shows each of its bubbles whole
// on the screen or not at all: the bubble steps aside as far as keeps it over its building, and hides once its
// building has gone so far out that it would stand cut at the edge, where it had followed it out cut for about a
// bubble's width; taken back, it shows again.
TEST_P(IsletBubblesPannedTest, ABubbleWhoseBuildingLeavesTheViewStaysWholeOrHides) {
    LandForThePan();
    SCOPED_TRACE(Name(shape));
    const float width = static_cast<float>(shape.width);
    const float unitsAcross = 2 * camera->orthographicSize * width / static_cast<float>(shape.height);
    // A screen and a half each way takes the islet out at either side.
    for (const float side : {1.f, -1.f}) {
        std::map<std::string, bool> hid = PanAndBack(
            90, [&](float way) { return eye->Right() * (side * 1.5f * unitsAcross * way); },
            [&](const char* islet, const WorldSpaceBillboardController& bubble, int step) {
                const Vector2 shown = IsletBubbleAcross(islet, bubble).shown;
                if (shown.y < 0 || shown.x > width) {
                    return;
                }
                EXPECT_TRUE(shown.x >= 0 && shown.y <= width)
                    << islet << " cut, at " << shown.x << " to " << shown.y << ", step " << step << " of " << side;
            });
        for (const char* islet : kIslets) {
            EXPECT_TRUE(hid[islet]) << islet << " never hid as it left the view, going " << side;
        }
    }
}

/// How far up and down an islet's bubble and its word reach on the screen, in pixels from the bottom.
Vector2 IsletBubbleUpDown(const WorldSpaceBillboardController& bubble) {
    const Ref<Camera> camera = Camera::Main();
    const Ref<Transform> shown = bubble.GetTransform()->Find("Shown");
    Vector2 reach{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (const char* part : {"Bubble", "Label"}) {
        for (const Vector3& corner : shown->Find(part).As<RectTransform>()->WorldCorners()) {
            const float y = camera->WorldToScreenPoint(corner).y;
            reach = {std::min(reach.x, y), std::max(reach.y, y)};
        }
    }
    return reach;
}

// A view taken down a little at a time, as a building's menu or the player's finger takes the map up, until the islet
// has gone past the screen's top, shows each of its bubbles whole and clear of the HUD's bar or not at all: a bubble
// that would stand partly under the bar of counters, or cut at the screen's top, hides, where the hatchery's "Ready!"
// and the breeding ground's "Egg ready!" had stood cut under the bar over buildings still in view; taken back, it
// shows again.
TEST_P(IsletBubblesPannedTest, ABubbleThatWouldStandUnderTheBarHides) {
    LandForThePan();
    SCOPED_TRACE(Name(shape));
    const float width = static_cast<float>(shape.width);
    const float height = static_cast<float>(shape.height);
    const Ref<HUDTileMap> hud = FindObjectOfType<HUDTileMap>();
    ASSERT_TRUE(hud);
    const Rect bar = RectTransformUtility::ScreenRect(*hud->GetTransform()->Find("ResourceBar").As<RectTransform>());
    ASSERT_GT(bar.height, 0);
    std::map<std::string, bool> hid = PanAndBack(
        60, [&](float way) { return eye->Up() * (-2 * camera->orthographicSize * way); },
        [&](const char* islet, const WorldSpaceBillboardController& bubble, int step) {
            const Vector2 across = IsletBubbleAcross(islet, bubble).shown;
            const Vector2 upDown = IsletBubbleUpDown(bubble);
            if (across.y < 0 || across.x > width || upDown.x > height) {
                return;
            }
            EXPECT_LE(upDown.y, height + 0.5f) << islet << " cut at the top, step " << step;
            if (across.x < bar.x + bar.width && across.y > bar.x) {
                EXPECT_LE(upDown.y, bar.y + 0.5f) << islet << " under the bar, its top at " << upDown.y
                                                  << " over the bar's foot at " << bar.y << ", step " << step;
            }
        });
    for (const char* islet : kIslets) {
        EXPECT_TRUE(hid[islet]) << islet << " never hid as it went up past the bar";
    }
}

// A view that comes to rest where a bubble's edge meets the screen's foot or the bar's, as a finger or a menu may leave
// it, keeps the bubble shown or hidden while its bubble breathes: one that hid as its edge breathed out past the foot
// had shown again as it breathed in, and blinked two or three times in two seconds.
TEST_P(IsletBubblesPannedTest, ABubbleWhoseEdgeRestsAtTheScreensFootOrTheBarsDoesNotBlink) {
    LandForThePan();
    SCOPED_TRACE(Name(shape));
    const float unitsAPixel = 2 * camera->orthographicSize / static_cast<float>(shape.height);
    constexpr float kCreep = 0.25f;
    // Two breaths.
    constexpr int kHeldFrames = 120;
    for (const auto& [edge, down] : {std::pair{"the screen's foot", 1.f}, std::pair{"the bar", -1.f}}) {
        for (const char* islet : kIslets) {
            const auto pannedBy = [&](float pixels) {
                eye->SetPosition(start + eye->Up() * (down * pixels * unitsAPixel));
                RunFrames(1);
            };
            pannedBy(0);
            if (!BubbleOf(islet)->IsShown()) {
                continue;
            }
            float pixels = 0;
            while (BubbleOf(islet)->IsShown() && pixels < static_cast<float>(shape.height)) {
                pixels += kCreep;
                pannedBy(pixels);
            }
            ASSERT_FALSE(BubbleOf(islet)->IsShown()) << islet << " never hid at " << edge;
            for (float at = pixels - 8 * kCreep; at <= pixels + 4 * kCreep; at += kCreep) {
                pannedBy(at);
                bool shown = BubbleOf(islet)->IsShown();
                int changes = 0;
                for (int frame = 0; frame < kHeldFrames; ++frame) {
                    RunFrames(1);
                    changes += BubbleOf(islet)->IsShown() != shown ? 1 : 0;
                    shown = BubbleOf(islet)->IsShown();
                }
                // It may hide once as it first breathes out there, and then stays hidden.
                EXPECT_LE(changes, 1) << islet << " at rest " << at << " pixels along, by " << edge;
            }
        }
    }
    eye->SetPosition(start);
    RunFrames(1);
}

INSTANTIATE_TEST_SUITE_P(FocusesAndShapes, FocusClearOfTheBarTest,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kFocuses))),
                                          testing::ValuesIn(kFocusShapes)),
                         [](const testing::TestParamInfo<FocusClearOfTheBarTest::ParamType>& info) {
                             const Shape shape = std::get<1>(info.param);
                             return Format("Focus{0}At{1}", std::get<0>(info.param), Name(shape));
                         });

// From the hatchery's focus, which has the islet in the middle of the view.
INSTANTIATE_TEST_SUITE_P(Shapes, IsletBubblesPannedTest,
                         testing::Combine(testing::Values(0), testing::ValuesIn(kFocusShapes)),
                         [](const testing::TestParamInfo<IsletBubblesPannedTest::ParamType>& info) {
                             return "At" + Name(std::get<1>(info.param));
                         });

class OfferedBuildingTest : public MapFlightsTest, public testing::WithParamInterface<Shape> {};

// The map flies to a building that it offers, and its menu opens as the camera lands: the building ends above the
// menu, as the menu asks of one it opens for, and the menu's opening moves the view no more. Where the islet's bubbles
// and the building above its menu do not both fit, the building comes first.
TEST_P(OfferedBuildingTest, EndsAboveItsMenuWhichMovesTheViewNoMore) {
    const Shape shape = GetParam();
    SCOPED_TRACE(Name(shape));
    Screen::SetResolution(shape.width, shape.height);
    OpenWithEggsReady();
    RunSeconds(1);
    constexpr int kOffered = 3;
    Map()->OfferBuilding(kOffered);
    const Ref<HUDBuildingActionsController> menu = Map()->HUDBuildings;
    ExpectLandedAboveTheMenu(menu, kOffered);
    if (const char* folder = std::getenv("ZARN_SHOTS")) {
        SaveScreenshot(Format("{0}/offered_{1}.png", folder, Name(shape)));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, OfferedBuildingTest, testing::ValuesIn(kFocusShapes),
                         [](const testing::TestParamInfo<Shape>& info) { return "At" + Name(info.param); });

/// A shape of screen, and whether the view over an offered building's menu has room there for the home island's
/// islet clear of the HUD's top bar as well.
struct IsletRoom {
    Shape shape;
    bool clear;
};

void PrintTo(const IsletRoom& room, std::ostream* out) {
    *out << Name(room.shape);
}

class OfferedBuildingBareIsletTest : public MapFlightsTest, public testing::WithParamInterface<IsletRoom> {};

// With nothing ready in the hatchery or the breeding ground, the home island's islet shows no bubble, and the view that
// lands over an offered building's menu still takes it out from under the HUD's top bar where the room between the bar
// and the menu holds both, as at 4:3, square and on a phone upright: its roofs under the counters look cut off. At
// 720x1280 they had stayed there for 0.08 units, the building's foot kept 12 % of the screen's height above the menu
// where 11 % keeps it as clear. Where it does not, across at 16:9 and 21:9 and on a tablet upright, the building above
// its menu comes first. Either way that is decided for the landing:
// the view does not swerve down on the way, where the islet fitted a view still standing farther back, and back up.
TEST_P(OfferedBuildingBareIsletTest, LandsWithTheIsletClearOfTheBarWhereItFitsAboveTheMenuAndNeverSwervesBack) {
    const auto [shape, clear] = GetParam();
    SCOPED_TRACE(Name(shape));
    Screen::SetResolution(shape.width, shape.height);
    OpenWithHabitats();
    RunSeconds(1);
    constexpr int kOffered = 2;
    const Ref<Camera> camera = Camera::Main();
    const Ref<HUDBuildingActionsController> menu = Map()->HUDBuildings;
    Map()->OfferBuilding(kOffered);
    // The view's height along its own up, frame by frame, until the menu opens as it lands.
    std::vector<float> heights;
    for (int frame = 0; frame < 300 && !menu->ShowsMenu(); ++frame) {
        heights.push_back(Vector3::Dot(camera->GetTransform()->Position(), camera->GetTransform()->Up()));
        RunFrames(1);
    }
    constexpr float kSteady = 0.001f;
    float lowest = std::numeric_limits<float>::infinity();
    for (std::size_t frame = 0; frame < heights.size(); ++frame) {
        EXPECT_LE(heights[frame], lowest + kSteady) << "back up at frame " << frame;
        if (frame > 0 && heights[frame] < heights[frame - 1] - kSteady) {
            lowest = std::min(lowest, heights[frame]);
        }
    }
    ExpectLandedAboveTheMenu(menu, kOffered);
    const Ref<HUDTileMap> hud = FindObjectOfType<HUDTileMap>();
    ASSERT_TRUE(hud);
    const Rect bar = RectTransformUtility::ScreenRect(*hud->GetTransform()->Find("ResourceBar").As<RectTransform>());
    const float barFoot = bar.y / static_cast<float>(shape.height);
    for (const char* islet : {"i01_Hatchery", "i01_Breeding"}) {
        float top = 0;
        for (const Vector3& corner : BoxCorners(CameraManager::ShownBounds(VelderEntity::Find(islet)))) {
            top = std::max(top, camera->WorldToViewportPoint(corner).y);
        }
        EXPECT_EQ(top < barFoot, clear) << islet << " reaches " << top << " of the height, the bar's foot " << barFoot;
    }
    if (const char* folder = std::getenv("ZARN_SHOTS")) {
        SaveScreenshot(Format("{0}/offered_bare_{1}.png", folder, Name(shape)));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, OfferedBuildingBareIsletTest,
                         testing::Values(IsletRoom{{1024, 768}, true}, IsletRoom{{900, 900}, true},
                                         IsletRoom{{1280, 720}, false}, IsletRoom{{2560, 1080}, false},
                                         IsletRoom{kUpright, true}, IsletRoom{{1080, 2340}, true},
                                         IsletRoom{{1536, 2048}, false}),
                         [](const testing::TestParamInfo<IsletRoom>& info) { return "At" + Name(info.param.shape); });

class OfferedBuildingTurnedTest : public MapFlightsTest, public testing::WithParamInterface<std::pair<Shape, Shape>> {};

// A window turned while the map flies to a building that it offers still lands with the building above the menu as
// the new shape has it, where the menu takes another share of the screen's height: the flight measures the menu again
// on the way, for the screen as it stands, where it had kept the height measured as it set out, and the hidden menu
// had measured for the shape at which it last showed; the menu's opening moves the view no more.
TEST_P(OfferedBuildingTurnedTest, EndsAboveItsMenuAsTheNewShapeHasIt) {
    const auto [from, to] = GetParam();
    Screen::SetResolution(from.width, from.height);
    OpenWithEggsReady();
    RunSeconds(1);
    // Its menu binds the flight on a tall tablet's shape.
    constexpr int kOffered = 5;
    Map()->OfferBuilding(kOffered);
    RunSeconds(0.3f);
    const Ref<HUDBuildingActionsController> menu = Map()->HUDBuildings;
    ASSERT_FALSE(menu->ShowsMenu());
    Screen::SetResolution(to.width, to.height);
    ExpectLandedAboveTheMenu(menu, kOffered);
}

INSTANTIATE_TEST_SUITE_P(Turns, OfferedBuildingTurnedTest,
                         testing::Values(std::pair{Shape{1280, 720}, kUpright}, std::pair{kUpright, Shape{1280, 720}},
                                         std::pair{Shape{2560, 1080}, Shape{1080, 2340}},
                                         std::pair{Shape{900, 900}, Shape{1536, 2048}}),
                         [](const testing::TestParamInfo<std::pair<Shape, Shape>>& info) {
                             return Name(info.param.first) + "To" + Name(info.param.second);
                         });

class FarIsletsTest : public MapFlightsTest, public testing::WithParamInterface<Shape> {};

// The sky's far islets, on the view that the dragons map opens on, stand whole in the sky clear of the HUD, or out of
// view, or faded out: at 21:9 the left one had stood behind the missions and news buttons, and on the shapes between
// 21:9 and 32:9, where it comes into view at the left, cut at the edge or behind those buttons. At 32:9 it shows, whole
// and clear of them.
/// Each far islet stands whole in the sky clear of the HUD, or out of view, or faded out, on a screen of that shape.
void ExpectFarIsletsWholeAndClearOfTheHud(const Shape& shape) {
    const Ref<HUDTileMap> hud = FindObjectOfType<HUDTileMap>();
    ASSERT_TRUE(hud);
    std::vector<Ref<VelderEntity>> covering{hud->GetTransform()->Find("ResourceBar")->Entity()};
    for (const Ref<Transform>& button : hud->GetTransform()->Find("Buttons")->Children()) {
        if (button->Entity()->IsActiveInHierarchy()) {
            covering.push_back(button->Entity());
        }
    }
    ASSERT_GE(covering.size(), 6u);
    const Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
    for (const char* name : {"FarIslandLeft", "FarIslandRight"}) {
        const Ref<VelderEntity> islet = VelderEntity::Find(name);
        ASSERT_TRUE(islet) << name;
        const float alpha = islet->GetComponent<SpriteRenderer>()->color.a;
        if (shape.width == 3840 && shape.height == 1080) {
            EXPECT_NEAR(alpha, std::string_view(name) == "FarIslandLeft" ? 0.75f : 0.6f, 1e-4f) << name << " shows";
        }
        if (alpha <= 0) {
            continue;
        }
        Testing::Extent extent;
        extent.AddDrawn(islet);
        const Rect area = extent.Area();
        if (!area.Overlaps(screen)) {
            continue;
        }
        EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.XMax() <= screen.width && area.YMax() <= screen.height)
            << name << " cut at the screen's edge: " << area.x << "," << area.y << " to " << area.XMax() << ","
            << area.YMax();
        for (const Ref<VelderEntity>& part : covering) {
            EXPECT_FALSE(area.Overlaps(Testing::DrawnUiArea(part))) << name << " behind " << part->Name();
        }
    }
}

TEST_P(FarIsletsTest, StandWholeAndClearOfTheHudOrOutOfView) {
    const Shape shape = GetParam();
    Screen::SetResolution(shape.width, shape.height);
    OpenWithEggsReady();
    RunSeconds(1);
    ExpectFarIsletsWholeAndClearOfTheHud(shape);
}

class FarIsletsResizedTest : public MapFlightsTest, public testing::WithParamInterface<std::pair<Shape, Shape>> {};

// So too on a window resized to a wide screen from another shape, the view standing still: the HUD lays its buttons
// out for the new shape after the islets have judged where they stand, and an upright tablet's window widened to 21:9
// had left the left islet behind the missions button, as the buttons stood the frame before.
TEST_P(FarIsletsResizedTest, StandWholeAndClearOfTheHudOrOutOfView) {
    const auto [from, to] = GetParam();
    Screen::SetResolution(from.width, from.height);
    OpenWithEggsReady();
    RunSeconds(1);
    Screen::SetResolution(to.width, to.height);
    RunSeconds(1);
    ExpectFarIsletsWholeAndClearOfTheHud(to);
}

INSTANTIATE_TEST_SUITE_P(Resizes, FarIsletsResizedTest,
                         testing::Values(std::pair{Shape{1536, 2048}, Shape{3440, 1080}},
                                         std::pair{Shape{1080, 2340}, Shape{3440, 1080}},
                                         std::pair{Shape{1280, 720}, Shape{3440, 1080}},
                                         std::pair{Shape{3840, 1080}, Shape{2880, 1080}},
                                         std::pair{Shape{900, 900}, Shape{3000, 1080}}),
                         [](const testing::TestParamInfo<std::pair<Shape, Shape>>& info) {
                             return Name(info.param.first) + "To" + Name(info.param.second);
                         });

// A button that comes over a far islet while the view stands still, as one that a lesson shows, fades the islet out;
// gone again, it lets the islet fade back in.
TEST_F(MapFlightsTest, AFarIsletFadesOutWhereAButtonComesOverItAndInWhereItGoes) {
    Screen::SetResolution(3840, 1080);
    OpenWithEggsReady();
    RunSeconds(1);
    const Ref<HUDTileMap> hud = FindObjectOfType<HUDTileMap>();
    ASSERT_TRUE(hud);
    const Ref<VelderEntity> islet = VelderEntity::Find("FarIslandLeft");
    ASSERT_TRUE(islet);
    const Ref<SpriteRenderer> sprite = islet->GetComponent<SpriteRenderer>();
    ASSERT_NEAR(sprite->color.a, 0.75f, 1e-4f) << "it shows, whole and clear";

    // A button, hidden, stands where the islet shows.
    Testing::Extent extent;
    extent.AddDrawn(islet);
    const Vector2 middle = extent.Area().Center();
    const Ref<RectTransform> button = hud->GetTransform()->Find("Buttons/NewsButton").As<RectTransform>();
    ASSERT_TRUE(button);
    button->Entity()->SetActive(false);
    RunSeconds(0.5f);
    const Rect before = RectTransformUtility::ScreenRect(*button);
    const Vector2 at = button->AnchoredPosition();
    button->SetAnchoredPosition(at + Vector2{100, 0});
    const float pixelsPerUnit = (RectTransformUtility::ScreenRect(*button).x - before.x) / 100;
    ASSERT_GT(pixelsPerUnit, 0);
    button->SetAnchoredPosition(at + (middle - before.Center()) / pixelsPerUnit);
    RunSeconds(0.5f);
    ASSERT_NEAR(sprite->color.a, 0.75f, 1e-4f) << "a hidden button hides nothing";

    button->Entity()->SetActive(true);
    RunSeconds(0.5f);
    EXPECT_EQ(sprite->color.a, 0) << "the button has come over it";
    button->Entity()->SetActive(false);
    RunSeconds(0.5f);
    EXPECT_NEAR(sprite->color.a, 0.75f, 1e-4f) << "the button has gone";
}

// A pan that takes a far islet to the screen's edge leaves it as it stands while the view moves, cut at the edge as
// the islands are, and it fades out only where the view comes to rest with it cut; panned back whole into view, it
// fades in once the view stands still again. It had faded out and in during every pan across it.
TEST_F(MapFlightsTest, AFarIsletKeepsAsItIsWhileThePanMovesAndFadesWhereTheViewComesToRest) {
    Screen::SetResolution(3840, 1080);
    OpenWithEggsReady();
    RunSeconds(1);
    const Ref<VelderEntity> islet = VelderEntity::Find("FarIslandLeft");
    ASSERT_TRUE(islet);
    const Ref<SpriteRenderer> sprite = islet->GetComponent<SpriteRenderer>();
    ASSERT_NEAR(sprite->color.a, 0.75f, 1e-4f) << "it shows, whole and clear";
    const Ref<Transform> eye = Camera::Main()->GetTransform();
    const Vector3 start = eye->Position();
    const auto cut = [&] {
        Testing::Extent extent;
        extent.AddDrawn(islet);
        return extent.Area().x < 0;
    };
    // Across to the right, a world unit a frame, until the islet stands cut at the left edge.
    int frames = 0;
    for (; frames < 120 && !cut(); ++frames) {
        eye->SetPosition(start + eye->Right() * static_cast<float>(frames + 1));
        RunFrames(1);
        ASSERT_NEAR(sprite->color.a, 0.75f, 1e-4f) << "faded while the view moved, " << frames + 1 << " frames on";
    }
    ASSERT_TRUE(cut()) << "the pan took it to the edge";
    RunSeconds(0.5f);
    EXPECT_EQ(sprite->color.a, 0) << "the view rests with it cut at the edge";

    for (int back = frames - 1; back >= 0; --back) {
        eye->SetPosition(start + eye->Right() * static_cast<float>(back));
        RunFrames(1);
        ASSERT_EQ(sprite->color.a, 0) << "came in while the view moved, " << back << " units from the start";
    }
    RunSeconds(0.5f);
    EXPECT_NEAR(sprite->color.a, 0.75f, 1e-4f) << "the view rests with it whole and clear";
}

INSTANTIATE_TEST_SUITE_P(Shapes, FarIsletsTest,
                         testing::Values(Shape{1280, 720}, Shape{2560, 1080}, Shape{2880, 1080}, Shape{3000, 1080},
                                         Shape{3200, 1080}, Shape{3440, 1080}, Shape{3440, 1440}, Shape{3600, 1080},
                                         Shape{3840, 1080}, Shape{1024, 768}, Shape{900, 900}, kUpright,
                                         Shape{1536, 2048}, Shape{1080, 2340}),
                         [](const testing::TestParamInfo<Shape>& info) { return "At" + Name(info.param); });

} // namespace

#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/render/camera.h"
#include "engine/render/colliders/collider.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "engine/render/renderers/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/graphics/label.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/i_localization_manager.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_controller.h"
#include "game/meta/dragons/tooltips/hatching_tooltip_controller.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/buildings/hatching_building.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/camera/camera_model.h"
#include "game/meta/map/elements/clickable_tooltip_controller.h"
#include "game/meta/map/islands/island_outline.h"
#include "game/meta/map/islands/islands_core_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/missions/model/missions_type_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/text/zarn_text_utils.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

/// The longer part of an island's popup title on either side of the island's name, which reads the same for every
/// island: " is open!" of "{0} is open!".
std::string IslandsTitle(const std::string& key) {
    const std::string title = Testing::Said(key);
    const std::size_t name = title.find("{0}");
    return name < title.size() - name - 3 ? title.substr(name + 3) : title.substr(0, name);
}

using Testing::CameraView;
using Testing::Extent;
namespace fs = std::filesystem;
using Testing::InProcessJourney;
using Testing::Only;
using Testing::OnScreen;

/// The top of an island with what stands on it; the rock below the top may fall behind the lesson.
Extent IslandOnScreen(const Ref<VelderEntity>& island) {
    Extent extent;
    const Ref<MeshRenderer> ground = island->GetComponent<MeshRenderer>();
    const Bounds rock = ground->WorldBounds();
    const Vector3 middle = island->GetTransform()->Position();
    const float radius = std::max(rock.size.x, rock.size.z) / 2;
    for (int step = 0; step < 16; ++step) {
        const float angle = static_cast<float>(step) * std::numbers::pi_v<float> / 8;
        extent.Add(middle + Vector3{std::cos(angle) * radius, 0, std::sin(angle) * radius});
    }
    for (const Ref<Renderer>& part : island->GetComponentsInChildren<Renderer>()) {
        if (part != ground.As<Renderer>()) {
            extent.Add(part->WorldBounds());
        }
    }
    return extent;
}

/// The smallest area that holds both.
Rect Union(const Rect& one, const Rect& other) {
    return Rect::MinMax(Vector2::Min(one.Min(), other.Min()), Vector2::Max(one.Max(), other.Max()));
}

/// Expects each of the story map's islands that comes into view to show whole, none cut at an edge, but for the second
/// on a phone held upright, narrower than 10:16, which shows its near end at the right edge, where the road goes on
/// from the first; gives how many show whole.
int CountTheStoryIslandsInViewWhole(const std::string& shape) {
    const Rect screen = Rect::MinMax({-1, -1}, Screen::Size() + Vector2{1, 1});
    const bool phoneUpright = Screen::Size().x < 0.625f * Screen::Size().y;
    int whole = 0;
    for (const char* path : {"island_01/i01_ground", "island_02/i02_ground", "island_03/i03_ground"}) {
        const Ref<VelderEntity> ground = Only(path);
        EXPECT_TRUE(ground) << path;
        if (!ground) {
            continue;
        }
        const Rect island = IslandOnScreen(ground).Area();
        if (!island.Overlaps(screen)) {
            continue;
        }
        if (phoneUpright && path == std::string("island_02/i02_ground") && island.XMax() > screen.XMax()) {
            EXPECT_LT(island.x, screen.XMax() - 0.04f * Screen::Size().x)
                << "the second island's near end at the right edge, at " << Testing::Describe(island) << " at "
                << shape;
            EXPECT_TRUE(screen.Contains({island.x, island.y}) && screen.Contains({island.x, island.YMax()}))
                << path << " cut at " << Testing::Describe(island) << " at " << shape;
            continue;
        }
        EXPECT_TRUE(screen.Contains(island.Min()) && screen.Contains(island.Max()))
            << path << " cut at " << Testing::Describe(island) << " at " << shape;
        ++whole;
    }
    return whole;
}

/// Opens the story map for a new player past the welcome's lines, with the view back from the room that they took, and
/// turns the window to each shape in turn, checking each.
void OnTheStoryMapAtEachShape(InProcessJourney& journey, std::initializer_list<std::pair<int, int>> shapes,
                              const std::function<void(const std::string& shape)>& check) {
    GameDriver& game = journey.Start("narrative");
    game.Tap("Accept");
    game.Wait("Mentor/Bubble/Text");
    for (int line = 0; line < 3; ++line) {
        game.Run(1);
        game.Tap("TapArea");
    }
    game.Wait("BattleButton");
    game.Run(2);
    for (const auto& [width, height] : shapes) {
        Screen::SetResolution(width, height);
        game.Run(1);
        check(std::to_string(width) + "x" + std::to_string(height));
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

/// The first island of the dragons map with its buildings and the dragons over it.
Rect FirstIslandOnScreen() {
    Extent extent = IslandOnScreen(Only("Islands Matrix/IslandLarge"));
    for (const char* dragon : {"3D/Ember", "3D/Ripple"}) {
        extent.AddDrawn(Only(dragon));
    }
    return extent.Area();
}

/// The locked islands' signs, which stand beside the first island, must not slip under the HUD either.
void ExpectTheFirstIslandInTheClear(int width, int height) {
    const Rect island = FirstIslandOnScreen();
    EXPECT_TRUE(Rect::MinMax({}, Screen::Size()).Contains(island.Min())) << width;
    EXPECT_TRUE(Rect::MinMax({}, Screen::Size()).Contains(island.Max())) << width;
    const std::vector<Ref<VelderEntity>> signs = ScreenReader::FindAll("GUI_IslandLock_Core/Name");
    ASSERT_EQ(signs.size(), 2u);
    // The mentor stands whole on the screen, low as the lesson puts him.
    for (const char* part : {"Mentor/Character", "Mentor/Bubble"}) {
        const Rect shown = OnScreen(Only(part));
        EXPECT_TRUE(shown.y >= -1 && shown.YMax() <= Screen::Size().y + 1)
            << part << " at " << Testing::Describe(shown) << " at " << width << "x" << height;
    }
    // The names stand well below the lives' "Full" under their counter, by a third of a counter's height, so that it
    // reads as the lives' line and not as a heading over an island's name.
    const Rect full = OnScreen(Only("ResourceBar/Lives/Countdown"));
    const float counter = OnScreen(Only("ResourceBar/Lives")).height;
    for (const Ref<VelderEntity>& sign : signs) {
        const Rect name = OnScreen(sign);
        if (name.x < full.XMax() && name.XMax() > full.x) {
            EXPECT_GE(full.y - name.YMax(), counter / 3)
                << ScreenReader::TextOf(sign) << " under \"Full\" at " << width << "x" << height;
        }
    }
    for (const char* cover :
         {"Mentor/Character", "Mentor/Bubble", "GUI_HUDCore/ResourceBar", "SettingsButton", "BattleButton"}) {
        const Ref<VelderEntity> widget = Only(cover);
        ASSERT_TRUE(widget) << cover;
        EXPECT_FALSE(OnScreen(widget).Overlaps(island)) << cover << " at " << width << "x" << height;
        for (const Ref<VelderEntity>& sign : signs) {
            EXPECT_FALSE(OnScreen(widget).Overlaps(OnScreen(sign)))
                << ScreenReader::TextOf(sign) << " under " << cover << " at " << width << "x" << height;
        }
    }
}

/// Starts the dragons map for the player described, past the terms and the news of a new player.
GameDriver& OnTheDragonsMap(InProcessJourney& journey, const std::string& player) {
    GameDriver& game = journey.Start("dragons", player);
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    return game;
}

// A new keeper's first look at the dragons map, while the mentor greets them, shows the first island with its
// habitats and its dragons whole, clear of the mentor and of the HUD, on a common and on a long phone screen, with
// the names of the islands still to open in view beside it.
TEST_F(InProcessJourney, TheDragonsMapOpensOnTheFirstIslandClearOfTheMentorAndTheHUD) {
    GameDriver& game = Start("dragons");
    game.Tap("Accept");
    game.Wait("Mentor/Bubble/Text");
    game.Run(1);
    ExpectTheFirstIslandInTheClear(1280, 720);

    Screen::SetResolution(2436, 1125);
    game.Run(1);
    ExpectTheFirstIslandInTheClear(2436, 1125);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// An upright window, as a phone held upright gives, opens the dragons map with its first island whole and clear of
// the mentor and the HUD too, and so does a window turned upright or to 4:3 while the mentor talks.
TEST_F(InProcessJourney, AnUprightWindowOpensTheDragonsMapOnTheFirstIslandClearOfTheMentorAndTheHUD) {
    windowSize = {720, 1280};
    GameDriver& game = Start("dragons");
    game.Tap("Accept");
    game.Wait("Mentor/Bubble/Text");
    game.Run(1);
    ExpectTheFirstIslandInTheClear(720, 1280);
    for (const auto& [width, height] : {std::pair{1280, 720}, {1080, 1920}, {1024, 768}}) {
        Screen::SetResolution(width, height);
        game.Run(1);
        ExpectTheFirstIslandInTheClear(width, height);
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The story map keeps its first island whole below the resource bar when the window turns from landscape to upright,
// to a taller phone's shape and to a wide one.
TEST_F(InProcessJourney, TheStoryMapShowsItsFirstIslandWholeInAnUprightWindowAndAfterTurningIt) {
    const auto expectFirstIslandWhole = [](const std::string& shape) {
        const Ref<VelderEntity> ground = Only("island_01/i01_ground");
        ASSERT_TRUE(ground) << shape;
        const Extent extent = IslandOnScreen(ground);
        const Rect bar = OnScreen(Only("GUI_HUD/ResourceBar"));
        EXPECT_TRUE(Rect::MinMax({}, Screen::Size()).Contains(extent.Area().Min())) << shape;
        EXPECT_TRUE(Rect::MinMax({}, Screen::Size()).Contains(extent.Area().Max())) << shape;
        EXPECT_LT(extent.Area().YMax(), bar.y) << shape;
    };
    OnTheStoryMapAtEachShape(*this, {{1280, 720}, {720, 1280}, {1080, 1920}, {2560, 1080}, {1024, 768}},
                             expectFirstIslandWhole);
}

// Held upright, on a phone of any length and on a tablet, the story map shows each island that comes into view whole:
// at 10:16 and 3:4 the second stands whole, not cut at the right edge.
TEST_F(InProcessJourney, TheStoryMapShowsEachIslandInViewWholeOnUprightScreens) {
    OnTheStoryMapAtEachShape(
        *this, {{800, 1280}, {1536, 2048}, {720, 1280}, {540, 960}, {1080, 2400}},
        [](const std::string& shape) { EXPECT_GE(CountTheStoryIslandsInViewWhole(shape), 1) << shape; });
}

// On every shape of screen a new keeper's story map shows each of its drifting clouds whole below the top edge or not
// at all there, while the welcome's lines stand and after them: on an upright tablet the cloud at the right had stood
// cut to a pale bar some 40 pixels high along the top.
TEST_F(InProcessJourney, TheStoryMapsTopEdgeCutsNoDriftingCloud) {
    const auto expectNoCloudCutAtEachShape = [](GameDriver& game, const std::string& when) {
        constexpr std::pair<int, int> kShapes[] = {{1280, 720}, {2560, 1080}, {3840, 1080}, {1024, 768},
                                                   {900, 900},  {720, 1280},  {1080, 2340}, {1536, 2048}};
        for (const auto& [width, height] : kShapes) {
            Screen::SetResolution(width, height);
            game.Run(1);
            for (const char* name : {"CloudHigh", "CloudRight", "CloudBelow", "CloudLow", "CloudFront"}) {
                const Ref<VelderEntity> drifting = Only(std::string("Sky/") + name);
                ASSERT_TRUE(drifting) << name;
                Extent cloud;
                cloud.AddDrawn(drifting);
                const Rect area = cloud.Area();
                EXPECT_TRUE(area.YMax() <= static_cast<float>(height) + 1 || area.y >= static_cast<float>(height) - 1)
                    << name << " cut at " << Testing::Describe(area) << " " << when << " at "
                    << Testing::ShapeName(Screen::Size());
            }
        }
    };
    GameDriver& game = Start("narrative");
    game.Tap("Accept");
    game.Wait("Mentor/Bubble/Text");
    expectNoCloudCutAtEachShape(game, "on the welcome");
    for (int line = 0; line < 3; ++line) {
        game.Run(1);
        game.Tap("TapArea");
    }
    game.Wait("BattleButton");
    expectNoCloudCutAtEachShape(game, "after the welcome");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

/// The story map's islands that come into view, where they stand on the screen together.
Rect TheStoryIslandsInView() {
    const Rect screen = Rect::MinMax({}, Screen::Size());
    Rect shown;
    for (const char* path : {"island_01/i01_ground", "island_02/i02_ground", "island_03/i03_ground"}) {
        if (const Rect island = IslandOnScreen(Only(path)).Area(); island.Overlaps(screen)) {
            shown = shown.width > 0 ? Union(shown, island) : island;
        }
    }
    return shown;
}

// A wide screen across, from a phone's 19.5:9 to 21:9, opens the story map on its three islands whole from side to
// side, the snowy one beyond the framed picture's left edge among them, below the resource bar, rather than on the
// first two in the left two thirds of the screen over an empty sky at the right; a narrower one, 2:1 and 16:9, keeps
// the snowy island out of view, where a view wide enough for it would show the islands small.
TEST_F(InProcessJourney, AWideScreenOpensTheStoryMapOnItsThreeIslandsFromSideToSide) {
    OnTheStoryMapAtEachShape(*this, {{2560, 1080}, {2340, 1080}, {2436, 1125}, {3440, 1440}, {2160, 1080}, {1280, 720}},
                             [](const std::string& shape) {
                                 const bool wide = Screen::Size().x > 2 * Screen::Size().y;
                                 EXPECT_EQ(CountTheStoryIslandsInViewWhole(shape), wide ? 3 : 2) << shape;
                                 const Rect islands = TheStoryIslandsInView();
                                 // Standing back a little, to show them clear of the Play button, with some sky
                                 // at their sides.
                                 if (wide) {
                                     EXPECT_LT(islands.x, 0.06f * Screen::Size().x)
                                         << Testing::Describe(islands) << " at " << shape;
                                     EXPECT_GT(islands.XMax(), 0.9f * Screen::Size().x)
                                         << Testing::Describe(islands) << " at " << shape;
                                 }
                                 EXPECT_LT(islands.YMax(), OnScreen(Only("GUI_HUD/ResourceBar")).y) << shape;
                             });
}

// Across and squarer than 16:9, at 4:3, 5:4 and 6:5, the story map shows its first two islands under the resource bar
// as the framed shape has them, with the height that it adds below them, clear of the Play button: centred in that
// height, they had reached down behind it at 4:3. A square screen, which comes near enough to fill its height, shows
// them as before, and so does 16:9.
TEST_F(InProcessJourney, ASquarerScreenAcrossShowsTheStoryIslandsUnderTheBarClearOfThePlayButton) {
    OnTheStoryMapAtEachShape(
        *this, {{1024, 768}, {1280, 1024}, {1200, 1000}, {900, 900}, {1280, 720}}, [](const std::string& shape) {
            EXPECT_EQ(CountTheStoryIslandsInViewWhole(shape), 2) << shape;
            // The islands with the rock below their tops.
            const Rect first = WorldScreenArea(VelderEntity::Find("island_01"), true);
            const Rect second = WorldScreenArea(VelderEntity::Find("island_02"), true);
            const Rect islands = Union(first, second);
            const Rect bar = OnScreen(Only("GUI_HUD/ResourceBar"));
            if (const Vector2 size = Screen::Size(); size.x > size.y && size.x < 1.7f * size.y) {
                EXPECT_FALSE(islands.Overlaps(OnScreen(Only("BattleButton"))))
                    << Testing::Describe(islands) << " at " << shape;
                EXPECT_LT(bar.y - islands.YMax(), islands.y)
                    << "the room above and below " << Testing::Describe(islands) << " at " << shape;
            }
        });
}

namespace {

/// Where the lines of a name stand on the screen: its box holds a second line below, which a short name leaves empty.
Rect LinesOnScreen(const Ref<VelderEntity>& name) {
    const Rect box = OnScreen(name);
    const float pixelsPerUnit = box.height / name->GetComponent<RectTransform>()->Size().y;
    const float height = name->GetComponent<Label>()->Layout().Size().y * pixelsPerUnit;
    return {box.x, box.YMax() - height, box.width, height};
}

} // namespace

// After the first egg hatches, the mentor praises the new dragon over the collection that opens for it: he stands
// below the first row, where the new dragon shows with its name, not over it.
TEST_F(InProcessJourney, TheMentorPraisesTheFirstHatchedDragonBelowItsNameNotOverIt) {
    GameDriver& game = Start("narrative", AKeeperWithTheFirstEggReady());
    game.Tap("Accept");
    HatchTheFirstEggAndNameIt(game);
    game.Wait("Mentor/Bubble/Text");
    game.Run(1.5f);
    const std::string cells = "MissionsPopup(Clone)/Frame/Content/DragonsGrid/Viewport/Content/";
    for (const char* cell : {"dragon_view_1", "dragon_view_2", "dragon_view_3", "dragon_view_4"}) {
        const Ref<VelderEntity> name = Only(cells + cell + "/Portrait/DragonPortraitName(Clone)/Name");
        ASSERT_TRUE(name) << cell;
        for (const char* mentor : {"Mentor/Bubble", "Mentor/Character"}) {
            EXPECT_FALSE(OnScreen(Only(mentor)).Overlaps(LinesOnScreen(name)))
                << mentor << " over " << ScreenReader::TextOf(name);
        }
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// On the dragons map, where no cutscene's letterbox hides the HUD, a new goal's banner comes down below the resource
// bar rather than over it, and on its way down and back up passes behind the bar's counters. A window turned upright
// while it shows moves it below the bar's second row, rather than keep the place that it took across, behind the
// stars and the food.
TEST_F(InProcessJourney, TheDragonsMapsMissionBannerComesDownBelowTheResourceBar) {
    GameDriver& game = OnTheDragonsMap(*this, PastTheTutorials());
    // The banner of the first mission, as a bought building or a placed dragon brings one.
    const Ref<UITimelineController> timeline = FindObjectOfType<UITimelineController>();
    ASSERT_TRUE(timeline);
    timeline->SetCoreMission(Services::Resolve<ConfigModel>()->Missions->GetMissionById(101), false);
    const Ref<VelderEntity> banner = Only("GUI_Timeline/Mission");
    ASSERT_TRUE(banner);
    ASSERT_TRUE(game.RunUntil([&] { return OnScreen(banner).Overlaps(Rect::MinMax({}, Screen::Size())); }, 10));
    // Down, and still held there.
    game.Run(0.7f);
    const Ref<VelderEntity> bar = Only("GUI_HUDCore/ResourceBar");
    ASSERT_TRUE(bar);
    for (const char* part : {"GUI_Timeline/Mission", "GUI_Timeline/Mission/Ribbon"}) {
        EXPECT_TRUE(Rect::MinMax({}, Screen::Size()).Contains(OnScreen(Only(part)).Center())) << part;
        EXPECT_FALSE(OnScreen(Only(part)).Overlaps(OnScreen(bar))) << part;
    }
    const Ref<Canvas> bannerCanvas = banner->GetComponentInParent<Canvas>()->RootCanvas();
    const Ref<Canvas> barCanvas = bar->GetComponent<Canvas>();
    ASSERT_TRUE(barCanvas);
    EXPECT_EQ(bannerCanvas->WorldCamera(), barCanvas->RootCanvas()->WorldCamera());
    EXPECT_EQ(bannerCanvas->SortingLayerId(), barCanvas->SortingLayerId());
    EXPECT_LT(bannerCanvas->SortingOrder(), barCanvas->SortingOrder());
    Screen::SetResolution(720, 1280);
    game.Run(0.55f);
    const Rect shown = Testing::DrawnUiArea(banner);
    ASSERT_TRUE(Rect::MinMax({}, Screen::Size()).Contains(shown.Center())) << "still down";
    for (const char* counter : {"Lives", "Coins", "Stars", "Food"}) {
        const Rect area = Testing::DrawnUiArea(Only(std::string("GUI_HUDCore/ResourceBar/") + counter));
        EXPECT_FALSE(area.Overlaps(shown)) << "the banner turned upright at " << Testing::Describe(shown) << " behind "
                                           << counter << " at " << Testing::Describe(area);
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// "Build it" in the missions list flies the camera up close to where the building goes, and the purchase shows the
// new building there; a moment later the camera is back on the whole map, as the map opened, rather than left zoomed
// in with the islands' names cut and padlocks over the HUD.
TEST_F(InProcessJourney, ABuildingBoughtOutsideALessonIsShownUpCloseAndThenTheWholeMapAgain) {
    GameDriver& game = OnTheDragonsMap(*this, PastTheTutorials("", R"("l": 5, "s": 10)"));
    const CameraView opening = CameraView::Now();
    game.Tap("MissionsButton");
    game.Run(1.5f);
    game.Tap("mission_button_101");
    game.Run(2);
    game.Tap("Buy");
    ASSERT_TRUE(game.RunUntil([] { return !Shows("BlockScreen(Clone)"); }, 10));
    EXPECT_LT(CameraView::Now().size, opening.size * 0.9f) << "the new building is shown up close";
    game.Run(3);
    EXPECT_TRUE(opening.IsNow()) << opening.DistanceNow();
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// "Build it" flies the camera up close to where the building goes; a player who leaves it unbought, with a tap on
// the open sky or short of stars, is taken back to the whole map as it opened, as after a purchase. Looking at a
// neighbour first is not leaving.
TEST_F(InProcessJourney, ABuildingOfferedByBuildItAndLeftUnboughtGivesTheWholeMapBack) {
    GameDriver& game = OnTheDragonsMap(*this, PastTheTutorials("", R"("l": 5, "s": 0)"));
    const CameraView opening = CameraView::Now();
    const auto offerTheFarm = [&] {
        game.Tap("MissionsButton");
        game.Run(1.5f);
        game.Tap("mission_button_101");
        game.Run(2);
        ASSERT_LT(CameraView::Now().size, opening.size * 0.9f) << "the camera comes close";
        ASSERT_TRUE(Shows("GUI_BuildingsMenu_Core/FarmBuild"));
    };

    offerTheFarm();
    game.Tap(Vector2{Screen::Size().x * 0.25f, Screen::Size().y * 0.7f});
    game.Run(2.5f);
    EXPECT_TRUE(opening.IsNow()) << "after a tap on the sky " << opening.DistanceNow();

    offerTheFarm();
    game.Tap("N003_(island:001,building:10) - Map/Buildings/HabitatFire");
    game.Run(2);
    EXPECT_LT(CameraView::Now().size, opening.size * 0.9f) << "a neighbour is looked at up close";
    EXPECT_TRUE(Shows("GUI_BuildingsMenu_Core/HabitatBuild"));
    game.Tap(Vector2{Screen::Size().x * 0.25f, Screen::Size().y * 0.7f});
    game.Run(2.5f);
    EXPECT_TRUE(opening.IsNow()) << "after a neighbour " << opening.DistanceNow();

    offerTheFarm();
    game.Tap("Buy");
    game.Wait("NotEnoughStars(Clone)");
    game.Run(2.5f);
    EXPECT_TRUE(opening.IsNow()) << "short of stars " << opening.DistanceNow();
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// An egg whose dragon no habitat can take yet: the hatchery's "Show me" flies the camera to a habitat of its element
// and offers it, with its price and its Build button, rather than leaving the camera zoomed in on a building that
// offers nothing; left unbought, the whole map comes back.
TEST_F(InProcessJourney, TheHatcheryShowsAHomeForAnEggThatNoHabitatTakesAndGivesTheMapBackWhenItIsLeft) {
    // Ember and Ripple fill the first island's fire and water habitats; the Coral in the egg needs either.
    GameDriver& game = OnTheDragonsMap(
        *this, PastTheTutorials(R"("hatching": {"dragonHatchingId": 7, "hatchingFinishTimestamp": 1},)"));
    const CameraView opening = CameraView::Now();
    game.Tap("HatchingButton");
    game.Run(1);
    game.Tap("HatchingScreen/Button");
    game.Tap("BuildHabitatInfoPopup(Clone)/Frame/Content/Ok");
    game.Run(2);
    EXPECT_LT(CameraView::Now().size, opening.size * 0.9f) << "the camera comes close";
    EXPECT_TRUE(Shows("GUI_BuildingsMenu_Core/HabitatBuild")) << "the habitat is offered";
    game.Tap(Vector2{Screen::Size().x * 0.25f, Screen::Size().y * 0.7f});
    game.Run(2.5f);
    EXPECT_TRUE(opening.IsNow()) << opening.DistanceNow();
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The breeding ground sends its egg to the hatchery and the camera to the hatchery's islet behind it. When the egg's
// dragon has no habitat yet, "A home first" shows the islands behind it, as it does when the hatchery was opened from
// the map, not the islet hidden under the popup in an empty sky.
TEST_F(InProcessJourney, AnEggSentFromTheBreedingGroundThatNoHabitatTakesShowsTheIslandsBehindAHomeFirst) {
    GameDriver& game = OnTheDragonsMap(*this, PastTheTutorials(R"("breeding": {"dragonBreedingId": 7,
        "breedingFinishTimestamp": 1, "dragonBreedingParentLeftId": 1, "dragonBreedingParentRightId": 2},)"));
    const CameraView opening = CameraView::Now();
    game.Tap("BreedingButton");
    game.Tap("BreedingFront(Clone)/Breeding/SpeedUp");
    game.Run(2);
    ASSERT_FALSE(opening.IsNow()) << "the camera looks at the hatchery's islet";
    game.Tap("HatchingScreen/Button");
    game.Tap("HatchingScreen/Button");
    game.Wait("BuildHabitatInfoPopup(Clone)/Frame/Content/Ok");
    game.Run(1.5f);
    EXPECT_TRUE(opening.IsNow()) << opening.DistanceNow();
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

/// From the map, the sixth dragon's egg in the hatchery hatched, the dragon placed in the habitat that waits for it and
/// named: the placement opens the next island.
void HatchPlaceAndNameTheSixthDragon(GameDriver& game) {
    game.Tap("HatchingButton");
    game.Tap("HatchingScreen/Button");
    game.Tap("N009_(island:002,building:31) - Map/Buildings/HabitatNature");
    game.Tap("Unlocked/Content/Continue");
    game.Tap("RenameDragonPopup(Clone)/Frame/Content/Confirm");
}

// A dragon placed that opens the next island flies the camera close over it while its padlock fades and its egg is
// offered; once the egg is taken, the player comes back from the hatchery to the whole map as it opened, rather than
// to the new island filling the screen.
TEST_F(InProcessJourney, AnIslandOpenedByAPlacedDragonIsShownUpCloseAndThenTheWholeMapAgain) {
    GameDriver& game = OnTheDragonsMap(*this, ASixthDragonInTheHatchery());
    const CameraView opening = CameraView::Now();
    HatchPlaceAndNameTheSixthDragon(game);
    // As the new island's sign fades, its buildings come with their bubbles; the fading name stays in front of them.
    Ref<VelderEntity> name;
    ASSERT_TRUE(RunWatching([&] {
        for (const Ref<VelderEntity>& sign : ScreenReader::FindAll("GUI_IslandLock_Core/Name")) {
            const Ref<CanvasGroup> fading = sign->GetTransform()->Parent()->Entity()->GetComponent<CanvasGroup>();
            if (fading && fading->alpha > 0 && fading->alpha < 0.8f) {
                name = sign;
            }
        }
        return name != nullptr;
    })) << "the new island's sign fades";
    if (const char* folder = std::getenv("ZARN_SHOTS")) {
        game.Shoot(std::string(folder) + "/island_opening_name_over_bubbles.png");
    }
    const int signOrder = name->GetTransform()->Parent()->Entity()->GetComponent<Canvas>()->SortingOrder();
    // Each bubble shown stays behind the name, wherever the island's buildings put it.
    int shown = 0;
    for (const Ref<ClickableTooltipController>& bubble : FindObjectsOfType<ClickableTooltipController>()) {
        if (bubble->IsActiveAndEnabled()) {
            ++shown;
            EXPECT_LT(bubble->GetComponent<Canvas>()->SortingOrder(), signOrder) << "a bubble over the name";
        }
    }
    EXPECT_GT(shown, 0) << "the new island's buildings show their bubbles";
    game.Wait("Take");
    EXPECT_GT(opening.DistanceNow(), 1) << "over the new island";
    game.Tap("Take");
    game.Run(2);
    game.Tap("HatchingScreen/Screen/Back");
    game.Run(1);
    EXPECT_TRUE(opening.IsNow()) << opening.DistanceNow();
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// On a phone held upright, whose map shows the first island and the next, the island that opens beyond the first,
// Storm Heights, is in sight when the player comes back from the hatchery with its egg, whole, as far along the row as
// a pan goes, and stays so when the map comes back to its view again, as from the hatchery once more; the map's view
// had gone back to the first two islands, leaving the new one wholly off the screen's left for the player to find.
class IslandOpenedUprightJourney : public InProcessJourney,
                                   public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(IslandOpenedUprightJourney, TheIslandJustOpenedIsInSightBackOnTheMap) {
    const auto [width, height] = GetParam();
    windowSize = {width, height};
    GameDriver& game = OnTheDragonsMap(*this, ASixthDragonInTheHatchery());
    const std::string at = " at " + std::to_string(width) + "x" + std::to_string(height);
    const Rect screen = Rect::MinMax({}, Screen::Size());
    const auto expectTheNewIslandInSight = [&](const std::string& when) {
        const Rect island = IslandOnScreen(Only("Islands Matrix/IslandSnowWide")).Area();
        EXPECT_EQ(screen.Intersection(island), island)
            << "Storm Heights at " << Testing::Describe(island) << when << at;
        // Where a pan can take the view: the next drag does not jump it back.
        const Ref<BaseCameraController> pan = FindObjectOfType<CameraManager>()->CurrentCamera();
        const Vector3 position = pan->GetTransform()->Position();
        EXPECT_LT((pan->ClampPositionInsideBounds(position) - position).Magnitude(), 1e-3f) << when << at;
    };
    HatchPlaceAndNameTheSixthDragon(game);
    game.Wait("Take");
    game.Tap("Take");
    game.Run(2);
    game.Tap("HatchingScreen/Screen/Back");
    game.Run(1);
    if (const char* folder = std::getenv("ZARN_SHOTS")) {
        game.Shoot(std::string(folder) + "/island_opened_upright" + at.substr(4) + ".png");
    }
    expectTheNewIslandInSight(" back from the hatchery");
    game.Tap("HatchingButton");
    game.Run(1);
    game.Tap("HatchingScreen/Screen/Back");
    game.Run(1);
    expectTheNewIslandInSight(" back from the hatchery again");
    // Turned across, where the map shows the three islands, it comes back to them all.
    Screen::SetResolution(1280, 720);
    game.Run(1);
    game.Tap("HatchingButton");
    game.Run(1);
    game.Tap("HatchingScreen/Screen/Back");
    game.Run(1);
    const Rect across = Rect::MinMax({}, Screen::Size());
    for (const char* name : {"IslandLarge", "IslandMediumWide", "IslandSnowWide"}) {
        const Rect island = IslandOnScreen(Only(std::string("Islands Matrix/") + name)).Area();
        EXPECT_EQ(across.Intersection(island), island) << name << " at " << Testing::Describe(island) << " across";
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// So too for a building bought there: the whole map that a phone held upright opens on shows the first two islands,
// and an electric habitat bought on Storm Heights, shown up close, is still in sight, whole, once the camera is back
// on the whole map, and its menu with it; the map had gone back to the first two, the habitat's menu speaking of a
// building wholly off the screen's left.
TEST_P(IslandOpenedUprightJourney, ABuildingBoughtOnStormHeightsStaysInSightBackOnTheWholeMap) {
    const auto [width, height] = GetParam();
    windowSize = {width, height};
    GameDriver& game = OnTheDragonsMap(*this, ALotusKeeper("[]", "", R"("core_islands": [1, 2, 3])"));
    const Rect screen = Rect::MinMax({}, Screen::Size());
    const Rect before = IslandOnScreen(Only("Islands Matrix/IslandSnowWide")).Area();
    ASSERT_FALSE(before.Overlaps(screen)) << "the map opens on the first two islands";
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>();
    ASSERT_TRUE(hub && hub->MapCoreManager);
    constexpr int kElectricHabitat = 13;
    hub->MapCoreManager->OfferBuilding(kElectricHabitat);
    game.Run(2);
    game.Tap("Buy");
    ASSERT_TRUE(game.RunUntil([] { return !Shows("BlockScreen(Clone)"); }, 10));
    game.Run(3);
    const Rect island = IslandOnScreen(Only("Islands Matrix/IslandSnowWide")).Area();
    EXPECT_EQ(screen.Intersection(island), island) << "Storm Heights at " << Testing::Describe(island);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Phones, IslandOpenedUprightJourney,
                         ::testing::Values(std::pair{1080, 2340}, std::pair{720, 1280}));

/// A tap on the Play button now reaches the HUD, or finds nothing on the screen to take it and so reaches the map.
bool ATapOnPlayReachesTheMap() {
    const Ref<VelderEntity> play = Only("BattleButton");
    if (!play) {
        return false;
    }
    const Rect area = OnScreen(play);
    const std::vector<RaycastResult> hits =
        EventSystem::Current()->RaycastAll(Vector2{area.x + area.width / 2, area.y + area.height / 2});
    return hits.empty() || hits.front().entity->GetTransform()->IsChildOf(play->GetTransform());
}

// From the naming of the dragon whose placement opens the next island, through the camera's flight to it and the
// fading of its padlock, until the island's popup, a tap on Play reaches neither the HUD nor the map: Play tapped then
// led into a level, and the island's popup never came. The popup then takes the player on, as it did.
TEST_F(InProcessJourney, TheMapTakesNoTapFromTheNamingUntilTheOpenedIslandsPopup) {
    GameDriver& game = OnTheDragonsMap(*this, ASixthDragonInTheHatchery());
    const Ref<CameraManager> cameras = FindObjectOfType<CameraManager>();
    ASSERT_TRUE(cameras);
    HatchPlaceAndNameTheSixthDragon(game);
    bool flew = false;
    int frames = 0;
    int reached = 0;
    ASSERT_TRUE(RunWatching([&] {
        if (Shows("DragonEggObtainedPopupCore(Clone)")) {
            return true;
        }
        flew = flew || cameras->InTransition();
        ++frames;
        reached += ATapOnPlayReachesTheMap() ? 1 : 0;
        return false;
    })) << "the island's popup";
    EXPECT_TRUE(flew) << "the camera flies to the new island";
    EXPECT_GT(frames, 60) << "the flight and the padlock's fading take their time";
    EXPECT_EQ(reached, 0) << "of " << frames << " frames before the popup, a tap on Play reached the map in "
                          << reached;
    EXPECT_NE(ScreenReader::Tree("DragonEggObtainedPopupCore(Clone)").find(IslandsTitle("LID_ISLAND_UNLOCKED_TITLE")),
              std::string::npos)
        << ScreenReader::Tree("DragonEggObtainedPopupCore(Clone)");
    game.Tap("Take");
    game.Run(2);
    game.Tap("HatchingScreen/Screen/Back");
    game.Run(1);
    EXPECT_TRUE(ATapOnPlayReachesTheMap()) << "the map back from the hatchery takes taps again";
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The placement that lets the egg of an island opened before into the hatchery, where it waited for room, and opens the
// next island tells of that egg once the camera has shown the new island and come back to the whole map: its popup does
// not come up while the camera flies, over the island that it does not speak of.
TEST_F(InProcessJourney, AnEggThatWaitedIsToldOfAfterTheFlightToTheIslandThatThePlacementOpens) {
    GameDriver& game = OnTheDragonsMap(*this, ASixthDragonInTheHatchery(R"( "core_island_eggs_waiting": [2],)"));
    const CameraView opening = CameraView::Now();
    const Ref<CameraManager> cameras = FindObjectOfType<CameraManager>();
    ASSERT_TRUE(cameras);
    HatchPlaceAndNameTheSixthDragon(game);
    bool flew = false;
    bool shownInFlight = false;
    bool reached = false;
    ASSERT_TRUE(RunWatching([&] {
        flew = flew || cameras->InTransition();
        const bool shown = Shows("DragonEggObtainedPopupCore(Clone)");
        shownInFlight = shownInFlight || (shown && cameras->InTransition());
        reached = reached || (!shown && ATapOnPlayReachesTheMap());
        return shown;
    })) << "the egg's popup";
    EXPECT_TRUE(flew) << "the camera flies to the new island";
    EXPECT_FALSE(shownInFlight) << "the popup over the flight";
    EXPECT_FALSE(reached) << "a tap on Play before the waiting egg's popup, after the flight and back";
    EXPECT_TRUE(opening.IsNow()) << "the popup over the new island rather than the whole map: "
                                 << opening.DistanceNow();
    EXPECT_NE(
        ScreenReader::Tree("DragonEggObtainedPopupCore(Clone)").find(IslandsTitle("LID_ISLAND_EGG_ARRIVED_TITLE")),
        std::string::npos)
        << ScreenReader::Tree("DragonEggObtainedPopupCore(Clone)");
    EXPECT_TRUE(Services::Resolve<PlayerManager>()->MapCoreManager->IslandsManager->IsIslandUnlocked(3));
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// A sixth dragon claimed just as the game stops lives in its habitat but was never placed on the map: the next start
// opens the island that it brings the player to, with its egg, as the placement would have.
TEST_F(InProcessJourney, AnIslandThatADragonClaimedBeforeAStopBringsOpensAtTheNextStart) {
    PlayBefore(HatchIntoHabitat("N009_(island:002,building:31) - Map/Buildings/HabitatNature"),
               "--variant dragons --player " + ASixthDragonInTheHatchery());
    GameDriver& game = Start("dragons");
    game.Wait("Take");
    const Ref<IslandsCoreManager> islands = Services::Resolve<PlayerManager>()->MapCoreManager->IslandsManager;
    EXPECT_TRUE(islands->IsIslandUnlocked(3));
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

/// The HUD's buttons that lead into the game's features, and the settings.
constexpr const char* kFeatureButtons[] = {"SettingsButton", "MissionsButton", "NewsButton",     "DragonButton",
                                           "WyrmhallButton", "BreedingButton", "HatchingButton", "BattleButton"};

/// Where each of the HUD's buttons that shows lies on the screen, by its name.
std::vector<std::pair<std::string, Rect>> FeatureButtons() {
    std::vector<std::pair<std::string, Rect>> shown;
    for (const char* name : kFeatureButtons) {
        if (const Ref<VelderEntity> button = Only(name)) {
            shown.emplace_back(name, OnScreen(button));
        }
    }
    return shown;
}

/// Upright, no button of the HUD covers any of the islands in the map's first view, whose rims the missions and the
/// news at the sides' middles would otherwise cover; across, each stays where it stood before the window turned.
void ExpectTheButtonsClearOfTheIslands(GameDriver& game, const std::vector<Ref<VelderEntity>>& islands) {
    ASSERT_FALSE(islands.empty());
    std::vector<std::pair<Vector2, std::vector<std::pair<std::string, Rect>>>> across;
    for (const Vector2 shape : {Vector2{1280, 720}, {1024, 768}, {1680, 720}}) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        across.emplace_back(shape, FeatureButtons());
    }
    ASSERT_GE(across.front().second.size(), 7u) << "the buttons that the features show";
    for (const Vector2 shape : {Vector2{720, 1280}, {1080, 1920}, {768, 1024}}) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        const Rect screen = Rect::MinMax({}, Screen::Size());
        for (const Ref<VelderEntity>& island : islands) {
            const Rect seen = IslandOnScreen(island).Area();
            if (!seen.Overlaps(screen)) {
                continue;
            }
            for (const auto& [name, button] : FeatureButtons()) {
                EXPECT_FALSE(button.Overlaps(seen)) << name << " over " << island->Name() << " at "
                                                    << Testing::ShapeName(shape) << ": " << Testing::Describe(button);
            }
        }
    }
    for (const auto& [shape, buttons] : across) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        EXPECT_EQ(FeatureButtons(), buttons) << "across at " << Testing::ShapeName(shape);
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

/// The dragons map's islands that a new keeper sees, the hatchery's islet with them; empty when one is missing.
std::vector<Ref<VelderEntity>> DragonsMapIslands() {
    std::vector<Ref<VelderEntity>> islands;
    for (const char* island : {"Islands Matrix/IslandLarge", "Islands Matrix/IslandMediumWide",
                               "Islands Matrix/IslandSnowWide", "HatcheryIslet"}) {
        if (const Ref<VelderEntity> found = Only(island)) {
            islands.push_back(found);
        } else {
            return {};
        }
    }
    return islands;
}

} // namespace

TEST_F(InProcessJourney, UprightTheDragonsMapsButtonsStandClearOfTheIslandsThatItOpensOn) {
    GameDriver& game = OnTheDragonsMap(*this, PastTheTutorials());
    const std::vector<Ref<VelderEntity>> islands = DragonsMapIslands();
    ExpectTheButtonsClearOfTheIslands(game, islands);
}

// Upright, the dragons map opens with the hatchery's islet at the top of the view clear of the resource bar on every
// shape, tablets' included: the bar scales with the screen's width, so on a squarer screen it reaches further down, and
// at 3:4, in a view that left it no room, it would cover the top of the islet by some thirty pixels in 2048, and the
// hatchery's tooltip over it whole. The islands below stay clear of the buttons at the bottom.
TEST_F(InProcessJourney, UprightTheDragonsMapsIsletStandsClearOfTheResourceBarOnEveryShape) {
    GameDriver& game = OnTheDragonsMap(*this, PastTheTutorials());
    const std::vector<Ref<VelderEntity>> islands = DragonsMapIslands();
    ASSERT_FALSE(islands.empty());
    for (const Vector2 shape : {Vector2{720, 1280}, {1080, 1920}, {540, 960}, {800, 1280}, {768, 1024}, {1536, 2048}}) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        const Rect bar = Testing::DrawnUiArea(Only("GUI_HUDCore/ResourceBar"));
        const Rect screen = Rect::MinMax({}, Screen::Size());
        for (const Ref<VelderEntity>& island : islands) {
            const Rect seen = IslandOnScreen(island).Area();
            if (!seen.Overlaps(screen)) {
                continue;
            }
            EXPECT_FALSE(seen.Overlaps(bar))
                << island->Name() << " at " << Testing::Describe(seen) << " under the bar at " << Testing::Describe(bar)
                << " at " << Testing::ShapeName(shape);
            for (const auto& [name, button] : FeatureButtons()) {
                EXPECT_FALSE(button.Overlaps(seen))
                    << name << " over " << island->Name() << " at " << Testing::ShapeName(shape);
            }
        }
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// Upright, the hatchery's bubble with its "Ready!" stands clear of the resource bar on every shape: a 10:16 screen, a
// little squarer than a phone's, is where the bar reaches nearest the word.
TEST_F(InProcessJourney, UprightTheHatcherysReadyBubbleStandsClearOfTheResourceBarOnEveryShape) {
    GameDriver& game = OnTheDragonsMap(
        *this, PastTheTutorials(R"("hatching": {"dragonHatchingId": 3, "hatchingFinishTimestamp": 1},)"));
    const Ref<HatchingTooltipController> bubble = FindObjectOfType<HatchingTooltipController>();
    ASSERT_TRUE(bubble);
    for (const Vector2 shape : {Vector2{720, 1280},
                                {1080, 1920},
                                {540, 960},
                                {800, 1280},
                                {1200, 1920},
                                {768, 1024},
                                {1536, 2048},
                                {1000, 1040}}) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        ASSERT_NE(ScreenReader::Tree(bubble->Entity()->Name()).find('"' + Testing::Said("LID_HATCH_TOOLTIP") + '"'),
                  std::string::npos)
            << ScreenReader::Tree(bubble->Entity()->Name());
        const Rect shown = Testing::DrawnUiArea(bubble->Entity());
        const Rect bar = Testing::DrawnUiArea(Only("GUI_HUDCore/ResourceBar"));
        EXPECT_TRUE(Rect::MinMax({}, Screen::Size()).Contains(shown.Center())) << Testing::ShapeName(shape);
        EXPECT_FALSE(shown.Overlaps(bar)) << "the bubble at " << Testing::Describe(shown) << " under the bar at "
                                          << Testing::Describe(bar) << " at " << Testing::ShapeName(shape);
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(InProcessJourney, UprightTheStoryMapsButtonsStandClearOfTheIslandsThatItOpensOn) {
    // A player past the first two missions, for whom every feature's button shows.
    const std::filesystem::path player = GameDirectory().parent_path() / "features.json";
    std::ofstream(player) << R"({"level": 12, "level_attempts": 1, "resources": {"c": 500, "l": 5, "s": 0, "f": 50},
        "missions": [{"id": 1, "current_step": 9}, {"id": 2, "current_step": 9}],
        "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
        "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 21, 22]},
        "features_unlocked": {"unlockedFeatures": ["MISSION_BUTTON", "HATCHING", "BREEDING", "SKIP_MISSIONS", "NEWS"]},
        "music_active": true, "sound_active": true, "legal_version": 0, "core_islands": [1]})";
    GameDriver& game = Start("narrative", player.string());
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Wait("BattleButton");
    game.Run(1);
    std::vector<Ref<VelderEntity>> islands;
    for (const char* island : {"island_01/i01_ground", "island_02/i02_ground", "island_03/i03_ground"}) {
        islands.push_back(Only(island));
        ASSERT_TRUE(islands.back()) << island;
    }
    ExpectTheButtonsClearOfTheIslands(game, islands);
}

// Panned away from the player as far as it goes, at every shape and zoom, the dragons map stops with the view's middle
// no farther than the hatchery on its islet, the farthest place that a flight centres, and not past it into a sky with
// no island at all in a view zoomed in.
TEST_F(InProcessJourney, APanAwayOnTheDragonsMapStopsWithTheViewsMiddleNoFartherThanTheHatchery) {
    GameDriver& game = OnTheDragonsMap(*this, PastTheTutorials());
    const Ref<HatchingBuilding> hatchery = FindObjectOfType<HatchingBuilding>();
    ASSERT_TRUE(hatchery);
    const Ref<BaseCameraController> controller = FindObjectOfType<CameraManager>()->CurrentCamera();
    ASSERT_TRUE(controller);
    for (const Vector2 shape :
         {Vector2{720, 1280}, {1080, 1920}, {768, 1024}, {1280, 720}, {1024, 768}, {1680, 720}, {1000, 1000}}) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        const Rect screen = Rect::MinMax({}, Screen::Size());
        const Vector3 start = controller->GetTransform()->Position();
        for (const float zoom : {controller->MinZoom(), 1.f, controller->MaxZoom()}) {
            for (const float side : {-1.f, 0.f, 1.f}) {
                controller->GetTransform()->SetPosition(start);
                controller->DoZoom(zoom / controller->AccumZoom(), screen.Center(), false);
                for (int drag = 0; drag < 60; ++drag) {
                    controller->DoPan(Vector2{side, -1} * 100);
                }
                game.Run(0.2f);
                const Vector3 seen = Camera::Main()->WorldToScreenPoint(hatchery->GetTransform()->Position());
                EXPECT_GT(seen.y, screen.Center().y - screen.height * 0.05f)
                    << "the middle past the hatchery, dragged away to the side " << side << " at zoom " << zoom
                    << " at " << Testing::ShapeName(shape);
            }
        }
        controller->GetTransform()->SetPosition(start);
        controller->DoZoom(1 / controller->AccumZoom(), screen.Center(), false);
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// Panned to one side of the dragons map and then turned, the window shows the map within the limits that a pan keeps: a
// view narrower than the map stays inside its sides, a wider one keeps all of it in sight. Turned from upright after a
// pan to the right, the view across shows no sky left of the map and keeps the first island in sight, without waiting
// for the next pan.
TEST_F(InProcessJourney, AWindowTurnedAfterAPanToOneSideShowsTheDragonsMapWithinThePansLimits) {
    GameDriver& game = OnTheDragonsMap(*this, PastTheTutorials());
    const Ref<BaseCameraController> controller = FindObjectOfType<CameraManager>()->CurrentCamera();
    ASSERT_TRUE(controller);
    const Ref<VelderEntity> bounds = Only("MapBounds");
    ASSERT_TRUE(bounds);
    const Bounds map = bounds->GetComponent<Collider>()->WorldBounds();
    const Vector3 start = controller->GetTransform()->Position();
    for (const auto& turn : {std::pair{Vector2{720, 1280}, Vector2{1280, 720}},
                             {{1280, 720}, {720, 1280}},
                             {{768, 1024}, {1680, 720}},
                             {{1024, 768}, {720, 1280}}}) {
        const Vector2 from = turn.first;
        const Vector2 to = turn.second;
        for (const float side : {-1.f, 1.f}) {
            Screen::SetResolution(static_cast<int>(from.x), static_cast<int>(from.y));
            game.Run(1);
            for (int drag = 0; drag < 60; ++drag) {
                controller->DoPan(Vector2{side, 0} * 100);
            }
            game.Run(0.5f);
            Screen::SetResolution(static_cast<int>(to.x), static_cast<int>(to.y));
            game.Run(1);
            // The camera looks along the world's depth, so a column of the screen shows one x of the world.
            const float left = Camera::Main()->ScreenToWorldPoint({0, to.y / 2, 10}).x;
            const float right = Camera::Main()->ScreenToWorldPoint({to.x, to.y / 2, 10}).x;
            const bool narrower = right - left <= map.size.x;
            const auto shown = [&] {
                return Testing::ShapeName(from) + " turned to " + Testing::ShapeName(to) + " after a pan to the side " +
                       std::to_string(side) + ": the view from " + std::to_string(left) + " to " +
                       std::to_string(right) + ", the map from " + std::to_string(map.Min().x) + " to " +
                       std::to_string(map.Max().x);
            };
            constexpr float kRoom = 0.05f;
            if (narrower) {
                EXPECT_TRUE(left >= map.Min().x - kRoom && right <= map.Max().x + kRoom) << shown();
            } else {
                EXPECT_TRUE(left <= map.Min().x + kRoom && right >= map.Max().x - kRoom) << shown();
            }
            controller->GetTransform()->SetPosition(start);
        }
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

namespace {

/// How far the view moves when it is brought inside the limits that a pan keeps: nothing, for a view inside them.
float DistanceToThePansLimits(const Ref<BaseCameraController>& controller) {
    const Ref<Transform> camera = controller->GetTransform();
    const Vector3 opened = camera->Position();
    controller->KeepInsideBounds();
    const float distance = (camera->Position() - opened).Magnitude();
    camera->SetPosition(opened);
    return distance;
}

class DragonsMapOpeningJourney : public InProcessJourney, public ::testing::WithParamInterface<Vector2> {};

} // namespace

// The dragons map opens within the limits that a pan keeps on every shape of window, so that the first pan moves the
// view as far as the finger and no farther, 768x1024 included, where the scene's own pose reaches past the map's right
// side.
TEST_P(DragonsMapOpeningJourney, OpensWithinThePansLimits) {
    windowSize = {static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)};
    GameDriver& game = OnTheDragonsMap(*this, PastTheTutorials());
    const Ref<CameraManager> cameras = FindObjectOfType<CameraManager>();
    ASSERT_TRUE(cameras && cameras->CurrentCamera());
    EXPECT_LT(DistanceToThePansLimits(cameras->CurrentCamera()), 0.01f);
    const CameraView opening = CameraView::Now();
    cameras->ReturnToUsualView(0.5f, 0);
    game.Run(1);
    EXPECT_TRUE(opening.IsNow()) << "the usual view is the one it opened on: " << opening.DistanceNow();
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Screens, DragonsMapOpeningJourney,
                         ::testing::Values(Vector2{1280, 720}, Vector2{1680, 720}, Vector2{1024, 768},
                                           Vector2{768, 1024}, Vector2{720, 1280}, Vector2{1080, 1920},
                                           Vector2{1000, 1000}),
                         [](const ::testing::TestParamInfo<Vector2>& screen) {
                             return Testing::ShapeName(screen.param);
                         });

// Where a cutscene left the camera the map opens as it was left, even beyond the limits that a pan keeps: the map
// brings no such pose inside them before the player pans.
TEST_F(InProcessJourney, TheDragonsMapOpensWhereACutsceneLeftTheCameraAsItWasLeft) {
    windowSize = {768, 1024};
    // Pitched as the scene's camera is, far to the right of the map.
    GameDriver& game = OnTheDragonsMap(
        *this, PastTheTutorials(R"("camera": {"position": [40, 39, -54], "rotation": [0.32557, 0, 0, 0.94552]},)"));
    const Ref<CameraManager> cameras = FindObjectOfType<CameraManager>();
    ASSERT_TRUE(cameras && cameras->CurrentCamera());
    EXPECT_LT((CameraView::Now().position - Vector3{40, 39, -54}).Magnitude(), 0.01f);
    EXPECT_GT(DistanceToThePansLimits(cameras->CurrentCamera()), 1);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

namespace {

class StoryCutsceneEndJourney : public InProcessJourney, public ::testing::WithParamInterface<Vector2> {
protected:
    /// Plays the first mission's cutscene on a window of the test's shape, through its three lines, back to the map;
    /// gives the view of its last line, and keeps the one that the map opened on.
    CameraView PlayTheFirstMissionsCutscene() {
        windowSize = {static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)};
        GameDriver& game = Start("narrative", PastTheTutorials(R"("level": 1,)", R"("l": 5, "s": 6)"));
        game.Tap("Accept");
        game.Wait("BattleButton");
        game.Run(1);
        opening = CameraView::Now();
        game.Tap("WyrmhallButton");
        game.Tap("Missions");
        game.Tap("mission_button_1");
        CameraView last;
        for (int line = 0; line < 3; ++line) {
            game.WaitForLine();
            last = CameraView::Now();
            game.Tap(Vector2{10, 10});
        }
        game.Wait("BattleButton");
        game.Run(1);
        return last;
    }

    CameraView opening;
};

std::string ScreenName(const ::testing::TestParamInfo<Vector2>& screen) {
    return Testing::ShapeName(screen.param);
}

class StoryCutsceneEndBackToTheMapJourney : public StoryCutsceneEndJourney {};

} // namespace

// On the shape that it was composed for, wider ones and phones held upright, the story map comes back from a cutscene
// on the view that the cutscene ended on, within the limits that a pan keeps, with the first island whole: upright the
// end of the first mission's cutscene, on the nest, is not taken aside by the upright picture's shift, a third of the
// screen, which would show the island cut at the right edge. It stands where the last line left it, as large as the
// map's own framing shows the world.
TEST_P(StoryCutsceneEndJourney, ComesBackOnTheCutscenesLastViewWithTheFirstIslandWhole) {
    const CameraView last = PlayTheFirstMissionsCutscene();
    if (Screen::Size().x < Screen::Size().y) {
        EXPECT_LT(last.DistanceNow(), 0.01f) << "moved from the last line's view";
    } else {
        // Across, the last view had shown the second island cut at the right edge: the camera glides to the view
        // that a returning keeper opens on, and the pose stays in the player's state as the cutscene left it.
        EXPECT_GE(CountTheStoryIslandsInViewWhole(Testing::ShapeName(Screen::Size())), 2);
        const Ref<CameraModel> saved = Services::Resolve<PlayerModel>()->Camera;
        EXPECT_LT((Vector3(saved->Position) - last.position).Magnitude(), 0.01f) << "the pose kept";
    }
    const Ref<CameraManager> cameras = FindObjectOfType<CameraManager>();
    ASSERT_TRUE(cameras && cameras->CurrentCamera());
    EXPECT_NEAR(cameras->CurrentCamera()->AccumZoom(), 1, 0.01f);
    EXPECT_LT(DistanceToThePansLimits(cameras->CurrentCamera()), 0.01f);
    const Ref<VelderEntity> ground = Only("island_01/i01_ground");
    ASSERT_TRUE(ground);
    const Rect island = IslandOnScreen(ground).Area();
    const Rect screen = Rect::MinMax({}, Screen::Size());
    EXPECT_EQ(screen.Intersection(island), island) << "the first island at " << Testing::Describe(island);
    EXPECT_TRUE(driver->Errors().empty()) << driver->Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Screens, StoryCutsceneEndJourney,
                         ::testing::Values(Vector2{720, 1280}, Vector2{1080, 1920}, Vector2{1280, 720},
                                           Vector2{1920, 1080}),
                         ScreenName);

// From the view that the cutscene ended on, on the nest, a square and a 4:3 screen showed the second island cut at the
// right edge, and a tablet held upright, whose framing shows the map's whole width, the snowy one at the left too:
// the camera glides back to the view that the map opened on, each island in it whole, the first two among them,
// within the limits that a pan keeps, and keeps it for the next start. Between a phone's shape and 10:16 the map's own
// view, which shows more of its width the squarer the screen, comes back too.
TEST_P(StoryCutsceneEndBackToTheMapJourney, GlidesBackToTheMapsOwnViewWithEachIslandInItWhole) {
    const CameraView last = PlayTheFirstMissionsCutscene();
    EXPECT_GT(last.DistanceNow(), 0.01f) << "stayed on the last line's view";
    EXPECT_TRUE(opening.IsNow()) << "away from the view that the map opened on: " << opening.DistanceNow();
    const Ref<CameraManager> cameras = FindObjectOfType<CameraManager>();
    ASSERT_TRUE(cameras && cameras->CurrentCamera());
    EXPECT_FALSE(cameras->InTransition());
    EXPECT_LT(DistanceToThePansLimits(cameras->CurrentCamera()), 0.01f);
    // The next start opens on it.
    const Ref<CameraModel> saved = Services::Resolve<PlayerModel>()->Camera;
    EXPECT_LT((Vector3(saved->Position) - CameraView::Now().position).Magnitude(), 0.01f);
    if (const Vector2 shape = GetParam(); shape.x >= shape.y * 0.625f) {
        EXPECT_GE(CountTheStoryIslandsInViewWhole(Testing::ShapeName(shape)), 2);
    }
    EXPECT_TRUE(driver->Errors().empty()) << driver->Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Screens, StoryCutsceneEndBackToTheMapJourney,
                         ::testing::Values(Vector2{1536, 2048}, Vector2{800, 1280}, Vector2{768, 1024},
                                           Vector2{1000, 1000}, Vector2{1024, 768}, Vector2{760, 1280}),
                         ScreenName);

namespace {

/// The rim of a story island's rock, the corners of its top face, on the screen.
std::vector<Vector2> StoryIslandRim(int number) {
    const Ref<VelderEntity> ground =
        Only("island_0" + std::to_string(number) + "/i0" + std::to_string(number) + "_ground");
    const Ref<Camera> camera = Camera::Main();
    const std::vector<Vector3>& corners = ground->GetComponent<MeshFilter>()->mesh->Vertices();
    float top = std::numeric_limits<float>::lowest();
    for (const Vector3& corner : corners) {
        top = std::max(top, corner.y);
    }
    std::vector<Vector2> rim;
    for (const Vector3& corner : corners) {
        if (corner.y > top - 0.01f) {
            rim.push_back(
                camera->WorldToScreenPoint(ground->GetTransform()->LocalToWorld().TransformPoint(corner)).XY());
        }
    }
    // The top face is a fan about its middle, which lies within the rim.
    return IslandOutline::Hull(std::move(rim));
}

/// Whether a point lies within a rim, which is convex: on the same side of every edge.
bool WithinRim(const std::vector<Vector2>& rim, Vector2 point) {
    bool left = false;
    bool right = false;
    for (std::size_t i = 0; i < rim.size(); ++i) {
        const Vector2 edge = rim[(i + 1) % rim.size()] - rim[i];
        const Vector2 to = point - rim[i];
        const float side = edge.x * to.y - edge.y * to.x;
        left = left || side > 0;
        right = right || side < 0;
    }
    return !(left && right);
}

/// What the area covers of an island of the story map: the top of its rock, within its rim, or a thing that stands on
/// it; empty for nothing. The rim's own box would reach far past the rim in its corners.
std::string CoveredOfStoryIsland(const Rect& area, int number) {
    const std::string island = "island_0" + std::to_string(number);
    const Ref<VelderEntity> ground = Only(island + "/i0" + std::to_string(number) + "_ground");
    const std::vector<Vector2> rim = StoryIslandRim(number);
    const auto withinRim = [&](Vector2 point) { return WithinRim(rim, point); };
    const Vector2 c = area.Center();
    for (const Vector2 point :
         {area.Min(), area.Max(), Vector2{area.x, area.YMax()}, Vector2{area.XMax(), area.y}, Vector2{c.x, area.y},
          Vector2{c.x, area.YMax()}, Vector2{area.x, c.y}, Vector2{area.XMax(), c.y}, c}) {
        if (withinRim(point)) {
            return "the rock's top";
        }
    }
    if (std::ranges::any_of(rim, [&](Vector2 point) { return area.Contains(point); })) {
        return "the rock's rim";
    }
    for (const Ref<Renderer>& part : Only("Islands Matrix/" + island)->GetComponentsInChildren<Renderer>()) {
        Extent extent;
        extent.Add(part->WorldBounds());
        if (part->Entity() != ground.Get() && area.Overlaps(extent.Area())) {
            return part->Entity()->Name() + " at " + Testing::Describe(extent.Area());
        }
    }
    return {};
}

/// Where an island of the story map shows on the screen, with all that stands on it.
Rect StoryIslandOnScreen(int number) {
    const std::string island = "island_0" + std::to_string(number);
    Extent extent = IslandOnScreen(Only(island + "/i0" + std::to_string(number) + "_ground"));
    extent.AddDrawn(Only("Islands Matrix/" + island));
    return extent.Area();
}

/// A keeper on Frostpeak, as the story's leg there left him, who has the dragon and the stars that the portal's
/// mission asks for.
std::string AKeeperBeforeThePortal(const fs::path& directory) {
    std::string player = InProcessJourney::Read(fs::path(STORY_LEGS) / "on_frostpeak.json");
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{R"("dragons":[)", R"("dragons":[{"id":17,"level":1,"feed_step":0},)"},
          {R"("s":0)", R"("s":9)"}}) {
        const std::size_t at = player.find(from);
        EXPECT_NE(at, std::string::npos) << from << " in the leg's player";
        if (at != std::string::npos) {
            player.replace(at, from.size(), to);
        }
    }
    // Every life, however many the leg's levels left.
    EXPECT_TRUE(std::regex_search(player, std::regex(R"re("l":\d+)re"))) << "the lives in the leg's player";
    player = std::regex_replace(player, std::regex(R"re("l":\d+)re"), R"("l":5)");
    const fs::path file = directory / "before_the_portal.json";
    std::ofstream(file) << player;
    return file.string();
}

} // namespace

// Across and square, the story map's missions and news buttons stand over the sky above the islands, with room
// around them, in the views that it opens on: the one that the nest's cutscene left, on the first island with the snowy
// one and the camp's cut at the screen's sides, and the map's own view, also after a turn upright and back. At the
// sides' middles the buttons would cover those cut islands.
TEST_F(InProcessJourney, TheStoryMapsSideButtonsStandClearOfTheIslandsInTheViewsThatItOpensOn) {
    GameDriver& game = Start("narrative", (fs::path(STORY_LEGS) / "after_the_nest.json").string());
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    const Ref<CameraManager> cameras = FindObjectOfType<CameraManager>();
    ASSERT_TRUE(cameras);
    // Turned upright, where the buttons stand in the bottom corners' rows, and back.
    Screen::SetResolution(720, 1280);
    game.Run(1);
    for (const bool own : {false, true}) {
        for (const auto& [width, height] :
             {std::pair{1024, 768}, {2048, 1536}, {1280, 720}, {1366, 768}, {1000, 1000}, {2436, 1125}}) {
            Screen::SetResolution(width, height);
            game.Run(1);
            const std::string at =
                std::string(own ? " in the map's own view" : " where the nest's cutscene left the view") + " at " +
                std::to_string(width) + "x" + std::to_string(height);
            for (const char* name : {"DragonButton", "NewsButton"}) {
                const Ref<VelderEntity> button = Only(name);
                ASSERT_TRUE(button && button->IsActiveInHierarchy()) << name << at;
                // With room around it: at 16:9 the missions button would otherwise all but meet the snowy island's rim
                // and read as standing on it.
                const Rect area = OnScreen(button);
                const float room = area.height / 10;
                const Rect roomy{area.x - room, area.y - room, area.width + 2 * room, area.height + 2 * room};
                for (const int island : {1, 2, 3}) {
                    EXPECT_EQ(CoveredOfStoryIsland(roomy, island), "")
                        << name << " at " << Testing::Describe(area) << " with its room over island " << island << at;
                }
            }
        }
        cameras->ReturnToOwnView(0.5f, 0);
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// From 16:9 to about 3.3:1 the story map's own view stands back a little and lifts its picture, so that the Play
// button at the bottom right covers none of Bloomvale's grass, with Frostpeak's tower, where the view shows it, clear
// of the missions button at the left and each island in view whole: framed for the picture, the button had covered
// 13 % of the grass at 16:9, 7 % at 19.5:9 and 11 to 12 % at 21:9, and it covered Bloomvale's front at 24:10 and from
// 2700 to 3300 pixels wide at 1080 high, where the missions button also stood over Frostpeak's ruined tower.
TEST_F(InProcessJourney, TheStoryMapsOwnViewShowsBloomvaleClearOfThePlayButton) {
    GameDriver& game = Start("narrative", (fs::path(STORY_LEGS) / "after_the_bridge.json").string());
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    FindObjectOfType<CameraManager>()->ReturnToOwnView(0.5f, 0);
    game.Run(1);
    for (const auto& [width, height] : {std::pair{1280, 720},
                                        {1366, 768},
                                        {1920, 1080},
                                        {2160, 1080},
                                        {2340, 1080},
                                        {2436, 1125},
                                        {2560, 1080},
                                        {3440, 1440},
                                        {3840, 1600},
                                        {2700, 1080},
                                        {3000, 1080},
                                        {3300, 1080},
                                        {3840, 1080}}) {
        Screen::SetResolution(width, height);
        game.Run(1);
        const std::string at = " at " + std::to_string(width) + "x" + std::to_string(height);
        const Rect play = OnScreen(Only("BattleButton"));
        EXPECT_EQ(CoveredOfStoryIsland(play, 2), "") << "the Play button at " << Testing::Describe(play) << at;
        // With room around it, as the missions button keeps its room from every island.
        const Rect missions = OnScreen(Only("DragonButton"));
        const float room = missions.height / 10;
        const Rect roomy{missions.x - room, missions.y - room, missions.width + 2 * room, missions.height + 2 * room};
        EXPECT_EQ(CoveredOfStoryIsland(roomy, 3), "") << "the missions button at " << Testing::Describe(missions) << at;
        EXPECT_EQ(CountTheStoryIslandsInViewWhole(at), Screen::Size().x > 2 * Screen::Size().y ? 3 : 2) << at;
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

/// A keeper as one of the story's legs left him, the island that his last cutscene left the camera on, and a screen.
struct ReturningKeeper {
    const char* leg;
    int island;
    std::pair<int, int> screen;
};

class StoryReturningKeeperJourney : public InProcessJourney, public ::testing::WithParamInterface<ReturningKeeper> {};

// A keeper back on the story map, whose last cutscene left the camera on an island, sees that island whole at the next
// start, clear of the HUD's buttons, on every shape of screen, and each island in view whole beside it, clear of the
// buttons at the screen's sides, or out of view: a phone held upright shows the near end of the next at a side, where
// the road goes on. The bridge's cutscene had left the first island cut under the settings and missions at 16:9, and
// a tablet held upright showed the islands under a third of its height of sky. The pose stays in the player's state.
TEST_P(StoryReturningKeeperJourney, OpensOnItsIslandWholeAndClearOfTheHUD) {
    const auto [leg, subject, screenSize] = GetParam();
    const auto [width, height] = screenSize;
    windowSize = {width, height};
    const std::string at = std::string(" after ") + leg + " at " + std::to_string(width) + "x" + std::to_string(height);
    GameDriver& game = Start("narrative", (fs::path(STORY_LEGS) / (std::string(leg) + ".json")).string());
    const std::string left = Read(fs::path(STORY_LEGS) / (std::string(leg) + ".json"));
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    const Rect screen = Rect::MinMax({-1, -1}, Screen::Size() + Vector2{1, 1});
    const bool phoneUpright = Screen::Size().x < 0.625f * Screen::Size().y;
    const std::vector<const char*> sides{"SettingsButton", "DragonButton", "NewsButton", "GUI_HUD/ResourceBar"};
    const std::vector<const char*> below{"WyrmhallButton", "BreedingButton", "HatchingButton", "BattleButton"};
    std::optional<Rect> inView;
    for (const int island : {1, 2, 3}) {
        const std::string name = "island_0" + std::to_string(island);
        const Rect shown = IslandOnScreen(Only(name + "/i0" + std::to_string(island) + "_ground")).Area();
        if (!shown.Overlaps(screen)) {
            EXPECT_NE(island, subject) << "island " << subject << " out of view" << at;
            continue;
        }
        inView = inView ? Union(*inView, shown) : shown;
        const bool whole = screen.Contains(shown.Min()) && screen.Contains(shown.Max());
        const bool nearEnd = shown.y >= screen.y && shown.YMax() <= screen.YMax();
        EXPECT_TRUE(whole || (island != subject && phoneUpright && nearEnd))
            << name << " cut at " << Testing::Describe(shown) << at;
        std::vector<const char*> buttons = sides;
        if (island == subject) {
            buttons.insert(buttons.end(), below.begin(), below.end());
        }
        for (const char* button : buttons) {
            const Ref<VelderEntity> widget = Only(button);
            ASSERT_TRUE(widget && widget->IsActiveInHierarchy()) << button << at;
            EXPECT_EQ(CoveredOfStoryIsland(OnScreen(widget), island), "") << button << " over " << name << at;
        }
    }
    // Upright, where the view shows the islands' whole row from side to side, they stand in the room between the bar
    // and the buttons below, not low under a band of sky twice as high as the one under them.
    if (!phoneUpright && Screen::Size().x < Screen::Size().y && inView) {
        float barFoot = Screen::Size().y;
        for (const char* top :
             {"ResourceBar/Lives/Countdown", "ResourceBar/Stars", "ResourceBar/Food", "SettingsButton"}) {
            barFoot = std::min(barFoot, OnScreen(Only(top)).y);
        }
        float buttonsTop = 0;
        for (const char* button : {"DragonButton", "NewsButton", "WyrmhallButton", "BattleButton"}) {
            buttonsTop = std::max(buttonsTop, OnScreen(Only(button)).YMax());
        }
        EXPECT_LE(barFoot - inView->YMax(), 2 * (inView->y - buttonsTop))
            << "the islands at " << Testing::Describe(*inView) << " between the bar's foot at " << barFoot
            << " and the buttons' top at " << buttonsTop << at;
    }
    const Ref<CameraModel> saved = Services::Resolve<PlayerModel>()->Camera;
    ASSERT_TRUE(saved && saved->HasPosition());
    const std::smatch kept = [&] {
        std::smatch found;
        std::regex_search(left, found, std::regex(R"re("camera":\{"position":\[([-0-9.e]+),)re"));
        return found;
    }();
    ASSERT_FALSE(kept.empty()) << "the leg's camera";
    EXPECT_NEAR(saved->Position.x, std::stof(kept[1].str()), 1e-3f) << "the pose kept as the cutscene left it" << at;
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

std::vector<ReturningKeeper> ReturningKeepers() {
    std::vector<ReturningKeeper> keepers;
    for (const auto& screen : {std::pair{1280, 720},
                               {2560, 1080},
                               {1024, 768},
                               {1280, 1024},
                               {1200, 1000},
                               {900, 900},
                               {720, 1280},
                               {1080, 2340},
                               {1536, 2048}}) {
        keepers.push_back({"after_the_bridge", 2, screen});
    }
    for (const auto& screen : {std::pair{1280, 720}, {1080, 1080}, {768, 1024}, {720, 1280}}) {
        keepers.push_back({"after_the_nest", 1, screen});
    }
    for (const auto& screen : {std::pair{1280, 720}, {1024, 768}, {1536, 2048}, {720, 1280}}) {
        keepers.push_back({"on_frostpeak", 3, screen});
    }
    return keepers;
}

INSTANTIATE_TEST_SUITE_P(Shapes, StoryReturningKeeperJourney, ::testing::ValuesIn(ReturningKeepers()),
                         [](const auto& info) {
                             return std::string(info.param.leg) + "_" + std::to_string(info.param.screen.first) + "x" +
                                    std::to_string(info.param.screen.second);
                         });

class StoryCutsceneOnFrostpeakJourney : public InProcessJourney, public ::testing::WithParamInterface<Vector2> {};

// A cutscene on Frostpeak, which the map's own view leaves out, ends on a square, 4:3 or upright tablet's screen on
// the map's own view taken along its row to Frostpeak: the snowy island whole with the first beside it, each island in
// view whole, within the limits that a pan keeps, kept for the next start. The map's own view alone shows the first
// two islands, Frostpeak out of view at the left. The shape that cutscenes are composed for keeps the view that it
// ended on.
TEST_P(StoryCutsceneOnFrostpeakJourney, EndsWithFrostpeakInView) {
    const Vector2 shape = GetParam();
    windowSize = {static_cast<int>(shape.x), static_cast<int>(shape.y)};
    GameDriver& game = Start("narrative", AKeeperBeforeThePortal(GameDirectory().parent_path()));
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    game.Tap("DragonButton");
    game.Tap("mission_button_9");
    game.WaitForLine();
    const CameraView last = CameraView::Now();
    game.Tap(Vector2{10, 10});
    game.Wait("BattleButton");
    game.Run(2);
    const std::string at = " at " + Testing::ShapeName(shape);
    const Rect screen = Rect::MinMax({}, Screen::Size());
    const Rect frostpeak = StoryIslandOnScreen(3);
    EXPECT_EQ(screen.Intersection(frostpeak), frostpeak) << "Frostpeak at " << Testing::Describe(frostpeak) << at;
    const Ref<CameraManager> cameras = FindObjectOfType<CameraManager>();
    ASSERT_TRUE(cameras && cameras->CurrentCamera());
    EXPECT_FALSE(cameras->InTransition());
    EXPECT_LT(DistanceToThePansLimits(cameras->CurrentCamera()), 0.01f) << at;
    if (shape == Vector2{1280, 720}) {
        // Its last view had shown the first island cut at the right edge: the view that a returning keeper opens on,
        // the pose kept as the cutscene left it.
        EXPECT_GE(CountTheStoryIslandsInViewWhole(Testing::ShapeName(shape)), 2) << at;
        const Ref<CameraModel> saved = Services::Resolve<PlayerModel>()->Camera;
        EXPECT_LT((Vector3(saved->Position) - last.position).Magnitude(), 0.01f) << at;
    } else {
        EXPECT_GT(last.DistanceNow(), 0.01f) << "stayed on the last line's view" << at;
        EXPECT_GE(CountTheStoryIslandsInViewWhole(Testing::ShapeName(shape)), 2) << at;
        const Ref<CameraModel> saved = Services::Resolve<PlayerModel>()->Camera;
        EXPECT_LT((Vector3(saved->Position) - CameraView::Now().position).Magnitude(), 0.01f) << at;
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Screens, StoryCutsceneOnFrostpeakJourney,
                         ::testing::Values(Vector2{1024, 768}, Vector2{1920, 1920}, Vector2{1536, 2048},
                                           Vector2{1280, 720}),
                         ScreenName);

namespace {

/// A keeper whom the story's leg left after the portal, back on Frostpeak, with the stars that the shrine's mission
/// asks for and every life.
std::string AKeeperBeforeTheShrine(const fs::path& directory) {
    std::string player = InProcessJourney::Read(fs::path(STORY_LEGS) / "after_the_portal.json");
    player = std::regex_replace(player, std::regex(R"re("s":\d+)re"), R"("s":60)");
    player = std::regex_replace(player, std::regex(R"re("l":\d+)re"), R"("l":5)");
    const fs::path file = directory / "before_the_shrine.json";
    std::ofstream(file) << player;
    return file.string();
}

} // namespace

class StoryShrineCutsceneJourney : public InProcessJourney, public ::testing::WithParamInterface<Vector2> {};

// The snow shrine stands at Frostpeak's side: its cutscene's first line shows the whole island around it on every
// shape, the cast's line over it, and so does the map once the line is tapped away. A phone held upright, its view
// held to the width of the framed picture's height, had cut the island's far third away, the tower and the windmill
// with it; and back on the map, kept at the map's nearer size, the view that the line ended on had cut the island at
// the left edge of a long phone, the windmill's sail with it.
TEST_P(StoryShrineCutsceneJourney, ShowsFrostpeakWholeAroundTheShrineAndBackOnTheMap) {
    const Vector2 shape = GetParam();
    windowSize = {static_cast<int>(shape.x), static_cast<int>(shape.y)};
    GameDriver& game = Start("narrative", AKeeperBeforeTheShrine(GameDirectory().parent_path()));
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    game.Tap("DragonButton");
    game.Tap("mission_button_10");
    game.WaitForLine();
    game.Run(1);
    const Rect screen = Rect::MinMax({-1, -1}, Screen::Size() + Vector2{1, 1});
    const Rect frostpeak = StoryIslandOnScreen(3);
    EXPECT_EQ(screen.Intersection(frostpeak), frostpeak)
        << "Frostpeak at " << Testing::Describe(frostpeak) << " at " << Testing::ShapeName(shape);
    // No smaller for it than about half the screen's shorter side.
    EXPECT_GE(frostpeak.width, 0.45f * std::min(Screen::Size().x, Screen::Size().y)) << Testing::ShapeName(shape);
    game.Tap(Vector2{10, 300});
    game.Wait("BattleButton");
    game.Run(2);
    const Rect back = StoryIslandOnScreen(3);
    EXPECT_EQ(screen.Intersection(back), back)
        << "Frostpeak back on the map at " << Testing::Describe(back) << " at " << Testing::ShapeName(shape);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Screens, StoryShrineCutsceneJourney,
                         ::testing::Values(Vector2{720, 1280}, Vector2{1080, 2340}, Vector2{1536, 2048},
                                           Vector2{900, 900}, Vector2{1024, 768}, Vector2{1280, 720},
                                           Vector2{2560, 1080}),
                         ScreenName);

namespace {

struct TurnedKeeper {
    std::pair<int, int> start;
    std::pair<int, int> turned;
};

std::string TurnName(const ::testing::TestParamInfo<TurnedKeeper>& info) {
    const auto& [start, turned] = info.param;
    return std::to_string(start.first) + "x" + std::to_string(start.second) + "_to_" + std::to_string(turned.first) +
           "x" + std::to_string(turned.second);
}

} // namespace

class StoryTurnedReturningKeeperJourney : public InProcessJourney,
                                          public ::testing::WithParamInterface<TurnedKeeper> {};

// A keeper back on Frostpeak who turns the window before touching the map sees what a start at the new shape shows:
// the snowy island whole, and, turned back, the very view that the map opened on. Kept by the framing's shift alone,
// the view taken along the row across had stood the island cut at an upright phone's right edge.
TEST_P(StoryTurnedReturningKeeperJourney, LandsWhereAStartAtTheNewShapeDoes) {
    const auto [start, turned] = GetParam();
    windowSize = {start.first, start.second};
    GameDriver& game = Start("narrative", (fs::path(STORY_LEGS) / "after_the_portal.json").string());
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    const CameraView opened = CameraView::Now();
    const std::string at = " turned from " + Testing::ShapeName(Screen::Size()) + " to " +
                           std::to_string(turned.first) + "x" + std::to_string(turned.second);
    Screen::SetResolution(turned.first, turned.second);
    game.Run(0.5f);
    const Rect screen = Rect::MinMax({-1, -1}, Screen::Size() + Vector2{1, 1});
    const Rect frostpeak = StoryIslandOnScreen(3);
    EXPECT_EQ(screen.Intersection(frostpeak), frostpeak) << "Frostpeak at " << Testing::Describe(frostpeak) << at;
    Screen::SetResolution(start.first, start.second);
    game.Run(0.5f);
    EXPECT_TRUE(opened.IsNow()) << "moved " << opened.DistanceNow() << " from the view it opened on, size "
                                << CameraView::Now().size << " for " << opened.size << at << " and back";
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, StoryTurnedReturningKeeperJourney,
    ::testing::Values(TurnedKeeper{{1280, 720}, {1080, 2340}}, TurnedKeeper{{1080, 2340}, {1280, 720}},
                      TurnedKeeper{{1280, 720}, {720, 1280}}, TurnedKeeper{{720, 1280}, {1536, 2048}},
                      TurnedKeeper{{1536, 2048}, {2560, 1080}}, TurnedKeeper{{1024, 768}, {1080, 2340}}),
    TurnName);

namespace {

/// The islands that the dragons map opens on as they show on the screen, with their signs, buildings, dragons and
/// bubbles; the hatchery's islet behind them apart, with its bubble.
struct OpeningIslands {
    Rect row;
    Rect islet;
    Rect first;
};

OpeningIslands OpeningIslandsOnScreen() {
    OpeningIslands seen;
    seen.first = IslandOnScreen(Only("Islands Matrix/IslandLarge")).Area();
    seen.row = seen.first;
    for (const char* island : {"Islands Matrix/IslandMediumWide", "Islands Matrix/IslandSnowWide"}) {
        seen.row = Union(seen.row, IslandOnScreen(Only(island)).Area());
    }
    for (const Ref<VelderEntity>& sign : ScreenReader::FindAll("GUI_IslandLock_Core")) {
        seen.row = Union(seen.row, Testing::DrawnUiArea(sign));
    }
    seen.islet = IslandOnScreen(Only("HatcheryIslet")).Area();
    if (const Ref<HatchingTooltipController> bubble = FindObjectOfType<HatchingTooltipController>()) {
        seen.islet = Union(seen.islet, Testing::DrawnUiArea(bubble->Entity()));
    }
    return seen;
}

} // namespace

// Turned through every shape from 21:9 across to 9:21 upright, a pixel either side of square included, the dragons
// map keeps the islands that it opens on between the HUD's bar and its buttons below, clear of every button, in the
// middle of that room with the hatchery's islet above them; across and on a tablet upright all three show whole, on a
// tablet's shape across its width; and it turns through square without a jump, a window a pixel wider and one a pixel
// taller than square showing the same view.
TEST_F(InProcessJourney, TurnedThroughEveryShapeTheDragonsMapKeepsItsIslandsInTheMiddleOfTheRoomThatTheHUDLeaves) {
    GameDriver& game = OnTheDragonsMap(*this, ASixthDragonInTheHatchery());
    std::vector<std::pair<Vector2, Testing::CameraView>> views;
    for (const Vector2 shape :
         {Vector2{2520, 1080}, {1920, 1080}, {1366, 768},  {1280, 720},  {1440, 900},  {1360, 1000}, {1350, 1000},
          {1340, 1000},        {1024, 768},  {1040, 1000}, {1001, 1000}, {1000, 1000}, {1000, 1001}, {1000, 1040},
          {1536, 2048},        {1488, 2266}, {800, 1280},  {720, 1280},  {540, 960},   {1080, 2520}}) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        views.emplace_back(shape, CameraView::Now());
        const std::string at = " at " + Testing::ShapeName(shape);
        const Rect screen = Rect::MinMax({}, Screen::Size());
        const OpeningIslands seen = OpeningIslandsOnScreen();
        const Rect bar = Testing::DrawnUiArea(Only("GUI_HUDCore/ResourceBar"));
        // The buttons below the islands: along the bottom, and the column at the left under islands that reach it,
        // where it has not risen above them, under the settings, as it does towards square.
        float buttonsTop = 0;
        for (const auto& [name, button] : FeatureButtons()) {
            if (name != "SettingsButton" && button.XMax() > std::max(seen.row.x, 0.f) && button.y < seen.row.YMax()) {
                buttonsTop = std::max(buttonsTop, button.YMax());
            }
        }
        EXPECT_TRUE(screen.Contains(seen.first.Min()) && screen.Contains(seen.first.Max()))
            << "the first island whole" << at << ": " << Testing::Describe(seen.first);
        // The row that shows, cut at the screen's sides upright, stands between the bar and the buttons.
        const Rect row = Rect::MinMax(Vector2::Max(seen.row.Min(), {0, 0}), Vector2::Min(seen.row.Max(), screen.Max()));
        EXPECT_GT(row.y, buttonsTop) << "the islands over the buttons" << at << ": " << Testing::Describe(row);
        EXPECT_LT(row.YMax(), bar.y) << "the islands under the bar" << at << ": " << Testing::Describe(row);
        for (const auto& [name, button] : FeatureButtons()) {
            EXPECT_FALSE(button.Overlaps(row) || button.Overlaps(seen.islet)) << name << " over the islands" << at;
        }
        // Across and on a tablet upright all three islands show whole with their signs: the left one with its sign from
        // 3:4 upright too. On a tablet's shape they fill its width, where the framed picture's whole width would show
        // them over four fifths of it with more than half of the screen sky.
        if (shape.x >= shape.y * 0.6f) {
            EXPECT_TRUE(screen.Contains(seen.row.Min()) && screen.Contains(seen.row.Max()))
                << "the islands whole" << at << ": " << Testing::Describe(seen.row);
            if (shape.x <= shape.y * 0.8f) {
                EXPECT_GT(seen.row.width, screen.width * 0.9f) << "the islands' row" << at;
            }
        }
        // At every shape the hatchery and the breeding cave on their islet show whole below the bar, above the first
        // island and clear of it, and the islands with the islet stand in the middle of that room: from 16:9 wider too,
        // where a view framed for the islands alone would leave the islet, and the two buildings that the player taps
        // on it, out of sight above.
        EXPECT_TRUE(screen.Contains(seen.islet.Min()) && seen.islet.YMax() < bar.y)
            << "the islet" << at << ": " << Testing::Describe(seen.islet);
        EXPECT_GT(seen.islet.y, seen.first.YMax() - seen.islet.height * 0.25f)
            << "the islet over the first island" << at << ": " << Testing::Describe(seen.islet) << " and "
            << Testing::Describe(seen.first);
        const float room = bar.y - buttonsTop;
        const float top = std::max(row.YMax(), seen.islet.YMax());
        EXPECT_LT(std::abs((bar.y - top) - (row.y - buttonsTop)), room * 0.2f)
            << "above " << bar.y - top << " and below " << row.y - buttonsTop << at;
    }
    // Through square the view changes as little as the HUD's own change asks for.
    const auto viewAt = [&](Vector2 shape) {
        return std::ranges::find_if(views, [&](const auto& view) { return view.first == shape; })->second;
    };
    const Testing::CameraView across = viewAt({1001, 1000});
    const Testing::CameraView upright = viewAt({1000, 1001});
    EXPECT_NEAR(upright.size, across.size, across.size * 0.01f);
    EXPECT_LT((upright.position - across.position).Magnitude(), across.size * 0.1f);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

namespace {

/// Each of the dragons map's islands with its sign, where a locked one has it: its name's box and its counters.
std::vector<std::pair<std::string, Rect>> IslandsWithTheirSigns() {
    std::vector<std::pair<std::string, Rect>> islands;
    for (const char* island : {"IslandLarge", "IslandMediumWide", "IslandSnowWide"}) {
        Rect area = IslandOnScreen(Only(std::string("Islands Matrix/") + island)).Area();
        for (const char* part : {"Name", "Progress", "Progress/Dragons", "Reward"}) {
            for (const Ref<VelderEntity>& sign :
                 ScreenReader::FindAll(std::string(island) + "(Clone)/LockAnchor/GUI_IslandLock_Core(Clone)/" + part)) {
                area = Union(area, OnScreen(sign));
            }
        }
        islands.emplace_back(island, area);
    }
    return islands;
}

/// The dragons map for a new keeper greeted by the mentor, or for one some levels in.
class DragonsMapUprightJourney : public InProcessJourney, public ::testing::WithParamInterface<bool> {
protected:
    GameDriver& OnTheDragonsMapAsTheKeeper() {
        if (!GetParam()) {
            return OnTheDragonsMap(*this, ASixthDragonInTheHatchery());
        }
        GameDriver& game = Start("dragons");
        game.Tap("Accept");
        game.Wait("Mentor/Bubble/Text");
        return game;
    }
};

/// The upright shape, width over height, from which the dragons map frames the row of three, and short of which a
/// phone's two islands.
constexpr float kUprightRowFrom = 0.6f;

} // namespace

// Upright the dragons map shows its islands as large as they fit from side to side: a phone the first island and the
// next with its sign, an upright screen from 3:5 on, the tablets' 5:8 and 2:3 among them, the three with theirs, each
// island with its sign whole or wholly out of view, a pan away, and what shows fills nineteen twentieths of the width
// at least. A view measured by the framed height had shown a phone's two islands over nine tenths of it and a 3:4
// tablet's row over 93 %, and one that widened from the pair to the row up to 0.69 had shown 3:5, 5:8 and 2:3 with
// Storm Heights cut at the left edge, as one that widened between 9:16 and 3:5 showed the shapes between. So for a new
// keeper greeted by the mentor, whose view keeps room for him, and for a keeper some levels in.
TEST_P(DragonsMapUprightJourney, ShowsEachIslandWholeOrOutOfViewAsLargeAsTheyFit) {
    GameDriver& game = OnTheDragonsMapAsTheKeeper();
    for (const Vector2 shape : {Vector2{540, 960},
                                {720, 1280},
                                {1080, 2340},
                                {1080, 2520},
                                {1080, 1920},
                                {1080, 1800},
                                {1200, 2000},
                                {1200, 1920},
                                {800, 1280},
                                {1600, 2560},
                                {1488, 2266},
                                {1600, 2400},
                                {1536, 2048},
                                {768, 1024},
                                {1640, 2360},
                                {570, 1000},
                                {580, 1000},
                                {590, 1000},
                                {1110, 1900}}) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        const std::string at = " at " + Testing::ShapeName(shape);
        const Rect screen = Rect::MinMax({}, Screen::Size());
        float left = screen.XMax();
        float right = 0;
        int whole = 0;
        for (const auto& [name, island] : IslandsWithTheirSigns()) {
            if (screen.Holds(island)) {
                left = std::min(left, island.x);
                right = std::max(right, island.XMax());
                ++whole;
            } else {
                EXPECT_FALSE(island.Overlaps(screen)) << name << " cut at " << Testing::Describe(island) << at;
            }
        }
        EXPECT_EQ(whole, shape.x / shape.y >= kUprightRowFrom ? 3 : 2) << at;
        EXPECT_GT(right - left, 0.95f * screen.width) << "the islands from " << left << " to " << right << at;
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// On a square screen, and a pixel either side of square, the dragons map's islands stand in the middle across, as much
// sky at their left as at their right, to a few pixels, for a new keeper, whose far island still shows its sign, and
// for one some levels in: the column of missions and news, which has risen under the settings there, no longer keeps
// them aside, and the middle is that of the row as it is drawn, from Storm Heights' name to the far island, where it
// had stood some ten pixels aside of it. From 4:3 to square they come there step by step.
TEST_P(DragonsMapUprightJourney, OnASquareScreenTheIslandsStandInTheMiddleAcross) {
    GameDriver& game = OnTheDragonsMapAsTheKeeper();
    float last = 0;
    for (const Vector2 shape : {Vector2{900, 900}, {901, 900}, {900, 901}, {1000, 1000}, {1001, 1000}, {1000, 1001}}) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        const Rect row = OpeningIslandsOnScreen().row;
        const std::string at = " at " + Testing::ShapeName(shape) + ": " + Testing::Describe(row);
        const float left = row.x;
        const float right = shape.x - row.XMax();
        EXPECT_GT(left, 0) << at;
        EXPECT_GT(right, 0) << at;
        EXPECT_LE(std::abs(left - right), 4) << "sky at the left " << left << " and at the right " << right << at;
        last = left - right;
    }
    // Halfway from 4:3 to square, halfway there.
    Screen::SetResolution(1170, 1000);
    game.Run(1);
    const Rect halfway = OpeningIslandsOnScreen().row;
    const float apart = halfway.x - (1170 - halfway.XMax());
    EXPECT_GT(apart, last) << Testing::Describe(halfway);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// A window narrowed a pixel at a time across the shape at which the HUD's missions and news come down from under the
// settings to their upright column above the dragons' button, and on across the one at which the bar takes its second
// row, moves the islands by no more than a pixel or two a thousand at any step: the view that the screen had a pixel
// squarer stays where the buttons leave it clear, where it had stepped some fifty pixels aside and twenty down at
// once, the camera turns with the buttons, where at one shape it had turned a pixel before them, and only the rocks
// that stand over the column keep clear of it, where the islands' rectangle, whose foot is the lowest rock's tip, had
// raised them eleven pixels at the turn. At every step the islands with their islet stand clear of every button and
// under the bar.
TEST_P(DragonsMapUprightJourney, NarrowedAcrossTheButtonsUprightTurnTheIslandsMoveNoMoreThanTheColumnAsks) {
    GameDriver& game = OnTheDragonsMapAsTheKeeper();
    for (const int height : {1000, 2000}) {
        std::optional<Rect> before;
        for (int width = height * 96 / 100; width >= height * 93 / 100; --width) {
            Screen::SetResolution(width, height);
            game.Run(0.1f);
            const std::string at = " at " + std::to_string(width) + "x" + std::to_string(height);
            const OpeningIslands seen = OpeningIslandsOnScreen();
            const Rect bar = Testing::DrawnUiArea(Only("GUI_HUDCore/ResourceBar"));
            for (const auto& [name, button] : FeatureButtons()) {
                EXPECT_FALSE(button.Overlaps(seen.row) || button.Overlaps(seen.islet))
                    << name << " over the islands" << at;
            }
            EXPECT_LT(std::max(seen.row.YMax(), seen.islet.YMax()), bar.y) << "the islands under the bar" << at;
            if (before) {
                const float moved = std::max(std::abs(seen.row.x - before->x), std::abs(seen.row.y - before->y));
                EXPECT_LE(moved, 0.002f * static_cast<float>(height))
                    << "from " << Testing::Describe(*before) << " to " << Testing::Describe(seen.row) << at;
            }
            before = seen.row;
        }
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// A window 900 pixels high widened two pixels at a time from 490 to 580, from a little narrower than 9:16 to a little
// squarer than 5:8, shows each island with its sign whole or wholly out of view wherever the view stands still, where
// a view that widened evenly from a phone's framing of two islands to the row's had shown Storm Heights cut at the left
// edge between 9:16 and 3:5. The view moves no island by more than a dozen pixels or so at any step but the one to 3:5,
// where it turns from the pair to the row: there it glides, moving no island by more than 20 pixels in a frame, where
// it had jumped some 200 pixels aside in one.
TEST_P(DragonsMapUprightJourney, ResizedAcrossTheShapesFromThePairToTheRowShowsEveryIslandWholeOrAPanAway) {
    GameDriver& game = OnTheDragonsMapAsTheKeeper();
    // Each island as much of it as shows, or where it stands out of view.
    const auto shownOf = [](const std::vector<std::pair<std::string, Rect>>& islands, const Rect& screen) {
        std::vector<std::pair<std::string, Rect>> shown;
        for (const auto& [name, island] : islands) {
            shown.emplace_back(name, island.Overlaps(screen) ? screen.Intersection(island) : island);
        }
        return shown;
    };
    const auto moved = [](const Rect& was, const Rect& is) {
        return std::max({std::abs(is.x - was.x), std::abs(is.XMax() - was.XMax()), std::abs(is.y - was.y),
                         std::abs(is.YMax() - was.YMax())});
    };
    std::vector<std::pair<std::string, Rect>> before;
    bool glided = false;
    for (int width = 490; width <= 580; width += 2) {
        Screen::SetResolution(width, 900);
        const std::string at = " at " + std::to_string(width) + "x900";
        const Rect screen = Rect::MinMax({}, Screen::Size());
        const bool row = static_cast<float>(width) / 900 >= kUprightRowFrom;
        const bool turned = row && static_cast<float>(width - 2) / 900 < kUprightRowFrom;
        if (turned) {
            // Frame by frame while it glides.
            std::vector<std::pair<std::string, Rect>> last = before;
            for (int frame = 0; frame < 40; ++frame) {
                game.Run(1.0f / 60);
                const std::vector<std::pair<std::string, Rect>> shown = shownOf(IslandsWithTheirSigns(), screen);
                for (std::size_t i = 0; i < shown.size() && i < last.size(); ++i) {
                    if (!shown[i].second.Overlaps(screen) || !last[i].second.Overlaps(screen)) {
                        continue;
                    }
                    const float step = moved(last[i].second, shown[i].second);
                    EXPECT_LE(step, 20) << shown[i].first << " from " << Testing::Describe(last[i].second) << " to "
                                        << Testing::Describe(shown[i].second) << " in frame " << frame << at;
                }
                last = shown;
            }
            glided = true;
        } else {
            game.Run(0.1f);
        }
        const std::vector<std::pair<std::string, Rect>> islands = IslandsWithTheirSigns();
        for (std::size_t i = 0; i < islands.size(); ++i) {
            const auto& [name, island] = islands[i];
            if (name == "IslandSnowWide" && !row) {
                EXPECT_FALSE(island.Overlaps(screen)) << name << " cut at " << Testing::Describe(island) << at;
            } else {
                EXPECT_EQ(screen.Intersection(island), island) << name << " cut at " << Testing::Describe(island) << at;
            }
            const Rect shown = screen.Intersection(island);
            if (before.empty() || turned || !island.Overlaps(screen) || !before[i].second.Overlaps(screen)) {
                continue;
            }
            EXPECT_LE(moved(before[i].second, shown), 13)
                << name << " from " << Testing::Describe(before[i].second) << " to " << Testing::Describe(shown) << at;
        }
        before = shownOf(islands, screen);
    }
    EXPECT_TRUE(glided);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Keepers, DragonsMapUprightJourney, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& keeper) {
                             return keeper.param ? "New" : "SomeLevelsIn";
                         });

// On a large screen the bubbles over the dragons map's buildings stand as large against it as the HUD's buttons do:
// at 2560x1440 and 3840x2160, twice and three times their height at 1280x720, as the buttons are.
TEST_F(InProcessJourney, TheDragonsMapsBubblesGrowWithALargeScreenAsTheHUDsButtonsDo) {
    GameDriver& game = OnTheDragonsMap(*this, ASixthDragonInTheHatchery());
    std::vector<std::pair<float, float>> heights;
    for (const Vector2 shape : {Vector2{1280, 720}, {2560, 1440}, {3840, 2160}}) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        float bubbles = 0;
        int shown = 0;
        for (const Ref<ClickableTooltipController>& bubble : FindObjectsOfType<ClickableTooltipController>()) {
            if (bubble->IsActiveAndEnabled()) {
                bubbles += Testing::DrawnUiArea(bubble->Entity()).height;
                ++shown;
            }
        }
        ASSERT_GT(shown, 0) << Testing::ShapeName(shape);
        heights.emplace_back(bubbles / static_cast<float>(shown), OnScreen(Only("DragonButton")).height);
    }
    for (std::size_t shape = 1; shape < heights.size(); ++shape) {
        const float bubbles = heights[shape].first / heights.front().first;
        const float buttons = heights[shape].second / heights.front().second;
        EXPECT_NEAR(bubbles, buttons, buttons * 0.05f)
            << "bubbles of " << heights[shape].first << " pixels beside buttons of " << heights[shape].second;
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

namespace {

// How tall the shown bubbles made from each template stand, on average, against the screen's shorter side, on every
// shape from 16:9 across to a tablet upright; 16:9 first.
std::vector<std::pair<Vector2, std::vector<float>>> BubbleShares(GameDriver& game,
                                                                 const std::vector<std::string>& templates) {
    std::vector<std::pair<Vector2, std::vector<float>>> shares;
    for (const Vector2 shape :
         {Vector2{1280, 720}, {1024, 768}, {2048, 1536}, {1536, 2048}, {720, 1280}, {1080, 2340}, {2340, 1080}}) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        std::vector<float> each;
        for (const std::string& name : templates) {
            float bubbles = 0;
            int shown = 0;
            for (const Ref<ClickableTooltipController>& bubble : FindObjectsOfType<ClickableTooltipController>()) {
                if (bubble->IsActiveAndEnabled() && bubble->Entity()->Name().starts_with(name)) {
                    bubbles += Testing::DrawnUiArea(bubble->Entity()).height;
                    ++shown;
                }
            }
            EXPECT_GT(shown, 0) << name << " at " << Testing::ShapeName(shape);
            each.push_back(shown > 0 ? bubbles / static_cast<float>(shown) / std::min(shape.x, shape.y) : 0);
        }
        shares.emplace_back(shape, each);
    }
    return shares;
}

void ExpectSharesAsAt16By9(const std::vector<std::pair<Vector2, std::vector<float>>>& shares,
                           const std::vector<std::string>& templates) {
    for (const auto& [shape, each] : shares) {
        for (std::size_t i = 0; i < templates.size(); ++i) {
            const float first = shares.front().second[i];
            EXPECT_NEAR(each[i], first, first * 0.08f)
                << templates[i] << " at " << each[i] << " of the shorter side at " << Testing::ShapeName(shape)
                << ", at " << first << " at 1280x720";
        }
    }
}

} // namespace

// The bubbles over the homes and farms stand as large against the screen's shorter side on every shape as at 16:9,
// where the map's view stands back to show the islands from side to side: drawn at the size that the world gives them,
// on a tablet held upright they would read at about 35 pixels, two thirds of their share of the screen at 1280x720.
TEST_F(InProcessJourney, TheDragonsMapsBuildingBubblesStandAsLargeAgainstTheScreenOnEveryShape) {
    GameDriver& game = OnTheDragonsMap(*this, ASixthDragonInTheHatchery());
    const std::vector<std::string> templates = {"GUI_TooltipBuilding_Core"};
    ExpectSharesAsAt16By9(BubbleShares(game, templates), templates);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// So do the hatchery's and the breeding cave's bubbles, the bubble growing with its words, so that on a tablet the
// words never stand over a bubble that reads small; the bubble still squashes.
TEST_F(InProcessJourney, TheHatcherysAndBreedingCavesBubblesStandAsLargeAgainstTheScreenOnEveryShape) {
    GameDriver& game = OnTheDragonsMap(
        *this, ALotusKeeper(R"([{"node_id": 1, "building_id": 11, "dragon": 1}, {"node_id": 2, "building_id": 21,
            "dragon": 2}])",
                            "", R"("core_islands": [1, 2], "breeding": {"dragonBreedingId": 6,
            "breedingFinishTimestamp": 1, "dragonBreedingParentLeftId": 1, "dragonBreedingParentRightId": 2})"));
    game.Wait("i01_Hatchery/Label");
    game.Wait("i01_Breeding/Label");
    const std::vector<std::string> templates = {"GUI_TooltipHatching_Core", "GUI_TooltipBreeding_Core"};
    ExpectSharesAsAt16By9(BubbleShares(game, templates), templates);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The hatchery's and the breeding cave's words over their bubbles, "Ready!" and "Egg ready!", read as large as the
// HUD's counters, a fortieth of the screen's shorter side, in either language, on a phone held upright and across, at
// 4:3 and on a tablet held upright: over an islet far off upright, at 4:3, where the view stands back to show the
// islet, and on a tablet, whose counters read at 38 pixels.
TEST_F(InProcessJourney, TheDragonsMapsReadyWordsReadAsLargeAsTheCountersUprightAndAcross) {
    windowSize = {720, 1280};
    GameDriver& game = OnTheDragonsMap(
        *this, ALotusKeeper(R"([{"node_id": 1, "building_id": 11, "dragon": 1}, {"node_id": 2, "building_id": 21,
            "dragon": 2}])",
                            "", R"("core_islands": [1, 2], "breeding": {"dragonBreedingId": 6,
            "breedingFinishTimestamp": 1, "dragonBreedingParentLeftId": 1, "dragonBreedingParentRightId": 2})"));
    const std::pair<const char*, const char*> words[] = {{"i01_Hatchery/Label", "LID_HATCH_TOOLTIP"},
                                                         {"i01_Breeding/Label", "LID_BREED_TOOLTIP"}};
    for (const auto& [path, key] : words) {
        game.Wait(path);
    }
    const auto languages = Services::Resolve<Tessaro::Locale::ILocalizationManager>();
    for (const char* language : {"en", "es"}) {
        languages->SetCurrentLanguage(language);
        for (const auto& [width, height] :
             {std::pair{720, 1280}, {1080, 1920}, {1080, 2340}, {1280, 720}, {1024, 768}, {1536, 2048}, {2048, 1536}}) {
            Screen::SetResolution(width, height);
            for (const auto& [path, key] : words) {
                const Ref<VelderEntity> word = Only(path);
                ASSERT_TRUE(word) << path;
                word->GetComponent<Label>()->SetText(ZarnTextUtils::GetText(key));
            }
            game.Run(1);
            const float counters = static_cast<float>(std::min(width, height)) / 40;
            for (const auto& [path, key] : words) {
                EXPECT_EQ(Testing::TextsSmallerThan(Only(path), counters), std::vector<std::string>{})
                    << language << " at " << width << "x" << height;
            }
        }
    }
    languages->SetCurrentLanguage("en");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

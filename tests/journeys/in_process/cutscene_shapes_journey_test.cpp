#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/render/camera.h"
#include "engine/render/geometry/mesh.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "engine/render/renderers/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture/render_texture.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/transform.h"
#include "engine/timeline/playable_director.h"
#include "engine/ui/graphics/image.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/player/timeline_controller.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"
#include "game/meta/cutscenes/registry/timeline_character.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/islands/island_controller.h"
#include "game/meta/map/islands/island_outline.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"
#include "game/meta/widgets/black_stripes_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <vector>

using namespace Velder;

namespace {

using Testing::InProcessJourney;
using Testing::ShapeName;

bool CutscenePlaying() {
    const Ref<TimelineController> player = CutsceneStage::Player();
    return player && player->CutscenePlaying;
}

/// How far apart Orin and Mira stand on the screen, in pixels.
float CastApart() {
    const Ref<CachedTimelineObjectsController> registry = CutsceneStage::Registry();
    const Ref<TimelineCharacter> orin = registry->FindCharacterByName("Orin");
    const Ref<TimelineCharacter> mira = registry->FindCharacterByName("Mira");
    const Vector3 left = Camera::Main()->WorldToScreenPoint(orin->GetTransform()->Position());
    const Vector3 right = Camera::Main()->WorldToScreenPoint(mira->GetTransform()->Position());
    return std::abs(right.x - left.x);
}

/// Journeys of a new keeper past the first lessons, who opens the first mission, the camp's, from the story map.
class FirstMissionJourney : public InProcessJourney {
protected:
    /// Starts the keeper on a window of this shape and lets the story map settle.
    GameDriver& OnTheStoryMap(Vector2 screen) {
        windowSize = {static_cast<int>(screen.x), static_cast<int>(screen.y)};
        GameDriver& game = Start("narrative", PastTheTutorials(R"("level": 1,)", R"("l": 5, "s": 6)"));
        game.Tap("Accept");
        game.Wait("BattleButton");
        game.Run(1);
        return game;
    }

    static void OpenTheFirstMission(GameDriver& game) {
        game.Tap("WyrmhallButton");
        game.Tap("Missions");
        game.Tap("mission_button_1");
    }
};

} // namespace

// A cutscene composed for a landscape screen shows on a squarer screen the island that it plays on as large as the
// screen has room for, rather than the landscape picture's whole width, which would leave the island small in a tall
// sky with the islands beside it cut at the sides: a square screen shows the cast as far apart for its height as the
// landscape screen does, with the island whole, and a phone held upright stands back only as far as keeps the island
// whole across its width. Turned while a line is up, the view follows; after the cutscene the map frames itself as
// before.
TEST_F(FirstMissionJourney, ASquarerScreensCutsceneShowsItsIslandWholeAndAsLargeAsItHasRoomFor) {
    GameDriver& game = OnTheStoryMap({720, 1280});
    const float mapSize = Camera::Main()->orthographicSize;
    OpenTheFirstMission(game);
    game.WaitForLine();

    const auto island = [] { return WorldScreenArea(VelderEntity::Find("island_01"), true); };
    const auto expectTheIslandWhole = [&](float fills) {
        const Rect screen = Rect::MinMax({}, Screen::Size());
        EXPECT_EQ(screen.Intersection(island()), island())
            << Testing::Describe(island()) << " at " << ShapeName(Screen::Size());
        EXPECT_GE(island().width, fills * Screen::Size().x) << ShapeName(Screen::Size());
    };
    const float upright = CastApart();
    expectTheIslandWhole(0.6f);
    Screen::SetResolution(1280, 720);
    game.Run(0.2f);
    const float across = CastApart();
    Screen::SetResolution(1280, 1280);
    game.Run(0.2f);
    EXPECT_NEAR(CastApart(), across * 1280 / 720, 1) << "apart at 1280x1280 and at 1280x720";
    expectTheIslandWhole(0.5f);
    EXPECT_GT(CastApart(), upright * 1.2f) << "apart at 1280x1280 and at 720x1280";
    Screen::SetResolution(1080, 1920);
    game.Run(0.2f);
    EXPECT_NEAR(CastApart(), upright * 1920 / 1280, 1) << ShapeName(Screen::Size()) << " against " << upright;

    Screen::SetResolution(720, 1280);
    game.Run(0.2f);
    for (int line = 0; line < 3; ++line) {
        game.WaitForLine();
        game.Tap(Vector2{10, 10});
    }
    game.Wait("BattleButton");
    game.Run(2);
    // The map's own framing again: upright it shows the landscape picture's whole width, more than the cutscene did.
    EXPECT_GT(Camera::Main()->orthographicSize, mapSize * 0.6f);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// A cutscene's view turned from a wide screen to a phone held upright while a line is up stands across on the middle
// of its island, as a cutscene started upright shows it, at its mark's height, and keeps the island whole for the
// rest of its lines; turned back across it stands on its mark again. Taken aside by the wide screen's framing, the
// view had left the camp's island half out of view at the right edge. Turned so while the flight to the first view
// runs, the view flies on at its pace from where it stood: taken aside by that shift, it had jumped some 4 units aside
// and then flown back towards its end.
TEST_F(FirstMissionJourney, ACutsceneTurnedFromAWideScreenToAnUprightOneStandsOnItsIslandAndBackOnItsMark) {
    GameDriver& game = OnTheStoryMap({2560, 1080});
    OpenTheFirstMission(game);
    const Ref<CameraManager> cameras = CutsceneStage::Cameras();
    ASSERT_TRUE(game.RunUntil([&] { return cameras->InTransition(); }, 5));
    game.Run(0.4f);
    const Ref<Transform> view = Camera::Main()->GetTransform();
    const auto pace = [&] {
        const Vector3 from = view->Position();
        const float seconds = game.RunFrame();
        return (view->Position() - from) / seconds;
    };
    for (const Vector2 turned : {Vector2{1080, 2340}, Vector2{2560, 1080}}) {
        const Vector3 before = pace();
        Screen::SetResolution(static_cast<int>(turned.x), static_cast<int>(turned.y));
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_TRUE(cameras->InTransition());
            EXPECT_NEAR((pace() - before).Magnitude(), 0, 0.05f)
                << "frame " << frame + 1 << " at " << ShapeName(turned);
        }
    }
    game.WaitForLine();

    const Vector3 mark = view->Position() + view->Forward() * 10;
    const auto island = [] { return WorldScreenArea(VelderEntity::Find("island_01"), true); };
    Screen::SetResolution(1080, 2340);
    game.Run(0.2f);
    EXPECT_NEAR(Camera::Main()->WorldToScreenPoint(mark).y, 1170, 2);
    EXPECT_NEAR(island().Center().x, 540, 0.05f * 1080) << Testing::Describe(island());
    Screen::SetResolution(2560, 1080);
    game.Run(0.2f);
    const Vector3 across = Camera::Main()->WorldToScreenPoint(mark);
    EXPECT_NEAR(across.x, 1280, 2);
    EXPECT_NEAR(across.y, 540, 2);
    Screen::SetResolution(1080, 2340);
    game.Run(0.2f);

    const Rect screen = Rect::MinMax({}, Screen::Size());
    for (int line = 0; line < 3; ++line) {
        game.WaitForLine();
        EXPECT_EQ(screen.Intersection(island()), island()) << Testing::Describe(island()) << " on line " << line + 1;
        game.Tap(Vector2{10, 10});
    }
    game.Wait("BattleButton");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

namespace {

/// A keeper whom the story's last leg left at its end, with one step of a mission taken back and the stars to take it
/// again.
std::string AKeeperBeforeAMissionsStep(const std::filesystem::path& directory, int mission, int step) {
    std::string player = InProcessJourney::Read(std::filesystem::path(STORY_LEGS) / "at_the_end.json");
    player = std::regex_replace(player, std::regex(R"re("s":\d+)re"), R"("s":60)");
    player = std::regex_replace(player, std::regex(R"re("l":\d+)re"), R"("l":5)");
    const std::string id = "\"id\":" + std::to_string(mission) + ",\"current_step\":";
    player = std::regex_replace(player, std::regex("\\{" + id + "\\d+"), "{" + id + std::to_string(step - 1));
    const std::filesystem::path file = directory / "before_the_step.json";
    std::ofstream(file) << player;
    return file.string();
}

struct CutsceneEnd {
    const char* name;
    int mission;
    int step;
    Vector2 screen;
    /// Whether the cutscene's last view shows an island cut, from which the camera glides to the map's own view.
    bool glides;
};

/// Journeys that open a mission's step, on a screen of a given shape, from the keeper left before it.
class MissionStepJourney : public InProcessJourney {
protected:
    /// Starts the keeper before the mission's step at this shape, closes the News if they come, and taps the mission.
    GameDriver& OpenTheMissionsStep(Vector2 screen, int mission, int step) {
        windowSize = {static_cast<int>(screen.x), static_cast<int>(screen.y)};
        GameDriver& game = Start("narrative", AKeeperBeforeAMissionsStep(GameDirectory().parent_path(), mission, step));
        if (game.RunUntil([] { return Shows("NewsPopup(Clone)/Frame/Close"); }, 3)) {
            game.Tap("NewsPopup(Clone)/Frame/Close");
        }
        game.Run(1);
        game.Tap("DragonButton");
        game.Tap("mission_button_" + std::to_string(mission));
        return game;
    }
};

class StoryCutsceneEndAcrossJourney : public MissionStepJourney, public ::testing::WithParamInterface<CutsceneEnd> {};

} // namespace

// A cutscene that ends on a screen wider than 21:9 keeps its last view where each island in it stands whole, judged by
// the island's outline, its rock as drawn: the box that bounds the rock reaches far below its tip, and had sent the
// nest's and the observatory's ends gliding to the map's own view though their islands stood whole, clear of the
// HUD. Where an island does stand cut, as the rope bridge's last line leaves one at the screen's side, the camera
// glides to the map's own view, on which every island in view stands whole. From 16:9 to about 3.3:1, where the map's
// own view stands back and lifts the islands clear of the Play button, every end glides there, to the view that keeps
// the HUD's buttons clear of them: kept at the map's size, the windmill's last view had left the news button over
// Keeper's Rest, and from 24:10 to 3.3:1 the peak's and the windmill's the Play button over Bloomvale's front.
TEST_P(StoryCutsceneEndAcrossJourney, StaysWhereEachIslandStandsWholeAndElseGlidesToTheMapsOwnView) {
    const CutsceneEnd end = GetParam();
    const std::string at = std::string(" after ") + end.name + " at " + ShapeName(end.screen);
    GameDriver& game = OpenTheMissionsStep(end.screen, end.mission, end.step);
    ASSERT_TRUE(game.RunUntil(CutscenePlaying)) << at;
    // Each line tapped away as it holds, to the cutscene's end.
    while (CutscenePlaying()) {
        ASSERT_TRUE(game.RunUntil([&] { return !CutscenePlaying() || GameDriver::CutsceneHoldsForATap(); })) << at;
        if (CutscenePlaying()) {
            game.Tap(Vector2{end.screen.x / 2, 10});
            game.RunFrame();
        }
    }
    const Testing::CameraView ended = Testing::CameraView::Now();
    game.Run(2);
    EXPECT_EQ(ended.DistanceNow() > 0.01f, end.glides) << "moved " << ended.DistanceNow() << at;
    const Rect screen = Rect::MinMax({}, Screen::Size());
    int whole = 0;
    for (const auto& [name, root] : CutsceneStage::Islands()->IslandRoots()) {
        const IslandOutline island = IslandOutline::Of(root, *Camera::Main());
        if (island.Bounds().Overlaps(screen)) {
            EXPECT_TRUE(island.Within(screen)) << name << " cut at " << Testing::Describe(island.Bounds()) << at;
            ++whole;
        }
    }
    EXPECT_GE(whole, 2) << at;
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Ends, StoryCutsceneEndAcrossJourney,
                         ::testing::Values(CutsceneEnd{"the nest", 2, 1, {2560, 1080}, true},
                                           CutsceneEnd{"the nest", 2, 1, {3440, 1440}, true},
                                           CutsceneEnd{"the nest", 2, 1, {3840, 1080}, false},
                                           CutsceneEnd{"the observatory", 8, 1, {3440, 1440}, true},
                                           CutsceneEnd{"the signal fire", 3, 2, {3440, 1440}, true},
                                           CutsceneEnd{"the signal fire", 3, 2, {2560, 1080}, true},
                                           CutsceneEnd{"the windmill", 11, 2, {2560, 1080}, true},
                                           CutsceneEnd{"the rope bridge", 4, 1, {3440, 1440}, true},
                                           CutsceneEnd{"the rope bridge", 4, 1, {2560, 1080}, true},
                                           CutsceneEnd{"the peak", 7, 1, {2700, 1080}, true},
                                           CutsceneEnd{"the peak", 7, 1, {3000, 1080}, true},
                                           CutsceneEnd{"the windmill", 11, 2, {3300, 1080}, true},
                                           CutsceneEnd{"the nest", 2, 1, {3840, 1600}, true}),
                         [](const ::testing::TestParamInfo<CutsceneEnd>& end) {
                             return std::regex_replace(std::string(end.param.name), std::regex(" "), "_") + "_" +
                                    ShapeName(end.param.screen);
                         });

namespace {

/// The corners of the top of each of an island's rock meshes, its grass within its rim, in the world; the parts that
/// draw no such mesh, what stands on the grass, go to `others`.
std::vector<Vector3> GrassCorners(const Ref<VelderEntity>& island, std::vector<Ref<Renderer>>* others = nullptr) {
    std::vector<Vector3> corners;
    for (const Ref<Renderer>& part : island->GetComponentsInChildren<Renderer>()) {
        const Ref<MeshFilter> filter = part.Is<MeshRenderer>() ? part->GetComponent<MeshFilter>() : nullptr;
        if (!filter || !filter->mesh) {
            if (others) {
                others->push_back(part);
            }
            continue;
        }
        float top = std::numeric_limits<float>::lowest();
        for (const Vector3& corner : filter->mesh->Vertices()) {
            top = std::max(top, corner.y);
        }
        for (const Vector3& corner : filter->mesh->Vertices()) {
            if (corner.y > top - 0.01f) {
                corners.push_back(part->GetTransform()->TransformPoint(corner));
            }
        }
    }
    return corners;
}

/// Where the top of an island's rock, its grass within its rim, and what stands on it lie on the screen together.
Rect GrassAndWhatStandsOn(const Ref<VelderEntity>& island) {
    Testing::Extent extent;
    std::vector<Ref<Renderer>> standing;
    for (const Vector3& corner : GrassCorners(island, &standing)) {
        extent.Add(corner);
    }
    for (const Ref<Renderer>& part : standing) {
        extent.Add(part->WorldBounds());
    }
    return extent.Area();
}

struct LineAtAnIslandsSide {
    const char* name;
    int mission;
    int step;
    int island;
    Vector2 screen;
};

class CutsceneAtAnIslandsSideJourney : public MissionStepJourney,
                                       public ::testing::WithParamInterface<LineAtAnIslandsSide> {};

} // namespace

// The cutscenes at a building that stands at its island's back or front, the lighthouse on Keeper's Rest and
// Frostpeak's peak, observatory, portal, cottage and statue, show the island, its grass and everything on it, whole
// between the letterbox's top stripe and the dialogue panel as their first line shows, on every shape across, as the
// windmill's does: centred on the building and closer than the map, as the cutscenes at the other buildings stand, the
// panel had hidden the island's front half at the lighthouse, with its dragons and its nest, on 16:9 and 21:9 alike,
// and a quarter of Frostpeak at its peak, and the top stripe the tower's top at the cottage.
TEST_P(CutsceneAtAnIslandsSideJourney, ShowsTheIslandWholeBetweenTheTopStripeAndTheDialoguePanel) {
    const LineAtAnIslandsSide line = GetParam();
    const Vector2 shape = line.screen;
    const std::string at = std::string(" at ") + line.name + " at " + ShapeName(shape);
    GameDriver& game = OpenTheMissionsStep(shape, line.mission, line.step);
    game.WaitForLine();
    const Ref<BlackStripesController> stripes = FindObjectOfType<BlackStripesController>();
    ASSERT_TRUE(stripes) << at;
    const RenderTexture picture(static_cast<int>(shape.x), static_cast<int>(shape.y));
    const float stripe = stripes->DrawnMaskValue(picture) / 2 * shape.y;
    const Rect panel = Testing::OnScreen(Testing::Only("Dialogue/Bubble"));
    const Rect room = Rect::MinMax({0, panel.YMax()}, {shape.x, shape.y - stripe});
    const Rect island = GrassAndWhatStandsOn(Testing::Only("Islands Matrix/island_0" + std::to_string(line.island)));
    EXPECT_EQ(room.Intersection(island), island)
        << "the island " << Testing::Describe(island) << " beyond " << Testing::Describe(room) << at;
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Lines, CutsceneAtAnIslandsSideJourney,
                         ::testing::Values(LineAtAnIslandsSide{"the signal fire", 3, 1, 1, {1280, 720}},
                                           LineAtAnIslandsSide{"the signal fire", 3, 1, 1, {3440, 1440}},
                                           LineAtAnIslandsSide{"the signal fire", 3, 2, 1, {1280, 720}},
                                           LineAtAnIslandsSide{"the signal fire", 3, 2, 1, {1920, 1080}},
                                           LineAtAnIslandsSide{"the signal fire", 3, 2, 1, {2560, 1080}},
                                           LineAtAnIslandsSide{"the signal fire", 3, 2, 1, {3440, 1440}},
                                           LineAtAnIslandsSide{"the signal fire", 3, 2, 1, {1024, 768}},
                                           LineAtAnIslandsSide{"the peak", 7, 1, 3, {1280, 720}},
                                           LineAtAnIslandsSide{"the peak", 7, 2, 3, {3440, 1440}},
                                           LineAtAnIslandsSide{"the observatory", 8, 1, 3, {1280, 720}},
                                           LineAtAnIslandsSide{"the observatory", 8, 2, 3, {2560, 1080}},
                                           LineAtAnIslandsSide{"the portal", 9, 1, 3, {1280, 720}},
                                           LineAtAnIslandsSide{"the portal", 9, 3, 3, {1024, 768}},
                                           LineAtAnIslandsSide{"the windmill", 11, 1, 3, {1280, 720}},
                                           LineAtAnIslandsSide{"the cottage", 12, 1, 3, {1280, 720}},
                                           LineAtAnIslandsSide{"the cottage", 12, 2, 3, {3440, 1440}},
                                           LineAtAnIslandsSide{"the statue", 13, 1, 3, {3440, 1440}},
                                           LineAtAnIslandsSide{"the statue", 13, 3, 3, {1280, 720}}),
                         [](const ::testing::TestParamInfo<LineAtAnIslandsSide>& line) {
                             return std::regex_replace(std::string(line.param.name), std::regex(" "), "_") + "_" +
                                    std::to_string(line.param.step) + "_" + ShapeName(line.param.screen);
                         });

namespace {

/// What the dialogue's layer hides of the map: the letterbox's stripes, the panel, the name plates, and each portrait
/// where its picture is drawn, not its whole box, which the figure leaves partly empty.
class DialogueCover {
public:
    DialogueCover(Vector2 screen, float stripe) : _screen(screen), _stripe(stripe) {
        _boxes.push_back(Testing::OnScreen(Testing::Only("Dialogue/Bubble")));
        for (const Ref<VelderEntity>& plate : ScreenReader::FindAll("GUI_Timeline/Characters/NamePlate")) {
            _boxes.push_back(Testing::OnScreen(plate));
        }
        for (const Ref<Image>& image : Testing::Only("GUI_Timeline/Characters")->GetComponentsInChildren<Image>()) {
            const Ref<VelderEntity> entity = image->Entity();
            if (!entity->IsActiveInHierarchy() || !image->OverrideSprite() ||
                entity->GetTransform()->Parent()->Entity()->Name() == "NamePlate" || entity->Name() == "NamePlate") {
                continue;
            }
            const Ref<Sprite> sprite = image->OverrideSprite();
            _portraits.push_back({image->FittedArea(Testing::OnScreen(entity)),
                                  image->GetTransform()->LossyScale().x < 0, sprite->GetTexture()->ReadPixels(),
                                  sprite->TextureRect()});
        }
    }

    bool Hides(Vector2 point) const {
        if (point.y < _stripe || point.y > _screen.y - _stripe || point.x < 0 || point.x > _screen.x) {
            return true;
        }
        if (std::ranges::any_of(_boxes, [&](const Rect& box) { return box.Contains(point); })) {
            return true;
        }
        return std::ranges::any_of(_portraits, [&](const Portrait& portrait) {
            if (!portrait.shown.Contains(point)) {
                return false;
            }
            float across = (point.x - portrait.shown.x) / portrait.shown.width;
            across = portrait.mirrored ? 1 - across : across;
            const float up = (point.y - portrait.shown.y) / portrait.shown.height;
            const int x = std::clamp(static_cast<int>(portrait.area.x + across * portrait.area.width), 0,
                                     portrait.picture.Width() - 1);
            const int y = std::clamp(static_cast<int>(portrait.area.y + up * portrait.area.height), 0,
                                     portrait.picture.Height() - 1);
            return portrait.picture.At(x, y).a > 25;
        });
    }

    /// The share of an area's points, two pixels apart, that it hides; `within` narrows the area to a shape.
    float Hidden(const Rect& area, const std::function<bool(Vector2)>& within = {}) const {
        int all = 0;
        int hidden = 0;
        for (float y = area.y; y <= area.YMax(); y += 2) {
            for (float x = area.x; x <= area.XMax(); x += 2) {
                if (!within || within({x, y})) {
                    ++all;
                    hidden += Hides({x, y}) ? 1 : 0;
                }
            }
        }
        return all > 0 ? static_cast<float>(hidden) / static_cast<float>(all) : 0;
    }

private:
    struct Portrait {
        Rect shown;
        bool mirrored = false;
        Picture picture;
        Rect area;
    };
    Vector2 _screen;
    float _stripe = 0;
    std::vector<Rect> _boxes;
    std::vector<Portrait> _portraits;
};

/// The top of an island's rock, its grass within its rim, as it lies on the screen: its points' hull.
std::vector<Vector2> GrassOutline(const Ref<VelderEntity>& island) {
    std::vector<Vector2> points;
    for (const Vector3& corner : GrassCorners(island)) {
        points.push_back(Camera::Main()->WorldToScreenPoint(corner).XY());
    }
    return IslandOutline::Hull(std::move(points));
}

struct BuildingInSight {
    LineAtAnIslandsSide at;
    /// What the building's island object is called, in any of its states.
    const char* building;
    /// At most how much of the island's front half, its grass nearest the camera, the dialogue may hide.
    float frontHidden;
};

class CutsceneBuildingInSightJourney : public MissionStepJourney,
                                       public ::testing::WithParamInterface<BuildingInSight> {};

} // namespace

// Each line of a cutscene at a building shows the building clear of the portraits, their name plates, the dialogue
// panel and the letterbox's stripes, on every shape of screen, and as much of its island's front as the portraits
// leave: on a square screen and at 4:3 the island stands between them and above them as far as the top stripe lets
// it, where the nest's, the portal's and the shrine's had stood with their front behind Orin and Mira, and on an
// upright tablet the cottage and the statue had stood in part behind Mira.
TEST_P(CutsceneBuildingInSightJourney, ShowsTheBuildingClearOfTheDialogueAndTheIslandsFrontAsFarAsItCan) {
    const BuildingInSight sight = GetParam();
    const LineAtAnIslandsSide line = sight.at;
    const Vector2 shape = line.screen;
    GameDriver& game = OpenTheMissionsStep(shape, line.mission, line.step);
    ASSERT_TRUE(game.RunUntil(CutscenePlaying));
    int lines = 0;
    while (CutscenePlaying()) {
        ASSERT_TRUE(game.RunUntil([&] { return !CutscenePlaying() || GameDriver::CutsceneHoldsForATap(); }));
        if (!CutscenePlaying()) {
            break;
        }
        // The lines up to the first hold without the panel, such as the nest's naming of its new dragon.
        if (!Testing::Only("Dialogue/Bubble")) {
            break;
        }
        const std::string at =
            " at " + std::string(line.name) + "'s line " + std::to_string(++lines) + " at " + ShapeName(shape);
        const RenderTexture picture(static_cast<int>(shape.x), static_cast<int>(shape.y));
        const DialogueCover cover(shape,
                                  FindObjectOfType<BlackStripesController>()->DrawnMaskValue(picture) / 2 * shape.y);
        const Ref<VelderEntity> island = Testing::Only("Islands Matrix/island_0" + std::to_string(line.island));
        int buildings = 0;
        for (const Ref<Transform>& child : island->GetTransform()->Children()) {
            const Ref<VelderEntity> object = child->Entity();
            if (object->IsActiveInHierarchy() && object->Name().starts_with(sight.building)) {
                const Rect shown = WorldScreenArea(object, true);
                EXPECT_EQ(cover.Hidden(shown), 0) << object->Name() << " at " << Testing::Describe(shown) << at;
                ++buildings;
            }
        }
        EXPECT_GE(buildings, 1) << at;
        const IslandOutline grass{GrassOutline(island), {}};
        const Rect bounds = grass.Bounds();
        const Rect front = Rect::MinMax(bounds.Min(), {bounds.XMax(), bounds.Center().y});
        const auto onTheGrass = [&](Vector2 point) {
            return grass.Under(Rect::MinMax(point - Vector2{1, 1}, point + Vector2{1, 1}), 0);
        };
        EXPECT_LE(cover.Hidden(front, onTheGrass), sight.frontHidden) << "the island's front" << at;
        game.Tap(Vector2{shape.x / 2, 10});
        game.RunFrame();
    }
    EXPECT_GE(lines, 1);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CutsceneBuildingInSightJourney,
    ::testing::Values(BuildingInSight{{"the nest", 2, 2, 1, {1024, 768}}, "i01_nest", 0.2f},
                      BuildingInSight{{"the nest", 2, 2, 1, {900, 900}}, "i01_nest", 0.05f},
                      BuildingInSight{{"the nest", 2, 2, 1, {1440, 960}}, "i01_nest", 0.25f},
                      BuildingInSight{{"the signal fire", 3, 2, 1, {1024, 768}}, "i01_lighthouse", 0.2f},
                      BuildingInSight{{"the signal fire", 3, 2, 1, {1536, 2048}}, "i01_lighthouse", 0.1f},
                      BuildingInSight{{"the rope bridge", 4, 1, 2, {1024, 768}}, "i02_bridge", 0.05f},
                      BuildingInSight{{"the orchard", 5, 1, 2, {1280, 720}}, "i02_garden", 0.15f},
                      BuildingInSight{{"the frozen spring", 6, 2, 2, {1024, 768}}, "i02_fountain", 0.1f},
                      BuildingInSight{{"the peak", 7, 1, 3, {1280, 720}}, "i03_tower", 0.25f},
                      BuildingInSight{{"the observatory", 8, 2, 3, {1024, 768}}, "i03_observatory", 0.05f},
                      BuildingInSight{{"the portal", 9, 1, 3, {1024, 768}}, "i03_portal", 0.1f},
                      BuildingInSight{{"the portal", 9, 3, 3, {900, 900}}, "i03_portal", 0.02f},
                      BuildingInSight{{"the shrine", 10, 1, 3, {1024, 768}}, "i03_shrine", 0.33f},
                      BuildingInSight{{"the shrine", 10, 2, 3, {900, 900}}, "i03_shrine", 0.02f},
                      BuildingInSight{{"the shrine", 10, 2, 3, {2560, 1080}}, "i03_shrine", 0.02f},
                      BuildingInSight{{"the windmill", 11, 2, 3, {1280, 720}}, "i03_windmill", 0.45f},
                      BuildingInSight{{"the cottage", 12, 1, 3, {1024, 768}}, "i03_cottage", 0.05f},
                      BuildingInSight{{"the cottage", 12, 2, 3, {1536, 2048}}, "i03_cottage", 0.05f},
                      BuildingInSight{{"the statue", 13, 1, 3, {1536, 2048}}, "i03_statue", 0.05f},
                      BuildingInSight{{"the statue", 13, 3, 3, {720, 1280}}, "i03_statue", 0.05f}),
    [](const ::testing::TestParamInfo<BuildingInSight>& sight) {
        return std::regex_replace(std::string(sight.param.at.name), std::regex(" "), "_") + "_" +
               std::to_string(sight.param.at.step) + "_" + ShapeName(sight.param.at.screen);
    });

namespace {

class CampCutsceneJourney : public FirstMissionJourney, public ::testing::WithParamInterface<Vector2> {};

} // namespace

// The camp's cutscene shows what each line speaks of clear of the portraits, their name plates, the dialogue panel
// and the letterbox's stripes, on every shape of screen: the camp's bush on the first two lines, the lamp and the
// bench as they come in its place while the second line stands, and the lamp, the bench, the nest and the rock on the
// last. At 16:9 Orin's waving hand had stood over the bush, and the idea's bulb over his head over the new lamp.
TEST_P(CampCutsceneJourney, ShowsWhatEachLineSpeaksOfClearOfTheDialogue) {
    const Vector2 shape = GetParam();
    GameDriver& game = OnTheStoryMap(shape);
    OpenTheFirstMission(game);
    ASSERT_TRUE(game.RunUntil(CutscenePlaying));
    const auto expectClear = [&](const std::vector<std::string>& names, const std::string& when) {
        const RenderTexture picture(static_cast<int>(shape.x), static_cast<int>(shape.y));
        const DialogueCover cover(shape,
                                  FindObjectOfType<BlackStripesController>()->DrawnMaskValue(picture) / 2 * shape.y);
        for (const std::string& name : names) {
            const Ref<VelderEntity> object = Testing::Only("Islands Matrix/island_01/" + name);
            ASSERT_TRUE(object) << name << when;
            const Rect shown = WorldScreenArea(object, true);
            EXPECT_EQ(cover.Hidden(shown), 0) << name << " at " << Testing::Describe(shown) << when;
        }
    };
    const std::vector<std::vector<std::string>> spokenOf{
        {"i01_bush_01"}, {"i01_bush_01"}, {"i01_lamp", "i01_bench", "i01_nest_ruined", "i01_rock"}};
    // While the second line stands, after its tap, the camp is cleared: the lamp and the bench have come by then.
    constexpr double kCleared = 5.8;
    for (int line = 0; line < std::ssize(spokenOf); ++line) {
        ASSERT_TRUE(game.RunUntil(GameDriver::CutsceneHoldsForATap)) << "line " << line + 1;
        const std::string when = " on line " + std::to_string(line + 1) + " at " + ShapeName(shape);
        expectClear(spokenOf[line], when);
        game.Tap(Vector2{shape.x / 2, 10});
        if (line == 1) {
            ASSERT_TRUE(game.RunUntil([] {
                const Ref<PlayableDirector> director = FindObjectOfType<PlayableDirector>();
                return director && director->Time() >= kCleared;
            }));
            expectClear({"i01_lamp", "i01_bench"}, " as the camp is cleared at " + ShapeName(shape));
        }
        game.RunFrame();
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Shapes, CampCutsceneJourney, ::testing::ValuesIn(Testing::kPlayersShapes),
                         [](const ::testing::TestParamInfo<Vector2>& shape) { return ShapeName(shape.param); });

namespace {

class UprightCutsceneJourney : public MissionStepJourney, public ::testing::WithParamInterface<LineAtAnIslandsSide> {};

} // namespace

// On a phone held upright a cutscene's lines show the island that it plays on whole and across most of the screen's
// width, with the portraits below it: the snow shrine's, the windmill's and the nest's, whose views stand beside a
// building at the island's side to keep it clear of the portraits on screens held across, had shown their island at
// about half the phone's width.
TEST_P(UprightCutsceneJourney, ShowsItsIslandWholeAcrossMostOfTheWidth) {
    const LineAtAnIslandsSide line = GetParam();
    const Vector2 shape = line.screen;
    GameDriver& game = OpenTheMissionsStep(shape, line.mission, line.step);
    game.WaitForLine();
    const Rect island = WorldScreenArea(Testing::Only("Islands Matrix/island_0" + std::to_string(line.island)), true);
    const Rect screen = Rect::MinMax({}, shape);
    const std::string at = std::string(" at ") + line.name + " at " + ShapeName(shape);
    EXPECT_EQ(screen.Intersection(island), island) << Testing::Describe(island) << at;
    EXPECT_GE(island.width, 0.75f * shape.x) << Testing::Describe(island) << at;
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Lines, UprightCutsceneJourney,
                         ::testing::Values(LineAtAnIslandsSide{"the nest", 2, 1, 1, {720, 1280}},
                                           LineAtAnIslandsSide{"the shrine", 10, 1, 3, {720, 1280}},
                                           LineAtAnIslandsSide{"the shrine", 10, 2, 3, {1080, 2340}},
                                           LineAtAnIslandsSide{"the windmill", 11, 1, 3, {1080, 2340}},
                                           LineAtAnIslandsSide{"the windmill", 11, 2, 3, {720, 1280}}),
                         [](const ::testing::TestParamInfo<LineAtAnIslandsSide>& line) {
                             return std::regex_replace(std::string(line.param.name), std::regex(" "), "_") + "_" +
                                    std::to_string(line.param.step) + "_" + ShapeName(line.param.screen);
                         });

namespace {

struct FlightAt {
    const char* name;
    int mission;
    int step;
    int island;
    Vector2 screen;
    /// How far the lighthouse's box may reach under the top stripe, a share of the screen's height.
    float sliver = 0.03f;
};

class CutsceneFlightJourney : public MissionStepJourney, public ::testing::WithParamInterface<FlightAt> {};

} // namespace

// A cutscene's flight to its first view shows the island that it flies to, with what stands on it and its rock's
// foot, clear of the letterbox's stripes as they grow, but for a sliver of the lighthouse's box: its zoom counts from
// the map's view as the player saw it. Counted from the cutscene's own framing, which stands nearer than the map's own
// view from 16:9 to 21:9 and at 4:3, the zoom had come at once that much nearer, and the lighthouse's top had stood
// under the top stripe and the rock's foot under the bottom one at 21:9, 4 to 6 % of the screen's height, for half a
// second. Wider than 21:9, where the map's view stands no farther back than the cutscene's or hardly, the flight
// stands back as far as the stripes leave the island room: with the whole zoom the island had stood taller than that
// room at 32:9, the lighthouse 46 to 69 pixels under the top stripe and the orchard's rock 71 under the bottom one, and
// at 24:10 the lighthouse 79 and the orchard's rock 74. At 16:10 the signal fire's flight stands back as far, and its
// ruined lighthouse's box stands clear of the top stripe, where it had reached 9 pixels under it at 1920x1200.
TEST_P(CutsceneFlightJourney, KeepsItsIslandClearOfTheLetterbox) {
    const FlightAt flight = GetParam();
    const Vector2 shape = flight.screen;
    const std::string at = std::string(" flying to ") + flight.name + " at " + ShapeName(shape);
    GameDriver& game = OpenTheMissionsStep(shape, flight.mission, flight.step);
    const Ref<TimelineController> player = CutsceneStage::Player();
    const Ref<VelderEntity> island = Testing::Only("Islands Matrix/island_0" + std::to_string(flight.island));
    ASSERT_TRUE(player && island) << at;
    const RenderTexture picture(static_cast<int>(shape.x), static_cast<int>(shape.y));
    const float sliver = std::max(flight.sliver * shape.y, 1.f);
    int frames = 0;
    while (!player->CutscenePlaying && frames < 300) {
        game.RunFrame();
        ++frames;
        const Ref<BlackStripesController> stripes = FindObjectOfType<BlackStripesController>();
        const float stripe = stripes ? stripes->DrawnMaskValue(picture) / 2 * shape.y : 0;
        const IslandOutline outline = IslandOutline::Of(island, *Camera::Main());
        float foot = shape.y;
        for (const Vector2 point : outline.rock) {
            foot = std::min(foot, point.y);
        }
        const std::string when = " in frame " + std::to_string(frames) + at;
        EXPECT_LE(GrassAndWhatStandsOn(island).YMax(), shape.y - stripe + sliver) << "the top under the stripe" << when;
        EXPECT_GE(foot, stripe - 1) << "the rock's foot under the stripe" << when;
    }
    EXPECT_TRUE(player->CutscenePlaying) << at;
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Flights, CutsceneFlightJourney,
    ::testing::Values(FlightAt{"the nest", 2, 1, 1, {1280, 720}}, FlightAt{"the nest", 2, 1, 1, {2560, 1080}},
                      FlightAt{"the nest", 2, 1, 1, {3440, 1440}}, FlightAt{"the nest", 2, 1, 1, {1024, 768}},
                      FlightAt{"the nest", 2, 1, 1, {900, 900}}, FlightAt{"the nest", 2, 1, 1, {720, 1280}},
                      FlightAt{"the nest", 2, 1, 1, {1536, 2048}}, FlightAt{"the signal fire", 3, 1, 1, {2560, 1080}},
                      FlightAt{"the orchard", 5, 1, 2, {2560, 1080}}, FlightAt{"the peak", 7, 1, 3, {2560, 1080}},
                      FlightAt{"the nest", 2, 1, 1, {3840, 1080}}, FlightAt{"the signal fire", 3, 1, 1, {3840, 1080}},
                      FlightAt{"the orchard", 5, 1, 2, {3840, 1080}}, FlightAt{"the peak", 7, 1, 3, {3840, 1080}},
                      FlightAt{"the signal fire", 3, 1, 1, {3840, 1600}},
                      FlightAt{"the orchard", 5, 1, 2, {3840, 1600}},
                      FlightAt{"the signal fire", 3, 1, 1, {1920, 1200}, 0},
                      FlightAt{"the nest", 2, 1, 1, {2700, 1080}}, FlightAt{"the signal fire", 3, 1, 1, {2700, 1080}},
                      FlightAt{"the orchard", 5, 1, 2, {2700, 1080}}, FlightAt{"the peak", 7, 1, 3, {2700, 1080}},
                      FlightAt{"the nest", 2, 1, 1, {3300, 1080}}, FlightAt{"the signal fire", 3, 1, 1, {3300, 1080}},
                      FlightAt{"the orchard", 5, 1, 2, {3300, 1080}}, FlightAt{"the peak", 7, 1, 3, {3300, 1080}}),
    [](const ::testing::TestParamInfo<FlightAt>& flight) {
        return std::regex_replace(std::string(flight.param.name), std::regex(" "), "_") + "_" +
               ShapeName(flight.param.screen);
    });

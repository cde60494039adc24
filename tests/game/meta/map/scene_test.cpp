#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/application.h"
#include "engine/core/asset.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "engine/render/camera.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/graphics/label.h"
#include "engine/window/offscreen_context.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_parser.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/hud/notifications/hud_notifications_controller.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/camera/pan_zoom_rotate_camera_controller.h"
#include "game/meta/map/islands/island_controller.h"
#include "game/meta/map/islands/island_parsers.h"
#include "game/meta/map/map_scene.h"
#include "game/meta/model/config_model.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "support/engine_test.h"
#include "support/screen_extent.h"

#include "map_services.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

using namespace Velder;
using Tessaro::Attributes::JsonAttrParser;

namespace {

/// The tops of the story map's three islands, where its dragons stand.
constexpr const char* StoryIslandGrounds[] = {"i01_ground", "i02_ground", "i03_ground"};

class MapSceneTest : public Testing::EngineTest {
protected:
    /// The scene opened afresh on a screen of this shape, seen by its main camera.
    Ref<Camera> OpenAt(const char* scene, int width, int height) {
        Screen::SetResolution(width, height);
        SceneManager::LoadScene(scene);
        RunFrames(2);
        return Camera::Main();
    }
    MapSceneTest() {
        WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml", kMapServices);
        OffscreenContext::Ensure();
    }

    /// The map's sky, drawn by a camera of its own, as the scene opened afresh at this shape shows it.
    Ref<VelderEntity> OpenTheSky(const char* scene, int width, int height) {
        Screen::SetResolution(width, height);
        SceneManager::LoadScene(scene);
        RunFrames(2);
        return VelderEntity::Find("SkyCamera/Sky");
    }

    /// The story map's scene, loaded and drawn once, with the islands of the game's configuration.
    Ref<IslandController> LoadStoryMap() {
        SceneManager::LoadScene("MainScene");
        RunFrames(1);
        const Ref<TextAsset> game = Resources::Load<TextAsset>("game");
        if (!game) {
            return nullptr;
        }
        const auto config = Make<ConfigModel>();
        config->Islands =
            IslandsTypeModelParser().Parse(JsonAttrParser().ParseString(game->text)->AsDic()->Get("islands_v2"));
        return Make<IslandController>(config);
    }
};

TEST_F(MapSceneTest, TheMapShowsItsIslandsUnderTheHUDAtEveryAspect) {
    const Ref<IslandController> islands = LoadStoryMap();
    ASSERT_TRUE(islands);
    const Ref<CameraManager> cameras = FindObjectOfType<CameraManager>();
    ASSERT_TRUE(cameras);
    ASSERT_TRUE(cameras->CurrentCamera().Is<PanZoomRotateCameraController>());
    VelderEntityUtils::SpawnPrefabResource<HUDTileMap>("GUI_HUD")->SetCameraManager(cameras);
    VelderEntityUtils::SpawnPrefabResource<HUDNotificationsController>("Components/HUDNotifications")
        ->ShowNotification("You have played every level. New ones are coming soon!");
    // Two dragons and a person where the configuration puts them, as a new player sees them.
    for (const auto& [path, position] : {std::pair{"Dragons/Ember", Vector3{-4.2f, 0, -3.9f}},
                                         {"Dragons/Sprout", Vector3{0.7f, 0, -4.7f}},
                                         {"Characters/Mira", Vector3{-1.2f, 0, -0.2f}}}) {
        const Ref<VelderEntity> figure = VelderEntityUtils::SpawnPrefabResource<VelderEntity>(path);
        figure->GetTransform()->SetPosition(position);
        figure->GetTransform()->SetRotation(Quaternion::Euler(0, 180, 0));
    }
    ASSERT_TRUE(VelderEntity::Find("Islands Matrix/island_01/i01_ground"));
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {2436, 1125}}) {
        Screen::SetResolution(width, height);
        RunFrames(20);
        // The first island is in view.
        const Vector3 seen = Camera::Main()->WorldToViewportPoint(MapScene::FindTransform("i01_ground")->Position());
        EXPECT_TRUE(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1) << width;
        if (const char* folder = std::getenv("ZARN_SHOTS")) {
            SaveScreenshot(Format("{0}/map_{1}x{2}.png", folder, width, height));
        }
    }
}

// Framed for 16:9, the story map shows its first two islands whole on a 4:3 screen too, with the same width of world
// in view, and its zoom still counts from there.
TEST_F(MapSceneTest, ASquarerScreenSeesTheWidthThatTheMapWasFramedFor) {
    Screen::SetResolution(1024, 768);
    const Ref<IslandController> islands = LoadStoryMap();
    ASSERT_TRUE(islands);
    RunFrames(2);
    const Ref<Camera> camera = Camera::Main();
    EXPECT_NEAR(camera->orthographicSize * 1024 / 768, 10.5f * 1.7778f, 0.01f);
    EXPECT_NEAR(FindObjectOfType<CameraManager>()->CurrentCamera()->AccumZoom(), 1, 1e-4f);
    for (const char* ground : {"i01_ground", "i02_ground"}) {
        const Ref<Transform> island = MapScene::FindTransform(ground);
        ASSERT_TRUE(island) << ground;
        // The ground's rim, as far out as the widest island reaches.
        for (const float side : {-6.5f, 6.5f}) {
            const Vector3 seen = camera->WorldToViewportPoint(island->Position() + Vector3{side, 0, 0});
            EXPECT_TRUE(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1) << ground << " " << side;
        }
    }
}

// Each of the story map's islands floats in a sky of its own: seen from the map's camera, the box around one island's
// rock and ground covers nothing of another's, so no island's buildings stand on another's ground.
TEST_F(MapSceneTest, TheStorysIslandsFloatApartInTheMapsView) {
    const Ref<IslandController> islands = LoadStoryMap();
    ASSERT_TRUE(islands);
    RunFrames(2);
    std::vector<std::pair<std::string, Rect>> seen;
    for (const char* ground : StoryIslandGrounds) {
        const Ref<Transform> island = MapScene::FindTransform(ground);
        ASSERT_TRUE(island) << ground;
        const Ref<MeshRenderer> renderer = island->Entity()->GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer) << ground;
        Testing::Extent extent;
        extent.Add(renderer->WorldBounds());
        seen.emplace_back(ground, extent.Area());
    }
    for (std::size_t one = 0; one < seen.size(); ++one) {
        for (std::size_t other = one + 1; other < seen.size(); ++other) {
            EXPECT_FALSE(seen[one].second.Overlaps(seen[other].second))
                << seen[one].first << " and " << seen[other].first;
        }
    }
}

// Every dragon of the story stands where the configuration puts it, on the top of an island and clear of the others:
// a keeper with all of them sees each one whole, not a queue of dragons shoulder to shoulder at the first island's
// edge. Nor does one stand over Orin or Mira where the mended nest leaves them, on either side of it: the later
// cutscenes do not take them on.
TEST_F(MapSceneTest, TheStorysDragonsStandOnTheIslandsClearOfOneAnother) {
    const Ref<IslandController> islands = LoadStoryMap();
    ASSERT_TRUE(islands);
    const auto game = JsonAttrParser().ParseString(Resources::Load<TextAsset>("game")->text)->AsDic();
    std::vector<std::pair<std::string, Ref<VelderEntity>>> dragons;
    for (const auto& row : game->Get("dragons_v3")->AsDic()->Get("dragons")->AsList()) {
        const std::string asset = row->AsDic()->GetValue("asset_name")->ToString();
        const std::vector<std::string> at = Strings::Split(row->AsDic()->GetValue("map_position")->ToString(), ',');
        ASSERT_EQ(at.size(), 3u) << asset;
        const Ref<VelderEntity> dragon = VelderEntityUtils::SpawnPrefabResource<VelderEntity>("Dragons/" + asset);
        dragon->GetTransform()->SetPosition({std::stof(at[0]), std::stof(at[1]), std::stof(at[2])});
        dragon->GetTransform()->SetRotation(Quaternion::Euler(0, 180, 0));
        dragons.emplace_back(asset, dragon);
    }
    RunFrames(2);
    for (const auto& [asset, dragon] : dragons) {
        const Vector3 feet = dragon->GetTransform()->Position();
        bool onTop = false;
        for (const char* ground : StoryIslandGrounds) {
            const Ref<Transform> island = MapScene::FindTransform(ground);
            ASSERT_TRUE(island) << ground;
            // The rim of the grass bulges a little beyond the top, and the top's edge is rough.
            const float reach = island->Entity()->GetComponent<MeshRenderer>()->WorldBounds().Extents().x * 0.88f;
            const Vector3 middle = island->Position();
            onTop = onTop || (std::abs(feet.y - middle.y) < 0.01f &&
                              Vector2{feet.x - middle.x, feet.z - middle.z}.Magnitude() < reach);
        }
        EXPECT_TRUE(onTop) << asset << " floats beside the islands at " << feet.x << "," << feet.z;
    }
    const auto onScreen = [](const Ref<VelderEntity>& dragon) {
        Testing::Extent extent;
        extent.AddDrawn(dragon);
        return extent.Area();
    };
    // The boxes take in the clear margins of the pictures, which may touch; the figures may not, but for what the
    // row before an islander may reach of its feet.
    const auto expectClear = [](const std::string& one, const Rect& first, const std::string& other, const Rect& second,
                                float allowed) {
        const Rect shared = first.Intersection(second);
        const float covered = first.Overlaps(second) ? shared.width * shared.height : 0;
        EXPECT_LT(covered, allowed * std::min(first.width * first.height, second.width * second.height))
            << one << " and " << other;
    };
    for (std::size_t one = 0; one < dragons.size(); ++one) {
        for (std::size_t other = one + 1; other < dragons.size(); ++other) {
            expectClear(dragons[one].first, onScreen(dragons[one].second), dragons[other].first,
                        onScreen(dragons[other].second), 0.04f);
        }
    }
    // A figure as it stands, its shadow on the grass aside.
    const auto standing = [](const Ref<VelderEntity>& figure) {
        Testing::Extent extent;
        for (const Ref<Transform>& part : figure->GetTransform()->Children()) {
            if (part->Entity()->Name() != "Shadow") {
                extent.AddDrawn(part->Entity());
            }
        }
        return extent.Area();
    };
    for (const auto& [path, position] :
         {std::pair{"Characters/Orin", Vector3{0.4f, 0, -1.4f}}, {"Characters/Mira", Vector3{3.6f, 0, -1.4f}}}) {
        const Ref<VelderEntity> islander = VelderEntityUtils::SpawnPrefabResource<VelderEntity>(path);
        islander->GetTransform()->SetPosition(position);
        islander->GetTransform()->SetRotation(Quaternion::Euler(0, 180, 0));
        RunFrames(1);
        for (const auto& [asset, dragon] : dragons) {
            expectClear(path, standing(islander), asset, standing(dragon), 0.1f);
        }
    }
}

// However far a player drags the story map, and however close it is zoomed, a good part of an island stays in view:
// the map never pans out to an empty sky from which the way back is a guess.
TEST_F(MapSceneTest, ThePannedStoryMapAlwaysKeepsAnIslandInView) {
    ASSERT_TRUE(LoadStoryMap());
    RunFrames(2);
    const Ref<PanZoomRotateCameraController> controller = FindObjectOfType<PanZoomRotateCameraController>();
    ASSERT_TRUE(controller);
    const Ref<Camera> camera = Camera::Main();
    const Vector3 start = camera->GetTransform()->Position();
    const Rect screen = Rect::MinMax({}, Screen::Size());
    for (const float zoom : {1.0f, controller->MinZoom()}) {
        for (const Vector2 way : {Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}, Vector2{-1, 1}, Vector2{-1, 0},
                                  Vector2{-1, -1}, Vector2{0, -1}, Vector2{1, -1}}) {
            camera->GetTransform()->SetPosition(start);
            controller->DoZoom(zoom / controller->AccumZoom(), screen.Center(), false);
            for (int drag = 0; drag < 60; ++drag) {
                controller->DoPan(way * 100);
            }
            float seen = 0;
            for (const char* ground : StoryIslandGrounds) {
                Testing::Extent extent;
                extent.Add(MapScene::FindTransform(ground)->Entity()->GetComponent<MeshRenderer>()->WorldBounds());
                const Rect island = extent.Area();
                if (island.Overlaps(screen)) {
                    const Rect shown = island.Intersection(screen);
                    seen = std::max(seen, shown.width * shown.height);
                }
            }
            EXPECT_GT(seen, 0.05f * screen.width * screen.height)
                << "dragged towards " << way.x << "," << way.y << " at zoom " << zoom;
        }
    }
}

// The sign that tells what the mended nest has become hangs over the first island in the world, not on the screen: from
// the map's camera its words and its note read at a size that a phone's player can read.
TEST_F(MapSceneTest, TheMendedNestsSignReadsFromTheMapsCamera) {
    ASSERT_TRUE(LoadStoryMap());
    // The sign alone, where the cutscene hangs it: the cutscene itself needs the whole game to start.
    const Ref<VelderEntity> cutscene = Resources::Load<VelderEntity>("Cutscenes/M2_NestMended");
    ASSERT_TRUE(cutscene);
    const Ref<VelderEntity> sign = Instantiate(cutscene->GetTransform()->Find("Sign")->Entity());
    sign->SetActive(true);
    // As the cutscene frames the map, which stands on the framed picture at 16:9, at the size that its flight lands at.
    const Ref<CameraManager> cameras = FindObjectOfType<CameraManager>();
    cameras->SetSquareUpright(true);
    cameras->CurrentCamera()->ScaleOrthoSize(1);
    RunFrames(1);
    const Ref<Camera> camera = Camera::Main();
    for (const char* path : {"Text", "Note/Text"}) {
        const Ref<Transform> text = sign->GetTransform()->Find(path);
        ASSERT_TRUE(text) << path;
        const float letter = text->Entity()->GetComponent<Label>()->FontSize() * text->LossyScale().y;
        const Vector3 foot = camera->WorldToScreenPoint(text->Position());
        const Vector3 head = camera->WorldToScreenPoint(text->Position() + text->Up() * letter);
        EXPECT_GE((head - foot).Magnitude(), 15) << path;
    }
}

// The hatchery's islet, with the hatchery and the breeding cave that the player taps, shows whole over the dragons
// map's islands on a 16:9 screen, a wider one, and a 3:2 or 16:10 one, where a view too low to show it with the islands
// below the resource bar would leave it beyond the top edge.
TEST_F(MapSceneTest, TheDragonsMapShowsTheHatcheryIsletWholeAcross) {
    for (const auto& [width, height] : {std::pair{1280, 720}, {2560, 1080}, {1440, 960}, {1440, 900}}) {
        Screen::SetResolution(width, height);
        SceneManager::LoadScene("DragonCoreScene");
        RunFrames(1);
        const Ref<Camera> camera = Camera::Main();
        ASSERT_TRUE(camera);
        const Ref<VelderEntity> islet = VelderEntity::Find("HatcheryIslet");
        const Ref<MeshFilter> rock = islet->GetComponent<MeshFilter>();
        ASSERT_TRUE(rock && rock->mesh);
        for (const Vector3& vertex : rock->mesh->Vertices()) {
            const Vector3 seen = camera->WorldToViewportPoint(islet->GetTransform()->TransformPoint(vertex));
            EXPECT_TRUE(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1)
                << seen.x << "," << seen.y << " at " << width << "x" << height;
        }
        for (const char* building : {"i01_Hatchery", "i01_Breeding"}) {
            const Vector3 seen = camera->WorldToViewportPoint(VelderEntity::Find(building)->GetTransform()->Position());
            EXPECT_TRUE(seen.y > 0 && seen.y < 0.85f) << building << " at " << width << "x" << height;
        }
    }
}

// Both maps keep what a 16:9 screen shows of them in view at every shape of window across, but for the sky below the
// dragons map's islands on a squarer screen; upright they keep its height in view and show the world at the scale
// that the same screen held across shows it, so that an island and its sign read as well as across, the dragons map
// nearer still, its first island and the next as large as they fit. A window resized
// from one shape to another shows what a start in the new shape shows, and keeps the player's zoom and pan within the
// limits that a pan keeps.
TEST_F(MapSceneTest, BothMapsShowTheirFramedPictureWholeAtEveryShapeAndAfterAResize) {
    struct Shape {
        int width;
        int height;
    };
    constexpr Shape kShapes[] = {{720, 1280}, {1080, 1920}, {1024, 768}, {2560, 1080}, {1280, 720}};
    // The corners and the middle of what the 16:9 view shows of the framed picture, where the view's axis meets the
    // ground's level: the story map's own view stands back there and lifts its picture, to keep its islands clear of
    // the Play button, leaving the sky at the framed picture's top edge out of view under the bar.
    const auto framedPicture = [](const Camera& camera, const CameraManager::Framing& framing) {
        const Ref<Transform> view = camera.GetTransform();
        const float size = camera.orthographicSize / framing.widening;
        const float aspect = Screen::Size().x / Screen::Size().y;
        const Vector3 middle =
            view->Position() + view->Up() * framing.drop - view->Right() * framing.sideways + view->Forward() * 40;
        std::vector<Vector3> points;
        for (const Vector2 corner : {Vector2{0, 0}, Vector2{1, 1}, Vector2{0, 1}, Vector2{1, 0}, Vector2{0.5f, 0.5f}}) {
            const Vector3 seen =
                camera.WorldToViewportPoint(middle + view->Right() * ((corner.x - 0.5f) * 2 * size * aspect) +
                                            view->Up() * ((corner.y - 0.5f) * 2 * size));
            points.push_back(
                camera.ViewportToWorldPoint({std::clamp(seen.x, 0.f, 1.f), std::clamp(seen.y, 0.f, 1.f), seen.z}));
        }
        return points;
    };
    for (const char* scene : {"MainScene", "DragonCoreScene"}) {
        const Ref<Camera> framed = OpenAt(scene, 1280, 720);
        ASSERT_TRUE(framed) << scene;
        const std::vector<Vector3> picture =
            framedPicture(*framed, FindObjectOfType<CameraManager>()->CurrentView().framing);
        const float across = framed->orthographicSize;
        const float back = FindObjectOfType<CameraManager>()->StandsBack();
        std::vector<std::pair<float, Vector3>> fresh;
        for (const auto [width, height] : kShapes) {
            const Ref<Camera> camera = OpenAt(scene, width, height);
            const bool upright = height > width;
            // The dragons map's view rises to centre the islands in the room that the HUD leaves, and on a squarer
            // screen to show the islet behind them, leaving sky below them that the framed picture holds. At 16:9 it
            // stands back to show the islet over the islands, with sky at their sides that a squarer screen leaves
            // out: the islands themselves stay whole at every shape, as the journeys check.
            const bool dragons = scene == std::string("DragonCoreScene");
            const bool rises = dragons && !upright;
            for (const Vector3& point : picture) {
                const Vector3 seen = camera->WorldToViewportPoint(point);
                EXPECT_TRUE((upright || dragons || (seen.x > -1e-3f && seen.x < 1 + 1e-3f)) &&
                            (rises || seen.y > -1e-3f) && (dragons || seen.y < 1 + 1e-3f))
                    << scene << " " << width << "x" << height << " " << seen.x << "," << seen.y;
            }
            if (upright) {
                // As many pixels to a unit of the world as the screen turned across shows at its own scale; on the
                // dragons map more, its first two islands as large as they fit.
                const float pixels = static_cast<float>(height) / camera->orthographicSize;
                const float acrossPixels = static_cast<float>(width) / across * back;
                if (dragons) {
                    EXPECT_GT(pixels, acrossPixels * 1.05f) << scene << " " << width << "x" << height;
                } else {
                    EXPECT_NEAR(pixels, acrossPixels, 1e-2f) << scene << " " << width << "x" << height;
                }
            }
            fresh.emplace_back(camera->orthographicSize, camera->GetTransform()->Position());
        }
        // From 16:9 through every shape, starting from a zoomed and panned view: each shape frames as a fresh start
        // would, times the player's zoom, within the limits that a pan keeps; a view that the new shape takes past
        // them comes back inside as a pan would, and keeps that place.
        Screen::SetResolution(1280, 720);
        SceneManager::LoadScene(scene);
        RunFrames(2);
        const Ref<CameraManager> cameras = FindObjectOfType<CameraManager>();
        const Ref<BaseCameraController> controller = cameras->CurrentCamera();
        ASSERT_TRUE(controller) << scene;
        controller->DoZoom(0.8f, {640, 360}, false);
        controller->MovePosition({0.5f, 0, 0.5f});
        Vector3 panned = controller->GetTransform()->Position() - fresh.back().second;
        for (size_t shape = 0; shape < std::size(kShapes); ++shape) {
            Screen::SetResolution(kShapes[shape].width, kShapes[shape].height);
            RunFrames(2);
            const Ref<Camera> camera = controller->Camera();
            EXPECT_NEAR(camera->orthographicSize, fresh[shape].first * 0.8f, 1e-3f) << scene << " " << shape;
            EXPECT_NEAR(controller->AccumZoom(), 0.8f, 1e-4f) << scene << " " << shape;
            const Vector3 now = camera->GetTransform()->Position();
            EXPECT_LT((now - controller->ClampPositionInsideBounds(fresh[shape].second + panned)).Magnitude(), 1e-3f)
                << scene << " " << shape;
            panned = now - fresh[shape].second;
        }
    }
}

// On an upright screen the dragons map shows the hatchery's islet behind its islands whole, never cut by the top edge.
TEST_F(MapSceneTest, TheDragonsMapShowsTheHatcheryIsletWholeOnAnUprightScreen) {
    Screen::SetResolution(720, 1280);
    SceneManager::LoadScene("DragonCoreScene");
    RunFrames(1);
    const Ref<Camera> camera = Camera::Main();
    ASSERT_TRUE(camera);
    const Ref<VelderEntity> islet = VelderEntity::Find("HatcheryIslet");
    for (const Vector3& vertex : islet->GetComponent<MeshFilter>()->mesh->Vertices()) {
        const Vector3 seen = camera->WorldToViewportPoint(islet->GetTransform()->TransformPoint(vertex));
        // Below the resource bar, which takes the top tenth of the screen.
        EXPECT_TRUE(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 0.9f) << seen.x << "," << seen.y;
    }
}

/// The screen's area that the entity's meshes, by their vertices, and its sprites take.
Rect DrawnArea(const Ref<VelderEntity>& entity) {
    Testing::Extent extent;
    for (const Ref<MeshFilter>& filter : entity->GetComponentsInChildren<MeshFilter>()) {
        if (filter->mesh) {
            for (const Vector3& vertex : filter->mesh->Vertices()) {
                extent.Add(filter->GetTransform()->TransformPoint(vertex));
            }
        }
    }
    for (const Ref<SpriteRenderer>& sprite : entity->GetComponentsInChildren<SpriteRenderer>()) {
        extent.Add(sprite->WorldBounds());
    }
    return extent.Area();
}

// At every shape of window each map opens on a view that cuts nothing at its edges: each island, the hatchery's islet
// and the sky's far islets are whole in view or wholly out of it, and the story's first island is in view. The dragons
// map keeps its islands whole on a tablet upright too, the left one at 3:4 included. On a phone held upright the
// story's second island alone shows its near end at the right edge, where the road goes on from the first.
TEST_F(MapSceneTest, TheOpeningViewCutsNoIslandAtItsEdgesAtEveryShape) {
    const std::vector<std::pair<int, int>> shapes = {{720, 1280}, {1080, 1920}, {1024, 768}, {1280, 720}, {2560, 1080},
                                                     {900, 900},  {1080, 1080}, {768, 1024}, {1536, 2048}};
    std::vector<std::pair<int, int>> dragonsShapes = shapes;
    dragonsShapes.insert(dragonsShapes.end(), {{800, 1280}, {1536, 2048}, {1360, 1000}, {1350, 1000}, {1340, 1000}});
    for (const char* scene : {"MainScene", "DragonCoreScene"}) {
        for (const auto& [width, height] : scene == std::string("MainScene") ? shapes : dragonsShapes) {
            Screen::SetResolution(width, height);
            // The story's islands come from the game's configuration.
            const Ref<IslandController> story = scene == std::string("MainScene") ? LoadStoryMap() : nullptr;
            if (!story) {
                SceneManager::LoadScene(scene);
            }
            RunFrames(2);
            const std::string shape = Format("{0} at {1}x{2}", scene, width, height);
            std::vector<Ref<VelderEntity>> islands;
            if (const Ref<VelderEntity> matrix = VelderEntity::Find("Islands Matrix")) {
                for (const Ref<Transform>& island : matrix->GetTransform()->Children()) {
                    islands.push_back(island->Entity());
                }
            }
            for (const char* name : {"HatcheryIslet", "FarIslandLeft", "FarIslandRight"}) {
                if (const Ref<VelderEntity> islet = VelderEntity::Find(name)) {
                    islands.push_back(islet);
                }
            }
            ASSERT_GE(islands.size(), 3u) << shape;
            const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
            // Narrower than a tablet's 10:16, which shows the two whole.
            const bool phoneUpright = scene == std::string("MainScene") && width < 0.625f * height;
            for (const Ref<VelderEntity>& island : islands) {
                const Rect area = DrawnArea(island);
                const bool whole =
                    area.x >= -1 && area.y >= -1 && area.XMax() <= screen.width + 1 && area.YMax() <= screen.height + 1;
                if (phoneUpright && island->Name() == "island_02") {
                    EXPECT_TRUE(area.x < screen.width - 0.04f * width && area.XMax() > screen.width && area.y >= 0 &&
                                area.YMax() <= screen.height)
                        << "the second island's near end at the right edge in " << shape << ": " << area.x << ","
                        << area.y << " to " << area.XMax() << "," << area.YMax();
                    continue;
                }
                EXPECT_TRUE(whole || !area.Overlaps(screen))
                    << island->Name() << " cut in " << shape << ": " << area.x << "," << area.y << " to " << area.XMax()
                    << "," << area.YMax();
            }
            if (const Ref<Transform> first = MapScene::FindTransform("i01_ground")) {
                const Rect area = DrawnArea(first->Entity());
                EXPECT_TRUE(screen.Contains(area.Min()) && screen.Contains(area.Max())) << shape;
            }
        }
    }
}

// On a square screen and an upright tablet's the story map opens on its first two islands whole from side to side,
// as large as they fit, where the framed width showed them at some seven eighths of that size in a sky that filled
// most of the screen; shapes between square and 4:3 come nearer by degrees, and from 4:3 on the framed width shows.
TEST_F(MapSceneTest, ASquareOrUprightTabletsScreenOpensOnTheFirstTwoIslandsFromSideToSide) {
    for (const auto& [width, height, least] : {std::tuple{900, 900, 0.94f},
                                               {1080, 1080, 0.94f},
                                               {768, 1024, 0.94f},
                                               {1536, 2048, 0.94f},
                                               {800, 1280, 0.94f},
                                               {1100, 1000, 0.9f}}) {
        Screen::SetResolution(width, height);
        ASSERT_TRUE(LoadStoryMap());
        RunFrames(2);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
        Rect both;
        for (const char* name : {"island_01", "island_02"}) {
            const Ref<VelderEntity> island = VelderEntity::Find(name);
            ASSERT_TRUE(island) << name;
            const Rect area = DrawnArea(island);
            EXPECT_TRUE(screen.Contains(area.Min()) && screen.Contains(area.Max()))
                << name << " in " << shape << ": " << area.x << "," << area.y << " to " << area.XMax() << ","
                << area.YMax();
            both = name == std::string("island_01")
                       ? area
                       : Rect::MinMax(Vector2::Min(both.Min(), area.Min()), Vector2::Max(both.Max(), area.Max()));
        }
        EXPECT_GE(both.width, least * static_cast<float>(width)) << shape;
    }
}

// The sky's picture fills the view of its camera on both maps at every shape, 21:9 included, and keeps its own
// scale where that covers the view.
TEST_F(MapSceneTest, TheSkyFillsTheScreenAtEveryShape) {
    for (const char* scene : {"MainScene", "DragonCoreScene"}) {
        for (const auto& [width, height] : {std::pair{1280, 720}, {2560, 1080}, {720, 1280}, {3200, 1080}}) {
            const Ref<VelderEntity> sky = OpenTheSky(scene, width, height);
            ASSERT_TRUE(sky) << scene;
            const Ref<Camera> camera = sky->GetTransform()->Parent()->GetComponent<Camera>();
            const Bounds drawn = sky->GetComponent<SpriteRenderer>()->WorldBounds();
            const Vector3 middle = camera->GetTransform()->Position();
            const std::string shape = Format("{0} at {1}x{2}", scene, width, height);
            EXPECT_LE(drawn.Min().x, middle.x - camera->orthographicSize * camera->Aspect() + 1e-3f) << shape;
            EXPECT_GE(drawn.Max().x, middle.x + camera->orthographicSize * camera->Aspect() - 1e-3f) << shape;
            EXPECT_LE(drawn.Min().y, middle.y - camera->orthographicSize + 1e-3f) << shape;
            EXPECT_GE(drawn.Max().y, middle.y + camera->orthographicSize - 1e-3f) << shape;
            if (width == 1280) {
                EXPECT_FLOAT_EQ(sky->GetTransform()->LocalScale().x, 1.25f) << shape;
            }
        }
    }
}

/// The clouds painted into the maps' sky picture, each as the fractions of the picture's height from its top down to
/// its highest and its lowest point.
std::vector<std::pair<float, float>> PaintedClouds() {
    std::ifstream file(Application::InstallDirectory() + "/source-assets/art/Backgrounds/map_sky.svg");
    const std::string svg(std::istreambuf_iterator<char>(file), {});
    std::smatch box;
    if (!std::regex_search(svg, box, std::regex(R"re(viewBox="0 0 [0-9.]+ ([0-9.]+)")re"))) {
        return {};
    }
    const float height = std::stof(box[1]);
    const std::regex cloud(
        R"re(<g transform="translate\(([-0-9.]+) ([-0-9.]+)\) scale\(([0-9.]+)[^>]*>\s*<path d="([^"]*)")re");
    const std::regex number(R"(-?[0-9.]+)");
    std::vector<std::pair<float, float>> clouds;
    for (auto found = std::sregex_iterator(svg.begin(), svg.end(), cloud); found != std::sregex_iterator(); ++found) {
        const float y = std::stof((*found)[2]);
        const float scale = std::stof((*found)[3]);
        const std::string outline = (*found)[4];
        // The outline's points come as pairs; every second number is a height.
        float highest = 1e9f;
        float lowest = -1e9f;
        bool across = true;
        for (auto point = std::sregex_iterator(outline.begin(), outline.end(), number); point != std::sregex_iterator();
             ++point, across = !across) {
            if (!across) {
                highest = std::min(highest, std::stof(point->str()));
                lowest = std::max(lowest, std::stof(point->str()));
            }
        }
        clouds.emplace_back((y + scale * highest) / height, (y + scale * lowest) / height);
    }
    return clouds;
}

// The sky's picture is drawn larger than the view, so the view's top edge cuts through it. A painted cloud it cuts
// keeps at least half of itself in view: one cut down to its flat foot reads as a pale bar along the top of the
// screen, over the resource counters, as one did at 16:9 and 4:3 on both maps.
TEST_F(MapSceneTest, TheSkysTopEdgeCutsNoPaintedCloudDownToItsFoot) {
    const std::vector<std::pair<float, float>> clouds = PaintedClouds();
    ASSERT_GE(clouds.size(), 5u);
    for (const char* scene : {"MainScene", "DragonCoreScene"}) {
        for (const auto& [width, height] :
             {std::pair{1280, 720}, {1024, 768}, {900, 900}, {2560, 1080}, {720, 1280}, {1536, 2048}}) {
            const Ref<VelderEntity> sky = OpenTheSky(scene, width, height);
            ASSERT_TRUE(sky) << scene;
            const Ref<Camera> camera = sky->GetTransform()->Parent()->GetComponent<Camera>();
            const Bounds drawn = sky->GetComponent<SpriteRenderer>()->WorldBounds();
            const float top = camera->GetTransform()->Position().y + camera->orthographicSize;
            const float cut = (drawn.Max().y - top) / drawn.size.y;
            for (const auto& [highest, lowest] : clouds) {
                if (highest < cut && cut < lowest) {
                    EXPECT_GE((lowest - cut) / (lowest - highest), 0.5f)
                        << Format("{0} at {1}x{2}: the cloud from {3} to {4} of the picture's height", scene, width,
                                  height, highest, lowest);
                }
            }
        }
    }
}

} // namespace

// An upright phone opens on a part of the framed picture's width, aside of its middle; a squarer upright screen shows
// more of the width and stands as much nearer the middle: it reaches no farther past the picture's sides than the
// phone does, and turning it square moves the view no more than a little. The dragons map's view may stand aside
// by as much as the column of buttons that its HUD has at the left upright, to keep the islands clear of it: a
// seventh of a narrow HUD's width.
TEST_F(MapSceneTest, ASquarerUprightScreenOpensNearerTheFramedPicturesMiddleAndNoFartherPastItsSides) {
    struct Shape {
        int width;
        int height;
    };
    constexpr Shape kShapes[] = {{720, 1280}, {768, 1024}, {900, 1000}, {990, 1000}, {1000, 1000}};
    for (const char* scene : {"MainScene", "DragonCoreScene"}) {
        const Ref<Camera> framed = OpenAt(scene, 1280, 720);
        ASSERT_TRUE(framed) << scene;
        const float left = framed->ViewportToWorldPoint({0, 0.5f, 40}).x;
        const float right = framed->ViewportToWorldPoint({1, 0.5f, 40}).x;
        std::vector<float> past;
        std::vector<float> middles;
        for (const auto [width, height] : kShapes) {
            const Ref<Camera> camera = OpenAt(scene, width, height);
            const float from = camera->ViewportToWorldPoint({0, 0.5f, 40}).x;
            const float to = camera->ViewportToWorldPoint({1, 0.5f, 40}).x;
            past.push_back(std::max({left - from, to - right, 0.f}));
            middles.push_back((from + to) / 2);
            const float column = scene == std::string("DragonCoreScene") ? (to - from) * 140 / 960 : 0;
            EXPECT_LE(past.back(), past.front() + column + 1e-3f) << scene << " " << width << "x" << height;
        }
        const float column = scene == std::string("DragonCoreScene") ? (right - left) * 140 / 960 : 0;
        EXPECT_LT(std::abs(middles[3] - middles[4]), 0.5f + column) << scene;
    }
}

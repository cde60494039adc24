#include "meta_game_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas_group.h"
#include "game/meta/map/buildings/hatching_building.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/camera_manager.h"
#include "launcher/driver/screen_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Velder;

namespace {

using Testing::MetaGameJourney;
using Testing::Only;
using Testing::OnScreen;
using Testing::ShapeName;

constexpr Vector2 kShapes[] = {{720, 1280}, {1080, 1920}, {1280, 720}, {1024, 768}, {1680, 720}};

/// The HUD's buttons and counters on the dragons map.
constexpr const char* kHud[] = {
    "GUI_HUDCore/ResourceBar", "SettingsButton", "MissionsButton", "NewsButton", "DragonButton",
    "BreedingButton",          "HatchingButton", "BattleButton"};

/// The parts of a locked island's sign that the HUD may cover, and those that fade with the whole sign.
constexpr const char* kCoverable[] = {"Name", "Padlock", "Reward", "Progress"};
constexpr const char* kFaded[] = {"Clouds", "Name", "Reward", "Progress"};

/// Checks that no part of a locked island's sign shows under the HUD, nor beside a part that it covers; says how many
/// signs were hidden under it.
int ExpectNoSignUnderTheHud(const std::string& where) {
    int hidden = 0;
    for (const Ref<VelderEntity>& name : ScreenReader::FindAll("GUI_IslandLock_Core/Name")) {
        const Ref<Transform> sign = name->GetTransform()->Parent();
        const auto part = [&](const char* called) {
            const Ref<Transform> found = sign->Find(called);
            return found ? found->Entity() : nullptr;
        };
        bool covered = false;
        for (const char* coverable : kCoverable) {
            const Rect area = OnScreen(part(coverable));
            for (const char* widget : kHud) {
                const Ref<VelderEntity> button = Only(widget);
                covered = covered || (button && OnScreen(button).Overlaps(area));
            }
        }
        for (const char* faded : kFaded) {
            const float alpha = part(faded)->GetComponent<CanvasGroup>()->alpha;
            if (covered) {
                EXPECT_EQ(alpha, 0) << ScreenReader::TextOf(name) << "'s " << faded << " under the HUD " << where;
            } else {
                EXPECT_EQ(alpha, 1) << ScreenReader::TextOf(name) << "'s " << faded << " hidden in the clear " << where;
            }
        }
        hidden += covered ? 1 : 0;
    }
    return hidden;
}

/// A new player past the tutorials on the dragons map, past the terms and the news.
GameDriver& OnTheMap(MetaGameJourney& journey) {
    GameDriver& game = journey.Start("dragons", journey.PastTheTutorials());
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    return game;
}

} // namespace

// A locked island's sign that the camera takes under the HUD's buttons or counters, panned by the player or centred
// on the hatchery's islet, fades out there, name, padlock, egg and counter together, and shows again once clear: at no
// shape does any of it show half under them, nor its padlock or counter where its name has gone.
TEST_F(MetaGameJourney, ALockedIslandsSignFadesWhereTheHudCoversAnyOfItAndShowsAgainInTheClear) {
    windowSize = {720, 1280};
    GameDriver& game = OnTheMap(*this);
    int hidden = 0;
    for (const Vector2 shape : kShapes) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        const std::string at = ShapeName(shape);
        hidden += ExpectNoSignUnderTheHud("as the map opens at " + at);
        // Pans that take the names to each edge and back.
        const Vector2 middle = shape * 0.5f;
        for (const Vector2 by : {Vector2{-0.3f, 0},
                                 {-0.3f, 0},
                                 {0.6f, 0.2f},
                                 {0.3f, 0.2f},
                                 {-0.6f, -0.6f},
                                 {0, 0.15f},
                                 {0, 0.15f},
                                 {0, 0.15f},
                                 {0.2f, -0.6f}}) {
            game.Drag(middle, middle + Vector2{by.x * shape.x, by.y * shape.y});
            game.Run(1);
            hidden += ExpectNoSignUnderTheHud("panned at " + at);
        }
        // The hatchery tapped: the camera centres its islet above the building's menu.
        const Ref<HatchingBuilding> hatchery = FindObjectOfType<HatchingBuilding>();
        ASSERT_TRUE(hatchery);
        game.Tap(Camera::Main()->WorldToScreenPoint(hatchery->GetTransform()->Position()).XY());
        game.Run(1.5f);
        hidden += ExpectNoSignUnderTheHud("centred on the hatchery at " + at);
        game.Press(KeyCode::Escape);
        game.Run(3);
    }
    EXPECT_GT(hidden, 0) << "no pan took a sign under the HUD";
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

namespace {

/// Where the picture, counter and egg of each locked island's sign lie on the screen, by the island's name.
std::vector<std::pair<std::string, std::vector<Rect>>> Signs() {
    std::vector<std::pair<std::string, std::vector<Rect>>> signs;
    for (const Ref<VelderEntity>& name : ScreenReader::FindAll("GUI_IslandLock_Core/Name")) {
        const Ref<Transform> sign = name->GetTransform()->Parent();
        std::vector<Rect> parts;
        for (const char* part : {"Clouds", "Padlock", "Reward", "Progress"}) {
            parts.push_back(OnScreen(sign->Find(part)->Entity()));
        }
        signs.emplace_back(ScreenReader::TextOf(name), parts);
    }
    return signs;
}

} // namespace

// Upright, a locked island's sign reads as large as across on the same screen, and a pan that stops at either side of
// the map, from the opening zoom to the closest, cuts no sign at the screen's edges: at 720x1280 a pan had cut "Storm
// Heights" at the screen's edge, and the names stood 8 to 12 pixels tall, little more than half their size across.
TEST_F(MetaGameJourney, UprightALockedIslandsSignReadsAsAcrossAndNoPanStopsWithOneCut) {
    windowSize = {1280, 720};
    GameDriver& game = OnTheMap(*this);
    for (const auto [width, height] : {std::pair{720, 1280}, {1080, 1920}}) {
        Screen::SetResolution(height, width);
        game.Run(1);
        const auto across = Signs();
        ASSERT_FALSE(across.empty());
        Screen::SetResolution(width, height);
        game.Run(1);
        for (const auto& [name, parts] : Signs()) {
            for (const auto& [named, seen] : across) {
                if (named == name) {
                    EXPECT_NEAR(parts.front().height, seen.front().height, seen.front().height * 0.02f)
                        << name << " upright at " << width << "x" << height;
                }
            }
        }
    }
    Screen::SetResolution(720, 1280);
    game.Run(1);
    const Ref<BaseCameraController> controller = FindObjectOfType<CameraManager>()->CurrentCamera();
    ASSERT_TRUE(controller);
    const Rect screen = Rect::MinMax({}, Screen::Size());
    for (const float zoom : {1.f, 0.7f, controller->MinZoom()}) {
        for (const float way : {-1.f, 1.f}) {
            controller->DoZoom(zoom / controller->AccumZoom(), screen.Center(), false);
            controller->MovePosition({way * 100, 0, 0});
            game.Run(0.5f);
            // The map's edge stands at the screen's edge there, and a sign stands whole on the screen or off it.
            for (const auto& [name, parts] : Signs()) {
                for (const Rect& part : parts) {
                    EXPECT_TRUE(screen.Intersection(part) == part || !screen.Overlaps(part))
                        << name << " cut where a pan to the " << (way < 0 ? "left" : "right") << " stops at zoom "
                        << zoom << ": " << Testing::Describe(part);
                }
            }
        }
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

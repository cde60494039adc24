#include "meta_game_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas_group.h"
#include "game/meta/map/buildings/hatching_building.h"
#include "launcher/driver/screen_reader.h"

#include <gtest/gtest.h>

#include <string>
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

} // namespace

// A locked island's sign that the camera takes under the HUD's buttons or counters, panned by the player or centred
// on the hatchery's islet, fades out there, name, padlock, egg and counter together, and shows again once clear: at no
// shape does any of it show half under them, nor its padlock or counter where its name has gone.
TEST_F(MetaGameJourney, ALockedIslandsSignFadesWhereTheHudCoversAnyOfItAndShowsAgainInTheClear) {
    windowSize = {720, 1280};
    GameDriver& game = Start("dragons", PastTheTutorials());
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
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

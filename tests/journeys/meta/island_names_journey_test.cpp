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

/// Checks that no locked island's name shows under the HUD; says how many names were hidden under it.
int ExpectNoNameUnderTheHud(const std::string& where) {
    int hidden = 0;
    for (const Ref<VelderEntity>& name : ScreenReader::FindAll("GUI_IslandLock_Core/Name")) {
        const Rect area = OnScreen(name);
        bool covered = false;
        for (const char* widget : kHud) {
            const Ref<VelderEntity> button = Only(widget);
            covered = covered || (button && OnScreen(button).Overlaps(area));
        }
        const float alpha = name->GetComponent<CanvasGroup>()->alpha;
        if (covered) {
            EXPECT_EQ(alpha, 0) << ScreenReader::TextOf(name) << " under the HUD " << where;
            ++hidden;
        } else {
            EXPECT_EQ(alpha, 1) << ScreenReader::TextOf(name) << " hidden in the clear " << where;
        }
    }
    return hidden;
}

} // namespace

// A locked island's name that the camera takes under the HUD's buttons or counters, panned by the player or centred
// on the hatchery's islet, fades out there, and shows again once clear: at no shape does a name show half under them.
TEST_F(MetaGameJourney, ALockedIslandsNameFadesWhereTheHudCoversItAndShowsAgainInTheClear) {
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
        hidden += ExpectNoNameUnderTheHud("as the map opens at " + at);
        // Pans that take the names to each edge and back.
        const Vector2 middle = shape * 0.5f;
        for (const Vector2 by : {Vector2{-0.3f, 0}, {-0.3f, 0}, {0.6f, 0.2f}, {0.3f, 0.2f}, {-0.6f, -0.6f}}) {
            game.Drag(middle, middle + Vector2{by.x * shape.x, by.y * shape.y});
            game.Run(1);
            hidden += ExpectNoNameUnderTheHud("panned at " + at);
        }
        // The hatchery tapped: the camera centres its islet above the building's menu.
        const Ref<HatchingBuilding> hatchery = FindObjectOfType<HatchingBuilding>();
        ASSERT_TRUE(hatchery);
        game.Tap(Camera::Main()->WorldToScreenPoint(hatchery->GetTransform()->Position()).XY());
        game.Run(1.5f);
        hidden += ExpectNoNameUnderTheHud("centred on the hatchery at " + at);
        game.Press(KeyCode::Escape);
        game.Run(3);
    }
    EXPECT_GT(hidden, 0) << "no pan took a name under the HUD";
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

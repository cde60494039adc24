#include "../../languages.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/slider.h"
#include "framework/collections/extensions/velder_entity_extension.h"
#include "framework/device/locale/i_localization_manager.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/popups/info_popups.h"
#include "game/meta/economy/popups/settings_controller.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/buildings/hud_building_actions_controller.h"
#include "game/meta/hud/buildings/hud_building_contexts.h"
#include "game/meta/hud/hud_buttons.h"
#include "game/meta/map/buildings/base_building.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/buildings/model/buildings_core_model.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/camera/pan_zoom_rotate_camera_controller.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/model/player_model.h"
#include "game/meta/widgets/upgrade_slider_controller.h"
#include "game/meta/widgets/zarn_button.h"

#include "core_map_fixture.h"
#include "engine/render/screen.h"
#include "framework/core/dependency/services.h"
#include "game/meta/hud/hud_tile_map.h"
#include "support/screen_extent.h"

#include <functional>
#include <vector>

using namespace Velder;
namespace Extension = Tessaro::Base::VelderEntityExtension;

namespace {

class BuildingMenusTest : public Testing::CoreMapTest {
protected:
    Ref<HUDBuildingActionsController> Menu() const { return Map()->HUDBuildings; }
    /// The one panel that shows, by its name in the menu's template.
    std::string ShownPanel() const {
        std::string shown;
        for (const auto context : {BuildingMenuContext::HabitatBuild, BuildingMenuContext::HabitatEmpty,
                                   BuildingMenuContext::HabitatSelected, BuildingMenuContext::FarmBuild,
                                   BuildingMenuContext::FarmSelected}) {
            const auto panel = Menu()->GetMenuFromContext(context);
            if (panel->Entity()->IsActiveSelf()) {
                shown += (shown.empty() ? "" : "+") + panel->Name();
            }
        }
        return shown;
    }
    std::string Text(const std::string& path) const {
        const auto entity = Menu()->GetTransform()->Find(path);
        return entity ? entity->Entity()->GetComponent<Label>()->Text() : "(none)";
    }
    void Select(int node) {
        Map()->BuildingsManager->DeselectBuilding();
        Map()->BuildingsManager->SelectBuilding(Building(node));
        RunFrames(1);
    }
    bool PlacementHintShown() const {
        const auto hint = Menu()->GetTransform()->Find("PlacementHint");
        return hint && hint->Entity()->IsActiveInHierarchy();
    }
    int Arrows() const {
        int count = 0;
        for (const auto& child : Menu()->GetTransform()->Children()) {
            count +=
                child->Entity()->Name() == "SelectionArrow(Clone)" && child->Entity()->IsActiveInHierarchy() ? 1 : 0;
        }
        return count;
    }
};

TEST_F(BuildingMenusTest, EachKindAndStateOfBuildingGetsItsOwnPanel) {
    OpenMap(Player(Record(1, 10, 1, Now() - 90 * 60) + "," + Record(2, 20, 0, Now()) + "," + Record(5, 1, 0, Now())));
    EXPECT_FALSE(Menu()->Entity()->IsActiveSelf());
    const std::vector<std::pair<int, std::string>> cases = {
        {6, "FarmBuild"}, {5, "FarmSelected"}, {3, "HabitatBuild"}, {2, "HabitatEmpty"}, {1, "HabitatSelected"}};
    for (const auto& [node, panel] : cases) {
        Select(node);
        EXPECT_TRUE(Menu()->Entity()->IsActiveSelf()) << node;
        EXPECT_EQ(ShownPanel(), panel) << node;
    }
    Map()->BuildingsManager->DeselectBuilding();
    EXPECT_FALSE(Menu()->Entity()->IsActiveSelf());
}

TEST_F(BuildingMenusTest, EveryPanelKeepsWhatItHoldsClearOfItsFrame) {
    OpenMap(Player(Record(1, 10, 1, Now()) + "," + Record(2, 20, 0, Now()) + "," + Record(5, 1, 0, Now())));
    // The frame's edge is drawn inside the panel's rectangle; nothing may stand on it.
    constexpr float kFrame = 8;
    const auto bounds = [](const Ref<RectTransform>& rect) {
        const auto corners = rect->WorldCorners();
        return std::pair{corners[0], corners[2]};
    };
    for (const int node : {6, 5, 3, 2, 1}) {
        Select(node);
        for (const auto& child : Menu()->GetTransform()->Children()) {
            const auto panel = child->Entity()->GetComponent<RectTransform>();
            if (!child->Entity()->IsActiveSelf() || child->Entity()->Name() == "PlacementHint") {
                continue;
            }
            const auto [low, high] = bounds(panel);
            const float frame = kFrame * (high.x - low.x) / panel->Size().x;
            for (const auto& part : child->Children()) {
                if (!part->Entity()->IsActiveSelf()) {
                    continue;
                }
                const auto [partLow, partHigh] = bounds(part->Entity()->GetComponent<RectTransform>());
                const std::string where = child->Entity()->Name() + "/" + part->Entity()->Name();
                EXPECT_GE(partLow.x, low.x + frame) << where;
                EXPECT_LE(partHigh.x, high.x - frame) << where;
                EXPECT_GE(partLow.y, low.y + frame) << where;
                EXPECT_LE(partHigh.y, high.y - frame) << where;
            }
        }
    }
}

// The panel of a building stands inside the screen and clear of the HUD's buttons in the lower corners at every shape:
// across it fits between them, upright it rises above them, also when the window turns while it shows. Upright, between
// them, it would cover the hatchery's button and half the level's.
TEST_F(BuildingMenusTest, EveryPanelStandsClearOfTheHudsLowerButtonsAtEveryShape) {
    OpenMap(Player(Record(1, 10, 1, Now()) + "," + Record(2, 20, 0, Now()) + "," + Record(5, 1, 0, Now())));
    const Ref<Transform> buttons = Map()->HUDTileMap->GetTransform()->Find("Buttons");
    ASSERT_TRUE(buttons);
    // Those that the features reveal later too.
    for (const char* name : {"DragonButton", "BreedingButton", "HatchingButton", "BattleButton"}) {
        buttons->Find(name)->Entity()->SetActive(true);
    }
    for (const int node : {6, 5, 3, 2, 1}) {
        Select(node);
        for (const auto& [width, height] : std::vector<std::pair<int, int>>{
                 {1280, 720}, {720, 1280}, {1080, 1920}, {1024, 768}, {2560, 1080}, {1280, 720}}) {
            Screen::SetResolution(width, height);
            RunFrames(2);
            const std::string shape =
                std::to_string(node) + " at " + std::to_string(width) + "x" + std::to_string(height);
            const Ref<VelderEntity> panel = Menu()->GetTransform()->Find(ShownPanel())->Entity();
            const Rect area = Testing::DrawnUiArea(panel);
            EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.XMax() <= static_cast<float>(width)) << shape;
            for (const char* name : {"DragonButton", "BreedingButton", "HatchingButton", "BattleButton"}) {
                EXPECT_FALSE(area.Overlaps(Testing::DrawnUiArea(buttons->Find(name)->Entity())))
                    << panel->Name() << " and " << name << " for " << shape;
            }
        }
    }
}

// On an upright phone every text of every panel reads at 14 pixels or more, in English and in Spanish.
TEST_F(BuildingMenusTest, EveryPanelsTextReadsAtFourteenPixelsOrMoreUpright) {
    OpenMap(Player(Record(1, 10, 1, Now()) + "," + Record(2, 20, 0, Now()) + "," + Record(5, 1, 0, Now())));
    Screen::SetResolution(720, 1280);
    Testing::InEachLanguage([&](const std::string& language) {
        for (const int node : {6, 5, 3, 2, 1}) {
            Select(node);
            RunFrames(2);
            EXPECT_EQ(Testing::TextsSmallerThan(Menu()->Entity(), 14), std::vector<std::string>{})
                << language << ", node " << node;
        }
    });
    Screen::SetResolution(1280, 720);
}

TEST_F(BuildingMenusTest, PanelsShowTheNameThePriceAndTheStoreKeptLive) {
    OpenMap(Player(Record(1, 10, 1, Now() - 90 * 60) + "," + Record(5, 1, 0, Now())));
    Select(3);
    EXPECT_EQ(Text("HabitatBuild/Title"), "<sprite=2> Fire habitat");
    // One fire habitat owned: the next costs 3 stars.
    EXPECT_EQ(Text("HabitatBuild/Buy/Cost"), "3");

    // The title reads as the building's name reads everywhere else: "Hábitat de fuego", as in the missions, where
    // the element's name stands in a small letter inside the words.
    Testing::InEachLanguage([&](const std::string& language) {
        Select(6);
        Select(3);
        RunFrames(1);
        EXPECT_EQ(Testing::ShownText(Text("HabitatBuild/Title")),
                  language == "es" ? " Hábitat de fuego" : " Fire habitat");
    });

    Select(5);
    EXPECT_EQ(Text("FarmSelected/Title"), "<sprite=1> Farm");
    EXPECT_EQ(Text("FarmSelected/Bar/Label"), "<sprite=1>0/30");
    // An empty store still shows a sliver of the bar.
    EXPECT_FLOAT_EQ(Menu()->GetTransform()->Find("FarmSelected/Bar")->Entity()->GetComponent<Slider>()->Value(), 0.1f);
    Velder::Time::SkipWallClock(120);
    RunFrames(1);
    EXPECT_EQ(Text("FarmSelected/Bar/Label"), "<sprite=1>2/30");

    Select(1);
    EXPECT_EQ(Text("HabitatSelected/Bar/Label"), "<sprite=0>46/100");
    const auto portrait = Extension::GetChildRecursive(Ref<VelderEntity>(Menu()->Entity()), "Portrait");
    EXPECT_EQ(portrait->GetTransform()->LocalPosition(), (Vector3{-160, 0, 0}));
}

TEST_F(BuildingMenusTest, TheCollectButtonPaysAndTheBuyButtonBuysWithStars) {
    OpenMap(Player(Record(5, 1, 0, 0)));
    Select(5);
    Menu()->GetMenuFromContext(BuildingMenuContext::FarmSelected)->Collect();
    EXPECT_EQ(hub->PlayerModel->Resources->Get("f"), 40);
    EXPECT_EQ(Text("FarmSelected/Bar/Label"), "<sprite=1>30/30");
    RunFrames(1);
    EXPECT_EQ(Text("FarmSelected/Bar/Label"), "<sprite=1>0/30");

    Select(6);
    Menu()->GetMenuFromContext(BuildingMenuContext::FarmBuild).As<HUDBuildingContextBuy>()->RequestBuildingUnlock();
    // The camera flies to the farm and the star flies out of the bar; then the farm is the player's.
    EXPECT_TRUE(RunUntil([&] { return static_cast<bool>(hub->PlayerModel->Buildings->GetBuildingByNodeId(6)); }));
    EXPECT_TRUE(hub->PlayerModel->Buildings->GetBuildingByNodeId(6));
    EXPECT_EQ(hub->PlayerModel->Resources->Get("s"), 6);
}

// With nothing to collect, a farm's or a habitat's Collect button wears the kit's grey, as a button with nothing to do
// does; a tap on it still collects, as any tap does, and it turns green again as soon as the store holds something.
TEST_F(BuildingMenusTest, AnEmptyStoresCollectButtonLooksGreyAndItsTapStillCollects) {
    OpenMap(Player(Record(1, 10, 1, Now() - 90 * 60) + "," + Record(5, 1, 0, Now() - 90 * 60)));
    for (const auto& [node, panel] :
         std::vector<std::pair<int, std::string>>{{5, "FarmSelected"}, {1, "HabitatSelected"}}) {
        Select(node);
        const auto collection =
            Menu()->GetTransform()->Find(panel)->Entity()->GetComponent<HUDBuildingResourceCollection>();
        collection->Collect();
        // Less than the building makes of one coin or one food.
        Velder::Time::SkipWallClock(20);
        RunFrames(1);
        const auto button = Menu()->GetTransform()->Find(panel + "/Collect")->Entity();
        const auto picture = [&] { return button->GetComponent<Image>()->OverrideSprite()->Name(); };
        const auto outline = [&] { return button->GetComponentInChildren<Label>()->Style().outlineColor; };
        ASSERT_EQ(Building(node)->GetCurrentResources(), 0) << panel;
        EXPECT_TRUE(collection->CollectButtonLooksEmpty()) << panel;
        EXPECT_EQ(picture(), "button_grey") << panel;
        EXPECT_EQ(outline(), *Color::Parse("#515159")) << panel;
        EXPECT_TRUE(button->GetComponent<ZarnButton>()->IsInteractable()) << panel;

        const auto stored = hub->PlayerModel->Buildings->GetBuildingByNodeId(node);
        const auto before = stored->TimestampLastResourceCollection;
        button->GetComponent<ZarnButton>()->onClick.Raise();
        EXPECT_GT(stored->TimestampLastResourceCollection, before) << panel << ": the tap collected";

        Velder::Time::SkipWallClock(node == 5 ? 120 : 600);
        RunFrames(1);
        ASSERT_GT(Building(node)->GetCurrentResources(), 0) << panel;
        EXPECT_FALSE(collection->CollectButtonLooksEmpty()) << panel;
        EXPECT_EQ(picture(), "button_green") << panel;
        EXPECT_EQ(outline(), *Color::Parse("#23611b")) << panel << ": the green button's own outline";
    }
}

TEST_F(BuildingMenusTest, PlacementModeShowsAnArrowOverEachCandidateAndSaysWhatToTapUntilItIsHidden) {
    OpenMap(Player(Record(1, 10, 1, Now()) + "," + Record(3, 10, 0, Now())));
    Map()->BuildingsManager->PrepareSelectionBuildings({1, 3}, {});
    RunFrames(1);
    EXPECT_EQ(ShownPanel(), "");
    EXPECT_EQ(Arrows(), 2);
    EXPECT_TRUE(PlacementHintShown());
    EXPECT_EQ(Text("PlacementHint"), "Tap a habitat with an arrow to house your dragon.");
    Map()->BuildingsManager->ResetPlacementMode();
    RunFrames(1);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_FALSE(Menu()->Entity()->IsActiveSelf());

    // A building's own menu, opened after a placement, has no hint over it.
    Map()->BuildingsManager->PrepareSelectionBuildings({1, 3}, {});
    RunFrames(1);
    Map()->BuildingsManager->ResetPlacementMode();
    Select(1);
    EXPECT_EQ(ShownPanel(), "HabitatSelected");
    EXPECT_FALSE(PlacementHintShown());
}

TEST_F(BuildingMenusTest, PlacementArrowsFollowTheirBuildingsWhenTheCameraPans) {
    OpenMap(Player(Record(1, 10, 1, Now()) + "," + Record(3, 10, 0, Now())));
    Map()->BuildingsManager->PrepareSelectionBuildings({1, 3}, {});
    RunFrames(1);
    const Ref<BaseCameraController> controller = Map()->CameraManager->CurrentCamera();
    const Vector2 canvas = Menu()->GetComponent<RectTransform>()->Size();
    const auto arrows = [&] {
        std::vector<Vector3> at;
        for (const auto& child : Menu()->GetTransform()->Children()) {
            if (child->Entity()->Name() == "SelectionArrow(Clone)") {
                at.push_back(child->LocalPosition());
            }
        }
        return at;
    };
    const auto seen = [&] {
        return controller->Camera()->WorldToViewportPoint(Building(1)->GetTransform()->Position());
    };
    const std::vector<Vector3> before = arrows();
    const Vector3 from = seen();
    ASSERT_EQ(before.size(), 2u);
    controller->DoPan({40, 25});
    RunFrames(1);
    const Vector3 to = seen();
    ASSERT_GT(std::abs(to.x - from.x) + std::abs(to.y - from.y), 0.01f);
    // The map's camera is orthographic, so a pan moves every building by the same share of the screen.
    const std::vector<Vector3> after = arrows();
    ASSERT_EQ(after.size(), 2u);
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].x - before[i].x, (to.x - from.x) * canvas.x, 0.5f) << i;
        EXPECT_NEAR(after[i].y - before[i].y, (to.y - from.y) * canvas.y, 0.5f) << i;
    }
}

// A placement arrow stands over its habitat's picture, its tip on the top of what the picture shows, whatever the
// habitat, the shape of the screen and how close the map stands: a tap just under the tip reaches that habitat, and
// the arrow covers none of it. It had stood inside the picture, on the electric habitat's yellow bolt where the map
// flies close upright; then at the top of the picture's box, whose empty margin reaches over the habitat behind, so
// that over a volcano the arrow stood on the volcano behind and a tap under it reached that one. A habitat of the front
// row, with another right behind it, has its arrow point up at it from the ground in front: over its top the arrow
// stood over the habitat behind and seemed to point at that one.
TEST_F(BuildingMenusTest, APlacementArrowPointsAtWhatItsHabitatsPictureShowsAndOverNoneBehindAtEveryShapeAndZoom) {
    // Each habitat of the back and front rows of the three islands, and the one right behind it, if any.
    const std::vector<std::pair<int, int>> nodes = {{1, 0}, {2, 0}, {7, 0}, {8, 0},  {12, 0},  {13, 0},
                                                    {3, 1}, {4, 2}, {9, 7}, {10, 8}, {14, 12}, {15, 13}};
    OpenMap(Player(Record(1, 10, 0, Now()) + "," + Record(2, 20, 0, Now()) + "," + Record(7, 30, 0, Now()) + "," +
                   Record(8, 40, 0, Now()) + "," + Record(12, 50, 0, Now()) + "," + Record(13, 60, 0, Now()) + "," +
                   Record(3, 10, 0, Now()) + "," + Record(4, 20, 0, Now()) + "," + Record(9, 30, 0, Now()) + "," +
                   Record(10, 40, 0, Now()) + "," + Record(14, 50, 0, Now()) + "," + Record(15, 60, 0, Now())));
    const Ref<PanZoomRotateCameraController> controller =
        Map()->CameraManager->CurrentCamera().As<PanZoomRotateCameraController>();
    ASSERT_TRUE(controller);
    // The node of the building that a tap at a point of the screen reaches, 0 for none.
    const auto reached = [](Vector2 point) {
        const std::vector<RaycastResult> hits = EventSystem::Current()->RaycastAll(point);
        const Ref<BaseBuilding> building =
            hits.empty() || !hits.front().entity
                ? nullptr
                : Ref<VelderEntity>(hits.front().entity)->GetComponentInParent<BaseBuilding>();
        return building ? building->NodeId() : 0;
    };
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{
             {1280, 720}, {2560, 1080}, {1024, 768}, {900, 900}, {720, 1280}, {1080, 2340}, {1536, 2048}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        for (const float zoom : {1.f, controller->MinZoom()}) {
            controller->DoZoom(zoom / controller->AccumZoom(), Screen::Size() / 2, false);
            for (const auto& [node, behind] : nodes) {
                // Over the habitat, wherever the map stands.
                PanZoomRotationCameraControllerTileMapExtension::CenterCameraOnPosition(
                    controller, Building(node)->GetTransform()->Position());
                Map()->BuildingsManager->PrepareSelectionBuildings({node}, {});
                RunFrames(1);
                Ref<VelderEntity> arrow;
                for (const auto& child : Menu()->GetTransform()->Children()) {
                    if (child->Entity()->Name() == "SelectionArrow(Clone)") {
                        arrow = child->Entity();
                    }
                }
                ASSERT_TRUE(arrow);
                const Rect pointer = Testing::DrawnUiArea(arrow);
                const std::string at =
                    Format("node {0} at {1}x{2}, zoom {3}: the arrow {4} to {5}, {6} to {7}", node, width, height, zoom,
                           pointer.x, pointer.XMax(), pointer.y, pointer.YMax());
                // The arrow's picture, square, draws its tip 9 of its 128 pixels from its foot: at its bottom where it
                // points down, at its top where it points up.
                const bool up = behind != 0;
                const float tip = up ? pointer.YMax() - pointer.height * 9 / 128 : pointer.y + pointer.height * 9 / 128;
                EXPECT_EQ(reached({pointer.Center().x, up ? tip + 2 : tip - 2}), node)
                    << "a tap beyond the tip, " << at;
                // Nothing of the habitat's drawing stands under the arrow, nor far under its tip, and nothing of the
                // one behind it.
                const float bodyFrom = up ? pointer.y + 1 : tip + 1;
                const float bodyTo = up ? tip - 1 : pointer.YMax() - 1;
                int covered = 0;
                int coveredBehind = 0;
                for (int across = 0; across <= 4; ++across) {
                    for (int along = 0; along <= 4; ++along) {
                        const int under = reached({pointer.x + pointer.width * static_cast<float>(across) / 4,
                                                   bodyFrom + (bodyTo - bodyFrom) * static_cast<float>(along) / 4});
                        covered += under == node;
                        coveredBehind += behind != 0 && under == behind;
                    }
                }
                EXPECT_EQ(covered, 0) << "the arrow covers the habitat, " << at;
                EXPECT_EQ(coveredBehind, 0) << "the arrow covers the habitat behind, " << at;
                Map()->BuildingsManager->ResetPlacementMode();
                RunFrames(1);
            }
        }
    }
    Screen::SetResolution(1280, 720);
}

TEST_F(BuildingMenusTest, MovingADragonWithAnotherHomeForItAsksWhichOne) {
    OpenMap(Player(Record(1, 10, 1, Now()) + "," + Record(3, 10, 0, Now())));
    Select(1);
    Menu()->GetMenuFromContext(BuildingMenuContext::HabitatSelected).As<HUDBuildingActiveHabitat>()->MoveDragon();
    RunSeconds(2);
    EXPECT_EQ(Arrows(), 2);
    Building(3)->OnClicked();
    RunFrames(1);
    EXPECT_EQ(hub->PlayerModel->Buildings->GetBuildingByNodeId(3)->AssignedDragon, 1);
    EXPECT_EQ(hub->PlayerModel->Buildings->GetBuildingByNodeId(1)->AssignedDragon, 0);
    EXPECT_EQ(ShownPanel(), "HabitatSelected");
}

// The new home that the player taps for a moved dragon is selected where it stands: the view of the homes on offer
// keeps each above the menu that opens for the one chosen, the islet's bubbles above them where that leaves room, and
// the selection moves it no more, at every shape.
TEST_F(BuildingMenusTest, AMovedDragonsNewHomeOpensItsMenuWithTheViewKeptStill) {
    // Coral, of fire and water, in a fire habitat beside an empty water one, with eggs ready in the hatchery and the
    // breeding ground: the homes are shown with the bubbles of the islet above them.
    std::string player = Player(Record(3, 10, 7, Now()) + "," + Record(4, 20, 0, Now()),
                                R"(, "hatching": {"dragonHatchingId": 2, "hatchingFinishTimestamp": 1},
                                   "breeding": {"dragonBreedingId": 3, "breedingFinishTimestamp": 1,
                                                "dragonBreedingParentLeftId": 1, "dragonBreedingParentRightId": 2})");
    const std::string dragons = R"("dragons": [{"id": 1, "level": 1}, {"id": 2, "level": 1}, {"id": 3, "level": 1}])";
    player.replace(player.find(dragons), dragons.size(),
                   R"("dragons": [{"id": 1, "level": 1}, {"id": 7, "level": 1}])");
    OpenMap(player);
    const Ref<Transform> view = Map()->CameraManager->CurrentCamera()->GetTransform();
    int home = 3;
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{
             {1280, 720}, {2560, 1080}, {900, 900}, {720, 1280}, {1080, 2340}, {1536, 2048}}) {
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        Screen::SetResolution(width, height);
        RunFrames(2);
        const int other = home == 3 ? 4 : 3;
        Select(home);
        Menu()->GetMenuFromContext(BuildingMenuContext::HabitatSelected).As<HUDBuildingActiveHabitat>()->MoveDragon();
        RunSeconds(2);
        ASSERT_EQ(Arrows(), 2) << shape;
        const Vector3 chosenFrom = view->Position();
        Building(other)->OnClicked();
        RunSeconds(1);
        EXPECT_EQ(hub->PlayerModel->Buildings->GetBuildingByNodeId(other)->AssignedDragon, 7) << shape;
        EXPECT_EQ(ShownPanel(), "HabitatSelected") << shape;
        EXPECT_EQ(Menu()->GetMenuFromContext(BuildingMenuContext::HabitatSelected)->_buildingInstance, Building(other))
            << shape;
        EXPECT_EQ(view->Position(), chosenFrom) << shape;
        home = other;
    }
}

// The menu closed while the camera flies to the homes on offer, by the back key or a tap elsewhere, gives the move up:
// no choice comes once the camera stands still, and the dragon stays where it lives.
TEST_F(BuildingMenusTest, AMoveWhoseMenuClosesDuringTheFlightAsksForNoHome) {
    OpenMap(Player(Record(1, 10, 1, Now()) + "," + Record(3, 10, 0, Now())));
    Select(1);
    Menu()->GetMenuFromContext(BuildingMenuContext::HabitatSelected).As<HUDBuildingActiveHabitat>()->MoveDragon();
    RunFrames(5);
    Map()->BuildingsManager->DeselectBuilding();
    RunSeconds(2);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(hub->PlayerModel->Buildings->GetBuildingByNodeId(1)->AssignedDragon, 1);
}

// Another dragon's habitat tapped while the camera flies opens the same kind of menu, for that habitat: the move of
// the first dragon is given up, and the homes on offer for it are never offered to the second.
TEST_F(BuildingMenusTest, AMoveGivenUpForAnotherDragonsMenuDuringTheFlightAsksForNoHome) {
    OpenMap(Player(Record(1, 10, 1, Now()) + "," + Record(3, 10, 0, Now()) + "," + Record(2, 20, 2, Now())));
    Select(1);
    Menu()->GetMenuFromContext(BuildingMenuContext::HabitatSelected).As<HUDBuildingActiveHabitat>()->MoveDragon();
    RunFrames(5);
    Select(2);
    ASSERT_EQ(ShownPanel(), "HabitatSelected");
    RunSeconds(2);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(hub->PlayerModel->Buildings->GetBuildingByNodeId(1)->AssignedDragon, 1);
    EXPECT_EQ(hub->PlayerModel->Buildings->GetBuildingByNodeId(2)->AssignedDragon, 2);
}

TEST_F(BuildingMenusTest, MovingADragonWithNoOtherHomeYetFliesToAHabitatThatCouldBeBuiltForIt) {
    OpenMap(Player(Record(1, 10, 1, Now())));
    const std::vector<int> unlockable = Map()->FindUnlockableBuildingsForDragon(1);
    ASSERT_FALSE(unlockable.empty());
    ASSERT_EQ(Map()->FindAllocationsForDragon(1, true), std::vector<int>{1});
    Select(1);
    Menu()->GetMenuFromContext(BuildingMenuContext::HabitatSelected).As<HUDBuildingActiveHabitat>()->MoveDragon();
    RunSeconds(2);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_FALSE(FindObjectOfType<MoveDragonsInfoPopup>());
    // The camera ends over one of them, of several never over the last: in the middle across, and in the middle or
    // lower, where the focus keeps the bubbles of the home island's islet clear of the top bar.
    const Ref<Camera> camera = Map()->CameraManager->CurrentCamera()->Camera();
    std::vector<int> centred;
    for (const int node : unlockable) {
        const Vector3 seen = camera->WorldToViewportPoint(Building(node)->GetTransform()->Position());
        if (std::abs(seen.x - 0.5f) < 0.02f && seen.y > 0.2f && seen.y < 0.52f) {
            centred.push_back(node);
        }
    }
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_TRUE(unlockable.size() == 1 || centred.front() != unlockable.back());
}

// With every fire habitat built and home to a dragon, Ember's Move has nowhere to go: the popup says so, where the
// hatchery's advice to move another dragon away or build a new habitat would send the player back to the same button.
TEST_F(BuildingMenusTest, MovingADragonThatNoOtherHabitatCanTakeSaysItStaysWhereItIs) {
    std::string player =
        Player(Record(1, 10, 1, Now()) + "," + Record(3, 11, 7, Now()) + "," + Record(17, 12, 8, Now()));
    const std::string dragons = R"("dragons": [{"id": 1, "level": 1}, {"id": 2, "level": 1}, {"id": 3, "level": 1}])";
    player.replace(player.find(dragons), dragons.size(),
                   R"("dragons": [{"id": 1, "level": 1}, {"id": 7, "level": 1}, {"id": 8, "level": 1}])");
    OpenMap(player);
    Select(1);
    Menu()->GetMenuFromContext(BuildingMenuContext::HabitatSelected).As<HUDBuildingActiveHabitat>()->MoveDragon();
    RunFrames(30);
    const Ref<MoveDragonsInfoPopup> popup = FindObjectOfType<MoveDragonsInfoPopup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->GetTransform()->Find("Frame/Content/Description")->Entity()->GetComponent<Label>()->Text(),
              "No other habitat of its elements is empty, and the open islands have no place left to build one. A "
              "dragon can only move into an empty habitat.");
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(hub->PlayerModel->Buildings->GetBuildingByNodeId(1)->AssignedDragon, 1);
}

TEST_F(BuildingMenusTest, TheMenuLeavesTheBuildingItOpensForInView) {
    OpenMap(Player(Record(1, 10, 1, Now()) + "," + Record(3, 10, 0, Now())));
    const Ref<BaseCameraController> controller = Map()->CameraManager->CurrentCamera();
    const Ref<Camera> camera = controller->Camera();
    const Vector3 habitat = Building(1)->GetTransform()->Position();
    const auto height = [&] { return camera->WorldToViewportPoint(habitat).y; };

    // In the middle of the screen the habitat stands clear of the menu, and the camera stays.
    PanZoomRotationCameraControllerTileMapExtension::CenterCameraOnPosition(controller, habitat);
    const Vector3 centred = controller->GetTransform()->Position();
    Select(1);
    RunSeconds(1);
    EXPECT_EQ(controller->GetTransform()->Position(), centred);

    // Low on the screen, where the menu rises, the camera pans until the habitat stands above the menu's top. Zoomed
    // in, as a player looking at one building is, so that the pan's far limit lets it come that low.
    Map()->BuildingsManager->DeselectBuilding();
    controller->DoZoom(0.6f, Screen::Size() / 2, false);
    for (int step = 0; step < 100 && height() > 0.15f; ++step) {
        controller->DoPan({0, -10});
    }
    ASSERT_LT(height(), 0.2f);
    Select(1);
    RunSeconds(1);
    const auto panel = Menu()->GetMenuFromContext(BuildingMenuContext::HabitatSelected)->GetComponent<RectTransform>();
    EXPECT_GT(height(), panel->OffsetMax().y / Menu()->GetComponent<RectTransform>()->Size().y + 0.1f);
}

// The view that a menu had pan up comes back down as the menu closes, however it closes: by itself, through "Dragon"
// once the dragon's page has closed, or after the menu of another building that stood clear of its menu where the view
// was. A view that the player moved while the menu was open stays where the player left it.
TEST_F(BuildingMenusTest, TheViewThatTheMenuRaisedComesBackDownAsTheMenuCloses) {
    OpenMap(Player(Record(1, 10, 1, Now()) + "," + Record(3, 10, 0, Now())));
    const Ref<BaseCameraController> controller = Map()->CameraManager->CurrentCamera();
    const Ref<Camera> camera = controller->Camera();
    const Vector3 habitat = Building(1)->GetTransform()->Position();
    controller->DoZoom(0.6f, Screen::Size() / 2, false);
    for (int step = 0; step < 100 && camera->WorldToViewportPoint(habitat).y > 0.15f; ++step) {
        controller->DoPan({0, -10});
    }
    const Vector3 low = camera->GetTransform()->Position();
    const auto stack = Tessaro::Dependency::Services::Resolve<Tessaro::GUIControl::UIStackController>();
    struct Closing {
        const char* name;
        std::function<void()> close;
        bool moved = false;
    };
    const std::vector<Closing> closings = {
        {"closed", [&] { Map()->BuildingsManager->DeselectBuilding(); }},
        {"\"Dragon\", and its page closed",
         [&] {
             Menu()
                 ->GetMenuFromContext(BuildingMenuContext::HabitatSelected)
                 .As<HUDBuildingActiveHabitat>()
                 ->GotoDetailView();
             RunSeconds(1);
             ASSERT_FALSE(Menu()->ShowsMenu());
             ASSERT_GT(stack->Count(), 0);
             stack->PopImmediate();
         }},
        {"the next habitat's menu, then closed",
         [&] {
             Select(3);
             RunSeconds(1);
             ASSERT_TRUE(Menu()->ShowsMenu());
             EXPECT_GT(Vector3::Distance(camera->GetTransform()->Position(), low), 0.1f) << "down under the menu";
             Map()->BuildingsManager->DeselectBuilding();
         }},
        {"moved by the player, then closed",
         [&] {
             controller->DoPan({0, 10});
             Map()->BuildingsManager->DeselectBuilding();
         },
         true},
    };
    for (const Closing& closing : closings) {
        SCOPED_TRACE(closing.name);
        camera->GetTransform()->SetPosition(low);
        RunFrames(1);
        Select(1);
        RunSeconds(1);
        ASSERT_GT(Vector3::Distance(camera->GetTransform()->Position(), low), 0.1f) << "the menu raised the view";
        closing.close();
        const Vector3 left = camera->GetTransform()->Position();
        RunSeconds(1);
        if (closing.moved) {
            EXPECT_EQ(camera->GetTransform()->Position(), left);
        } else {
            EXPECT_LT(Vector3::Distance(camera->GetTransform()->Position(), low), 0.001f);
        }
    }
}

class UpgradeSliderTest : public Testing::EngineTest {};

TEST_F(UpgradeSliderTest, ItShowsOnlyAProgressFromNothingToAll) {
    const auto widget = Spawn(R"(
UpgradeSliderController: { _text: Text, _slider: Bar }
children:
  Text: { Label: {} }
  Bar: { Slider: {} }
)")
                            ->GetComponent<UpgradeSliderController>();
    widget->Init();
    EXPECT_FALSE(widget->Entity()->IsActiveSelf());
    widget->UpdateProgress(0.999f);
    EXPECT_TRUE(widget->Entity()->IsActiveSelf());
    EXPECT_EQ(Extension::GetChildRecursive(Ref<VelderEntity>(widget->Entity()), "Text")->GetComponent<Label>()->Text(),
              "99%");
    widget->UpdateRemainingTime(30, 120);
    EXPECT_FLOAT_EQ(
        Extension::GetChildRecursive(Ref<VelderEntity>(widget->Entity()), "Bar")->GetComponent<Slider>()->Value(),
        0.75f);
    for (const float outside : {1.2f, -0.1f}) {
        widget->UpdateProgress(outside);
        EXPECT_FALSE(widget->Entity()->IsActiveSelf()) << outside;
    }
    widget->UpdateRemainingTime(0, 0);
    EXPECT_FALSE(widget->Entity()->IsActiveSelf());
}

} // namespace

namespace {

// The settings open over the map with no building's menu left under them, at the first tap and at later ones alike.
TEST_F(BuildingMenusTest, TheSettingsButtonDeselectsTheBuildingEachTimeItOpensTheSettings) {
    OpenMap(Player(Record(1, 10, 1, Now())));
    const Ref<HUDSettingsButton> button =
        Map()->HUDTileMap->GetTransform()->Find("Buttons/SettingsButton")->Entity()->GetComponent<HUDSettingsButton>();
    ASSERT_TRUE(button);
    const auto stack = Tessaro::Dependency::Services::Resolve<Tessaro::GUIControl::UIStackController>();
    for (int use = 0; use < 2; ++use) {
        Select(1);
        ASSERT_TRUE(Menu()->Entity()->IsActiveSelf()) << use;
        button->OnClick();
        RunFrames(30);
        EXPECT_FALSE(Menu()->Entity()->IsActiveSelf()) << use;
        EXPECT_TRUE(stack->IsStacked<SettingsController>()) << use;
        EXPECT_EQ(stack->Count(), 1) << use;
        stack->PopImmediate();
        RunFrames(2);
    }
}

// The settings are made on the first tap and shown again at every later one, however they were closed, as they
// were last set and in the language of the moment; they go with their button.
TEST_F(BuildingMenusTest, TheSettingsAreMadeOnceAndShowAgainAsLastSetInTheLanguageOfTheMoment) {
    OpenMap(Player(Record(1, 10, 1, Now())));
    const Ref<HUDSettingsButton> button =
        Map()->HUDTileMap->GetTransform()->Find("Buttons/SettingsButton")->Entity()->GetComponent<HUDSettingsButton>();
    const auto stack = Tessaro::Dependency::Services::Resolve<Tessaro::GUIControl::UIStackController>();
    const auto open = [&] {
        button->OnClick();
        RunFrames(30);
        return TopView().As<SettingsController>();
    };
    const auto text = [](const Ref<SettingsController>& settings, const char* path) {
        return settings->GetTransform()->Find(path)->Entity()->GetComponent<Label>()->Text();
    };
    const auto shows = [](const Ref<SettingsController>& settings, const char* path) {
        return settings->GetTransform()->Find(path)->Entity()->GetComponent<Image>()->IsEnabled();
    };
    const auto languages = Tessaro::Dependency::Services::Resolve<Tessaro::Locale::ILocalizationManager>();

    const Ref<SettingsController> settings = open();
    ASSERT_TRUE(settings);
    const std::string english = text(settings, "Frame/Ribbon/Title");
    const std::string englishInfo = text(settings, "Frame/Content/Info");
    settings->OnMusicToggled();
    const bool music = hub->PlayerModel->IsMusicActive;
    EXPECT_EQ(shows(settings, "Frame/Content/Music/Switch/On"), music);
    settings->OnExitClicked();
    RunFrames(30);
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_TRUE(Map()->HUDTileMap->Entity()->IsActiveSelf());

    languages->SetCurrentLanguage("es");
    EXPECT_EQ(open(), settings);
    EXPECT_EQ(shows(settings, "Frame/Content/Music/Switch/On"), music);
    EXPECT_NE(shows(settings, "Frame/Content/Music/Switch/Off"), music);
    EXPECT_NE(text(settings, "Frame/Ribbon/Title"), english);
    EXPECT_NE(text(settings, "Frame/Content/Info"), englishInfo);
    languages->SetCurrentLanguage(Tessaro::Locale::Localization::EnglishIdentifier);
    stack->Pop();
    RunFrames(30);
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_EQ(open(), settings);
    EXPECT_EQ(text(settings, "Frame/Ribbon/Title"), english);
    stack->PopImmediate();
    RunFrames(2);

    Destroy(Map()->HUDTileMap->Entity());
    RunFrames(2);
    EXPECT_FALSE(settings->Entity());
}

} // namespace

#include "engine/render/renderers/sprite_renderer.h"
#include "engine/scene/velder_entity.h"
#include "framework/collections/extensions/velder_entity_extension.h"
#include "framework/core/dependency/services.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/breeding/breeding_model.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"
#include "game/meta/dragons/hatching/hatching_events.h"
#include "game/meta/dragons/hatching/hatching_model.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/tooltips/breeding_tooltip_controller.h"
#include "game/meta/dragons/tooltips/hatching_tooltip_controller.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/buildings/breeding_building.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/buildings/hatching_building.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/model/player_model.h"

#include "core_map_fixture.h"

#include <fmt/core.h>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
namespace Extension = Tessaro::Base::VelderEntityExtension;

namespace {

class TimerBuildingsTest : public Testing::CoreMapTest {
protected:
    /// An egg of dragon 3 in the hatchery, and another on its way in the breeding building.
    void OpenMapWithTimers() {
        OpenMap(Player("", fmt::format(R"(, "hatching": {{"dragonHatchingId": 3, "hatchingFinishTimestamp": {}}},
            "breeding": {{"dragonBreedingId": 3, "breedingFinishTimestamp": {}, "dragonBreedingParentLeftId": 1,
                          "dragonBreedingParentRightId": 2}})",
                                       Now() + 600, Now() + 65)));
    }
    static Ref<VelderEntity> Find(const std::string& name) { return VelderEntity::Find(name); }
    Ref<UIStackController> Stack() const { return Services::Resolve<UIStackController>(); }
};

TEST_F(TimerBuildingsTest, TimersRunningAtTheStartShowTheEggAndTheirTooltips) {
    OpenMapWithTimers();
    const Ref<VelderEntity> hatchery = Find("i01_Hatchery");
    const Ref<VelderEntity> egg = Find("i01_Hatchery/Egg");
    ASSERT_TRUE(egg);
    EXPECT_TRUE(egg->IsActiveSelf());
    EXPECT_TRUE(egg->GetComponent<SpriteRenderer>()->sprite);
    EXPECT_TRUE(hatchery->GetComponentInChildren<HatchingTooltipController>());
    EXPECT_TRUE(Find("i01_Breeding")->GetComponentInChildren<BreedingTooltipController>());

    // Once the egg is collected the hatchery is bare again.
    Services::Resolve<Tessaro::ScriptEvents::IEventDispatcher>()->Raise(HatchingCollectedEvent{3});
    RunFrames(1);
    EXPECT_FALSE(egg->IsActiveSelf());
    EXPECT_FALSE(hatchery->GetComponentInChildren<HatchingTooltipController>());
}

TEST_F(TimerBuildingsTest, EmptyTimersShowNoEggAndNoTooltip) {
    OpenMap(Player(""));
    EXPECT_FALSE(Extension::GetChildRecursive(Find("i01_Hatchery"), "Egg")->IsActiveSelf());
    EXPECT_FALSE(Find("i01_Hatchery")->GetComponentInChildren<HatchingTooltipController>());
    EXPECT_FALSE(Find("i01_Breeding")->GetComponentInChildren<BreedingTooltipController>());
}

TEST_F(TimerBuildingsTest, WhileADragonsHomeIsPickedTheHatcheryAndBreedingBuildingIgnoreTaps) {
    OpenMapWithTimers();
    const auto hatchery = Find("i01_Hatchery")->GetComponent<HatchingBuilding>();
    const auto breeding = Find("i01_Breeding")->GetComponent<BreedingBuilding>();
    Map()->BuildingsManager->PrepareSelectionBuildings({1}, {});
    hatchery->OnClicked();
    breeding->OnClicked();
    RunFrames(2);
    EXPECT_FALSE(Stack()->IsStacked<ScreenControllerHatchingView>());
    EXPECT_FALSE(Stack()->IsStacked<ScreenControllerBreedingView>());
    EXPECT_FALSE(hub->PlayerModel->Hatching->BatchShown);

    Map()->BuildingsManager->ResetPlacementMode();
    hatchery->OnClicked();
    RunFrames(2);
    EXPECT_TRUE(Stack()->IsStacked<ScreenControllerHatchingView>());
    EXPECT_TRUE(hub->PlayerModel->Hatching->BatchShown);
}

TEST_F(TimerBuildingsTest, TheBreedingBuildingOpensItsScreenOnlyOnce) {
    OpenMapWithTimers();
    const auto breeding = Find("i01_Breeding")->GetComponent<BreedingBuilding>();
    breeding->OnClicked();
    RunFrames(2);
    EXPECT_TRUE(Stack()->IsStacked<ScreenControllerBreedingView>());
    EXPECT_TRUE(hub->PlayerModel->Breeding->BatchShown);
    // A second tap while the screen is open changes nothing, not even the badge.
    hub->PlayerModel->Breeding->ResetBatch();
    breeding->OnClicked();
    RunFrames(2);
    EXPECT_FALSE(hub->PlayerModel->Breeding->BatchShown);
}

} // namespace

#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/render/camera.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/widgets/button.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/hatching/hatching_model.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/popups/dragon_name_popup.h"
#include "game/meta/dragons/widgets/speed_up_button.h"
#include "game/meta/economy/popups/store_popup.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/resource_bar_component.h"
#include "game/meta/map/buildings/base_building.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/camera/pan_zoom_rotate_camera_controller.h"
#include "game/meta/map/dragons_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"

#include "core_map_fixture.h"

#include <fmt/core.h>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using HatchState = HatchingModel::HatchingStateEnum;

namespace {

class HatcheryOnTheMapTest : public Testing::CoreMapTest {
protected:
    /// The dragons map with an egg of `dragonId` in the hatchery, ready when `secondsLeft` is not above 0.
    void OpenWithEgg(int dragonId, long long secondsLeft, const std::string& buildings = "") {
        OpenMap(
            Player(buildings, fmt::format(R"(, "hatching": {{"dragonHatchingId": {}, "hatchingFinishTimestamp": {}}})",
                                          dragonId, Now() + secondsLeft)));
    }

    Ref<ScreenControllerHatchingView> OpenHatchery() {
        const Ref<ScreenControllerHatchingView> screen = PopupCreationUtils::CreateHatchingScreen();
        screen->Init(hub, Services::Resolve<Tessaro::Locale::Localization>());
        RunFrames(3);
        return screen;
    }

    static Ref<SpeedUpButton> ButtonOf(const Ref<ScreenControllerHatchingView>& screen) {
        return screen->Entity()->GetComponentInChildren<SpeedUpButton>(true);
    }

    int Coins() const { return hub->PlayerModel->Resources->Get("c"); }
    HatchState Hatchery() const { return hub->HatchingManager->HatchingState(); }
};

TEST_F(HatcheryOnTheMapTest, ATapWhileADuplicateEggFlashesDoesNotCollectItAgain) {
    // Dragon 1 is owned already: its egg pays 40 coins.
    OpenWithEgg(1, -1);
    const int before = Coins();
    const Ref<SpeedUpButton> button = ButtonOf(OpenHatchery());
    ASSERT_TRUE(button);
    button->ClickButton();
    RunFrames(5);
    button->ClickButton();
    RunSeconds(2);
    EXPECT_EQ(Coins(), before + 40);
    EXPECT_EQ(Hatchery(), HatchState::EMPTY);
}

TEST_F(HatcheryOnTheMapTest, AnEggThatHatchesUnderTheShopIsOfferedOpenWhenTheShopCloses) {
    OpenWithEgg(1, 600);
    const Ref<ScreenControllerHatchingView> screen = OpenHatchery();
    const Ref<SpeedUpButton> button = ButtonOf(screen);
    ASSERT_EQ(button->State(), SpeedUpButton::SpeedUpButtonState::SPEED_UP);

    PopupCreationUtils::CreateStorePopup()->Init(hub, Services::Resolve<UIStackController>(),
                                                 Services::Resolve<Tessaro::Locale::Localization>(), nullptr);
    RunSeconds(1);
    hub->HatchingManager->SpeedUpHatching();
    RunSeconds(1);
    Services::Resolve<UIStackController>()->Pop();
    RunSeconds(1);

    // Back on top, the screen shows the ready egg: its button opens it for nothing, and the pedestal has risen.
    EXPECT_EQ(Hatchery(), HatchState::PENDING_TO_COLLECT);
    EXPECT_EQ(button->State(), SpeedUpButton::SpeedUpButtonState::DEFAULT);
    const int before = Coins();
    button->ClickButton();
    RunSeconds(2);
    EXPECT_EQ(Coins(), before + 40);
}

TEST_F(HatcheryOnTheMapTest, ANewDragonMovesIntoItsChosenHabitatWhenItsEggIsCollected) {
    // Dragon 7 (water and fire) is new; the fire habitat at node 1 is built and empty.
    OpenWithEgg(7, -1, Record(1, 10, 0, Now()));
    const Ref<MapCoreManager> map = Map();
    map->ShowPlacementsAndHatch({1});
    map->OnSelectedPlacement(1);
    for (int second = 0; second < 30 && !map->IsDragonObtained(7); ++second) {
        RunSeconds(1);
    }
    ASSERT_TRUE(map->IsDragonObtained(7));

    // The panel that presents the dragon is still up: the habitat's record holds the dragon before the map shows it.
    const Ref<BaseBuilding> home = map->BuildingsManager->GetBuildingForDragon(7);
    ASSERT_TRUE(home);
    EXPECT_EQ(home->NodeId(), 1);

    map->HatchDragon(7);
    EXPECT_EQ(map->BuildingsManager->GetBuildingForDragon(7)->NodeId(), 1);
    EXPECT_TRUE(map->DragonsManager->GetDragonInstance(7));
}

// Opening an egg is one sequence, which runs only on a hatchery in front. The shop that the coins open would hide the
// hatchery and stop the cinematic halfway, leaving it with neither its back button nor a way on: so the coins open no
// shop once the egg opens, and an egg tapped as the shop is on its way waits for it to close.
TEST_F(HatcheryOnTheMapTest, TheShopAndANewDragonsCinematicNeverRunTogether) {
    for (const bool shopFirst : {false, true}) {
        SCOPED_TRACE(shopFirst ? "the shop first" : "the egg first");
        std::string player = Player(
            "", fmt::format(R"(, "hatching": {{"dragonHatchingId": 7, "hatchingFinishTimestamp": {}}})", Now() - 1));
        // Past the story map's lessons too: its welcome would stand over the hatchery and take the taps on the coins.
        const std::string done = "[20, 21, 22]";
        player.replace(player.find(done), done.size(), "[1, 2, 3, 4, 5, 6, 20, 21, 22]");
        OpenNarrativeMap(player);
        const Ref<ScreenControllerHatchingView> screen = OpenHatchery();
        const Ref<UIStackController> stack = Services::Resolve<UIStackController>();
        const Ref<Button> plus = screen->Entity()
                                     ->GetComponentInChildren<ResourceBarComponent>(true)
                                     ->Entity()
                                     ->GetComponentInChildren<Button>(true);
        ASSERT_TRUE(plus);
        const auto tapThePlus = [&] {
            InputQueue& input = Input::Queue();
            input.MoveMouse(RectTransformUtility::ScreenRect(*RectTransform::Of(plus->Entity())).Center());
            input.SetMouseButton(0, true);
            input.SetMouseButton(0, false);
            while (!input.IsDrained()) {
                RunFrames(1);
            }
        };
        if (shopFirst) {
            tapThePlus();
            ButtonOf(screen)->ClickButton();
            RunSeconds(1);
            ASSERT_TRUE(FindObjectOfType<StorePopup>());
            stack->Pop();
            RunSeconds(1);
            ASSERT_EQ(stack->Top()->Controller.Get(), screen.Get());
            EXPECT_EQ(Hatchery(), HatchState::PENDING_TO_COLLECT);
            ButtonOf(screen)->ClickButton();
        } else {
            ButtonOf(screen)->ClickButton();
            RunFrames(1);
            tapThePlus();
            RunSeconds(1);
            EXPECT_FALSE(FindObjectOfType<StorePopup>(true));
        }
        for (int second = 0; second < 20 && Hatchery() != HatchState::EMPTY; ++second) {
            RunSeconds(1);
        }
        EXPECT_EQ(Hatchery(), HatchState::EMPTY) << "the cinematic did not reach its end";
        EXPECT_TRUE(hub->MapManager->IsDragonObtained(7));
    }
}

// The focus on a newly hatched dragon comes close, with the islands' names cut at the screen's edges and the HUD's
// counters over the island: once the dragon is named, or without a name to give once the focus is over, the story map
// flies back to where the player had left its camera.
TEST_F(HatcheryOnTheMapTest, TheStoryMapGivesTheViewBackAfterAHatchedDragonsFocus) {
    for (const bool naming : {true, false}) {
        SCOPED_TRACE(naming ? "named" : "no naming");
        OpenNarrativeMap(Player(""));
        const Ref<Camera> camera = hub->MapManager->CameraManager->CurrentCamera()->Camera();
        const Ref<Transform> lens = camera->GetTransform();
        lens->SetPosition(lens->Position() + Vector3(1.5f, 0, 0.5f));
        const Vector3 position = lens->Position();
        const float size = camera->orthographicSize;

        ASSERT_TRUE(hub->MapManager->ForceAddDragon(7));
        hub->MapManager->HatchDragon(7, naming);
        RunSeconds(4);
        const Ref<DragonNamePopup> popup = FindObjectOfType<DragonNamePopup>();
        EXPECT_EQ(static_cast<bool>(popup), naming);
        if (naming) {
            ASSERT_TRUE(popup);
            EXPECT_LT(camera->orthographicSize, size * 0.9f) << "the dragon is seen up close while it is named";
            RunSeconds(2);
            EXPECT_LT(camera->orthographicSize, size * 0.9f);
            popup->OnRename();
        }
        RunSeconds(1.5f);
        EXPECT_LT((lens->Position() - position).Magnitude(), 0.01f);
        EXPECT_NEAR(camera->orthographicSize, size, 0.01f);
    }
}

} // namespace

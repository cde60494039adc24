#include "engine/core/text/strings.h"
#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view_front.h"
#include "game/meta/dragons/detail/dragon_detail_view.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/hatching/hatching_model.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/popups/dragon_duplicated_popup.h"
#include "game/meta/dragons/popups/dragon_egg_obtained_popup.h"
#include "game/meta/dragons/widgets/speed_up_button.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/islands/islands_core_manager.h"
#include "game/meta/map/islands/islands_core_model.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/missions/managers/mission_core_manager.h"
#include "game/meta/missions/model/mission_model.h"
#include "game/meta/missions/model/mission_type_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/missions/popups/missions_core_popup.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/text/zarn_text_utils.h"
#include "host/dialog/dialogs.h"

#include "../buildings/core_map_fixture.h"

#include <fmt/core.h>

#include <string>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tab = BaseMissionsPopup::MissionTab;

namespace {

constexpr int kFrost = 4;
constexpr int kHalo = 5;
constexpr int kZap = 6;

class CoreMissionEggsTest : public Testing::CoreMapTest {
protected:
    /// A keeper of the dragons 1, 2, 3 and `more`, with these missions and this egg in the hatchery.
    static std::string Keeper(const std::string& more, const std::string& missions, int hatching) {
        std::string player = Player(
            "",
            fmt::format(R"(, "missions": [{}], "hatching": {{"dragonHatchingId": {}, "hatchingFinishTimestamp": {}}})",
                        missions, hatching, hatching > 0 ? Now() + 600 : 0));
        const std::string dragons = R"({"id": 3, "level": 1}])";
        player.replace(player.find(dragons), dragons.size(), R"({"id": 3, "level": 1})" + more + "]");
        return player;
    }

    static std::string Done(int id) {
        return fmt::format(R"({{"id": {}, "current_step": 1, "pending_progress": false, "new": false}})", id);
    }

    Ref<MissionModel> Mission(int id) const { return hub->PlayerModel->Missions->GetMissionById(id); }
    Ref<HatchingManager> Hatchery() const { return hub->HatchingManager; }

    void EmptyTheHatchery() const {
        hub->PlayerModel->Hatching->HatchingDragonId = HatchingModel::kDragonIdInvalid;
        hub->PlayerModel->Hatching->TimestampFinishHatching = HatchingModel::kTimestampInvalid;
    }

    Ref<MissionsCorePopup> OpenMissions() const {
        const Ref<MissionsCorePopup> popup = PopupCreationUtils::CreateMissionsCorePopup();
        popup->Init(hub, Services::Resolve<Tessaro::Locale::Localization>(), Services::Resolve<UIStackController>(),
                    Services::Resolve<Tessaro::ScriptEvents::IEventDispatcher>(), Tab::MISSIONS);
        return popup;
    }

    /// The title of the egg popup on top; empty when the top is no egg popup.
    static std::string EggPopupTitle() {
        const Ref<DragonEggObtainedPopup> popup = TopView().As<DragonEggObtainedPopup>();
        return popup ? popup->GetTransform()->Find("Frame/Ribbon/Title")->Entity()->GetComponent<Label>()->Text()
                     : std::string();
    }

    /// Opens the map for a keeper of six dragons with the first two islands open: the last island opens, and the
    /// camera flies to it. Returns what holds the map once the flight has ended, before the egg's popup.
    Ref<VelderEntity> FlyToTheLastIsland() {
        const std::string keeper = Keeper(R"(, {"id": 7, "level": 1}, {"id": 8, "level": 1}, {"id": 13, "level": 1})",
                                          Done(101) + ", " + Done(102) + ", " + Done(103) + ", " + Done(104), 0);
        OpenMap(WithIslandsOpen(keeper, "[1, 2]"));
        const Ref<CameraManager> camera = Map()->CameraManager;
        if (!RunUntil([&] { return camera->InTransition(); }) || !RunUntil([&] { return !camera->InTransition(); })) {
            return nullptr;
        }
        return VelderEntity::Find("BlockScreen(Clone)");
    }

    /// What the egg popup says when the egg of island 3 comes after it waited for the hatchery, the island's name
    /// kept whole by no-break spaces.
    static std::string ArrivedTitle() {
        return ZarnTextUtils::GetTextWithParams(
            "LID_ISLAND_EGG_ARRIVED_TITLE",
            Strings::Replace(ZarnTextUtils::GetText("LID_ISLAND_3_CORE_NAME"), " ", "\u00A0"));
    }
};

TEST_F(CoreMissionEggsTest, CoralsMissionKeepsItsFrostEggUntilTheHatcheryIsFreeAndTheMissionsHandItOver) {
    // Coral, hatched and placed, has just opened an island whose egg holds the hatchery.
    OpenMap(Keeper("",
                   Done(101) + ", " + Done(102) +
                       R"(, {"id": 103, "current_step": 0, "pending_progress": false, "new": false})",
                   kZap));
    ASSERT_EQ(Mission(103)->TypeModel->ReceiveAnEgg, kFrost);
    Map()->MissionManager->DragonPlaced(7);
    RunSeconds(1);
    EXPECT_EQ(Mission(103)->CurrentStep, 1);
    EXPECT_TRUE(Mission(103)->ProgressPending);
    EXPECT_FALSE(Mission(104)) << "the next mission waits for the completion";
    EXPECT_EQ(Hatchery()->HatchingDragonId(), kZap) << "the island's egg is kept";

    // The missions show it waiting for the hatchery, where a tap leads.
    const Ref<MissionsCorePopup> popup = OpenMissions();
    RunSeconds(5);
    EXPECT_TRUE(Mission(103)->ProgressPending);
    EXPECT_EQ(Hatchery()->HatchingDragonId(), kZap);
    const Ref<VelderEntity> button = VelderEntity::Find("mission_button_103");
    ASSERT_TRUE(button);
    EXPECT_EQ(
        button->GetTransform()->Find("Action")->Entity()->GetComponent<Tessaro::GUIControl::ZarnTextPro>()->Text(),
        "Hatch");
    // The card shows the egg that the mission gives.
    const Ref<Transform> egg = VelderEntity::Find("mission_103")->GetTransform()->Find("RewardEgg");
    ASSERT_TRUE(egg);
    EXPECT_TRUE(egg->Entity()->IsActiveSelf());
    popup->OnMissionSelected(103, {});
    RunFrames(5);
    EXPECT_TRUE(TopView().As<ScreenControllerHatchingView>()) << "the hatchery screen is on top";
    Services::Resolve<UIStackController>()->Clear();
    RunFrames(5);

    // With the island's egg gone, the next visit to the missions plays the completion and gives the Frost egg, once.
    EmptyTheHatchery();
    OpenMissions();
    RunSeconds(5);
    EXPECT_TRUE(Mission(103)->Completed());
    EXPECT_EQ(Hatchery()->HatchingDragonId(), kFrost);
    EXPECT_TRUE(TopView().As<DragonEggObtainedPopup>()) << "the egg is shown";
    ASSERT_TRUE(Mission(104)) << "the next mission comes";
    Services::Resolve<UIStackController>()->Clear();
    RunFrames(5);
    OpenMissions();
    RunSeconds(5);
    EXPECT_EQ(Hatchery()->HatchingDragonId(), kFrost);
    EXPECT_EQ(Hatchery()->HatchingState(), HatchingModel::HatchingStateEnum::HATCHING);
    const Ref<VelderEntity> next = VelderEntity::Find("mission_104");
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->GetTransform()->Find("RewardEgg")->Entity()->IsActiveSelf()) << "it gives no egg";
}

// A mission played to its end waits for its completion: soon after the missions open, its row, whose button stays away
// until it slides out, shows its tick, well before it slides.
TEST_F(CoreMissionEggsTest, AWaitingMissionsRowShowsItsTickSoonAfterTheMissionsOpen) {
    OpenMap(Keeper("",
                   Done(101) + ", " + Done(102) + ", " + Done(103) +
                       R"(, {"id": 104, "current_step": 1, "pending_progress": true, "new": false})",
                   0));
    const Ref<MissionsCorePopup> popup = OpenMissions();
    ASSERT_TRUE(RunUntil([&] { return popup->State() == Tessaro::GUIControl::UIViewController::ViewState::Shown; }));
    const Ref<VelderEntity> row = VelderEntity::Find("mission_104");
    ASSERT_TRUE(row);
    const float x = row->GetTransform()->LocalPosition().x;
    RunSeconds(0.6f);
    EXPECT_FALSE(VelderEntity::Find("mission_button_104"));
    EXPECT_TRUE(row->GetTransform()->Find("Check")->Entity()->IsActiveInHierarchy());
    EXPECT_EQ(row->GetTransform()->LocalPosition().x, x) << "it has not begun to slide out";
    EXPECT_TRUE(Mission(104)->ProgressPending);
}

TEST_F(CoreMissionEggsTest, ATapOnAMissionForADragonWhoseParentsAreAtHandLeadsToTheBreeding) {
    // Coral's mission, with Ember and Ripple, its parents, at home and nothing in the hatchery.
    OpenMap(Keeper("",
                   Done(101) + ", " + Done(102) +
                       R"(, {"id": 103, "current_step": 0, "pending_progress": false, "new": false})",
                   0));
    const Ref<MissionsCorePopup> popup = OpenMissions();
    RunSeconds(2);
    popup->OnMissionSelected(103, {});
    RunFrames(5);
    EXPECT_TRUE(TopView().As<ScreenControllerBreedingViewFront>()) << "the breeding screen is on top";
}

TEST_F(CoreMissionEggsTest, ATapOnAMissionForADragonWhoseParentIsMissingLeadsToTheDragonsPage) {
    // Coral's mission without Ember, one of its parents.
    std::string player = Keeper("",
                                Done(101) + ", " + Done(102) +
                                    R"(, {"id": 103, "current_step": 0, "pending_progress": false, "new": false})",
                                0);
    const std::string ember = R"({"id": 1, "level": 1}, )";
    player.erase(player.find(ember), ember.size());
    OpenMap(player);
    const Ref<MissionsCorePopup> popup = OpenMissions();
    RunSeconds(2);
    popup->OnMissionSelected(103, {});
    RunFrames(5);
    EXPECT_TRUE(TopView().As<DragonDetailView>()) << "Coral's page is on top";
}

TEST_F(CoreMissionEggsTest, AMissionDoneAtItsStartWaitsForTheMissionsToGiveItsEgg) {
    // Lotus was bred before its mission came: the mission is done as it starts.
    OpenMap(Keeper(R"(, {"id": 7, "level": 1}, {"id": 4, "level": 1}, {"id": 9, "level": 1})",
                   Done(101) + ", " + Done(102) + ", " + Done(103) + ", " + Done(104), 0));
    RunSeconds(1);
    ASSERT_TRUE(Mission(105));
    EXPECT_TRUE(Mission(105)->ProgressPending);
    EXPECT_EQ(Hatchery()->HatchingState(), HatchingModel::HatchingStateEnum::EMPTY);
    OpenMissions();
    RunSeconds(5);
    EXPECT_TRUE(Mission(105)->Completed());
    EXPECT_EQ(Hatchery()->HatchingDragonId(), kHalo);
}

TEST_F(CoreMissionEggsTest, AMissionDoneAsItComesAfterAPurchaseIsAnnouncedAndCountedOnTheMissionsButton) {
    // Lotus was bred before the water habitat was bought: the habitat's mission brings Lotus's, done as it comes.
    OpenMap(Keeper(R"(, {"id": 7, "level": 1}, {"id": 4, "level": 1}, {"id": 9, "level": 1})",
                   Done(101) + ", " + Done(102) + ", " + Done(103) +
                       R"(, {"id": 104, "current_step": 0, "pending_progress": false, "new": false})",
                   0));
    RunSeconds(1);
    ASSERT_FALSE(Mission(105));
    const Ref<Transform> buttons = Map()->HUDTileMap->GetTransform()->Find("Buttons");
    ASSERT_TRUE(buttons);
    const Ref<Transform> badge = buttons->Find("MissionsButton/Badge");
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->Entity()->IsActiveSelf());

    Services::Resolve<Tessaro::ScriptEvents::IEventDispatcher>()->Raise(BuildingBought{21});
    RunFrames(2);
    ASSERT_TRUE(Mission(105));
    EXPECT_TRUE(Mission(105)->ProgressPending) << "its egg waits for the missions";
    EXPECT_FALSE(Mission(106));
    // The button counts the mission that waits there, as it counts one that came to be done.
    EXPECT_TRUE(badge->Entity()->IsActiveSelf());
    EXPECT_EQ(badge->Find("Label")->Entity()->GetComponent<Label>()->Text(), "1");
    // After the purchase's own banner, one tells that Lotus's mission is done.
    const Ref<VelderEntity> timeline = VelderEntity::Find("GUI_Timeline");
    ASSERT_TRUE(timeline);
    const auto shown = [&] {
        return timeline->GetTransform()->Find("Mission/Text")->Entity()->GetComponent<Label>()->Text();
    };
    RunFrames(1);
    EXPECT_EQ(shown(), ZarnTextUtils::GetText("LID_MISSION_CORE_HABITAT_WATER_NAME"));
    RunSeconds(2.6f);
    EXPECT_EQ(shown(), ZarnTextUtils::GetText("LID_MISSION_CORE_LOTUS_NAME"));
}

// Coral's mission gave the Frost egg, and the sixth dragon opens the last island while it is in the hatchery: the
// island's egg waits for the hatchery to be free, and neither egg is lost, also over a stop.
TEST_F(CoreMissionEggsTest, AnIslandThatOpensWhileTheHatcheryIsBusyKeepsItsEggWaitingForIt) {
    std::string keeper = Keeper(R"(, {"id": 7, "level": 1}, {"id": 8, "level": 1}, {"id": 13, "level": 1})",
                                Done(101) + ", " + Done(102) + ", " + Done(103) + ", " + Done(104), kFrost);
    keeper = WithIslandsOpen(keeper, "[1, 2]");
    OpenMap(keeper);
    RunSeconds(8);
    ASSERT_TRUE(Map()->IslandsManager->IsIslandUnlocked(3));
    EXPECT_EQ(Hatchery()->HatchingDragonId(), kFrost) << "the mission's egg is kept";
    EXPECT_EQ(hub->PlayerModel->CoreIslands->EggsWaiting, std::vector<int>{3});
    EXPECT_FALSE(TopView().As<DragonEggObtainedPopup>()) << "no egg is shown that did not go in";

    // Frost is hatched and placed: the island's egg goes in and is shown.
    EmptyTheHatchery();
    Map()->IslandsManager->UnlockNewIslandIfNeeded(kFrost);
    RunSeconds(3);
    EXPECT_EQ(Hatchery()->HatchingDragonId(), kZap);
    EXPECT_TRUE(hub->PlayerModel->CoreIslands->EggsWaiting.empty());
    // The island opened long ago: the popup tells of the egg that has come.
    EXPECT_EQ(EggPopupTitle(), ArrivedTitle());
}

// The back key, pressed again and again while the map is held for the flight to a newly opened island, asks once
// whether to close the game and cuts nothing short: the egg is in the hatchery, its popup comes when the camera has
// arrived, and the map is let go; the player who stays finds the popup waiting.
TEST_F(CoreMissionEggsTest, TheBackKeyDuringTheFlightToANewIslandLosesNeitherItsEggNorItsPopup) {
    std::string keeper = Keeper(R"(, {"id": 7, "level": 1}, {"id": 8, "level": 1}, {"id": 13, "level": 1})",
                                Done(101) + ", " + Done(102) + ", " + Done(103) + ", " + Done(104), 0);
    keeper = WithIslandsOpen(keeper, "[1, 2]");
    OpenMap(keeper);
    const Ref<CameraManager> camera = Map()->CameraManager;
    ASSERT_TRUE(RunUntil([&] { return camera->InTransition(); }));
    const auto held = [] { return VelderEntity::Find("BlockScreen(Clone)") != nullptr; };
    ASSERT_TRUE(held());
    int pressesInFlight = 0;
    for (int press = 0; press < 40 && !TopView(); ++press) {
        pressesInFlight += camera->InTransition() ? 1 : 0;
        Input::Queue().SetKey(KeyCode::Escape, true);
        RunFrames(2);
        Input::Queue().SetKey(KeyCode::Escape, false);
        RunFrames(10);
    }
    EXPECT_GT(pressesInFlight, 3);
    EXPECT_EQ(Hatchery()->HatchingDragonId(), kZap);
    EXPECT_TRUE(TopView().As<DragonEggObtainedPopup>());
    EXPECT_EQ(EggPopupTitle().find("LID_"), std::string::npos) << EggPopupTitle();
    EXPECT_FALSE(held());
    ASSERT_TRUE(Host::Dialogs::Top());
    EXPECT_EQ(Host::Dialogs::Top()->Title, "CLOSE APP");
    const Host::Dialogs::Id question = Host::Dialogs::TopId();
    Host::Dialogs::Answer(1);
    RunSeconds(2);
    EXPECT_NE(Host::Dialogs::TopId(), question);
    EXPECT_FALSE(Host::Dialogs::Top()) << "asked once";
    EXPECT_TRUE(TopView().As<DragonEggObtainedPopup>());
    EXPECT_FALSE(held());
}

// The map held over the flight to a newly opened island is let go by the islands themselves: when the egg's popup
// comes, or as they go. A routine stopped early (the services' routines stop only as the game goes) lets go of
// nothing as it unwinds, for the screen that holds the map belongs to the map's scene.
TEST_F(CoreMissionEggsTest, TheMapHeldForANewIslandIsLetGoWhenItsEggsPopupComes) {
    const Ref<VelderEntity> hold = FlyToTheLastIsland();
    ASSERT_TRUE(hold);
    ASSERT_TRUE(RunUntil([] { return TopView().As<DragonEggObtainedPopup>() != nullptr; }));
    RunFrames(1);
    EXPECT_FALSE(hold);
}

TEST_F(CoreMissionEggsTest, TheMapHeldForANewIslandIsLetGoByTheIslandsWhenItsRewardStopsEarly) {
    const Ref<VelderEntity> hold = FlyToTheLastIsland();
    ASSERT_TRUE(hold);
    Services::Instance()->StopAllRoutines();
    RunSeconds(2);
    EXPECT_TRUE(hold) << "the islands still hold the map";
    EXPECT_FALSE(TopView());
    Map()->IslandsManager->Dispose();
    RunFrames(1);
    EXPECT_FALSE(hold);
    EXPECT_EQ(Hatchery()->HatchingDragonId(), kZap) << "the egg is in the hatchery all the same";
}

// The hatchery held an egg of a dragon already owned, which became coins: the egg that waited comes then, not only
// at the next placement or start, once the player has seen the coins.
TEST_F(CoreMissionEggsTest, AWaitingIslandEggComesWhenADuplicateLeavesTheHatcheryForCoins) {
    constexpr int kEmber = 1;
    OpenMap(Keeper("", Done(101) + R"(], "core_island_eggs_waiting": [3)", kEmber));
    RunSeconds(3);
    Hatchery()->SpeedUpHatching();
    RunFrames(2);
    const Ref<ScreenControllerHatchingView> screen = PopupCreationUtils::CreateHatchingScreen();
    screen->Init(hub, Services::Resolve<Tessaro::Locale::Localization>());
    RunFrames(3);
    screen->Entity()->GetComponentInChildren<SpeedUpButton>(true)->ClickButton();
    RunSeconds(3);
    ASSERT_TRUE(TopView().As<DragonDuplicatedPopup>()) << "the coins are shown";
    EXPECT_EQ(Hatchery()->HatchingState(), HatchingModel::HatchingStateEnum::EMPTY);
    EXPECT_EQ(hub->PlayerModel->CoreIslands->EggsWaiting, std::vector<int>{3}) << "it waits behind the coins";

    TopView().As<DragonDuplicatedPopup>()->Claim();
    RunSeconds(3);
    EXPECT_EQ(Hatchery()->HatchingDragonId(), kZap);
    EXPECT_TRUE(hub->PlayerModel->CoreIslands->EggsWaiting.empty());
    EXPECT_EQ(EggPopupTitle(), ArrivedTitle());
}

TEST_F(CoreMissionEggsTest, AnIslandEggThatWaitedOverAStopGoesInAtTheStartWhenTheHatcheryIsFree) {
    for (const int hatching : {kFrost, 0}) {
        OpenMap(Keeper("", Done(101) + R"(], "core_island_eggs_waiting": [3, 2)", hatching));
        RunSeconds(3);
        if (hatching) {
            EXPECT_EQ(Hatchery()->HatchingDragonId(), kFrost);
            EXPECT_EQ(hub->PlayerModel->CoreIslands->EggsWaiting, (std::vector<int>{3, 2}));
        } else {
            EXPECT_EQ(Hatchery()->HatchingDragonId(), kZap) << "the first to wait goes in first";
            EXPECT_EQ(hub->PlayerModel->CoreIslands->EggsWaiting, std::vector<int>{2});
            EXPECT_EQ(EggPopupTitle(), ArrivedTitle());
        }
    }
}

struct OwedEgg {
    const char* name;
    const char* moreDragons;
    int hatching;
    int expected;
    bool shown;
};

class CoreMissionOwedEggsTest : public CoreMissionEggsTest, public ::testing::WithParamInterface<OwedEgg> {};

// A game saved before the missions gave eggs: those done without their egg give it at the next start, one at a time
// as the hatchery takes one, and never while the dragon is owned or its egg is in the hatchery.
TEST_P(CoreMissionOwedEggsTest, AGameSavedBeforeTheMissionsGaveEggsGetsEachOwedEggOnce) {
    const OwedEgg& c = GetParam();
    OpenMap(Keeper(std::string(R"(, {"id": 7, "level": 1}, {"id": 9, "level": 1})") + c.moreDragons,
                   Done(101) + ", " + Done(102) + ", " + Done(103) + ", " + Done(104) + ", " + Done(105), c.hatching));
    RunSeconds(2);
    EXPECT_EQ(Hatchery()->HatchingDragonId(), c.expected);
    EXPECT_EQ(static_cast<bool>(TopView().As<DragonEggObtainedPopup>()), c.shown);
    EXPECT_TRUE(Mission(103)->Completed());
    EXPECT_TRUE(Mission(105)->Completed());
}

INSTANTIATE_TEST_SUITE_P(Saves, CoreMissionOwedEggsTest,
                         ::testing::Values(OwedEgg{"NeitherOwned", "", 0, kFrost, true},
                                           OwedEgg{"FrostOwned", R"(, {"id": 4, "level": 1})", 0, kHalo, true},
                                           OwedEgg{"BothOwned", R"(, {"id": 4, "level": 1}, {"id": 5, "level": 1})", 0,
                                                   0, false},
                                           OwedEgg{"FrostsEggGivenAtTheLastStart", "", kFrost, kFrost, false},
                                           OwedEgg{"TheHatcheryBusy", "", kZap, kZap, false}),
                         [](const ::testing::TestParamInfo<OwedEgg>& info) { return std::string(info.param.name); });

} // namespace

#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"
#include "framework/core/dependency/services.h"
#include "framework/core/scheduling/runners/velder_update_runner.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/hatching/hatching_model.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/popups/dragon_egg_obtained_popup.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/missions/managers/mission_manager.h"
#include "game/meta/missions/model/mission_model.h"
#include "game/meta/missions/model/mission_type_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/missions/popups/missions_popup.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include "../buildings/core_map_fixture.h"

#include <fmt/core.h>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using HatchState = HatchingModel::HatchingStateEnum;
using Tab = BaseMissionsPopup::MissionTab;

namespace {

class MissionEggWaitsTest : public Testing::CoreMapTest {
protected:
    Ref<MissionsPopup> OpenMissions() {
        const Ref<MissionsPopup> popup = PopupCreationUtils::CreateMissionsPopup();
        popup->Init(hub, Services::Resolve<Tessaro::Locale::Localization>(), Services::Resolve<UIStackController>(),
                    Tab::MISSIONS);
        return popup;
    }

    /// The story's second mission, played to its end, is finished and gives its Frost egg.
    Ref<MissionManager> FinishTheSecondMission() {
        OpenNarrativeMap(Player("", R"(, "missions": [
            {"id": 1, "current_step": 1, "pending_progress": false, "new": false},
            {"id": 2, "current_step": 2, "pending_progress": true, "new": false}])"));
        RunSeconds(2);
        const Ref<MissionManager> missions = hub->MapManager->MissionManager;
        missions->ProgressMission(hub->PlayerModel->Missions->GetMissionById(2));
        return missions;
    }
};

TEST_F(MissionEggWaitsTest, AFinishedMissionsEggWaitsForABusyHatcheryAndLosesNeitherEgg) {
    // The story's second mission is played to its end and gives a Frost egg once its completion is shown; a Coral
    // egg hatches meanwhile.
    OpenNarrativeMap(Player("", fmt::format(R"(, "missions": [
        {{"id": 1, "current_step": 1, "pending_progress": false, "new": false}},
        {{"id": 2, "current_step": 2, "pending_progress": true, "new": false}}],
        "hatching": {{"dragonHatchingId": 7, "hatchingFinishTimestamp": {}}})",
                                            Now() + 600)));
    const Ref<MissionModel> mission = hub->PlayerModel->Missions->GetMissionById(2);
    ASSERT_EQ(mission->TypeModel->ReceiveAnEgg, 4);
    const Ref<HatchingManager> hatching = hub->HatchingManager;

    const Ref<MissionsPopup> popup = OpenMissions();
    RunSeconds(5);
    EXPECT_EQ(hatching->HatchingDragonId(), 7);
    EXPECT_TRUE(mission->ProgressPending);
    EXPECT_EQ(TopView().As<MissionsPopup>(), popup);
    // Its button says so, and asks for no star.
    const Ref<VelderEntity> button = VelderEntity::Find("mission_button_2");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetComponentInChildren<Tessaro::GUIControl::ZarnTextPro>()->Text(), "Hatch");
    EXPECT_FALSE(button->GetTransform()->Find("Stars")->Entity()->IsActiveSelf());

    // A tap on the waiting mission leads to the hatchery.
    popup->OnMissionSelected(2, {});
    RunFrames(5);
    EXPECT_TRUE(TopView().As<ScreenControllerHatchingView>()) << "the hatchery screen is on top";
    EXPECT_EQ(hatching->HatchingDragonId(), 7);
    EXPECT_TRUE(mission->ProgressPending);
    Services::Resolve<UIStackController>()->Clear();
    RunFrames(5);

    // With the Coral egg gone from the hatchery, the next visit to the missions hands the Frost egg over.
    hub->PlayerModel->Hatching->HatchingDragonId = HatchingModel::kDragonIdInvalid;
    hub->PlayerModel->Hatching->TimestampFinishHatching = HatchingModel::kTimestampInvalid;
    OpenMissions();
    RunSeconds(5);
    EXPECT_FALSE(mission->ProgressPending);
    EXPECT_EQ(hatching->HatchingDragonId(), 4);
    EXPECT_EQ(hatching->HatchingState(), HatchState::HATCHING);
}

bool MapHeld() {
    return VelderEntity::Find("BlockScreen(Clone)") != nullptr;
}

// A finished mission's egg is shown a frame after the missions leave, and the map takes no tap in that frame. The map's
// missions let it go themselves: as soon as the egg's popup is on the stack, or at once should they go first, as a
// restart takes them.
TEST_F(MissionEggWaitsTest, TheMapHeldBeforeAMissionsEggIsLetGoByTheMissionsWhenThePopupComes) {
    const Ref<MissionManager> missions = FinishTheSecondMission();
    EXPECT_TRUE(MapHeld());
    RunFrames(2);
    EXPECT_FALSE(MapHeld());
    EXPECT_TRUE(TopView().As<DragonEggObtainedPopup>());
    EXPECT_EQ(hub->HatchingManager->HatchingDragonId(), 4);
}

TEST_F(MissionEggWaitsTest, TheMapHeldBeforeAMissionsEggIsLetGoAtOnceWhenTheMissionsGoFirst) {
    const Ref<MissionManager> missions = FinishTheSecondMission();
    const Ref<VelderEntity> hold = VelderEntity::Find("BlockScreen(Clone)");
    ASSERT_TRUE(hold);
    missions->Dispose();
    RunFrames(1);
    EXPECT_FALSE(hold);
    EXPECT_EQ(hub->HatchingManager->HatchingDragonId(), 4) << "the egg is in the hatchery all the same";
}

// The services' routines stop early only as the game goes. The one that would show the egg then lets go of nothing
// as it unwinds, for the screen that holds the map belongs to the map's scene, and the missions let it go as they go.
TEST_F(MissionEggWaitsTest, TheEggsRoutineStoppedEarlyLeavesTheHeldMapToItsMissions) {
    const Ref<MissionManager> missions = FinishTheSecondMission();
    const Ref<VelderEntity> hold = VelderEntity::Find("BlockScreen(Clone)");
    ASSERT_TRUE(hold);
    Services::Resolve<Tessaro::Utils::ICoroutineRunner>().As<Tessaro::Utils::VelderUpdateRunner>()->StopAllRoutines();
    RunFrames(1);
    EXPECT_TRUE(hold);
    missions->Dispose();
    RunFrames(1);
    EXPECT_FALSE(hold);
}

// The story's first mission, played to its end, waits for its completion: from the moment the bar has climbed, its
// row, whose button stays away until it slides out, shows its tick.
TEST_F(MissionEggWaitsTest, AWaitingMissionsRowShowsItsTickOnceTheBarHasClimbed) {
    OpenNarrativeMap(
        Player("", R"(, "missions": [{"id": 1, "current_step": 1, "pending_progress": true, "new": false}])"));
    const Ref<MissionsPopup> popup = OpenMissions();
    for (int frame = 0; frame < 120 && popup->State() != Tessaro::GUIControl::UIViewController::ViewState::Shown;
         ++frame) {
        RunFrames(1);
    }
    RunSeconds(0.6f);
    const Ref<VelderEntity> row = VelderEntity::Find("mission_1");
    ASSERT_TRUE(row);
    EXPECT_FALSE(VelderEntity::Find("mission_button_1"));
    EXPECT_TRUE(row->GetTransform()->Find("Check")->Entity()->IsActiveInHierarchy());
}

// The story's first mission, played to its end, gives an egg that waits while the hatchery is busy. The lesson that
// sends the player through the dragons to the missions to finish it comes back neither at the start nor as the
// missions close, since there the mission can only wait, and the player who has seen it so is told nothing more; with
// the hatchery free, the lesson comes back, for the missions can finish the mission now.
TEST_F(MissionEggWaitsTest, TheLessonToFinishAMissionWaitsWithItsEggForTheHatchery) {
    OpenNarrativeMap(fmt::format(R"({{"level": 1, "resources": {{"c": 100, "s": 0}},
        "dragons": [{{"id": 1, "level": 1}}, {{"id": 2, "level": 1}}], "tutorials": {{"tutorialsCompleted": [1, 3]}},
        "missions": [{{"id": 1, "current_step": 1, "pending_progress": true, "new": false}}],
        "hatching": {{"dragonHatchingId": 7, "hatchingFinishTimestamp": {}}}}})",
                                 Now() + 600));
    const Ref<TutorialManager> lessons = hub->TutorialManager;
    RunSeconds(2);
    EXPECT_FALSE(lessons->IsTutorialStarted()) << lessons->TutorialStepType();

    const Ref<MissionsPopup> popup = OpenMissions();
    RunSeconds(3);
    EXPECT_TRUE(hub->PlayerModel->Missions->GetMissionById(1)->ProgressPending);
    popup->OnCloseButtonPressed();
    RunSeconds(2);
    EXPECT_FALSE(lessons->IsTutorialStarted()) << lessons->TutorialStepType();

    // As the mission's cutscene ends the lesson is given all the same, in its own words, not in those of a mission that
    // needs a dragon.
    ASSERT_TRUE(lessons->CheckTutorialsAfterCutscene("Cutscenes/M1_TheOldCamp"));
    RunSeconds(3);
    EXPECT_EQ(lessons->TutorialStepType(), "Missions_tab_tutorial");
    const Ref<VelderEntity> said = VelderEntity::Find("Mentor/Bubble/Text");
    ASSERT_TRUE(said);
    EXPECT_NE(said->GetComponent<Label>()->Text().find("Tap the dragon button"), std::string::npos)
        << said->GetComponent<Label>()->Text();

    hub->PlayerModel->Hatching->HatchingDragonId = HatchingModel::kDragonIdInvalid;
    hub->PlayerModel->Hatching->TimestampFinishHatching = HatchingModel::kTimestampInvalid;
    ASSERT_TRUE(lessons->ResumeLessonAfterPlayedCutscene());
    EXPECT_EQ(lessons->TutorialStepType(), "Missions_tab_tutorial");
}

} // namespace

#include "../dragons/dragon_hub_test.h"
#include "framework/device/locale/localization.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/missions/popups/missions_popup.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/widgets/progress_bar.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tab = BaseMissionsPopup::MissionTab;

namespace {

/// The first island's three missions: the first done, the second done and waiting for its completion, the third open.
constexpr const char* kPlayer = R"({"missions": [{"id": 1, "current_step": 1, "pending_progress": false, "new": false},
    {"id": 2, "current_step": 2, "pending_progress": true, "new": false},
    {"id": 3, "current_step": 0, "pending_progress": false, "new": false}]})";

class MissionsPopupPendingTest : public DragonHubTests::DragonHubTest {};

TEST_F(MissionsPopupPendingTest, TheNextMissionToWaitForItsCompletionClimbsTheBarAgain) {
    const Ref<PlayerManager> hub = Hub(kPlayer, "narrative");
    const Ref<PlayerModel> player = hub->PlayerModel;
    const Ref<MissionsModel> missions = player->Missions;
    const Ref<MissionsPopup> popup = PopupCreationUtils::CreateMissionsPopup();
    popup->Init(hub, Services::Resolve<Tessaro::Locale::Localization>(), stack, Tab::DRAGONS);
    RunFrames(30);
    const Ref<ProgressBar> bar =
        popup->GetTransform()->Find("Frame/Content/Progress")->Entity()->GetComponent<ProgressBar>();
    // The dragons tab counts the second mission as done.
    EXPECT_NEAR(bar->Value(), missions->PendingGroupProgress() / 100.0f, 1e-3f);

    // Its completion applied, the third mission's last step is played and waits in turn.
    missions->GetMissionById(2)->ProgressPending = false;
    const Ref<MissionModel> third = missions->GetMissionById(3);
    third->CurrentStep = third->TypeModel->Steps;
    third->ProgressPending = true;
    const float from = missions->GroupProgress() / 100.0f;
    const float to = missions->PendingGroupProgress() / 100.0f;
    ASSERT_LT(from, to);

    popup->OnMissionsButtonPressed();
    RunFrames(1);
    EXPECT_NEAR(bar->Value(), from, 0.05f);
    RunSeconds(0.2f);
    EXPECT_GT(bar->Value(), from);
    EXPECT_LT(bar->Value(), to);
    RunSeconds(0.3f);
    EXPECT_NEAR(bar->Value(), to, 1e-3f);
}

} // namespace

#include "engine/assets/resources.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/widgets/button.h"
#include "framework/backend/loading/maintenance_mode_popup_controller.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "framework/ui/control/widgets/basic_progress_bar_controller.h"
#include "game/meta/loading/game_loading_controller.h"
#include "game/meta/navigation/error_popup.h"
#include "game/meta/navigation/transition_screens.h"
#include "game/meta/notifications/notification_in_game_controller.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

class LoadingTemplatesTest : public Testing::EngineTest {
protected:
    /// The texts of the toasts on screen.
    static std::string ScreenTexts() {
        std::string texts;
        for (const Ref<NotificationInGame>& toast : FindObjectsOfType<NotificationInGame>()) {
            texts += toast->GetComponentInChildren<Label>()->Text();
        }
        return texts;
    }

    template <class Component>
    Ref<Component> Carried(const char* path) {
        const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(path);
        EXPECT_TRUE(prefab) << path;
        return prefab ? prefab->GetComponentInChildren<Component>(true) : nullptr;
    }
};

} // namespace

TEST_F(LoadingTemplatesTest, EveryScreenOfTheStartCarriesItsController) {
    EXPECT_TRUE(Carried<GameLoadingController>("Loading/LoadingScreen"));
    EXPECT_TRUE(Carried<Tessaro::UIComponents::BasicProgressBarController>("Loading/LoadingScreen"));
    EXPECT_TRUE(Carried<TransitionScreen>("Loading/TransitionScreen"));
    EXPECT_TRUE(Carried<TransitionHintsScreen>("Loading/LoadingHintsScreen"));
    EXPECT_TRUE(Carried<Tessaro::GUIControl::UIStackController>("GUI_Root"));
    EXPECT_TRUE(Carried<ScreenControllerErrorPopupView>("GUI_ErrorPopup"));
    EXPECT_TRUE(Carried<Tessaro::GameLoading::MaintenanceModePopupController>("GUI_MaintenanceModePopup"));
    EXPECT_TRUE(Carried<NotificationInGameController>("Notification/NotificationInGameController"));
}

TEST_F(LoadingTemplatesTest, AToastEndsByItsOwnAnimation) {
    const auto controller = Instantiate(Resources::Load<VelderEntity>("Notification/NotificationInGameController"))
                                ->GetComponent<NotificationInGameController>();
    controller->ShowNotification("first");
    controller->ShowNotification("second");
    RunSeconds(1);
    EXPECT_EQ(ScreenTexts(), "first");
    RunSeconds(2);
    EXPECT_EQ(ScreenTexts(), "second");
    RunSeconds(3);
    EXPECT_EQ(ScreenTexts(), "");
}

TEST_F(LoadingTemplatesTest, TheMaintenancePopupHidesWhatItHasNoTextFor) {
    const Ref<VelderEntity> popup = Instantiate(Resources::Load<VelderEntity>("GUI_MaintenanceModePopup"));
    const auto controller = popup->GetComponent<Tessaro::GameLoading::MaintenanceModePopupController>();
    ASSERT_TRUE(controller);
    controller->SetTitleText("Back soon");
    controller->SetSignature("");
    controller->SetButtonText("Ok");
    EXPECT_TRUE(controller->TitleLabel->Entity()->IsActiveSelf());
    EXPECT_FALSE(controller->SignatureLabel->Entity()->IsActiveSelf());
    EXPECT_TRUE(controller->Button->Entity()->IsActiveSelf());
    controller->SetButtonText("");
    EXPECT_FALSE(controller->Button->Entity()->IsActiveSelf());
}

#include "game/meta/installers/gui_installer.h"
#include "game/meta/installers/gui_scene_installer.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type.h"
#include "framework/backend/loading/maintenance_mode_popup_controller.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/loading/game_loading_controller.h"
#include "support/engine_test.h"

using namespace Velder;
using namespace Tessaro;

namespace {

class GUIInstallerTest : public Testing::EngineTest {};

} // namespace

TEST_F(GUIInstallerTest, TemplateNamesLeaveOutEveryVelderAndController) {
    EXPECT_EQ(GUIInstaller::GetControllerFactoryPrefabName(TypeOf<GUIControl::UIStackController>()), "GUI_UIStack");
    EXPECT_EQ(GUIInstaller::GetControllerFactoryPrefabName(TypeOf<GameLoadingController>()), "GUI_GameLoading");
    EXPECT_EQ(GUIInstaller::GetControllerFactoryPrefabName(TypeOf<GameLoading::MaintenanceModePopupController>()),
              "GUI_MaintenanceModePopup");
}

TEST_F(GUIInstallerTest, ASceneWithoutAnInitialScreenPushesNothing) {
    Dependency::DependencyContainer container;
    const auto installer = Make<GUISceneInstaller>();
    container.Install(installer);
    EXPECT_NO_THROW(installer->Initialize(container));
}

TEST_F(GUIInstallerTest, TheFirstSceneRefusesToPushWithoutAStack) {
    Dependency::DependencyContainer container;
    const auto installer = Make<GUISceneInstaller>();
    installer->Settings.InitialScreenPrefab = Resources::Load<VelderEntity>("Loading/LoadingScreen");
    container.Install(installer);
    EXPECT_THROW(installer->Initialize(container), InvalidOperationException);
}

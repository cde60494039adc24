/*
 * Checks how the UI is installed: the rule that turns a controller type into a template name, the
 * root that holds the screen stack, the first screen a scene pushes, and the question asked on
 * leaving the last screen. Tests of single installers build their own container, while the closing
 * tests start the global services from a list written for the occasion. Those tests must call
 * InstallGlobally before BackOut, since it fills in the stack that BackOut pops. The question then
 * travels through the host's dialogs, where the tests read and answer it.
 */
#include "game/meta/installers/gui_installer.h"
#include "game/meta/installers/gui_scene_installer.h"

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/reflection/type.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/backend/loading/maintenance_mode_popup_controller.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "framework/ui/control/views/ui_view_controller_factory.h"
#include "game/meta/loading/game_loading_controller.h"
#include "host/dialog/dialogs.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro;
using Tessaro::Dependency::Services;
using testing::ElementsAre, testing::StrEq, testing::ThrowsMessage;

namespace {

/// A screen whose template only the game's rule for template names finds.
class ProbeController final : public GUIControl::UIViewController {};
// Registration lets the template written by the disposal test name this type as a component.
VELDER_REGISTER(ProbeController);

class GUIInstallerTest : public Testing::EngineTest {
protected:
    /// The services before any scene's, as far as the UI needs them, with or without the drawn alert.
    void InstallGlobally(bool withAlert) {
        // Written before the services start, because the list decides what they install. Leaving
        // out the alert entry is the only difference between the two variants.
        WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml",
                   std::string("type: GlobalDependencyConfigurer\nInstallers:\n") +
                       "  - Installers/BaseInstaller\n  - Installers/HardwareInstaller\n"
                       "  - Installers/StorageInstaller\n  - Installers/AppEventsInstaller\n" +
                       (withAlert ? "  - Installers/AlertInstaller\n" : "") +
                       "  - Installers/EventSystemsIntaller\n  - Installers/LocaleInstaller\n"
                       "  - Installers/GUIInstaller\n");
        Services::Instance();
        RunFrames(2);
        stack = Services::Resolve<GUIControl::UIStackController>();
        ASSERT_TRUE(stack);
    }

    /// Backs out of the empty stack, and gives the question that it asks.
    const Host::Dialog* BackOut() {
        // No screen has been pushed by the tests, so this pop finds the stack empty. The frames
        // give the dialog time to appear; the result is null when none is open.
        stack->Pop();
        RunFrames(2);
        return Host::Dialogs::Top();
    }

    Ref<GUIControl::UIStackController> stack;
};

} // namespace

TEST_F(GUIInstallerTest, TemplateNamesLeaveOutEveryVelderAndController) {
    // "GUI_" is put in front and "Controller" is dropped, so UIStackController becomes
    // GUI_UIStack. Namespaces play no part: the popup in GameLoading gives just
    // GUI_MaintenanceModePopup.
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

TEST_F(GUIInstallerTest, TheFirstSceneRefusesToPushWithoutAStackOrAScreen) {
    Dependency::DependencyContainer container;
    const auto installer = Make<GUISceneInstaller>();
    // A screen is set but no stack is bound, so initialisation has to fail on the missing stack
    // rather than skip the push.
    installer->Settings.InitialScreenPrefab = Resources::Load<VelderEntity>("Loading/LoadingScreen");
    container.Install(installer);
    EXPECT_THAT(
        [&] { installer->Initialize(container); },
        ThrowsMessage<InvalidOperationException>(StrEq("Could not find screens controller for initial screen")));

    // With the stack now bound, the same installer gets past the first check and fails on the
    // prefab, which holds no view controller.
    container.Bind<GUIControl::UIStackController>().ToInstance(
        GUIInstaller::CreateHUD("GUI_Root")->GetComponentInChildren<GUIControl::UIStackController>());
    installer->Settings.InitialScreenPrefab = Resources::Load<VelderEntity>("Loading/Backdrop");
    EXPECT_THAT(
        [&] { installer->Initialize(container); },
        ThrowsMessage<InvalidOperationException>(StrEq("Initial Screen Prefab does not contain a UIViewController")));
}

TEST_F(GUIInstallerTest, AMissingRootTemplateStopsTheInstallationByName) {
    // The template's name is appended to the message without a space, and the match is exact.
    EXPECT_THAT([] { GUIInstaller::CreateHUD("GUI_Nowhere"); },
                ThrowsMessage<InvalidOperationException>(StrEq("Could not load prefab.GUI_Nowhere")));
}

TEST_F(GUIInstallerTest, BackingOutOfTheLastScreenAsksAFreshQuestionWhetherToClose) {
    InstallGlobally(true);
    const Host::Dialog* question = BackOut();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->Title, "CLOSE APP");
    EXPECT_EQ(question->Message, "Do you want to close this app?");
    EXPECT_THAT(question->Buttons, ElementsAre("YES", "NO"));
    EXPECT_FALSE(question->HasInput);
    // Kept to tell a newly opened dialog from the same one shown again.
    const Host::Dialogs::Id first = Host::Dialogs::TopId();

    // Answers are indices into Buttons: 1 is "NO", which closes the question and leaves the
    // application running.
    Host::Dialogs::Answer(1);
    RunFrames(2);
    EXPECT_FALSE(Host::Dialogs::Top());
    EXPECT_FALSE(Application::IsQuitRequested());

    ASSERT_TRUE(BackOut());
    EXPECT_NE(Host::Dialogs::TopId(), first);
    // Index 0 is "YES", the only answer here that requests the quit.
    Host::Dialogs::Answer(0);
    RunFrames(2);
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(GUIInstallerTest, WithoutAnAlertBackingOutOfTheLastScreenDoesNothing) {
    InstallGlobally(false);
    // With no alert installed there is nothing to ask with, and the pop must not fall through to
    // quitting.
    EXPECT_FALSE(BackOut());
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(GUIInstallerTest, DisposingTakesTheRootAndTheRuleForTemplateNames) {
    // The template exists throughout the test, so the later failure to create the controller comes
    // from the removed naming rule and not from a missing file.
    WriteAsset("resources/GUI_Probe.yaml", "ProbeController: {}\n");
    Dependency::DependencyContainer container;
    const auto installer = Resources::Load<GUIInstaller>("Installers/GUIInstaller");
    container.Install(installer);
    ASSERT_TRUE(container.Resolve<GUIControl::UIStackController>());
    EXPECT_TRUE(GUIControl::UIViewController::Factory().Create<ProbeController>());

    installer->Dispose();

    EXPECT_THROW(GUIControl::UIViewController::Factory().Create<ProbeController>(), Exception);
    // The stack is looked up one frame after Dispose, when the root it belonged to has been
    // destroyed and the binding gives nothing.
    RunFrames(1);
    EXPECT_FALSE(container.Resolve<GUIControl::UIStackController>());
}

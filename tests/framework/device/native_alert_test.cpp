#include "device_test.h"

#include "engine/ui/graphics/label.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/input_field.h"
#include "framework/collections/native/native_calls_handler.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/device/alert/alert_installer.h"
#include "framework/device/alert/native/android_alert_view.h"
#include "framework/device/alert/native/ios_alert_view.h"
#include "framework/device/alert/velder/velder_alert_view.h"
#include "framework/device/alert/velder/velder_alert_view_controller.h"
#include "framework/ui/control/views/missing_component_exception.h"
#include "host/dialog/dialogs.h"

using namespace Tessaro::Alert;
using namespace Velder;
using testing::ElementsAre, testing::FieldsAre, testing::Values, testing::WithParamInterface, testing::_;
namespace Dialogs = Host::Dialogs;

namespace {

class NativeAlertTest : public DeviceTest, public WithParamInterface<RuntimePlatform> {
protected:
    NativeAlertTest() {
        RunOn(GetParam());
        if (GetParam() == RuntimePlatform::IPhonePlayer) {
            const Ref<IosAlertView> alert = Make<IosAlertView>();
            alert->NativeHandler = VelderEntity::Create()->AddComponent<Tessaro::Utils::NativeCallsHandler>();
            prototype = alert;
        }
    }

    /// Nobody but the alert itself holds on to it.
    Weak<IAlertView> Show(std::vector<std::string> buttons) {
        const Ref<IAlertView> alert = prototype->Clone();
        alert->SetButtons(std::move(buttons));
        alert->Show({&owner, [this, weak = Weak<IAlertView>(alert)](int result) {
                         notes.push_back(std::to_string(result) + weak->InputText());
                     }});
        RunFrames(1);
        return alert;
    }

    Ref<IAlertView> prototype = Make<AlertView>();
};

INSTANTIATE_TEST_SUITE_P(Platforms, NativeAlertTest, Values(RuntimePlatform::Android, RuntimePlatform::IPhonePlayer));

TEST_P(NativeAlertTest, EachAlertReportsItsOwnButtonOnceAndIsThenFreed) {
    std::vector<std::string> buttons;
    for (const char* title : {"A", "B", "C", "D"}) {
        buttons.push_back(title);
        const Weak<IAlertView> alert = Show(buttons);
        ASSERT_NE(Dialogs::Top(), nullptr);
        EXPECT_EQ(Dialogs::Top()->Buttons, buttons);

        Dialogs::Answer(static_cast<int>(buttons.size()) - 1);
        RunFrames(1);
        EXPECT_FALSE(alert);
    }
    EXPECT_THAT(notes, ElementsAre("0", "1", "2", "3"));
}

TEST_P(NativeAlertTest, TheSignatureFollowsTheMessageAndTheTypedTextComesBack) {
    prototype->SetTitle("Oops");
    prototype->SetMessage("It broke");
    prototype->SetSignature("E-12");
    prototype->SetInput(true);
    Show({"No", "Yes"});

    ASSERT_NE(Dialogs::Top(), nullptr);
    EXPECT_THAT(*Dialogs::Top(), FieldsAre("Oops", "It broke (E-12)", _, true, false, false));
    Dialogs::Answer(1, "hello world");
    RunFrames(1);

    EXPECT_THAT(notes, ElementsAre("1hello world"));
}

TEST_F(DeviceTest, AnIosAnswerReadsTheButtonBeforeTheFirstBlankAndTheTypedTextAfterIt) {
    RunOn(RuntimePlatform::IPhonePlayer);
    const auto handler = VelderEntity::Create()->AddComponent<Tessaro::Utils::NativeCallsHandler>();
    struct Case {
        const char* message;
        const char* note;
    };
    for (const Case& each : {Case{"2 hello world", "2:hello world"}, Case{"x", "0:"}, Case{"1", "1:"}}) {
        const Ref<IosAlertView> alert = Make<IosAlertView>();
        alert->NativeHandler = handler;
        alert->SetButtons({"A", "B", "C"});
        alert->Show({&owner, [this, alert](int result) {
                         notes.push_back(std::to_string(result) + ":" + alert->InputText());
                     }});
        alert->ResultMessage(each.message);
        alert->ResultMessage("1 again");
        EXPECT_EQ(notes.back(), each.note);
    }
    EXPECT_EQ(notes.size(), 3u) << "only the first answer counts";
}

TEST_F(DeviceTest, DisposingAnAndroidAlertClosesItEvenBeforeItIsBuilt) {
    for (const int framesShown : {0, 1}) {
        const Ref<IAlertView> alert = Make<AlertView>();
        alert->SetButtons({"Ok"});
        alert->Show({});
        RunFrames(framesShown);
        alert->Dispose();
        RunFrames(1);
        EXPECT_EQ(Dialogs::Top(), nullptr);
    }
    EXPECT_THROW(Make<IosAlertView>(), NotSupportedException);
}

TEST_F(DeviceTest, ADrawnAlertShowsItsTextsAndReportsThePressedButtonOnce) {
    const Ref<IAlertView> prototype = Make<VelderAlertView>();
    const Ref<IAlertView> alert = prototype->Clone();
    alert->SetTitle("Oops");
    alert->SetMessage("It broke");
    alert->SetInput(true);
    alert->SetButtons({"No", "Maybe", "Yes"});
    alert->Show({&owner, [this, weak = Weak<IAlertView>(alert)](int result) {
                     notes.push_back(std::to_string(result) + weak->InputText());
                 }});
    RunFrames(1);

    Ref<VelderAlertViewController> controller;
    for (const Ref<VelderAlertViewController>& candidate : FindObjectsOfType<VelderAlertViewController>()) {
        controller = candidate;
    }
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Entity()->Name(), "AlertView");
    EXPECT_EQ(controller->TitleLabel->Text(), "Oops");
    EXPECT_EQ(controller->MessageLabel->Text(), "It broke");
    // No signature was given: its label is hidden, not emptied.
    EXPECT_FALSE(controller->SignatureLabel->Entity()->IsActiveSelf());
    EXPECT_TRUE(controller->InputLabel->Entity()->IsActiveSelf());
    EXPECT_TRUE(controller->Buttons->Entity()->IsActiveSelf());

    const auto buttons = controller->Buttons->Entity()->GetComponentsInChildren<VelderAlertViewButton>();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[2]->Label->Text(), "Yes");
    controller->InputLabel->SetText("hello");
    buttons[2]->button->onClick.Raise();
    buttons[0]->button->onClick.Raise();
    RunFrames(1);
    EXPECT_THAT(notes, ElementsAre("2hello"));
}

TEST_F(DeviceTest, ADrawnAlertFailsClearlyWithoutButtonsOrController) {
    const Ref<IAlertView> clone = Make<VelderAlertView>()->Clone();
    try {
        clone->Show({});
        FAIL() << "shown without buttons";
    } catch (const Tessaro::GUIControl::MissingComponentException& error) {
        EXPECT_STREQ(error.what(), "No buttons defined.");
    }

    const Ref<VelderEntity> bare = Spawn("name: Bare\n");
    const Ref<IAlertView> plain = Make<VelderAlertView>(bare);
    plain->SetButtons({"Ok"});
    try {
        plain->Show({});
        FAIL() << "shown without a controller";
    } catch (const Tessaro::GUIControl::MissingComponentException& error) {
        EXPECT_STREQ(error.what(), "Prefab does not have a BaseVelderAlertViewController component.");
    }
}

TEST_F(DeviceTest, TheInstallerBindsTheDrawnAlertWhenTheNativeOneIsNotWantedAndShowsItAsAPopup) {
    const auto container = Make<Tessaro::Dependency::DependencyContainer>();
    const auto installer = Make<AlertInstaller>();
    installer->Settings.UseNativeAlert = false;
    container->Install(installer);
    installer->Initialize(*container);

    const Ref<IAlertView> prototype = container->Resolve<IAlertView>();
    ASSERT_NE(prototype.As<VelderAlertView>(), nullptr);
    const Ref<IAlertView> alert = prototype->Clone();
    alert->SetButtons({"Ok"});
    alert->Show({&owner, [this](int result) { notes.push_back(std::to_string(result)); }});
    RunFrames(1);

    const auto controllers = FindObjectsOfType<VelderAlertViewController>();
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_FALSE(controllers[0]->IsFullScreen);
    controllers[0]->Buttons->Entity()->GetComponentsInChildren<VelderAlertViewButton>().at(0)->button->onClick.Raise();
    RunFrames(30);
    EXPECT_THAT(notes, ElementsAre("0"));
    EXPECT_TRUE(FindObjectsOfType<VelderAlertViewController>().empty());
}

} // namespace

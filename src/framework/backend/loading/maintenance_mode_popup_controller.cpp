/*
 * Fills three popups with text and passes the player's answer on to whoever opened them. The
 * setters run through shared helpers that hide a widget when its text is empty and tolerate one
 * that was not assigned. The security token popup writes its own localized texts while loading,
 * and the error popup copies its prepared text then, whereas the maintenance popup gets its texts
 * from its caller. A button press comes in through the methods named in Describe and goes out
 * through Dismissed or Restart, which the caller must have hooked up by then.
 */
#include "framework/backend/loading/maintenance_mode_popup_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/widgets/button.h"
#include "framework/device/alert/i_alert_view.h"
#include "framework/device/locale/localization.h"
#include "framework/social/services/support/i_helpshift.h"

using namespace Velder;

namespace Tessaro::GameLoading {

namespace {

/// Shows the label's object only for a text.
void ShowText(const Ref<Label>& label, const std::string& text) {
    // A label that the scene leaves out is skipped, so a layout may drop the title or the
    // signature without breaking the setters.
    if (label) {
        label->Entity()->SetActive(!text.empty());
        label->SetText(text);
    }
}

/// The same for the button around a label.
void ShowButtonText(const Ref<Label>& label, const std::string& text) {
    if (!label) {
        return;
    }
    // The button is looked up from the label upwards, and its whole object is switched, so an
    // empty text leaves no blank button behind. A label without a button around it still gets its
    // text.
    if (const Ref<Velder::Button> button = label->GetComponentInParent<Velder::Button>()) {
        button->Entity()->SetActive(!text.empty());
    }
    label->SetText(text);
}

void ShowButton(const Ref<Velder::Button>& button, const std::string& text) {
    // Here the search goes the other way: the button is known and the label is found below it. A
    // button without a label, such as one with just an icon, is still shown or hidden.
    if (button) {
        button->Entity()->SetActive(!text.empty());
        if (const Ref<Label> label = button->Entity()->GetComponentInChildren<Label>(true)) {
            label->SetText(text);
        }
    }
}

} // namespace

void MaintenanceModePopupController::Describe(TypeBuilder<MaintenanceModePopupController>& type) {
    type.Field("TitleLabel", &MaintenanceModePopupController::TitleLabel);
    type.Field("MessageLabel", &MaintenanceModePopupController::MessageLabel);
    type.Field("SignatureLabel", &MaintenanceModePopupController::SignatureLabel);
    type.Field("ButtonLabel", &MaintenanceModePopupController::ButtonLabel);
    type.Field("Button", &MaintenanceModePopupController::Button);
    type.Method("OnButtonClicked", &MaintenanceModePopupController::OnButtonClicked);
}
VELDER_REGISTER(MaintenanceModePopupController);

void MaintenanceModePopupController::SetTitleText(const std::string& text) {
    ShowText(TitleLabel, text);
}

void MaintenanceModePopupController::SetMessageText(const std::string& text) {
    ShowText(MessageLabel, text);
}

void MaintenanceModePopupController::SetSignature(const std::string& text) {
    ShowText(SignatureLabel, text);
}

void MaintenanceModePopupController::SetButtonText(const std::string& text) {
    ShowButtonText(ButtonLabel, text);
    // Button is switched separately because ButtonLabel may be missing or may lie outside of it.
    // With both assigned and nested, the two steps set the same state twice, which does no harm.
    if (Button) {
        Button->Entity()->SetActive(!text.empty());
    }
}

void MaintenanceModePopupController::OnButtonClicked() {
    // Hide comes before the callback, so that a handler which opens the next popup or goes on
    // loading runs after this one was told to go.
    Hide();
    Dismissed();
}

void InvalidSecurityTokenPopupController::Describe(TypeBuilder<InvalidSecurityTokenPopupController>& type) {
    type.Field("TitleLabel", &InvalidSecurityTokenPopupController::TitleLabel);
    type.Field("MessageLabel", &InvalidSecurityTokenPopupController::MessageLabel);
    type.Field("SignatureLabel", &InvalidSecurityTokenPopupController::SignatureLabel);
    type.Field("ContactButton", &InvalidSecurityTokenPopupController::ContactButton);
    type.Field("RestartButton", &InvalidSecurityTokenPopupController::RestartButton);
    type.Field("ContactEmail", &InvalidSecurityTokenPopupController::ContactEmail);
    type.Field("Subject", &InvalidSecurityTokenPopupController::Subject);
    type.Field("DefaultBody", &InvalidSecurityTokenPopupController::DefaultBody);
    type.Method("OnContactButtonPressed", &InvalidSecurityTokenPopupController::OnContactButtonPressed);
    type.Method("OnRestartButtonPressed", &InvalidSecurityTokenPopupController::OnRestartButtonPressed);
}
VELDER_REGISTER(InvalidSecurityTokenPopupController);

std::string InvalidSecurityTokenPopupController::Localized(const char* key, const char* fallback) const {
    // Without a localization the built-in English text is used. With one, the same text is handed
    // over as the default for the key.
    return Localization ? Localization->Get(key, std::string(fallback)) : fallback;
}

void InvalidSecurityTokenPopupController::OnLoad() {
    UIViewController::OnLoad();
    // These calls overwrite whatever a caller set before loading, so different texts have to be
    // set afterwards. Localization must be assigned earlier, or the fallbacks appear. The
    // signature is not touched here and stays the caller's task.
    SetTitleText(Localized(TitleKey, TitleDef));
    SetMessageText(Localized(MessageKey, MessageDef));
    SetContactButtonText(Localized(ContactButtonKey, ContactButtonDef));
    SetRestartButtonText(Localized(RestartButtonKey, RestartButtonDef));
}

void InvalidSecurityTokenPopupController::SetTitleText(const std::string& text) {
    ShowText(TitleLabel, text);
}

void InvalidSecurityTokenPopupController::SetMessageText(const std::string& text) {
    ShowText(MessageLabel, text);
}

void InvalidSecurityTokenPopupController::SetSignature(const std::string& text) {
    ShowText(SignatureLabel, text);
}

void InvalidSecurityTokenPopupController::SetContactButtonText(const std::string& text) {
    ShowButton(ContactButton, text);
}

void InvalidSecurityTokenPopupController::SetRestartButtonText(const std::string& text) {
    ShowButton(RestartButton, text);
}

void InvalidSecurityTokenPopupController::OnContactButtonPressed() {
    // The popup stays open behind the support conversation, so the player can still choose the
    // restart afterwards.
    if (Helpshift) {
        Helpshift->ShowConversation();
    }
}

void InvalidSecurityTokenPopupController::OnRestartButtonPressed() {
    // Restart deletes progress, so it is not raised without a confirmation: when there is no alert
    // view to ask with, the press has no effect.
    if (!AlertView) {
        return;
    }
    // The texts and buttons go to a clone, which leaves the injected view as it was for its other
    // users.
    const Ref<Alert::IAlertView> alert = AlertView->Clone();
    alert->SetTitle(Localized(RestartGameTitleKey, RestartGameTitleDef));
    alert->SetMessage(Localized(RestartGameMessageKey, RestartGameMessageDef));
    alert->SetButtons({Localized(RestartGameYesButtonKey, RestartGameYesButtonDef),
                       Localized(RestartGameNoButtonKey, RestartGameNoButtonDef)});
    // The number is the position in the list given to SetButtons: 0 is Yes and 1 is No. Swapping
    // the two texts there without changing this test would make No wipe the game. After No the
    // popup is still open.
    alert->Show({this, [this](int button) {
                     if (button == 0) {
                         Restart();
                     }
                 }});
}

void GameLoadingErrorPopupController::Describe(TypeBuilder<GameLoadingErrorPopupController>& type) {
    type.Field("Text", &GameLoadingErrorPopupController::Text);
    type.Field("Message", &GameLoadingErrorPopupController::Message);
    type.Method("OnButtonClicked", &GameLoadingErrorPopupController::OnButtonClicked);
}
VELDER_REGISTER(GameLoadingErrorPopupController);

void GameLoadingErrorPopupController::OnLoad() {
    UIViewController::OnLoad();
    // Text is read once, here. It has to be set before the popup loads, and a later change does
    // not reach the label.
    if (Message) {
        Message->SetText(Text);
    }
}

void GameLoadingErrorPopupController::OnButtonClicked() {
    Hide();
    Dismissed.Raise();
}

} // namespace Tessaro::GameLoading

/*
 * Fills in the alert's screen and turns a click on one of its buttons into a result.
 * SetButtonTitles makes the buttons and subscribes to each. A click then runs from the widget's
 * onClick to VelderAlertViewButton, which raises Clicked with its position, and on to the
 * controller, which raises Result for the handlers given to AddResult.
 */
#include "framework/device/alert/velder/velder_alert_view_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/input_field.h"
#include "framework/ui/control/views/missing_component_exception.h"

using namespace Velder;
using Tessaro::GUIControl::MissingComponentException;

namespace Tessaro::Alert {
namespace {

/// Without the label nothing happens; a text of none hides it.
void ShowText(const Ref<Label>& label, const std::optional<std::string>& text) {
    if (!label) {
        return;
    }
    // Only a missing text hides the label. An empty string counts as a text and leaves the label
    // active with nothing in it.
    label->Entity()->SetActive(text.has_value());
    if (text) {
        label->SetText(*text);
    }
}

} // namespace

void VelderAlertViewController::Describe(TypeBuilder<VelderAlertViewController>& type) {
    // The names are plain strings, so renaming a member does not change the name it is described
    // under. Result is not described; its handlers are added at run time.
    type.Field("TitleLabel", &VelderAlertViewController::TitleLabel);
    type.Field("MessageLabel", &VelderAlertViewController::MessageLabel);
    type.Field("SignatureLabel", &VelderAlertViewController::SignatureLabel);
    type.Field("InputLabel", &VelderAlertViewController::InputLabel);
    type.Field("Buttons", &VelderAlertViewController::Buttons);
    type.Field("ButtonPrefab", &VelderAlertViewController::ButtonPrefab);
    type.Field("ButtonSeparation", &VelderAlertViewController::ButtonSeparation);
}
VELDER_REGISTER(VelderAlertViewController);

void VelderAlertViewController::SetMessageText(const std::optional<std::string>& text) {
    ShowText(MessageLabel, text);
}

void VelderAlertViewController::SetTitleText(const std::optional<std::string>& text) {
    ShowText(TitleLabel, text);
}

void VelderAlertViewController::SetSignature(const std::optional<std::string>& text) {
    ShowText(SignatureLabel, text);
}

void VelderAlertViewController::SetInputEnabled(bool enabled) {
    if (InputLabel) {
        // Switches only the visibility; text already in the field stays, and InputText still
        // returns it.
        InputLabel->Entity()->SetActive(enabled);
    }
}

std::string VelderAlertViewController::InputText() const {
    return InputLabel ? InputLabel->Text() : std::string();
}

void VelderAlertViewController::SetButtonTitles(const std::vector<std::string>& titles) {
    // All three checks come before the loop, so a failure leaves no half-made row of buttons.
    if (!Buttons) {
        throw MissingComponentException("Buttons container widget not set.");
    }
    if (titles.empty()) {
        throw MissingComponentException("No buttons defined.");
    }
    if (!ButtonPrefab) {
        throw MissingComponentException("Could not load button prefab.");
    }
    for (int i = 0; i < std::ssize(titles); ++i) {
        const Ref<VelderEntity> entity = Instantiate(ButtonPrefab);
        entity->GetTransform()->SetParent(Buttons, false);
        entity->GetTransform()->SetLocalScale(Vector3::One);
        // An object without this component still joins the container, but gets no title and
        // reports no click.
        if (const Ref<VelderAlertViewButton> button = entity->GetComponent<VelderAlertViewButton>()) {
            button->SetText(titles[i]);
            // The position is the index in the titles: for "Yes" and "No", a click on "No" raises
            // Clicked with 1, and then Result with 1.
            button->Position = i;
            button->Clicked.Add(this, &VelderAlertViewController::OnButtonClicked);
        }
    }
    Buttons->Entity()->SetActive(true);
}

void VelderAlertViewController::OnButtonClicked(int position) {
    Result.Raise(position);
}

void VelderAlertViewButton::Describe(TypeBuilder<VelderAlertViewButton>& type) {
    type.Field("Label", &VelderAlertViewButton::Label);
    type.Field("Position", &VelderAlertViewButton::Position);
    type.Field("button", &VelderAlertViewButton::button);
}
VELDER_REGISTER(VelderAlertViewButton);

void VelderAlertViewButton::SetText(const std::string& text) {
    if (Label) {
        Label->SetText(text);
    }
}

void VelderAlertViewButton::Start() {
    if (button) {
        // Without a widget in this field no click reaches the button, and Clicked is never raised
        // from here.
        button->onClick.Add(this, &VelderAlertViewButton::OnClick);
    }
}

void VelderAlertViewButton::OnClick() {
    // Position is read at the click, so it does not matter whether it was set before or after
    // Start.
    Clicked.Raise(Position);
}

} // namespace Tessaro::Alert

/*
 * Spawns the error popup, fills in its two labels and pushes it onto the UI stack; its close
 * method pops the stack again.
 */
#include "game/meta/navigation/error_popup.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/graphics/label.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/scenery/velder_entity_utils.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;

void ScreenControllerErrorPopupView::Describe(TypeBuilder<ScreenControllerErrorPopupView>& type) {
    type.Field("Title", &ScreenControllerErrorPopupView::Title);
    type.Field("Message", &ScreenControllerErrorPopupView::Message);
    type.Method("OnClose", &ScreenControllerErrorPopupView::OnClose);
}
VELDER_REGISTER(ScreenControllerErrorPopupView);

// Pops the stack without naming this popup, so it counts on the popup being the top entry when it
// closes.
void ScreenControllerErrorPopupView::OnClose() {
    Services::Resolve<UIStackController>()->PopImmediate();
}

void ErrorUtils::ShowErrorPopup(const std::string& title, const std::string& message) {
    const auto popup = VelderEntityUtils::SpawnPrefabResource<ScreenControllerErrorPopupView>("GUI_ErrorPopup");
    // The texts are set before the push, so the popup enters the stack with its final wording.
    popup->Title->SetText(title);
    popup->Message->SetText(message);
    Services::Resolve<UIStackController>()->PushImmediate(popup->Entity());
}

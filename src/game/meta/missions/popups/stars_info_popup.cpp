/*
 * Shows a popup on a UI stack and takes it down again: Init keeps the stack and pushes the popup,
 * and OnClose, registered for reflection by name, pops.
 */
#include "game/meta/missions/popups/stars_info_popup.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/ui/control/views/ui_stack_controller.h"

using namespace Velder;
using Tessaro::GUIControl::UIStackController;

void StarsInfoPopup::Describe(TypeBuilder<StarsInfoPopup>& type) {
    type.Method("OnClose", &StarsInfoPopup::OnClose);
}
VELDER_REGISTER(StarsInfoPopup);

void StarsInfoPopup::Init(Weak<UIStackController> stackController) {
    _stackController = stackController;
    if (const Ref<UIStackController> stack = stackController) {
        stack->Push(Ref<UIViewController>(this), true);
    }
}

void StarsInfoPopup::OnClose() {
    // The stack is held weakly, so closing after it has gone does nothing.
    if (const Ref<UIStackController> stack = _stackController) {
        stack->PopImmediate();
    }
}

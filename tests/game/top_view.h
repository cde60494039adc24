#pragma once

#include "framework/ui/control/views/ui_stack_controller.h"

namespace Testing {

/// The view on top of the stack, or none.
inline Velder::Ref<Tessaro::GUIControl::UIViewController>
TopView(const Velder::Ref<Tessaro::GUIControl::UIStackController>& stack) {
    return stack->Top() ? stack->Top()->Controller : nullptr;
}

} // namespace Testing

#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

namespace Tessaro::GUIControl {
class UIStackController;
}

/// Explains where stars come from and what they are for.
class StarsInfoPopup final : public Tessaro::GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<StarsInfoPopup>& type);

    /// Pushes the popup.
    void Init(Velder::Weak<Tessaro::GUIControl::UIStackController> stackController);
    void OnClose();

private:
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
};

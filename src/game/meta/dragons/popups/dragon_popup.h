#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

class PlayerManager;

namespace Tessaro::GUIControl {
class UIStackController;
}
namespace Tessaro::Locale {
class Localization;
}

/// What the popups of the dragon game share: each pushes itself on a stack, and pops it at once to close.
class DragonPopup : public Tessaro::GUIControl::UIViewController {
public:
    using StackRef = Velder::Ref<Tessaro::GUIControl::UIStackController>;
    using LocalizationRef = Velder::Ref<Tessaro::Locale::Localization>;

    static void Describe(Velder::TypeBuilder<DragonPopup>& type);

    virtual void OnClose();

protected:
    void PushOn(const StackRef& stackController);

    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
};

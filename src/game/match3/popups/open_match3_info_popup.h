#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

namespace Tessaro::GUIControl {
class UIStackController;
}

/// Tells a new player what the levels are about.
class OpenMatch3InfoPopup final : public Tessaro::GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<OpenMatch3InfoPopup>& type);

    /// Pushes itself with its transition.
    void Init(const Velder::Ref<Tessaro::GUIControl::UIStackController>& stack);
    void OnClose();
    void Close() override { OnClose(); }

private:
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
};

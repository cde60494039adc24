/*
 * Declares a screen that rewrites its coin label every frame, so its owner has no refresh to call.
 */
#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

namespace Tessaro::GUIControl {
class TQText;
class UIStackController;
} // namespace Tessaro::GUIControl

/// A screen with the coins that a level earned.
class EndScreenCoinsResult final : public Tessaro::GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<EndScreenCoinsResult>& type);

    void Init(const Velder::Ref<Tessaro::GUIControl::UIStackController>& uiStackController);

private:
    void Update() override;

    Velder::Ref<Tessaro::GUIControl::TQText> _currentCoins;
    // Weak, so that the screen does not keep the stack controller alive.
    Velder::Weak<Tessaro::GUIControl::UIStackController> _uiStackController;
    int _initCoins = 0;
};

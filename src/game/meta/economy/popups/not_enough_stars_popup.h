#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

class PlayerManager;

namespace Tessaro::GUIControl {
class UIStackController;
}

/// Tells the player that a mission step needs more stars, and offers the next level to win them.
class NotEnoughStarsPopup final : public Tessaro::GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<NotEnoughStarsPopup>& type);

    /// Pushes the popup.
    void Init(const Velder::Ref<PlayerManager>& playerManager,
              const Velder::Ref<Tessaro::GUIControl::UIStackController>& stackController);
    void Init();
    void OnClose();
    void OnClicked();
};

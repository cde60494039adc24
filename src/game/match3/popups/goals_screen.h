#pragma once

#include "engine/core/event.h"
#include "framework/ui/control/views/ui_view_controller.h"

namespace Tessaro::GUIControl {
class UIStackController;
}
class PlayerManager;

/// Shows the goals of the level about to be played while its board is being prepared.
class GoalsScreen final : public Tessaro::GUIControl::UIViewController {
public:
    /// Pushes itself at once and fills itself with the goals of the player's next level.
    void Init(const Velder::Ref<Tessaro::GUIControl::UIStackController>& uiStackController,
              const Velder::Ref<PlayerManager>& playerManager);

    /// Run when the screen's animation ends, just before it pops itself.
    Velder::Event<> OnFinishAnimation;
};

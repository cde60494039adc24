#pragma once

#include "engine/core/delegate.h"
#include "framework/ui/control/views/ui_view_controller.h"

namespace Tessaro::GUIControl {
class UIStackController;
}

class ExtraMoveItem;
class Localization;
class PlayerManager;

/// Offers more moves when a level's moves run out.
class PopupBuyMoreMoves : public Tessaro::GUIControl::UIViewController {
public:
    /// Without an offer it shows 5 moves for 900 coins.
    void Init(const Velder::Ref<Tessaro::GUIControl::UIStackController>& stack,
              const Velder::Ref<PlayerManager>& playerManager, const Velder::Ref<Localization>& localization,
              Velder::Delegate<void()> callbackBuyMovements, int level,
              const Velder::Ref<ExtraMoveItem>& extraMoveItem);
};

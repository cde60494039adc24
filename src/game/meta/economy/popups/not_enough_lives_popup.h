#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

#include <string>

class HUDPlayerResources;
class PlayerManager;

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Tessaro::Locale {
class Localization;
}

/// Lives: the time to the next one, a refill for coins and an offer of infinite lives.
class NotEnoughLivesPopup : public Tessaro::GUIControl::UIViewController {
public:
    static constexpr const char* kOutOfMovePurchaseId = "OUT_OF_MOVE_PURCHASE_ID";
    static constexpr const char* kRichTextSprite = "<sprite=0>";

    /// `hudPlayerResources` may be empty.
    void Init(const Velder::Ref<PlayerManager>& playerManager,
              const Velder::Ref<Tessaro::GUIControl::UIStackController>& stackController,
              const Velder::Ref<Tessaro::Locale::Localization>& localization, const std::string& category,
              const std::string& subcategory, const Velder::Ref<HUDPlayerResources>& hudPlayerResources);
    void OnClose();
    void BuyLives();
    void PurchaseProduct();
    void ShowTooltip();
    void HideTooltip();
};

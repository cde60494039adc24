#pragma once

#include "engine/core/delegate.h"
#include "framework/ui/control/views/ui_view_controller.h"

namespace Velder {
class Image;
class SpriteAtlas;
} // namespace Velder
namespace Tessaro::GUIControl {
class TQText;
class UIStackController;
} // namespace Tessaro::GUIControl
namespace Tessaro::Locale {
class Localization;
}

class BoosterItem;
class BoostersManager;
class CoinsManager;
class PlayerManager;
class ResourceTopBarComponent;

/// Sells one booster offer for coins.
class PopupBuyBoosters final : public Tessaro::GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<PopupBuyBoosters>& type);

    /// `buyBoosterAction` hears the offer's id after a purchase.
    void Init(const Velder::Ref<Tessaro::GUIControl::UIStackController>& stack,
              const Velder::Ref<PlayerManager>& playerManager, const Velder::Ref<BoostersManager>& boostersManager,
              const Velder::Ref<CoinsManager>& coinsManager, const Velder::Ref<BoosterItem>& boosterItem,
              Velder::Callback<const std::string&> buyBoosterAction);

    void OnBoosterClicked();
    void OnBuyBooster();
    /// The close button, and a purchase: the rest of a double tap is held over the popup's place.
    void OnClose();
    /// The back button closes it, and holds no tap.
    void Close() override { Leave(); }

protected:
    void OnAppearing() override;
    void OnDisappearing() override;

private:
    /// The top bar shows only while the popup does: a shop over it shows the coins in its own bar.
    void ShowTopBar(bool shown) const;
    void Leave();

    Velder::Ref<Velder::SpriteAtlas> _atlas;
    Velder::Ref<Velder::Image> _boosterImg;
    Velder::Ref<Tessaro::GUIControl::TQText> _boosterQuantity;
    Velder::Ref<Tessaro::GUIControl::TQText> _boosterPrice;
    Velder::Ref<Tessaro::GUIControl::TQText> _boosterName;
    Velder::Ref<Tessaro::GUIControl::TQText> _boosterDescription;

    Velder::Ref<BoosterItem> _boosterItem;
    Velder::Ref<BoostersManager> _boostersManager;
    Velder::Ref<CoinsManager> _coinsManager;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Callback<const std::string&> _buyBoosterAction;
    Velder::Ref<ResourceTopBarComponent> _resourceTopBarComponent;
    Velder::Ref<Tessaro::Locale::Localization> _localization;
};

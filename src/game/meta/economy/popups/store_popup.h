#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

class HUDPlayerResources;
class PlayerManager;

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Tessaro::Locale {
class Localization;
}

/// The shop: the catalogue's bundles and coin packs, bought for real money.
class StorePopup : public Tessaro::GUIControl::UIViewController {
public:
    /// `hudPlayerResources` is where bought goods fly to; it may be empty.
    void Init(const Velder::Ref<PlayerManager>& playerManager,
              const Velder::Ref<Tessaro::GUIControl::UIStackController>& uiStackController,
              const Velder::Ref<Tessaro::Locale::Localization>& localization,
              const Velder::Ref<HUDPlayerResources>& hudPlayerResources);
    void ShowDynamicBundles();
    void OnClose();
};

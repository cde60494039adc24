#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

class HUDPlayerResources;
class PlayerManager;

namespace Tessaro::GUIControl {
class UIStackController;
}

/// The inbox of news and rewards.
class NewsPopup : public Tessaro::GUIControl::UIViewController {
public:
    /// `hudPlayerResources` is where claimed rewards fly to; it may be empty.
    void Init(const Velder::Ref<PlayerManager>& playerManager,
              const Velder::Ref<Tessaro::GUIControl::UIStackController>& stackController,
              const Velder::Ref<HUDPlayerResources>& hudPlayerResources = nullptr);
    void OnClose();
};

#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

class LivesManager;

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Tessaro::Locale {
class Localization;
}

/// Shows how long the infinite lives still last, and closes itself when they end.
class InfiniteLivesPopup final : public Tessaro::GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<InfiniteLivesPopup>& type);

    /// Pushes the popup.
    void Init(const Velder::Ref<LivesManager>& livesManager,
              const Velder::Ref<Tessaro::GUIControl::UIStackController>& stackController,
              const Velder::Ref<Tessaro::Locale::Localization>& localization);
    void OnClose();
};

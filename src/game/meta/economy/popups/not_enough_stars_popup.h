#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

class PlayerManager;
class PuzzleLevelsTypeModel;

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Tessaro::Locale {
class Localization;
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

    /// The level that the button opens.
    int Level() const { return _level; }

private:
    Velder::Ref<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Ref<PlayerManager> _playerManager;
    Velder::Ref<PuzzleLevelsTypeModel> _puzzleLevelsTypeModel;
    Velder::Ref<Tessaro::Locale::Localization> _localization;
    int _level = 0;
};

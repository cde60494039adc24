#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

class DragonTypeModel;
class PlayerManager;

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Tessaro::Locale {
class Localization;
}

/// Shows the dragons that a mission still needs, and leads to where the first of them can be had.
class DragonRequiredMissionPopup final : public Tessaro::GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<DragonRequiredMissionPopup>& type);

    /// Pushes the popup. There is one dragon at least.
    void Init(const std::vector<int>& dragonsRequired, Velder::Weak<Tessaro::Locale::Localization> localization,
              Velder::Weak<Tessaro::GUIControl::UIStackController> stackController,
              Velder::Weak<PlayerManager> playerManager);
    void OnClose();
    /// Or to the hatchery, when the dragon's egg is there.
    void GoToBreedingScreen();

private:
    void GoToHatch();
    void GoToBreed();

    Velder::Ref<Velder::VelderEntity> _dragonRequiredCell;
    Velder::Ref<Velder::VelderEntity> _gridGroup;

    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Weak<PlayerManager> _playerManager;
    std::vector<Velder::Ref<DragonTypeModel>> _dragonsRequired;
};

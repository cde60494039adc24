#pragma once

#include "engine/scene/routine.h"
#include "game/meta/widgets/zarn_button.h"

class HUDPlayerResources;
class PuzzleLevelsTypeModel;

namespace Tessaro::GUIControl {
class TQText;
class UIStackController;
}

namespace Tessaro::Locale {
class Localization;
}

namespace Velder {
class Label;
}

/// The map's play button: it shows the next level and opens its start popup, or says that no level is left.
class HUDMatch3Button final : public ZarnButton {
public:
    static void Describe(Velder::TypeBuilder<HUDMatch3Button>& type);

    void OnClicked();

private:
    void OnStarted() override;
    Velder::Routine ShowNotification();

    Velder::Ref<Velder::Label> _levelText;
    Velder::Ref<HUDPlayerResources> _hudPlayerResources;
    Velder::Weak<PuzzleLevelsTypeModel> _puzzleLevelsTypeModel;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    int _level = 0;
    bool _notificationRunning = false;
};

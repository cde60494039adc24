#pragma once

#include "game/meta/widgets/zarn_button.h"

class ConfigModel;

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Tessaro::Locale {
class Localization;
}

namespace Velder {
class Label;
}

/// The HUD button that counts the player's dragons and opens their collection.
class WyrmhallButton final : public ZarnButton {
public:
    static void Describe(Velder::TypeBuilder<WyrmhallButton>& type);

    /// Any dragon changes the count, so the id does not matter.
    void RefreshDragons(int dragonId);
    void OnOpenWyrmhall();

private:
    void OnStarted() override;
    void OnDestroyed() override;
    Velder::Event<int>* ObtainDragonEvent() const;

    Velder::Ref<Velder::Label> _textMesh;
    Velder::Weak<ConfigModel> _configModel;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
};

/*
 * Declares a popup that is filled once through Init and closed through Claim or the inherited
 * OnClose.
 */
#pragma once

#include "game/meta/dragons/popups/dragon_popup.h"

class DragonTypeModel;
class ElementsTypeModel;

namespace Tessaro::GUIControl {
class TQText;
}

/// Shows the coins that an egg of an owned dragon has paid.
class DragonDuplicatedPopup final : public DragonPopup {
public:
    static void Describe(Velder::TypeBuilder<DragonDuplicatedPopup>& type);

    void Init(const Velder::Ref<DragonTypeModel>& dragonTypeModel, const StackRef& stackController,
              const LocalizationRef& localization, const Velder::Ref<ElementsTypeModel>& elements);
    // Claiming only closes the popup, so the coins have to be credited elsewhere.
    void Claim() { OnClose(); }

private:
    // Called from Init once the popup is on the stack; it needs _coinsLabel to be set.
    void ShowDragonInfo(const Velder::Ref<DragonTypeModel>& dragonTypeModel, const LocalizationRef& localization,
                        const Velder::Ref<ElementsTypeModel>& elements);

    Velder::Ref<Tessaro::GUIControl::TQText> _coinsLabel;
    Velder::Ref<Velder::Transform> _portraitContainer;
};

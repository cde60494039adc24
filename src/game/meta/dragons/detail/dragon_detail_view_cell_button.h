/*
 * Declares a button that carries a dragon's data from its cell to the detail screen: InitData
 * stores the values and OnClicked passes them on.
 */
#pragma once

#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/widgets/zarn_button.h"

class DragonsModel;
class ElementsTypeModel;
class PlayerManager;

namespace Tessaro::GUIControl {
class UIViewController;
}

/// On the core map, opens the detail screen of its cell's dragon.
class DragonDetailViewCellButton final : public ZarnButton {
public:
    static void Describe(Velder::TypeBuilder<DragonDetailViewCellButton>& type);

    void InitData(const Velder::Ref<Tessaro::GUIControl::UIViewController>& missionsPopup,
                  const Velder::Ref<ConfigModel>& configModel, const Velder::Ref<PlayerManager>& playerManager,
                  const Velder::Ref<DragonTypeModel>& dragonType, DragonModel::State state,
                  const Velder::Ref<DragonsModel>& dragonsModel, const Velder::Ref<ElementsTypeModel>& elements);
    void OnClicked();

private:
    // Held weakly, as the popup is, so that a button does not keep either of them alive.
    Velder::Weak<ConfigModel> _configModel;
    Velder::Ref<ElementsTypeModel> _elements;
    Velder::Ref<DragonTypeModel> _dragonType;
    // Not passed on before InitData has run, because a click without a dragon type does nothing.
    DragonModel::State _state = DragonModel::State::LockedByMission;
    Velder::Ref<DragonsModel> _dragonsModel;
    Velder::Weak<Tessaro::GUIControl::UIViewController> _missionsPopup;
};

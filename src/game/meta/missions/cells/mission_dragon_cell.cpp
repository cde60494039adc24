/*
 * Fills a cell of the dragons grid from its model. The holder looks up the cell once when its
 * views are collected and then forwards each update to it. The cell builds its portrait at the
 * first update, refreshes it on later ones, and hands the button what it needs to open the
 * dragon's details.
 */
#include "game/meta/missions/cells/mission_dragon_cell.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/detail/dragon_detail_view_cell_button.h"
#include "game/meta/dragons/widgets/dragon_portrait_component.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"

using namespace Velder;

void MissionDragonCell::Describe(TypeBuilder<MissionDragonCell>& type) {
    type.Field("button", &MissionDragonCell::_button);
}
VELDER_REGISTER(MissionDragonCell);

void MissionDragonCell::UpdateCellView(const Ref<Tessaro::GUIControl::UIViewController>& missionsPopup,
                                       const Ref<ConfigModel>& configModel, const Ref<PlayerManager>& playerManager,
                                       const MissionDragonCellItemModel& model, const Ref<DragonsModel>& dragonsModel,
                                       const Ref<ElementsTypeModel>& elements) {
    // The portrait is built on the first child and then kept, so a reused cell refreshes the same
    // component instead of stacking up new ones. A cell without children simply goes without a
    // portrait.
    if (!_dragonPortraitComponent && GetTransform()->ChildCount() > 0) {
        _dragonPortraitComponent = DragonUIUtils::CreateDragonPortraitName(GetTransform()->Child(0));
    }
    // A model without a dragon leaves the entity under its previous name, while the portrait and
    // the button below are still updated.
    if (model.DragonTypeModel) {
        Entity()->SetName(kNameButton + std::to_string(model.DragonTypeModel->Id));
    }
    if (_dragonPortraitComponent) {
        // The portrait takes the dragon's own elements from the model; the `elements` argument
        // goes to the button instead.
        _dragonPortraitComponent->InitDragonComponent(model.DragonTypeModel, model.Name, model.Elements,
                                                      DragonModel::IsOwned(model.State), false, false, -1, -1);
    }
    if (_button) {
        _button->InitData(missionsPopup, configModel, playerManager, model.DragonTypeModel, model.State, dragonsModel,
                          elements);
    }
}

// The base class collects first. Without a root the cell is null, and UpdateCellView then does
// nothing.
void MissionDragonCellItem::CollectViews() {
    ItemViewsHolder::CollectViews();
    _missionDragonCell = root ? root->Entity()->GetComponent<MissionDragonCell>() : nullptr;
}

void MissionDragonCellItem::UpdateCellView(const Ref<Tessaro::GUIControl::UIViewController>& missionsPopup,
                                           const Ref<ConfigModel>& configModel, const Ref<PlayerManager>& playerManager,
                                           const MissionDragonCellItemModel& model,
                                           const Ref<DragonsModel>& dragonsModel,
                                           const Ref<ElementsTypeModel>& elements) {
    if (_missionDragonCell) {
        _missionDragonCell->UpdateCellView(missionsPopup, configModel, playerManager, model, dragonsModel, elements);
    }
}

/*
 * Fills the cells of the parent lists and of the possible children, and answers taps on them. A
 * cell creates its portrait on the first update and refills the same one for later models. A tap
 * on a parent goes out through `OnDragonSelected` with its side and type id, whereas a tap on a
 * child is handled by the button itself with a toast. The holders look up the cell component on
 * their root, and the parent holder also passes its callback on there, so that callback must be
 * set before `CollectViews` runs.
 */
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "game/meta/dragons/breedingscreen/lists/breeding_cell.h"
#include "game/meta/dragons/breedingscreen/lists/breeding_result_cell.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/widgets/dragon_portrait_component.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/text/zarn_text_utils.h"

using namespace Velder;
using VelderEntityUtils::SetActive;

VELDER_REGISTER(BreedingCellButton);
VELDER_REGISTER(BreedingCell);
VELDER_REGISTER(BreedingPossibleResultButton);
VELDER_REGISTER(BreedingResultCell);

namespace {

/// The level to show on a child's portrait: the one its parents need, when one of them is owned below it.
int LevelShortOf(const Ref<PlayerManager>& playerManager, const BreedingCellResultItemModel& model) {
    // Here -1 stands for no level to show; a child that is already owned needs none.
    if (model.DragonOwned || !playerManager || !playerManager->MapManager || !playerManager->MapManager->DragonsModel) {
        return -1;
    }
    const Ref<DragonsModel> owned = playerManager->MapManager->DragonsModel;
    const int requirement = model.DragonTypeModel->ParentRequirement;
    const Ref<DragonModel> left = owned->GetDragonByTypeId(model.LeftParentId);
    const Ref<DragonModel> right = owned->GetDragonByTypeId(model.RightParentId);
    // Only owned parents count, as a missing one is null and is passed over. With a requirement of
    // 10, parents at levels 7 and 12 give 10, parents at 10 and 12 give -1, and so does a pair of
    // which neither is owned.
    if ((left && left->Level() < requirement) || (right && right->Level() < requirement)) {
        return requirement;
    }
    return -1;
}

} // namespace

void BreedingCellButton::Describe(TypeBuilder<BreedingCellButton>& type) {
    type.Method("OnClicked", &BreedingCellButton::OnClicked);
}

void BreedingCellButton::InitData(ScreenControllerBreedingView::SidePosition side, int modelId) {
    _sidePosition = side;
    _modelId = modelId;
}

void BreedingCellButton::SelectedBreedingCell(bool isDragonClicked) {
    if (isDragonClicked) {
        // Sends the same callback as a real tap, with whatever side and id `InitData` stored last.
        OnDragonSelected(_sidePosition, _modelId);
    }
}

void BreedingCell::Describe(TypeBuilder<BreedingCell>& type) {
    type.Field("_button", &BreedingCell::_button);
    type.Field("_hiddenPortrait", &BreedingCell::_hiddenPortrait);
    type.Field("_selectedObject", &BreedingCell::_selectedObject);
}

void BreedingCell::UpdateView(BreedingCellItemModel& model) {
    if (!_portrait) {
        _portrait = DragonUIUtils::CreateDragonPortraitNoName(GetTransform());
        // Sibling order decides what is drawn on top, so the cover is moved to the end to lie over
        // the portrait just created.
        if (_hiddenPortrait) {
            _hiddenPortrait->GetTransform()->SetAsLastSibling();
        }
    }
    if (_portrait) {
        // A parent gets fixed values where a child's portrait gets its star and required level:
        // false for the star, and -1 for the level.
        _portrait->InitDragonComponent(model.DragonTypeModel, "", model.Elements, model.DragonOwned, false, false, -1,
                                       -1);
    }
    // Must come before the self-tap below, which would otherwise report the dragon this cell
    // showed previously.
    if (_button) {
        _button->InitData(model.SidePosition, model.DragonTypeModel->Id);
    }
    SetActive(_selectedObject, model.SelectedDragon);
    SetActive(_hiddenPortrait, !model.SelectedDragon);
    if (model.SelectedAtTheBeginning && _button) {
        _button->SelectedBreedingCell(true);
    }
    // The cover depends on the whole list: with no dragon chosen all three flags are false and the
    // cell stays uncovered, and once another dragon is chosen `IsAnyDragonSelected` alone is true
    // and covers it.
    SetActive(_hiddenPortrait, !model.SelectedDragon && !model.SelectedAtTheBeginning && model.IsAnyDragonSelected);
    // The model is passed by reference, so the cleared flag stays with the list's data and the
    // cell does not tap itself again when it is next shown.
    model.SelectedAtTheBeginning = false;
}

void BreedingCellItem::CollectViews() {
    Cell = root->Entity()->GetComponent<BreedingCell>();
    if (Cell) {
        // The button receives a copy of the callback as it is now; assigning a new one to the
        // holder later does not reach it.
        Cell->SetOnDragonSelected(OnDragonSelected);
    }
}

void BreedingPossibleResultButton::Describe(TypeBuilder<BreedingPossibleResultButton>& type) {
    type.Method("OnClicked", &BreedingPossibleResultButton::OnClicked);
}

void BreedingPossibleResultButton::InitData(const Ref<PlayerManager>& playerManager,
                                            const Ref<DragonTypeModel>& dragonType) {
    _dragonType = dragonType;
    _playerManager = playerManager;
    const Ref<MapManager> map = playerManager ? playerManager->MapManager : nullptr;
    // Ownership is recorded at this moment, so a dragon gained later counts only after the next
    // `InitData`. Without a map or its dragons it is taken as not obtained.
    _dragonObtained = map && map->DragonsModel && map->DragonsModel->GetDragonByTypeId(dragonType->Id);
}

void BreedingPossibleResultButton::OnClicked() {
    // The manager is held weakly, so it is turned into a strong reference for the length of the
    // call; if it is gone, the tap does nothing.
    const Ref<PlayerManager> playerManager = _playerManager;
    if (_dragonObtained || !_dragonType || !playerManager || !playerManager->IsCoreDragons()) {
        return;
    }
    _toast.Show(*this, ZarnTextUtils::GetParentLevelRequired(_dragonType));
}

void BreedingResultCell::Describe(TypeBuilder<BreedingResultCell>& type) {
    type.Field("_button", &BreedingResultCell::_button);
}

void BreedingResultCell::UpdateView(const Ref<PlayerManager>& playerManager, const BreedingCellResultItemModel& model) {
    if (!_portrait) {
        _portrait = DragonUIUtils::CreateDragonPortraitNoName(GetTransform());
    }
    if (_portrait) {
        // The required level is worked out afresh on each update, so it follows the parents'
        // current levels.
        _portrait->InitDragonComponent(model.DragonTypeModel, "", model.Elements, model.DragonOwned,
                                       model.NeedToShowStar, false, LevelShortOf(playerManager, model), -1);
    }
    if (_button) {
        _button->InitData(playerManager, model.DragonTypeModel);
    }
}

void BreedingCellResultItem::CollectViews() {
    // No callback is passed on here, since the result button deals with its own taps.
    Cell = root->Entity()->GetComponent<BreedingResultCell>();
}

/*
 * Keeps what a dragon's cell was last given and, on a click, hands it to a newly created detail
 * screen. InitData has to run first, since OnClicked does nothing without a player manager and a
 * dragon type.
 */
#include "game/meta/dragons/detail/dragon_detail_view_cell_button.h"

#include "engine/core/reflection/type_builder.h"
#include "game/meta/dragons/detail/dragon_detail_view.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/navigation/popup_creation_utils.h"

using namespace Velder;
using Tessaro::GUIControl::UIViewController;

void DragonDetailViewCellButton::Describe(TypeBuilder<DragonDetailViewCellButton>& type) {
    type.Method("OnClicked", &DragonDetailViewCellButton::OnClicked);
}
VELDER_REGISTER(DragonDetailViewCellButton);

// The state is kept as given and not looked up again on a click, so the cell must be filled again
// when its dragon's state changes, or the detail screen opens with the old one.
void DragonDetailViewCellButton::InitData(const Ref<UIViewController>& missionsPopup,
                                          const Ref<ConfigModel>& configModel, const Ref<PlayerManager>& playerManager,
                                          const Ref<DragonTypeModel>& dragonType, DragonModel::State state,
                                          const Ref<DragonsModel>& dragonsModel,
                                          const Ref<ElementsTypeModel>& elements) {
    _missionsPopup = missionsPopup;
    _configModel = configModel;
    _playerManager = playerManager;
    _dragonType = dragonType;
    _state = state;
    _dragonsModel = dragonsModel;
    _elements = elements;
}

void DragonDetailViewCellButton::OnClicked() {
    // Taken once, so the checks and the call below use the same manager.
    const Ref<PlayerManager> playerManager = _playerManager;
    if (!playerManager || !playerManager->IsCoreDragons() || !_dragonType) {
        return;
    }
    if (const Ref<DragonDetailView> detail = PopupCreationUtils::CreateDragonDetailView()) {
        detail->Init(_missionsPopup.Get(), _configModel.Get(), playerManager, _dragonType, _state, _dragonsModel,
                     _elements);
    }
}

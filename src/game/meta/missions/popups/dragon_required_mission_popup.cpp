/*
 * Lists the dragons a mission requires and sends the player on to breed or hatch the first of
 * them. Init turns the ids into dragon models, builds one cell for each and pushes the popup;
 * GoToBreedingScreen later uses the front of that same list to choose the screen. Ids without a
 * configured dragon are dropped, so the list can end up empty.
 */
#include "game/meta/missions/popups/dragon_required_mission_popup.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/missions/cells/mission_side_cells.h"
#include "game/meta/model/config_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/text/zarn_text_utils.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;

void DragonRequiredMissionPopup::Describe(TypeBuilder<DragonRequiredMissionPopup>& type) {
    type.Field("dragonRequiredCell", &DragonRequiredMissionPopup::_dragonRequiredCell);
    type.Field("gridGroup", &DragonRequiredMissionPopup::_gridGroup);
    type.Method("OnClose", &DragonRequiredMissionPopup::OnClose);
    type.Method("GoToBreedingScreen", &DragonRequiredMissionPopup::GoToBreedingScreen);
}
VELDER_REGISTER(DragonRequiredMissionPopup);

// Nothing is cleared here: a second call would append to _dragonsRequired and add more cells, so a
// popup takes one call.
void DragonRequiredMissionPopup::Init(const std::vector<int>& dragonsRequired,
                                      Weak<Tessaro::Locale::Localization> localization,
                                      Weak<UIStackController> stackController, Weak<PlayerManager> playerManager) {
    _playerManager = playerManager;
    _localization = localization;
    _stackController = stackController;
    const Ref<ConfigModel> config = Services::Resolve<ConfigModel>({}, nullptr);
    for (const int id : dragonsRequired) {
        const Ref<DragonTypeModel> dragon =
            config && config->Dragons ? config->Dragons->GetDragonTypeById(id) : nullptr;
        if (!dragon) {
            continue;
        }
        // The dragon is remembered before the cell template is checked, so the way to the breeding
        // screen works even when no cell can be built. For ids 7 and 12 with 7 unknown, the front
        // of the list is dragon 12.
        _dragonsRequired.push_back(dragon);
        if (!_dragonRequiredCell || !_gridGroup) {
            continue;
        }
        const Ref<VelderEntity> cell = Instantiate(_dragonRequiredCell);
        cell->SetActive(true);
        if (const Ref<DragonRequiredMissionCell> view = cell->GetComponent<DragonRequiredMissionCell>()) {
            view->InitDragonRequiredCell(dragon->AssetNamePortrait, ZarnTextUtils::GetDefaultDragonName(dragon));
        }
        cell->GetTransform()->SetParent(_gridGroup->GetTransform(), false);
    }
    if (const Ref<UIStackController> stack = stackController) {
        stack->Push(Ref<UIViewController>(this), true);
    }
}

// The pop names no screen, so it counts on this popup being the top one.
void DragonRequiredMissionPopup::OnClose() {
    if (const Ref<UIStackController> stack = _stackController) {
        stack->PopImmediate();
    }
}

void DragonRequiredMissionPopup::GoToBreedingScreen() {
    // Both ways on read the front of the list, which is undefined for an empty vector; with no
    // known dragon the popup just closes.
    if (_dragonsRequired.empty()) {
        OnClose();
        return;
    }
    if (const Ref<UIStackController> stack = _stackController) {
        // The stack is unwound before the next screen is created, so that the new screen cannot be
        // popped along with the old ones.
        stack->PopUntil(0);
    }
    const Ref<PlayerManager> hub = _playerManager;
    // Only the first required dragon is compared with the one in the hatchery. If the second is
    // hatching, the player is still sent to breed the first.
    if (hub && hub->HatchingManager && hub->HatchingManager->HatchingDragonId() == _dragonsRequired.front()->Id) {
        GoToHatch();
    } else {
        GoToBreed();
    }
}

void DragonRequiredMissionPopup::GoToHatch() {
    PopupCreationUtils::CreateHatchingScreen()->Init(_playerManager.Get(), _localization.Get());
}

// Needs a non-empty list, which GoToBreedingScreen has checked.
void DragonRequiredMissionPopup::GoToBreed() {
    PopupCreationUtils::CreateBreedingScreen()->Init(_playerManager.Get(), _dragonsRequired.front());
}

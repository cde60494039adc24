/*
 * Shows how many dragons the player owns out of those in the config, and opens the missions popup
 * on its dragons tab. OnStarted gathers the services and subscribes RefreshDragons to the current
 * map's event, so the count follows each new dragon until OnDestroyed unsubscribes.
 */
#include "game/meta/hud/resources/wyrmhall_button.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/graphics/label.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/missions/popups/missions_popup.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/tutorials/tutorial_manager.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;

void WyrmhallButton::Describe(TypeBuilder<WyrmhallButton>& type) {
    type.Field("_textMesh", &WyrmhallButton::_textMesh);
    type.Method("OnOpenWyrmhall", &WyrmhallButton::OnOpenWyrmhall);
}
VELDER_REGISTER(WyrmhallButton);

// Picks the event of whichever map manager is in use, or null when the hub or that manager is
// absent. The pointer leads into the manager, so callers use it at once and don't keep it.
Event<int>* WyrmhallButton::ObtainDragonEvent() const {
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub) {
        return nullptr;
    }
    if (hub->IsCoreDragons()) {
        return hub->MapCoreManager ? &hub->MapCoreManager->ObtainDragonSuccess : nullptr;
    }
    return hub->MapManager ? &hub->MapManager->ObtainDragonSuccess : nullptr;
}

void WyrmhallButton::OnStarted() {
    ZarnButton::OnStarted();
    const Ref<PlayerManager> hub = _playerManager;
    if (hub) {
        _configModel = hub->ConfigModel;
    }
    _localization = Services::Resolve<Localization>({}, nullptr);
    if (Event<int>* obtained = ObtainDragonEvent()) {
        obtained->Add(this, &WyrmhallButton::RefreshDragons);
    }
    _stackController = Services::Resolve<UIStackController>({}, nullptr);
    // Draws the first count. It has to follow the config and localization above, because
    // RefreshDragons returns early without them.
    RefreshDragons(0);
}

void WyrmhallButton::OnDestroyed() {
    ZarnButton::OnDestroyed();
    // Looked up again instead of stored, so a manager that has already gone gives null.
    // IsCoreDragons must answer as it did in OnStarted for the handler to be found.
    if (Event<int>* obtained = ObtainDragonEvent()) {
        obtained->Remove(this, &WyrmhallButton::RefreshDragons);
    }
}

void WyrmhallButton::RefreshDragons(int) {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<ConfigModel> config = _configModel;
    const Ref<Localization> texts = _localization;
    // If anything is missing, the label keeps its old text.
    if (!hub || !config || !texts || !_textMesh) {
        return;
    }
    const Ref<PlayerModel> player = hub->PlayerModel;
    // A missing collection counts as 0. With 3 dragons owned and 40 in the config, the text
    // receives 3 and then 40.
    const int owned = player && player->Dragons ? player->Dragons->Count() : 0;
    const int known = config->Dragons ? config->Dragons->Count() : 0;
    _textMesh->SetText(texts->GetWithParams("LID_HUD_DRAGONS_COUNT", owned, known));
}

void WyrmhallButton::OnOpenWyrmhall() {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<UIStackController> stack = _stackController;
    // A popup already on the stack is not opened twice, and a running tutorial blocks the button.
    if (!hub || !stack || stack->IsStacked<MissionsPopup>() ||
        (hub->TutorialManager && hub->TutorialManager->IsTutorialStarted())) {
        return;
    }
    const Ref<MissionsPopup> popup = PopupCreationUtils::CreateMissionsPopup();
    popup->Init(hub, _localization, _stackController, BaseMissionsPopup::MissionTab::DRAGONS);
}

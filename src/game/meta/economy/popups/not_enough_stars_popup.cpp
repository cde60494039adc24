/*
 * Offers the level after the player's current one when stars are short. Init works out that level
 * and pushes the popup; OnClicked closes it and then either opens the start popup for the level or
 * tells the player that no more levels exist.
 */
#include "game/meta/economy/popups/not_enough_stars_popup.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/popups/match3_map_utils.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/levels/puzzle_levels_type_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/notifications/notification_in_game_manager.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;

VELDER_REGISTER(NotEnoughStarsPopup);

void NotEnoughStarsPopup::Describe(TypeBuilder<NotEnoughStarsPopup>& type) {
    type.Method("OnClose", &NotEnoughStarsPopup::OnClose);
    type.Method("OnClicked", &NotEnoughStarsPopup::OnClicked);
}

void NotEnoughStarsPopup::Init(const Ref<PlayerManager>& playerManager, const Ref<UIStackController>& stackController) {
    _playerManager = playerManager;
    _stackController = stackController;
    // Fixed when the popup opens: a player at level 40 is offered 41.
    _level = playerManager->PlayerModel->Level + 1;
    _puzzleLevelsTypeModel = playerManager->ConfigModel->PuzzleLevels;
    // May come back empty, so OnClicked checks it before showing the notice.
    _localization = Services::Resolve<Localization>({}, nullptr);
    _stackController->Push(Entity(), true);
}

void NotEnoughStarsPopup::Init() {
    Init(Services::Resolve<PlayerManager>(), Services::Resolve<UIStackController>());
}

void NotEnoughStarsPopup::OnClose() {
    _stackController->PopImmediate();
}

void NotEnoughStarsPopup::OnClicked() {
    // The popup goes first: what follows is kept before it does.
    const Ref<PlayerManager> playerManager = _playerManager;
    const Ref<UIStackController> stack = _stackController;
    const Ref<Localization> localization = _localization;
    const int level = _level;
    // Without a level table the count is 0, so a level of 1 or more ends in the notice.
    const int configured = _puzzleLevelsTypeModel ? _puzzleLevelsTypeModel->Count() : 0;
    stack->PopImmediate();
    // With 40 levels configured and level 41 wanted, 40 < 41 holds and the notice shows. With 41
    // configured, the level opens.
    if (configured < level) {
        if (playerManager->NotificationInGameManager && localization) {
            playerManager->NotificationInGameManager->ShowNotification(
                localization->Get("LID_MATCH3_NO_MORE_LEVELS_AVAILABLE"));
        }
        return;
    }
    Match3MapUtils::OpenStartMatch3Popup(playerManager, localization, stack, "Normal", level, false, nullptr);
}

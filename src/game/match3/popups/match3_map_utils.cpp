/*
 * Decides, by the player's lives, whether a level's start popup opens or an offer of lives takes
 * its place.
 */
#include "game/match3/popups/match3_map_utils.h"

#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/popups/popup_level_start.h"
#include "game/meta/economy/popups/not_enough_lives_popup.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/lives/lives_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/navigation/popup_creation_utils.h"

using namespace Velder;

namespace Match3MapUtils {

// Returns true only when the start popup was made, so a caller can tell whether the level is on
// its way.
bool OpenStartMatch3Popup(const Ref<PlayerManager>& playerManager,
                          const Ref<Tessaro::Locale::Localization>& localization,
                          const Ref<Tessaro::GUIControl::UIStackController>& stack, const std::string& origin,
                          int level, bool replayLevel, const Ref<HUDPlayerResources>& hudPlayerResources) {
    const Ref<LivesManager>& lives = playerManager->LivesManager;
    // Either one is enough: with no lives left, IsSemidurableActive() alone still lets the level
    // start.
    if (!lives->HasLives() && !lives->IsSemidurableActive()) {
        // A replay without lives opens neither popup, so the caller has only the false to go by.
        if (!replayLevel) {
            PopupCreationUtils::CreateNotEnoughLivesPopup()->Init(playerManager, stack, localization, "BuyLives",
                                                                  "LivesPopup", hudPlayerResources);
        }
        return false;
    }
    Match3PopupUtils::CreatePopupLevelStart(stack)->Init(
        stack, playerManager, playerManager->BoostersManager, playerManager->StoreManager, playerManager->CoinsManager,
        playerManager->ConfigModel->PuzzleLevels, origin, level, replayLevel);
    return true;
}

} // namespace Match3MapUtils

/*
 * Stops the game's time scale while the player decides, and sets it running again on both ways
 * out. Init sets the scale to 0; OnContinue and OnQuit each set it to 1 and share _closed, so the
 * first call wins and later ones return at once. Quitting books the level as "Quit", then offers
 * the start popup again or, failing that, goes to the map.
 */
#include "game/match3/popups/popup_pause.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/popups/goal_item_cell.h"
#include "game/match3/popups/match3_map_utils.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/session/session_info.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/lives/lives_manager.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/scene_transition_manager.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;

VELDER_REGISTER(PopupPause);

void PopupPause::Describe(TypeBuilder<PopupPause>& type) {
    type.Field("_textLevel", &PopupPause::_textLevel);
    type.Field("_textQuestion", &PopupPause::_textQuestion);
    type.Field("_goalItem", &PopupPause::_goalItem);
    type.Field("_containerGoalItems", &PopupPause::_containerGoalItems);
    type.Method("OnContinue", &PopupPause::OnContinue);
    type.Method("OnQuit", &PopupPause::OnQuit);
}

void PopupPause::Init(const Ref<UIStackController>& stack, const Ref<PlayerManager>& playerManager,
                      const Ref<Localization>& localization, int level) {
    _stackController = stack;
    _playerManager = playerManager;
    _localzation = localization;
    _level = level;
    _textLevel->SetKey(kLevelKey, {std::to_string(level)});
    // Only the unlimited case replaces the question; otherwise the template's own text stays.
    if (_textQuestion && playerManager && playerManager->LivesManager &&
        playerManager->LivesManager->IsSemidurableActive()) {
        _textQuestion->SetKey(kQuestionUnlimitedKey);
    }
    GoalItemCell::AddCells(_goalItem, _containerGoalItems, true);
    Time::SetTimeScale(0);
}

void PopupPause::OnContinue() {
    if (_closed) {
        return;
    }
    // Set before anything else, so that a second press, on either button, cannot pop another
    // screen from the stack.
    _closed = true;
    // The board comes back under the question: the rest of a double tap on going on picks no piece.
    Match3PopupUtils::HoldPressesOverFrame(*this);
    Time::SetTimeScale(1);
    if (_stackController) {
        _stackController->PopImmediate();
    }
}

void PopupPause::OnQuit() {
    if (_closed) {
        return;
    }
    _closed = true;
    // The replay's start popup comes up in its place.
    Match3PopupUtils::HoldPressesOverFrame(*this);
    Time::SetTimeScale(1);
    // A strong reference is taken before the pop, because the member is weak and the stack is
    // needed again for the start popup below.
    const Ref<UIStackController> stack = _stackController;
    if (stack) {
        stack->PopImmediate();
    }
    _playerManager->FinishPlaying(_level, "Quit", true);
    if (const Ref<SessionInfo> session = SessionInfo::current) {
        session->left = true;
    }
    // When the start popup cannot be opened, the player is marked as short of hearts before the
    // map loads.
    if (!Match3MapUtils::OpenStartMatch3Popup(_playerManager, _localzation, stack, "Retry", _level, true, nullptr)) {
        _playerManager->PlayerModel->NotEnoughHeartsAfterLevel = true;
        if (const auto transitions = Services::Resolve<SceneTransitionManager>({}, nullptr)) {
            transitions->GoToMap(_playerManager->CurrentCoreScene(), true);
        }
    }
}

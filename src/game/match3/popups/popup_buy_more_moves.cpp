/*
 * Offers extra moves for coins when a level runs out of them, and ends the level as lost when the
 * player declines. Init comes first and fixes the price, the moves and the level that the later
 * steps use. A purchase goes through the coins manager to OnBuySuccess, which closes the popup and
 * runs the caller's callback; quitting goes through GiveUp, which reports the loss and leads to a
 * replay or to the map. The _closed flag makes sure that the popup is taken off the stack only
 * once.
 */
#include "game/match3/popups/popup_buy_more_moves.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/instantiate.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/hud/boosters/booster_item_cell.h"
#include "game/match3/popups/goal_item_cell.h"
#include "game/match3/popups/match3_map_utils.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/session/session_info.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/economy/store/store_items.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/resource_bar_component_utils.h"
#include "game/meta/hud/resources/resource_top_bar_component.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/scene_transition_manager.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::TQText;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;

VELDER_REGISTER(PopupBuyMoreMoves);

void PopupBuyMoreMoves::Describe(TypeBuilder<PopupBuyMoreMoves>& type) {
    type.Field("_goalItem", &PopupBuyMoreMoves::_goalItem);
    type.Field("_boosterItem", &PopupBuyMoreMoves::_boosterItem);
    type.Field("_movesObj", &PopupBuyMoreMoves::_movesObj);
    type.Field("_containerGoalItems", &PopupBuyMoreMoves::_containerGoalItems);
    type.Field("_containerBoosterItems", &PopupBuyMoreMoves::_containerBoosterItems);
    type.Field("_amountCoins", &PopupBuyMoreMoves::_amountCoins);
    type.Field("_description", &PopupBuyMoreMoves::_description);
    type.Field("_title", &PopupBuyMoreMoves::_title);
    type.Field("_plusLbl", &PopupBuyMoreMoves::_plusLbl);
    type.Field("offsetMoreMovesList", &PopupBuyMoreMoves::offsetMoreMovesList);
    type.Method("OnBuyMoreMovements", &PopupBuyMoreMoves::OnBuyMoreMovements);
    type.Method("OnClose", &PopupBuyMoreMoves::OnClose);
    type.Method("OnQuit", &PopupBuyMoreMoves::OnQuit);
}

// The player manager must be set, since its managers are read at once; only its ConfigModel may be
// empty. The callback is kept until OnBuySuccess runs it.
void PopupBuyMoreMoves::Init(const Ref<UIStackController>& stack, const Ref<PlayerManager>& playerManager,
                             const Ref<Localization>& localization, Callback<> callbackBuyMovements, int level,
                             const Ref<ExtraMoveItem>& offer) {
    _playerManager = playerManager;
    _storeManager = playerManager->StoreManager;
    _coinsManager = playerManager->CoinsManager;
    _extraMovesManager = playerManager->ExtraMovesManager;
    _localization = localization;
    _stackController = stack;
    _levels = playerManager->ConfigModel ? playerManager->ConfigModel->PuzzleLevels : nullptr;
    _callbackBuyMovements = std::move(callbackBuyMovements);

    // Without an offer the fallbacks apply: 900 coins for 5 moves, shown as "+5" beside the icon.
    _amountsCoins = offer ? offer->Price : priceTest;
    _amountMovements = offer ? offer->Moves : movesTest;
    _level = level;
    _amountCoins->SetKey("LID_AMOUNT_KEY", {std::to_string(_amountsCoins)});
    _title->SetKey("LID_NOT_ENOUGH_MOVEMENTS_TITLE");
    _description->SetKey("LID_NOT_ENOUGH_MOVEMENTS_DESCRIPTION",
                         {std::to_string(_amountMovements), std::to_string(_amountMovements)});
    // The moves on offer stand beside their icon too, so that the figure there is never another offer's.
    if (const Ref<TQText> count = _movesObj->Entity()->GetComponentInChildren<TQText>(true)) {
        count->SetText("+" + std::to_string(_amountMovements));
    }

    // Without an offer the goal cells, the plus sign and the booster cells are left as the
    // template has them.
    if (offer) {
        GoalItemCell::AddCells(_goalItem, _containerGoalItems, false);
        // A template without a booster cell shows the moves alone, with no plus that leads to nothing.
        const int pieces = _boosterItem ? static_cast<int>(offer->ExtraMovesSpecialPiece.size()) : 0;
        _plusLbl->Entity()->SetActive(pieces > 0);
        if (pieces > 0 && !offsetMoreMovesList.empty()) {
            // One offset per number of pieces, with the last one serving all larger numbers. With
            // offsets {10, 20}, one piece takes index 0 and moves the icon to x = -10; three
            // pieces take min(2, 1) = 1 and move it to x = -20. The index cannot go below zero,
            // since this branch needs at least one piece.
            const float offset = offsetMoreMovesList[std::min<std::size_t>(pieces - 1, offsetMoreMovesList.size() - 1)];
            const Vector3 position = _movesObj->LocalPosition();
            _movesObj->SetLocalPosition({-offset, position.y, position.z});
        }
        // Without a cell template the loop runs over an empty collection. The conditional yields a
        // temporary, which the range-based for keeps alive until the loop ends.
        for (const auto& [boosterType, quantity] :
             _boosterItem ? offer->ExtraMovesSpecialPiece : decltype(offer->ExtraMovesSpecialPiece){}) {
            const Ref<BoosterItemCell> cell = Velder::Instantiate(_boosterItem);
            cell->Entity()->SetActive(true);
            cell->InitExtraMoves(playerManager->BoostersManager, boosterType, quantity);
            // Passing false keeps the cell's local values, so that it takes its place and scale
            // from the container and not from where it was created.
            cell->GetTransform()->SetParent(_containerBoosterItems, false);
        }
    }

    _resourceTopBarComponent = ResourceBarComponentUtils::CreateResourceTopBar(playerManager->IsCoreDragons());
    if (_resourceTopBarComponent) {
        _resourceTopBarComponent->ShowOnlyGold();
        _resourceTopBarComponent->Entity()->SetActive(false);
    }
}

void PopupBuyMoreMoves::OnBuyMoreMovements() {
    // The count is read before this purchase is paid for, and is 0 when there is no session. It
    // goes along with the level's GUID as a detail of the spending.
    const int purchases = SessionInfo::current ? SessionInfo::current->GetMovesPurchasedCount() : 0;
    _coinsManager->ConsumeCoins(_amountsCoins, {this, &PopupBuyMoreMoves::OnBuySuccess}, "BuyMoves",
                                _playerManager->PlayerModel->LevelGUID, std::to_string(purchases), nullptr);
}

void PopupBuyMoreMoves::OnBuySuccess() {
    // The callback and the player manager are copied first, because OnClose may take the popup and
    // its members away before they are used.
    const Callback<> giveMoves = _callbackBuyMovements;
    const Ref<PlayerManager> playerManager = _playerManager;
    // The board comes back under the offer: the rest of a double tap on the purchase picks no piece.
    if (!_closed) {
        // This has to come before OnClose, while the frame still stands and its area can be found.
        // A popup that is already closed has no frame to hold presses over.
        Match3PopupUtils::HoldPressesOverFrame(*this);
    }
    OnClose();
    if (playerManager->AudioManager) {
        playerManager->AudioManager->PlaySound("ui_gold");
    }
    if (giveMoves) {
        // The moves are given last, when the offer has left the stack, so that the board continues
        // with nothing of this popup over it.
        giveMoves();
    }
}

void PopupBuyMoreMoves::OnClose() {
    // A purchase and a quit in one frame would pop what lies below.
    if (_closed) {
        return;
    }
    // Set before anything is torn down, so that a call arriving during the pop returns at once.
    _closed = true;
    if (_resourceTopBarComponent) {
        Destroy(_resourceTopBarComponent->Entity());
        _resourceTopBarComponent = nullptr;
    }
    if (_stackController) {
        // GiveUp opens the start popup on the same stack right after this, so the offer has to be
        // off it by then, or the pop could take the new popup instead.
        _stackController->PopImmediate();
    }
}

void PopupBuyMoreMoves::OnQuit() {
    // A second press on an offer that is already closed holds nothing; GiveUp then returns as
    // well.
    if (!_closed) {
        Match3PopupUtils::HoldPressesOverFrame(*this);
    }
    GiveUp();
}

void PopupBuyMoreMoves::GiveUp() {
    if (_closed) {
        return;
    }
    // Local copies outlast the popup. The stack in particular is held only weakly by the member,
    // and this strong reference keeps it alive until the start popup has been opened.
    const Ref<PlayerManager> playerManager = _playerManager;
    const Ref<UIStackController> stack = _stackController;
    const int level = _level;
    // The loss is reported before the start popup is asked for, so that its check for a life sees
    // the player's state after the defeat.
    playerManager->FinishPlaying(level, "Lose", true);
    OnClose();
    // The call is made as a replay, so a player without a life is not offered any here: it returns
    // false and the player goes to the map.
    if (!Match3MapUtils::OpenStartMatch3Popup(playerManager, _localization, stack, "Retry", level, true, nullptr)) {
        // Set before the transition starts, so that the map can already find it when it comes up.
        playerManager->PlayerModel->NotEnoughHeartsAfterLevel = true;
        if (const auto transitions = Services::Resolve<SceneTransitionManager>({}, nullptr)) {
            transitions->GoToMap(playerManager->CurrentCoreScene(), true);
        }
    }
}

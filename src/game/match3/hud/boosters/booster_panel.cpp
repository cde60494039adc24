/*
 * Ties the hammer button to the player, the stock and the session, and turns its taps into
 * actions. The panel works out on waking whether the hammer is locked at this level and hands that
 * to the button, which fills its cell and listens for clicks. After that, counter refreshes redraw
 * the amount, while a tap leads to a notice, a purchase, a start or a cancel. The session's
 * mBooster decides between the last two, and BoosterAssistant carries them out.
 */
#include "game/match3/hud/boosters/booster_panel.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "framework/device/locale/localization.h"
#include "game/match3/hud/boosters/booster_assistant.h"
#include "game/match3/hud/boosters/booster_button.h"
#include "game/match3/hud/boosters/booster_item_cell.h"
#include "game/match3/hud/boosters/i_booster.h"
#include "game/match3/hud/item_counter.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/popups/popup_buy_boosters.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"
#include "game/meta/economy/boosters/boosters_manager.h"
#include "game/meta/economy/store/store_items.h"
#include "game/meta/economy/store/zarn_store_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/notifications/notification_in_game_manager.h"

using namespace Velder;
using BoosterType = BoostersManager::BoosterType;

VELDER_REGISTER(BoosterPanel);
VELDER_REGISTER(BoosterButton);

void BoosterPanel::Describe(TypeBuilder<BoosterPanel>& type) {
    type.Field("boosterButton", &BoosterPanel::boosterButton);
}

void BoosterButton::Describe(TypeBuilder<BoosterButton>& type) {
    type.Field("boosterItemCell", &BoosterButton::boosterItemCell);
    type.Field("prefab", &BoosterButton::prefab);
}

namespace {

Ref<ZarnStoreManager> Store() {
    const Ref<SessionAssistant> owner = SessionAssistant::main;
    return owner ? Ref<ZarnStoreManager>(owner->StoreManager) : nullptr;
}

} // namespace

void BoosterPanel::Awake() {
    // Without a selected design the level counts as 0, which locks any offer with an activation
    // level above 0.
    const int level = LevelDesign::selected ? LevelDesign::selected->number : 0;
    Ref<BoosterItem> offer;
    bool locked = false;
    if (const Ref<ZarnStoreManager> store = Store()) {
        offer = store->GetBoosterByType(BoosterType::HAMMER);
        // The activation level itself is already open: with 8, level 7 is locked and level 8 is
        // not. Without a store or an offer the button is never locked.
        locked = offer && level < offer->LevelActivation;
    }
    const Ref<SessionAssistant> owner = SessionAssistant::main;
    boosterButton->SetPrefab(owner ? Ref<PlayerManager>(owner->PlayerManager) : nullptr, offer, locked);
    Project::onDisableInput.Add(this, &BoosterPanel::OnDisableInput);
}

void BoosterPanel::OnDestroy() {
    Project::onDisableInput.RemoveAllOf(this);
}

void BoosterPanel::ActiveBoosters(bool active) {
    boosterButton->ActiveBoosters(active);
}

void BoosterPanel::OnDisableInput() {
    boosterButton->DisableBooster();
}

void BoosterButton::SetPrefab(const Ref<PlayerManager>& playerManager, const Ref<BoosterItem>& boosterItem,
                              bool boosterInactive) {
    _playerManager = playerManager;
    _boosterItem = boosterItem;
    _boosterInactive = boosterInactive;
    // Without a player manager the cell falls back to its own default amount. Refresh below then
    // writes the session's amount over it, provided that a prefab is set.
    boosterItemCell->Init(playerManager ? playerManager->BoostersManager : nullptr, boosterItem, boosterInactive);
    boosterItemCell->OnBoosterClicked.Add(this, &BoosterButton::OnBoosterClicked);
    Refresh();
}

void BoosterButton::Refresh() {
    if (!prefab) {
        return;
    }
    const Ref<BoostersManager> boosters = SessionAssistant::Boosters();
    // The editor and a session without a booster manager have no stock to count, so a fixed number
    // is shown. OnBoosterClicked skips its stock check in the same two cases.
    const bool unlimited = LevelAssistant::fromLevelEditor || !boosters;
    const int amount = unlimited ? 99 : boosters->GetBoosterAmountByType(BoosterType::HAMMER);
    if (_boosterInactive) {
        // A locked hammer still counts those that wait for its level, such as the one a lesson gives.
        boosterItemCell->ShowAmount(amount);
        return;
    }
    boosterItemCell->UpdateBoosterState(amount);
}

// Refresh must come first, because it clears the selected mark through UpdateBoosterState; the
// mark is then set again from the assistant's mode. A locked button has no mark to restore.
void BoosterButton::UpdateButton() {
    Refresh();
    if (!_boosterInactive) {
        const Ref<BoosterAssistant> assistant = BoosterAssistant::main;
        boosterItemCell->UpdateSelectedState(assistant && assistant->boosterMode.has_value());
    }
}

// The button listens only while enabled. The offer is still null if this runs before SetPrefab,
// when the cell has nothing to redraw yet.
void BoosterButton::OnEnable() {
    ItemCounter::refresh.Add(this, &BoosterButton::UpdateButton);
    // Refreshes raised while the button was hidden reached nobody: catch up with them.
    if (_boosterItem) {
        UpdateButton();
    }
}

void BoosterButton::OnDisable() {
    ItemCounter::refresh.RemoveAllOf(this);
}

// The order of the checks decides what a tap does: a switched-off button stays silent, a locked
// one explains itself, and a session that is over ignores the tap. Only then do the stock and the
// running booster count.
void BoosterButton::OnBoosterClicked(const std::string& boosterId) {
    if (!_activeButton) {
        return;
    }
    if (_boosterInactive) {
        // One notice at a time: more taps while it runs are dropped.
        if (!_notificationRunning) {
            StartRoutine(LockedNotice());
        }
        return;
    }
    const Ref<SessionInfo> session = SessionInfo::current;
    if (!session || session->OutOfLimit() || session->IsCompletedTarget()) {
        return;
    }
    // Raised after the checks above, so a tap on a locked or switched-off button is not reported,
    // while one that goes on to open the purchase is.
    Project::onTutorialClicked.Raise(Name());
    const Ref<BoostersManager> boosters = SessionAssistant::Boosters();
    if (!LevelAssistant::fromLevelEditor && boosters && boosters->GetBoosterAmountByType(BoosterType::HAMMER) <= 0) {
        const Ref<ZarnStoreManager> store = Store();
        const Ref<BoosterItem> offer = store ? store->GetBoosterByType(BoosterType::HAMMER) : nullptr;
        const Ref<SessionAssistant> owner = SessionAssistant::main;
        const Ref<Tessaro::GUIControl::UIStackController> stack = owner->UIStackController;
        // Without an offer there is nothing to sell, and the popup would have nothing to show.
        if (!offer || !stack) {
            return;
        }
        const Ref<PopupBuyBoosters> popup = Match3PopupUtils::CreatePopupBuyBoosters(stack);
        popup->Init(stack, _playerManager, boosters, owner->CoinsManager, offer, {this, &BoosterButton::BoosterBought});
        return;
    }
    // The session is asked and not _active, because the booster can also be cleared elsewhere, as
    // BoosterAssistant::Cancel does. A second tap on a chosen hammer thus cancels it.
    if (session->mBooster) {
        _active = false;
        BoosterAssistant::main->Cancel();
    } else {
        _active = true;
        BoosterAssistant::main->ActiveBooster(prefab);
    }
    boosterItemCell->UpdateSelectedState(_active);
}

// The flag is held for the whole second even when nothing could be shown, so the tap limit doesn't
// depend on the notification manager.
Routine BoosterButton::LockedNotice() {
    _notificationRunning = true;
    if (_playerManager && _playerManager->NotificationInGameManager && UIAssistant::main) {
        const Ref<Tessaro::Locale::Localization> localization = UIAssistant::main->Localization();
        // The offer can be read without a test, since BoosterPanel::Awake locks the button only
        // when there is one.
        _playerManager->NotificationInGameManager->ShowNotification(
            Format(localization->Get("LID_MATCH3_HAMMER_UNLOCKED_LEVEL"), _boosterItem->LevelActivation));
    }
    co_yield WaitSeconds{1};
    _notificationRunning = false;
}

// A purchase only redraws the amount. The booster isn't started, so the player has to tap again.
void BoosterButton::BoosterBought(const std::string& boosterId) {
    Refresh();
}

// The button stays off until ActiveBoosters(true) is called. A chosen booster is cancelled too, as
// the player could no longer do so with this button.
void BoosterButton::DisableBooster() {
    _activeButton = false;
    if (SessionInfo::current && SessionInfo::current->mBooster) {
        _active = false;
        BoosterAssistant::main->Cancel();
        boosterItemCell->UpdateSelectedState(false);
    }
}

/*
 * Shows the player's remaining lives and sells more, either as a refill for coins or as a store
 * offer of infinite lives. Init gathers the managers, subscribes to life changes, fills the offer
 * or waits for the store's products, and then pushes the popup. After that, RefreshLives chooses
 * between the two layouts and redraws the counter, while the counter group listens to timed items
 * itself and writes its countdowns in Update. Both ways of paying finish in a callback that closes
 * the popup, and Unsubscribe drops the listeners on closing as well as on destruction.
 */
#include "game/meta/economy/popups/not_enough_lives_popup.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/material/material.h"
#include "engine/ui/graphics/image.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/economy/store/store_items.h"
#include "game/meta/economy/store/zarn_store_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/hud_player_resources.h"
#include "game/meta/hud/resources/resource_label_component.h"
#include "game/meta/lives/lives_manager.h"
#include "game/meta/lives/lives_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/notifications/notification_in_game_manager.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/semidurables/semidurable_item_type_model.h"
#include "game/meta/semidurables/semidurables_manager.h"

#include <algorithm>

using namespace Velder;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;
using VelderEntityUtils::SetActive;
namespace TimeUtils = Tessaro::Utils::TimeUtils;

namespace {

// Compared with the key that each semidurable event carries. Events with another key leave the
// counter as it is.
constexpr const char* kLivesKey = "l";

/// Puts a block where its placeholder in the current layout stands.
void MoveTo(const Ref<Transform>& block, const Ref<Transform>& placeholder) {
    // If either reference is empty, the block stays where it last stood.
    if (block && placeholder) {
        block->SetPosition(placeholder->Position());
    }
}

} // namespace

// Counter

VELDER_REGISTER(NotEnoughLivesCounterGroup);

// The names are string literals, so they do not follow when a member is renamed.
void NotEnoughLivesCounterGroup::Describe(TypeBuilder<NotEnoughLivesCounterGroup>& type) {
    type.Field("_nextLifeGrp", &NotEnoughLivesCounterGroup::_nextLifeGrp);
    type.Field("_fullLivesGrp", &NotEnoughLivesCounterGroup::_fullLivesGrp);
    type.Field("_infiniteLives", &NotEnoughLivesCounterGroup::_infiniteLives);
    type.Field("_currentLivesText", &NotEnoughLivesCounterGroup::_currentLivesText);
    type.Field("_cooldownNextLifeText", &NotEnoughLivesCounterGroup::_cooldownNextLifeText);
    type.Field("_cooldownFinishSemidurableText", &NotEnoughLivesCounterGroup::_cooldownFinishSemidurableText);
}

void NotEnoughLivesCounterGroup::Init(const Ref<LivesManager>& livesManager) {
    // Drops the listeners from the manager held so far. This has to come before _semidurables is
    // replaced, or a second Init would leave the old manager still calling this counter. On the
    // first call there is nothing to drop.
    OnRemoveRegister();
    _livesManager = livesManager;
    _semidurables = livesManager->SemidurablesManager;
    if (_semidurables) {
        _semidurables->OnSemidurableItemStarted.Add(this, &NotEnoughLivesCounterGroup::OnSemidurableChanged);
        _semidurables->OnSemidurableItemFinished.Add(this, &NotEnoughLivesCounterGroup::OnSemidurableChanged);
        _semidurables->OnSemidurableItemUpdated.Add(this, &NotEnoughLivesCounterGroup::OnSemidurableChanged);
    }
    Refresh();
}

void NotEnoughLivesCounterGroup::OnSemidurableChanged(const std::string& resourceKey) {
    if (resourceKey == kLivesKey) {
        Refresh();
    }
}

// Shows one of three blocks, in order of priority: infinite lives first, then full lives, then the
// wait for the next life. It also stores the two values that Update reads on each frame, so the
// choice of block and the finish time change only when this runs.
void NotEnoughLivesCounterGroup::Refresh() {
    if (!_livesManager) {
        return;
    }
    _isSemidurableEnabled = _livesManager->IsSemidurableActive();
    _timestampFinish = _livesManager->GetSemidurableLiveTimestamp();
    // All three blocks go off before one comes on, so the block from an earlier state cannot stay
    // beside the new one.
    if (_nextLifeGrp && _fullLivesGrp && _infiniteLives) {
        _nextLifeGrp->SetActive(false);
        _fullLivesGrp->SetActive(false);
        _infiniteLives->SetActive(false);
    }
    if (_currentLivesText) {
        _currentLivesText->SetText(std::to_string(_livesManager->LivesAmount()));
    }
    if (_isSemidurableEnabled) {
        SetActive(_infiniteLives, true);
    } else if (_livesManager->HasMaxLives()) {
        SetActive(_fullLivesGrp, true);
    } else {
        SetActive(_nextLifeGrp, true);
    }
}

// Rewrites only the running time. Before Init there is no lives manager, so it returns at once.
void NotEnoughLivesCounterGroup::Update() {
    if (!_livesManager) {
        return;
    }
    if (_isSemidurableEnabled) {
        if (_cooldownFinishSemidurableText) {
            // The finish time is fixed and the current time is subtracted on each frame: with a
            // finish at 1000 and a clock at 940, FormatTime gets 60, and on a later frame at 950
            // it gets 50.
            _cooldownFinishSemidurableText->SetText(
                TimeUtils::FormatTime(_timestampFinish - TimeUtils::Timestamp(), true));
        }
    } else if (!_livesManager->HasMaxLives() && _cooldownNextLifeText) {
        _cooldownNextLifeText->SetText(TimeUtils::FormatTime(_livesManager->CooldownNextLife(), true));
    }
}

// Runs from Init, from the popup's Unsubscribe and from OnDestroy, so it can be called when the
// listeners are already gone. It keeps _livesManager, which means that Update and Refresh still
// work afterwards.
void NotEnoughLivesCounterGroup::OnRemoveRegister() {
    if (_semidurables) {
        _semidurables->OnSemidurableItemStarted.Remove(this, &NotEnoughLivesCounterGroup::OnSemidurableChanged);
        _semidurables->OnSemidurableItemFinished.Remove(this, &NotEnoughLivesCounterGroup::OnSemidurableChanged);
        _semidurables->OnSemidurableItemUpdated.Remove(this, &NotEnoughLivesCounterGroup::OnSemidurableChanged);
    }
}

// Layouts and tooltip

VELDER_REGISTER(NotEnoughLivesHasLivesGroup);

void NotEnoughLivesHasLivesGroup::Describe(TypeBuilder<NotEnoughLivesHasLivesGroup>& type) {
    type.Field("_infiniteLivesContainer", &NotEnoughLivesHasLivesGroup::_infiniteLivesContainer);
    type.Field("_livesCounterContainer", &NotEnoughLivesHasLivesGroup::_livesCounterContainer);
    type.Field("_refillLivesContainer", &NotEnoughLivesHasLivesGroup::_refillLivesContainer);
    type.Field("_dummyInfiniteLivesContainer", &NotEnoughLivesHasLivesGroup::_dummyInfiniteLivesContainer);
    type.Field("_dummyLivesCounterContainer", &NotEnoughLivesHasLivesGroup::_dummyLivesCounterContainer);
}

// Hides the refill and moves the other two blocks to their placeholders. Positions are read again
// on each call, so a block moved by StandCounterAlone returns to its usual place when the offer
// shows.
void NotEnoughLivesHasLivesGroup::ShowHasLivesGroupLayout() {
    SetActive(_refillLivesContainer, false);
    MoveTo(_infiniteLivesContainer, _dummyInfiniteLivesContainer);
    MoveTo(_livesCounterContainer, _dummyLivesCounterContainer);
}

// Call it after ShowHasLivesGroupLayout, which would otherwise move the counter back to its
// placeholder. The target is the position of this group's own transform.
void NotEnoughLivesHasLivesGroup::StandCounterAlone() {
    if (_livesCounterContainer) {
        _livesCounterContainer->SetPosition(GetTransform()->Position());
    }
}

VELDER_REGISTER(NotEnoughLivesOutOfLivesGroup);

void NotEnoughLivesOutOfLivesGroup::Describe(TypeBuilder<NotEnoughLivesOutOfLivesGroup>& type) {
    type.Field("_refillLivesContainer", &NotEnoughLivesOutOfLivesGroup::_refillLivesContainer);
    type.Field("_infiniteLivesContainer", &NotEnoughLivesOutOfLivesGroup::_infiniteLivesContainer);
    type.Field("_livesCounterContainer", &NotEnoughLivesOutOfLivesGroup::_livesCounterContainer);
    type.Field("_dummyRefillLivesContainer", &NotEnoughLivesOutOfLivesGroup::_dummyRefillLivesContainer);
    type.Field("_dummyInfiniteLivesContainer", &NotEnoughLivesOutOfLivesGroup::_dummyInfiniteLivesContainer);
    type.Field("_dummyLivesCounterContainer", &NotEnoughLivesOutOfLivesGroup::_dummyLivesCounterContainer);
}

// Turns the refill back on, since the layout for a player with lives switches it off, and then
// places all three blocks.
void NotEnoughLivesOutOfLivesGroup::ShowOutOfLivesLayout() {
    SetActive(_refillLivesContainer, true);
    MoveTo(_refillLivesContainer, _dummyRefillLivesContainer);
    MoveTo(_infiniteLivesContainer, _dummyInfiniteLivesContainer);
    MoveTo(_livesCounterContainer, _dummyLivesCounterContainer);
}

// Takes x from the counter's placeholder and the rest from the refill's: with the refill at (120,
// -80) and the counter at (0, 60), the refill lands at (0, -80). It must follow
// ShowOutOfLivesLayout, which sets the refill's ordinary position.
void NotEnoughLivesOutOfLivesGroup::StandRefillAlone() {
    if (_refillLivesContainer && _dummyRefillLivesContainer && _dummyLivesCounterContainer) {
        Vector3 place = _dummyRefillLivesContainer->Position();
        place.x = _dummyLivesCounterContainer->Position().x;
        _refillLivesContainer->SetPosition(place);
    }
}

VELDER_REGISTER(NotEnoughLivesTooltip);

void NotEnoughLivesTooltip::Describe(TypeBuilder<NotEnoughLivesTooltip>& type) {
    type.Field("_tooltipTouches", &NotEnoughLivesTooltip::_tooltipTouches);
}

void NotEnoughLivesTooltip::Appear() {
    Entity()->SetActive(true);
    SetActive(_tooltipTouches, true);
}

void NotEnoughLivesTooltip::Disappear() {
    Entity()->SetActive(false);
    SetActive(_tooltipTouches, false);
}

// The popup

VELDER_REGISTER(NotEnoughLivesPopup);

void NotEnoughLivesPopup::Describe(TypeBuilder<NotEnoughLivesPopup>& type) {
    type.Field("_priceLives", &NotEnoughLivesPopup::_priceLives);
    type.Field("_refillLivesText", &NotEnoughLivesPopup::_refillLivesText);
    type.Field("_titleInfiniteLives", &NotEnoughLivesPopup::_titleInfiniteLives);
    type.Field("_pricePurchaseInfiniteLives", &NotEnoughLivesPopup::_pricePurchaseInfiniteLives);
    type.Field("_cooldownInfiniteLives", &NotEnoughLivesPopup::_cooldownInfiniteLives);
    type.Field("_pricePurchaseInfiniteLivesGrey", &NotEnoughLivesPopup::_pricePurchaseInfiniteLivesGrey);
    type.Field("_rewardGoldPurchase", &NotEnoughLivesPopup::_rewardGoldPurchase);
    type.Field("_hasLivesGroup", &NotEnoughLivesPopup::_hasLivesGroup);
    type.Field("_outOfLivesGroup", &NotEnoughLivesPopup::_outOfLivesGroup);
    type.Field("_counterGroup", &NotEnoughLivesPopup::_counterGroup);
    type.Field("_buttonImage", &NotEnoughLivesPopup::_buttonImage);
    type.Field("_greyMaterial", &NotEnoughLivesPopup::_greyMaterial);
    type.Field("_tooltip", &NotEnoughLivesPopup::_tooltip);
    type.Field("_containerPurchase", &NotEnoughLivesPopup::_containerPurchase);
    type.Field("_containerLoading", &NotEnoughLivesPopup::_containerLoading);
    type.Method("OnClose", &NotEnoughLivesPopup::OnClose);
    type.Method("BuyLives", &NotEnoughLivesPopup::BuyLives);
    type.Method("PurchaseProduct", &NotEnoughLivesPopup::PurchaseProduct);
    type.Method("ShowTooltip", &NotEnoughLivesPopup::ShowTooltip);
    type.Method("HideTooltip", &NotEnoughLivesPopup::HideTooltip);
}

// The player manager, its lives manager and the stack controller must be set, as they are used
// here without a check. The store, the config and the widgets may be empty, and the parts that
// depend on them are then skipped.
void NotEnoughLivesPopup::Init(const Ref<PlayerManager>& playerManager, const Ref<UIStackController>& stackController,
                               const Ref<Localization>& localization, const std::string& category,
                               const std::string& subcategory, const Ref<HUDPlayerResources>& hudPlayerResources) {
    _stackController = stackController;
    _localization = localization;
    _category = category;
    _subcategory = subcategory;
    _hudPlayerResources = hudPlayerResources;
    _livesManager = playerManager->LivesManager;
    _coinsManager = playerManager->CoinsManager;
    _storeManager = playerManager->StoreManager;
    _configModel = playerManager->ConfigModel;
    _notificationInGameManager = playerManager->NotificationInGameManager;

    // An update that arrives while Init is still working is ignored, because RefreshLives returns
    // until _initialised is set.
    _livesManager->OnUpdateLives.Add(this, &NotEnoughLivesPopup::RefreshLives);
    // Works on a copy, so the button gets a material of its own and not the shared one.
    if (_greyMaterial) {
        _greyMaterialInstance = _greyMaterial->Copy();
    }
    if (_counterGroup) {
        _counterGroup->Init(_livesManager);
    }
    if (_priceLives) {
        _priceLives->InitWithRichText(std::to_string(_livesManager->PriceLives()), kRichTextSprite);
    }

    if (_storeManager && _storeManager->HavePurchasesLoaded()) {
        FillPurchase();
    } else {
        SetActive(_containerLoading, true);
        SetActive(_containerPurchase, false);
        if (_storeManager) {
            // Listens before asking for the products, so that an answer given during LoadProducts
            // is not missed. In that case OnProductsLoaded runs before _initialised is set, and
            // the RefreshLives call below does the layout.
            _storeManager->OnProductsUpdatedList.Add(this, &NotEnoughLivesPopup::OnProductsLoaded);
            _storeManager->LoadProducts();
        }
    }
    // The flag has to be set before RefreshLives, which would otherwise return at once. Both come
    // after the offer's containers are settled, because the layout depends on OfferShows, and
    // before Push, so the popup is laid out when it goes on the stack.
    _initialised = true;
    RefreshLives();
    _stackController->Push(Entity(), true);
}

// Needs a store manager: Init checks for one, and OnProductsLoaded is called by the store itself.
// The offer comes from the store item whose id the config holds under kOutOfMovePurchaseId.
void NotEnoughLivesPopup::FillPurchase() {
    const Ref<StoreItem> item =
        _configModel ? _storeManager->GetItemById(_configModel->GetStringGlobal(kOutOfMovePurchaseId)) : nullptr;
    if (!item || !item->Rewards) {
        // No offer is configured: the popup sells the refill alone.
        _productId.clear();
        SetActive(_containerPurchase, false);
        return;
    }
    // From here on PurchaseProduct has something to buy. While this id is empty, a press does
    // nothing.
    _productId = item->StoreId;
    const std::string price = _storeManager->GetFormattedPriceByProductId(item->StoreId);
    if (_pricePurchaseInfiniteLives) {
        _pricePurchaseInfiniteLives->SetText(price);
    }
    if (_rewardGoldPurchase) {
        _rewardGoldPurchase->InitWithRichText(std::to_string(item->Rewards->ResourcePool->Get("c")), kRichTextSprite);
    }
    if (_pricePurchaseInfiniteLivesGrey) {
        _pricePurchaseInfiniteLivesGrey->SetText(price);
    }
    // The pool's value under "sd" is used as an id to look up the timed item, not as an amount to
    // show.
    const Ref<SemidurableItemTypeModel> semidurable =
        _configModel->SemidurableItemCollectionTypeModel
            ? _configModel->SemidurableItemCollectionTypeModel->GetSemidurableItemById(
                  item->Rewards->ResourcePool->Get("sd"))
            : nullptr;
    const std::string duration = semidurable ? TimeUtils::FormatTime(semidurable->CooldownSemidurable, false) : "";
    if (_cooldownInfiniteLives) {
        _cooldownInfiniteLives->SetText(duration);
    }
    if (_titleInfiniteLives && _localization) {
        _titleInfiniteLives->SetText(_localization->GetWithParams("LID_UNLIMITED_LIVES_TITLE_POPUP", duration));
    }
    // Kept in a field because PurchaseProduct reads it too, so a press is answered according to
    // the look chosen here. The price has two labels with the same text, and just one of them is
    // active: the plain one below the cap, the grey one at it.
    _isMaxCapAchieved = _livesManager->IsSemidurableMaxCapAchieved();
    if (_pricePurchaseInfiniteLives) {
        _pricePurchaseInfiniteLives->Entity()->SetActive(!_isMaxCapAchieved);
    }
    if (_pricePurchaseInfiniteLivesGrey) {
        _pricePurchaseInfiniteLivesGrey->Entity()->SetActive(_isMaxCapAchieved);
    }
    if (_isMaxCapAchieved && _buttonImage) {
        _buttonImage->SetMaterial(_greyMaterialInstance);
    }
}

// Goes by HavePurchasesLoaded and not by the state it is given. The loading placeholder goes away
// in either case, so the layout is worked out again at the end.
void NotEnoughLivesPopup::OnProductsLoaded(Tessaro::Purchase::LoadProductsState) {
    SetActive(_containerLoading, false);
    if (_storeManager->HavePurchasesLoaded()) {
        _storeManager->OnProductsUpdatedList.Remove(this, &NotEnoughLivesPopup::OnProductsLoaded);
        // Shown before FillPurchase, which hides the container again if no offer is configured. In
        // the opposite order an empty offer would come back into view.
        SetActive(_containerPurchase, true);
        FillPurchase();
    }
    // Without its products the offer stays hidden, but the popup keeps listening: the load that failed may be
    // followed by one that brings them (once billing is up, or another screen asks), and the offer then shows.
    RefreshLives();
}

// The loading placeholder counts as an offer, so the other blocks keep their places when the real
// offer replaces it.
bool NotEnoughLivesPopup::OfferShows() const {
    return (_containerPurchase && _containerPurchase->IsActiveSelf()) ||
           (_containerLoading && _containerLoading->IsActiveSelf());
}

// Handles OnUpdateLives, and also runs at the end of Init, after a product load and when the popup
// appears. It can be repeated freely, as it derives everything from the current state.
void NotEnoughLivesPopup::RefreshLives() {
    if (!_initialised) {
        return;
    }
    // A running infinite-lives item counts as having lives, so a player with 0 lives and an active
    // item sees the counter and no refill.
    const bool hasLives = _livesManager->HasLives() || _livesManager->IsSemidurableActive();
    if (_hasLivesGroup) {
        _hasLivesGroup->Entity()->SetActive(hasLives);
    }
    if (_outOfLivesGroup) {
        _outOfLivesGroup->Entity()->SetActive(!hasLives);
    }
    if (hasLives && _hasLivesGroup) {
        // The full layout comes first, and the correction for a missing offer then moves a single
        // block.
        _hasLivesGroup->ShowHasLivesGroupLayout();
        if (!OfferShows()) {
            _hasLivesGroup->StandCounterAlone();
        }
    } else if (!hasLives && _outOfLivesGroup) {
        _outOfLivesGroup->ShowOutOfLivesLayout();
        if (!OfferShows()) {
            _outOfLivesGroup->StandRefillAlone();
        }
    }
    if (_counterGroup) {
        _counterGroup->Refresh();
    }
    if (_refillLivesText) {
        // The limit comes from the config when it has one, and from the constant otherwise.
        const Ref<LivesTypeModel> rules = _configModel ? Ref<LivesTypeModel>(_configModel->LivesTypeModel) : nullptr;
        const int full = rules ? rules->MaxLives : LivesManager::kMaxLives;
        // With a limit of 5 and 2 lives left, the text reads 3. With 6 lives the difference is -1,
        // and the clamp turns it into 0.
        _refillLivesText->SetText(std::to_string(std::max(full - _livesManager->LivesAmount(), 0)));
    }
}

void NotEnoughLivesPopup::OnAppeared() {
    UIViewController::OnAppeared();
    RefreshLives();
}

// Adds no lives itself: OnLivesBought is handed over as the callback, and the refill happens
// there. The price is read again at the press, while the label keeps the one written by Init.
void NotEnoughLivesPopup::BuyLives() {
    _coinsManager->ConsumeCoins(_livesManager->PriceLives(), {this, &NotEnoughLivesPopup::OnLivesBought}, _category,
                                _subcategory, "", nullptr);
}

void NotEnoughLivesPopup::OnLivesBought() {
    _livesManager->BuyFullfill(_category, _subcategory);
    OnClose();
}

void NotEnoughLivesPopup::PurchaseProduct() {
    // At the cap the button still answers, but with a notice and no purchase.
    if (_isMaxCapAchieved) {
        if (_notificationInGameManager && _localization) {
            _notificationInGameManager->ShowNotification(_localization->Get("LID_ARRIVE_MAX_CAP"));
        }
        return;
    }
    if (_productId.empty() || !_storeManager) {
        return;
    }
    // Stored now because OnPurchaseDone starts its particles from this point once the purchase has
    // finished.
    if (_buttonImage) {
        _buttonPosition = _buttonImage->Entity()->GetTransform()->Position();
    }
    // The player can press again before the first purchase ends. Without the Contains check the
    // listener could be added twice, and OnPurchaseDone could then pop a second screen from the
    // stack.
    const Velder::Event<>::Listener done(this, &NotEnoughLivesPopup::OnPurchaseDone);
    if (!_storeManager->OnPurchaseFinished.Contains(done)) {
        _storeManager->OnPurchaseFinished.Add(done);
    }
    _storeManager->Purchase(_productId, "OutOfMoves", "");
}

// Starts the particles before closing, while the popup is still on the stack. The HUD is optional,
// and without it the popup just closes.
void NotEnoughLivesPopup::OnPurchaseDone() {
    if (_hudPlayerResources) {
        _hudPlayerResources->ShowGoldParticles(_buttonPosition);
        _hudPlayerResources->ShowSemidurableLivesParticles(_buttonPosition);
    }
    _storeManager->OnPurchaseFinished.Remove(this, &NotEnoughLivesPopup::OnPurchaseDone);
    OnClose();
}

void NotEnoughLivesPopup::ShowTooltip() {
    if (_tooltip) {
        _tooltip->Appear();
    }
}

void NotEnoughLivesPopup::HideTooltip() {
    if (_tooltip) {
        _tooltip->Disappear();
    }
}

// Can run twice for one popup, from OnClose and then from OnDestroyed, and also on a popup that
// never went through Init, where the empty managers are skipped. A new subscription made in this
// class needs its removal here.
void NotEnoughLivesPopup::Unsubscribe() {
    if (_counterGroup) {
        _counterGroup->OnRemoveRegister();
    }
    if (_livesManager) {
        _livesManager->OnUpdateLives.Remove(this, &NotEnoughLivesPopup::RefreshLives);
    }
    if (_storeManager) {
        _storeManager->OnProductsUpdatedList.Remove(this, &NotEnoughLivesPopup::OnProductsLoaded);
        _storeManager->OnPurchaseFinished.Remove(this, &NotEnoughLivesPopup::OnPurchaseDone);
    }
}

// Listeners go before the pop, so no event reaches the popup while it is being taken down.
// PopImmediate is not told which view to remove, so this relies on the popup being on top.
void NotEnoughLivesPopup::OnClose() {
    Unsubscribe();
    if (_stackController) {
        _stackController->PopImmediate();
    }
}

void NotEnoughLivesPopup::OnDestroyed() {
    // A popup taken away by other means than its own buttons must not hear of lives or purchases any more.
    Unsubscribe();
}

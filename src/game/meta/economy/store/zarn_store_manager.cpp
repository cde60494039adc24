/*
 * Connects the purchase store's callbacks to the catalogue, the player's managers and the blocking
 * screen. A purchase takes two paths: OnPurchaseCompleted records the order and grants the goods,
 * while OnPurchaseUpdated drives the blocker and the messages. The two share _ungrantedProducts,
 * which turns the consumption of a product without an offer into a failure message. Purchase
 * leaves its tags in two fields that the grant reads later. Apart from the catalogue and the
 * blocker, collaborators are weak handles, locked at each use and skipped when gone.
 */
#include "game/meta/economy/store/zarn_store_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/text/format.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/locale/localization.h"
#include "framework/purchase/i_game_purchase_store.h"
#include "game/meta/economy/boosters/boosters_manager.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/notifications/notification_in_game_manager.h"
#include "game/meta/semidurables/semidurables_manager.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Purchase;

namespace {

constexpr const char* kPurchaseSuccessKey = "LID_PURCHASE_NOTIFICATION_SUCCESS";
constexpr const char* kPurchaseFailedKey = "LID_PURCHASE_NOTIFICATION_FAILED";
constexpr const char* kBlockScreen = "Store/BlockPurchaseScreen";
// PurchaseSuccess tests a pool entry against these two keys; an entry under any other key goes to
// the boosters manager.
constexpr const char* kCoinsKey = "c";
constexpr const char* kSemidurableKey = "sd";
constexpr int kGameLoadedPriority = 1;

} // namespace

ZarnStoreManager::ZarnStoreManager(Weak<IGamePurchaseStore> gamePurchaseStore,
                                   Weak<Tessaro::Locale::Localization> localization,
                                   Weak<NotificationInGameManager> notificationInGameManager,
                                   const Weak<ConfigModel>& config, const Weak<PlayerManager>& playerManager,
                                   Weak<Tessaro::AppEvents::IAppEvents> appEvents)
    : _gamePurchaseStore(std::move(gamePurchaseStore)),
      _notificationInGameManager(std::move(notificationInGameManager)),
      _localization(std::move(localization)),
      _appEvents(std::move(appEvents)) {
    // With no config the catalogue stays empty, and the look-ups by product, layout or kind then
    // give an empty handle.
    if (const Ref<ConfigModel> configModel = config) {
        _storeModel = configModel->Store;
    }
    if (const Ref<PlayerManager> hub = playerManager) {
        _coinsManager = hub->CoinsManager;
        _boostersManager = hub->BoostersManager;
        _semidurableManager = hub->SemidurablesManager;
        _playerModel = hub->PlayerModel;
    }
    if (const Ref<IGamePurchaseStore> store = _gamePurchaseStore) {
        // The delegate hands an answer back to the store, while the two events only inform. Each
        // registration here has its counterpart in Dispose, so a new one has to be added in both
        // places.
        store->RegisterPurchaseCompletedDelegate({this, &ZarnStoreManager::OnPurchaseCompleted});
        store->PurchaseUpdated().Add({this, &ZarnStoreManager::OnPurchaseUpdated});
        store->ProductsUpdated().Add({this, &ZarnStoreManager::OnProductsUpdated});
    }
    if (const Ref<Tessaro::AppEvents::IAppEvents> events = _appEvents) {
        // Products are asked for when this callback fires, not during construction.
        events->RegisterGameWasLoaded(kGameLoadedPriority, {this, &ZarnStoreManager::OnGameWasLoaded});
    }
}

void ZarnStoreManager::Dispose() {
    if (const Ref<IGamePurchaseStore> store = _gamePurchaseStore) {
        store->UnregisterPurchaseCompletedDelegate({this, &ZarnStoreManager::OnPurchaseCompleted});
        store->PurchaseUpdated().Remove({this, &ZarnStoreManager::OnPurchaseUpdated});
        store->ProductsUpdated().Remove({this, &ZarnStoreManager::OnProductsUpdated});
    }
    if (const Ref<Tessaro::AppEvents::IAppEvents> events = _appEvents) {
        events->UnregisterGameWasLoaded(
            Tessaro::AppEvents::IAppEvents::Callback{this, &ZarnStoreManager::OnGameWasLoaded});
    }
    // With the callbacks gone, no later purchase state could take down a blocker that is still up.
    FinishPurchase();
}

// Items is keyed by the offer's own id, so the store's id has to be searched for, and the first
// match wins. The table holds only enabled offers with a bundle, so the product of a disabled
// offer gives an empty handle here too.
Ref<StoreItem> ZarnStoreManager::GetStoreItemByProductId(const std::string& productId) const {
    if (!_storeModel) {
        return nullptr;
    }
    for (const auto& [id, item] : _storeModel->Items) {
        if (item->StoreId == productId) {
            return item;
        }
    }
    return nullptr;
}

Ref<LayoutShopItem> ZarnStoreManager::GetLayoutShopItemByItemId(const std::string& itemId) const {
    return _storeModel ? _storeModel->GetLayoutByItemId(itemId) : nullptr;
}

Ref<StoreItem> ZarnStoreManager::GetStoreItemByLayoutShopOrderId(int orderId) const {
    if (!_storeModel) {
        return nullptr;
    }
    const Ref<LayoutShopItem> layout = _storeModel->GetLayoutByOrderId(orderId);
    // A layout row can name an offer that was left out of Items, for instance a disabled one, so
    // the result can be empty even when the row exists.
    return layout ? _storeModel->GetItemById(layout->ItemId) : nullptr;
}

Ref<BoosterItem> ZarnStoreManager::GetBoosterByType(BoostersManager::BoosterType type) const {
    if (!_storeModel) {
        return nullptr;
    }
    // The table is keyed by row id, not by kind; if two rows share a kind, the first in table
    // order is returned.
    for (const auto& [id, booster] : _storeModel->Boosters) {
        if (booster->BoosterType == type) {
            return booster;
        }
    }
    return nullptr;
}

void ZarnStoreManager::LoadProducts() {
    if (const Ref<IGamePurchaseStore> store = _gamePurchaseStore; store && _storeModel) {
        store->LoadProducts(_storeModel->ProductIds());
    }
}

bool ZarnStoreManager::HavePurchasesLoaded() const {
    const Ref<IGamePurchaseStore> store = _gamePurchaseStore;
    return store && store->HasProductsLoaded();
}

std::string ZarnStoreManager::PriceText(float price) {
    return Format("{0}", price);
}

std::string ZarnStoreManager::GetFormattedPriceByProductId(const std::string& productId) const {
    std::string price;
    if (const Ref<StoreItem> item = GetStoreItemByProductId(productId)) {
        price = PriceText(item->FakePrice);
    }
    if (const Ref<IGamePurchaseStore> store = _gamePurchaseStore) {
        for (const Product& product : store->ProductList()) {
            if (product.Id == productId) {
                return product.FormattedPrice;
            }
        }
    }
    return price;
}

void ZarnStoreManager::SetUpMockProducts() {
    const Ref<IGamePurchaseStore> store = _gamePurchaseStore;
    if (!store || !_storeModel) {
        return;
    }
    std::vector<Product> products;
    for (const auto& [id, item] : _storeModel->Items) {
        // StoreId serves as the product's id, so that a simulated purchase leads back to its offer
        // through GetStoreItemByProductId.
        products.push_back({item->StoreId, item->StoreId, item->FakePrice, "$", PriceText(item->FakePrice) + "$"});
    }
    store->SetProductMockList(products);
}

void ZarnStoreManager::Purchase(const std::string& productId, const std::string& category,
                                const std::string& subcategory) {
    // Kept before the store is called, because the receipt does not bring them back and
    // PurchaseSuccess needs them for timed items. The next call replaces both.
    _categoryPurchase = category;
    _subCategoryPurchase = subcategory;
    if (const Ref<IGamePurchaseStore> store = _gamePurchaseStore) {
        store->Purchase(productId, {});
    }
}

std::optional<PurchaseGameInfo> ZarnStoreManager::OnPurchaseCompleted(const Receipt& receipt,
                                                                      PurchaseResponseType response) {
    // Nothing is recorded or granted here. The empty info differs from the nullopt below, which
    // stands for an order that the player already holds.
    if (response != PurchaseResponseType::Complete) {
        return PurchaseGameInfo{};
    }
    const Ref<PlayerModel> player = _playerModel;
    // This test must stay ahead of KeepOrder; after it, a new order would look like one already
    // held and its goods would not be granted.
    if (player && player->HoldsOrder(receipt.OrderId)) {
        // Handed over again after a restart, before the backend had seen the order: the player holds it already, and
        // the transaction's start was reported when it was granted.
        return std::nullopt;
    }
    const Ref<StoreItem> item = GetStoreItemByProductId(receipt.ProductId);
    // An order without an id is not kept, as there would be nothing to recognise it by. A product
    // without an offer is still recorded, but with no goods filled in.
    if (player && !receipt.OrderId.empty()) {
        PlayerModel::GrantedOrder granted{receipt.OrderId, receipt.ProductId};
        granted.GrantedAt = Tessaro::Utils::TimeUtils::Timestamp();
        // What it brings, so that a copy of the player that lacks the order can be paid it.
        if (item && item->Rewards) {
            // A clone keeps the record apart from the catalogue's pool, which every purchase of
            // this offer reads.
            granted.Goods = item->Rewards->ResourcePool->Clone();
            // Matches the threshold in PurchaseSuccess: -1 is recorded as 0 and grants nothing,
            // while 3 stays 3 and is granted.
            granted.ExtraTimedItem = std::max(item->Rewards->ExtraSemidurableReward, 0);
        }
        player->KeepOrder(std::move(granted));
    }
    if (!item) {
        // The transaction is consumed all the same, but the player must not be told that it brought something.
        Debug::LogError("A paid product that no offer carries was consumed: " + receipt.ProductId);
        // OnPurchaseUpdated removes one entry when it reports this product as consumed, so two
        // such purchases leave two entries, one for each report.
        _ungrantedProducts.push_back(receipt.ProductId);
        return PurchaseGameInfo{};
    }
    return PurchaseSuccess(*item);
}

// Hands out the goods with no check for repeats; the caller must have ruled out an order already
// held. A pool with 500 under "c" and an extra reward of 3 leads to AddCoins with 500, then one
// timed item of 3, and the info reports 500.
PurchaseGameInfo ZarnStoreManager::PurchaseSuccess(const StoreItem& item) {
    PurchaseGameInfo info;
    const Ref<CoinsManager> coins = _coinsManager;
    const Ref<BoostersManager> boosters = _boostersManager;
    const Ref<SemidurablesManager> semidurables = _semidurableManager;
    if (item.Rewards) {
        for (const auto& [key, amount] : *item.Rewards->ResourcePool) {
            // Overwritten on each pass, so the info ends up with the amount of the last entry. The
            // name is the offer's category, not the pool's key.
            info.ResourceAmount = amount;
            info.ResourceName = item.Category;
            if (key == kCoinsKey) {
                if (coins) {
                    coins->AddCoins(amount, "BuyCoins", "Shop", item.Id);
                }
            } else if (key == kSemidurableKey) {
                if (semidurables) {
                    semidurables->ReceiveSemidurableItem(amount, _categoryPurchase, _subCategoryPurchase);
                }
            } else if (boosters) {
                boosters->BuyBoosters(key, amount);
            }
        }
        // Granted apart from the pool: 30 under "sd" and an extra of 60 make two separate calls,
        // not one of 90.
        if (item.Rewards->ExtraSemidurableReward >= 1 && semidurables) {
            semidurables->ReceiveSemidurableItem(item.Rewards->ExtraSemidurableReward, _categoryPurchase,
                                                 _subCategoryPurchase);
        }
    }
    return info;
}

void ZarnStoreManager::OnPurchaseUpdated(PurchaseState state, const std::string& productId) {
    switch (state) {
    case PurchaseState::PurchaseStarted:
        InitPurchase();
        break;
    case PurchaseState::ValidateFailed:
    case PurchaseState::ValidateFailedMissingNetwork:
    case PurchaseState::PurchaseFailed:
    case PurchaseState::PurchaseCanceled:
    case PurchaseState::AlreadyBeingPurchased:
        FinishPurchaseWithError();
        break;
    case PurchaseState::PurchaseConsumed:
        // Relies on OnPurchaseCompleted having run first for this product, since that is where the
        // entry is made. Only one entry is erased, which leaves those of other purchases in place.
        if (const auto ungranted = std::ranges::find(_ungrantedProducts, productId);
            ungranted != _ungrantedProducts.end()) {
            _ungrantedProducts.erase(ungranted);
            FinishPurchaseWithError();
        } else {
            FinishPurchaseSuccess();
        }
        break;
    // Other states leave the blocker as it is.
    default:
        break;
    }
}

void ZarnStoreManager::OnProductsUpdated(LoadProductsState state, const Tessaro::Base::Error&) {
    // Listeners receive the state alone; the error's details are not passed on.
    if (OnProductsUpdatedList.HasListeners()) {
        OnProductsUpdatedList.Raise(state);
    }
}

void ZarnStoreManager::InitPurchase() {
    // Removes an earlier blocker first; otherwise a second start would overwrite its handle and
    // leave it on the screen.
    FinishPurchase();
    // If the prefab does not load, the purchase goes on without a blocker.
    if (const Ref<VelderEntity> blocker = Resources::Load<VelderEntity>(kBlockScreen)) {
        _blockScreenPurchase = Instantiate(blocker);
    }
}

void ZarnStoreManager::FinishPurchase() {
    // The exchange empties the field as it takes the handle, so a repeated call does nothing, and
    // calling without a running purchase is allowed.
    if (const Ref<VelderEntity> blocker = std::exchange(_blockScreenPurchase, nullptr)) {
        Destroy(blocker);
    }
}

void ZarnStoreManager::FinishPurchaseSuccess() {
    // The blocker goes before the message and the listeners, so a listener that starts another
    // purchase does not have its new blocker removed here.
    FinishPurchase();
    const Ref<Tessaro::Locale::Localization> localization = _localization;
    if (const Ref<NotificationInGameManager> notifications = _notificationInGameManager;
        notifications && localization) {
        notifications->ShowNotification(localization->Get(kPurchaseSuccessKey));
    }
    // Raised even when the message could not be shown.
    if (OnPurchaseFinished.HasListeners()) {
        OnPurchaseFinished.Raise();
    }
}

// Does not raise OnPurchaseFinished, so a screen that waits for that event hears nothing of a
// failure.
void ZarnStoreManager::FinishPurchaseWithError() {
    const Ref<Tessaro::Locale::Localization> localization = _localization;
    if (const Ref<NotificationInGameManager> notifications = _notificationInGameManager;
        notifications && localization) {
        notifications->ShowNotification(localization->Get(kPurchaseFailedKey));
    }
    FinishPurchase();
}

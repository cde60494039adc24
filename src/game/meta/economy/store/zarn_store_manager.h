#pragma once

#include "game/meta/economy/store/store_model.h"

class BoostersManager;
class CoinsManager;
class ConfigModel;
class NotificationInGameManager;
class PlayerManager;
class PlayerModel;
class SemidurablesManager;

namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::Locale {
class Localization;
}
namespace Velder {
class VelderEntity;
}

/// The game's side of purchases for real money: it starts them, blocks the screen meanwhile, and grants the goods.
class ZarnStoreManager final : public Velder::Object, public Tessaro::IDisposable {
public:
    /// Without a purchase store nothing can be loaded or bought.
    ZarnStoreManager(Velder::Weak<Tessaro::Purchase::IGamePurchaseStore> gamePurchaseStore,
                     Velder::Weak<Tessaro::Locale::Localization> localization,
                     Velder::Weak<NotificationInGameManager> notificationInGameManager,
                     const Velder::Weak<ConfigModel>& config, const Velder::Weak<PlayerManager>& playerManager,
                     Velder::Weak<Tessaro::AppEvents::IAppEvents> appEvents);

    void Dispose() override;

    const StoreModel::ItemTable& Items() const { return _storeModel->Items; }
    const StoreModel::BoosterTable& Boosters() const { return _storeModel->Boosters; }
    const StoreModel::LayoutTable& LayoutShopItems() const { return _storeModel->LayoutShop; }

    /// These give an empty handle when the catalogue has no such row.
    Velder::Ref<StoreItem> GetStoreItemByProductId(const std::string& productId) const;
    Velder::Ref<StoreItem> GetItemById(const std::string& itemId) const { return _storeModel->GetItemById(itemId); }
    Velder::Ref<LayoutShopItem> GetLayoutShopItemByItemId(const std::string& itemId) const;
    Velder::Ref<StoreItem> GetStoreItemByLayoutShopOrderId(int orderId) const;
    Velder::Ref<BoosterItem> GetBoosterByType(BoostersManager::BoosterType type) const;

    void LoadProducts();
    bool HavePurchasesLoaded() const;
    /// The platform's price, or else the catalogue's stand-in, or else nothing.
    std::string GetFormattedPriceByProductId(const std::string& productId) const;
    /// Hands the catalogue to a simulated store.
    void SetUpMockProducts();

    /// The category and the subcategory tag the timed items that it grants.
    void Purchase(const std::string& productId, const std::string& category, const std::string& subcategory);

    /// After a successful purchase.
    Velder::Event<> OnPurchaseFinished;
    Velder::Event<Tessaro::Purchase::LoadProductsState> OnProductsUpdatedList;

private:
    void OnGameWasLoaded() { LoadProducts(); }
    void OnProductsUpdated(Tessaro::Purchase::LoadProductsState state, const Tessaro::Base::Error& error);
    void OnPurchaseUpdated(Tessaro::Purchase::PurchaseState state, const std::string& productId);
    std::optional<Tessaro::Purchase::PurchaseGameInfo>
    OnPurchaseCompleted(const Tessaro::Purchase::Receipt& receipt, Tessaro::Purchase::PurchaseResponseType response);
    Tessaro::Purchase::PurchaseGameInfo PurchaseSuccess(const StoreItem& item);
    void InitPurchase();
    void FinishPurchase();
    void FinishPurchaseSuccess();
    void FinishPurchaseWithError();
    /// Stands in for the device's number format, which the desktop does not have.
    static std::string PriceText(float price);

    Velder::Weak<Tessaro::Purchase::IGamePurchaseStore> _gamePurchaseStore;
    Velder::Ref<StoreModel> _storeModel;
    Velder::Weak<CoinsManager> _coinsManager;
    Velder::Weak<PlayerModel> _playerModel;
    Velder::Weak<BoostersManager> _boostersManager;
    Velder::Weak<SemidurablesManager> _semidurableManager;
    Velder::Ref<Velder::VelderEntity> _blockScreenPurchase;
    Velder::Weak<NotificationInGameManager> _notificationInGameManager;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<Tessaro::AppEvents::IAppEvents> _appEvents;
    std::string _categoryPurchase;
    std::string _subCategoryPurchase;
    /// Paid products that no offer of the catalogue carries: they are consumed, but the player is told it failed.
    std::vector<std::string> _ungrantedProducts;
};

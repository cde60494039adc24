#pragma once

#include "framework/core/disposable.h"
#include "framework/purchase/i_game_purchase_store.h"
#include "game/meta/economy/store/store_items.h"

#include <optional>

/// Everything that the game sells. A look-up that finds nothing gives an empty handle.
class StoreModel final : public Velder::Object,
                         public Tessaro::Purchase::IStoreProductSource,
                         public Tessaro::IDisposable {
public:
    using ItemTable = Velder::OrderedMap<std::string, Velder::Ref<StoreItem>>;
    using BoosterTable = Velder::OrderedMap<std::string, Velder::Ref<BoosterItem>>;
    using ExtraMoveTable = Velder::OrderedMap<std::string, Velder::Ref<ExtraMoveItem>>;
    using LayoutTable = Velder::OrderedMap<int, Velder::Ref<LayoutShopItem>>;

    /// As they were when first asked for.
    std::vector<std::string> ProductIds() const override;
    Velder::Ref<StoreItem> GetItemById(const std::string& itemId) const { return Items.GetOr(itemId); }
    Velder::Ref<BoosterItem> GetBoosterByType(BoostersManager::BoosterType type) const;
    Velder::Ref<LayoutShopItem> GetLayoutByOrderId(int orderId) const { return LayoutShop.GetOr(orderId); }
    Velder::Ref<LayoutShopItem> GetLayoutByItemId(const std::string& itemId) const;
    void Dispose() override;
    std::string ToString() const { return "StoreModel"; }

    /// Only the offers that are enabled and have a bundle.
    ItemTable Items;
    BoosterTable Boosters;
    ExtraMoveTable ExtraMoves;
    LayoutTable LayoutShop;

private:
    mutable std::optional<std::vector<std::string>> _productsId;
};

/*
 * Answers the store interface without reaching a platform. Loads, purchases and product waiters
 * are answered within the call itself, so no request is ever pending. The only state that changes
 * between calls is the loaded flag, besides whatever listeners are attached to the events.
 */
#pragma once

#include "framework/purchase/i_game_purchase_store.h"

namespace Tessaro::Purchase {

/// Sells nothing: its list is empty and every purchase fails.
class EmptyGamePurchaseStore final : public Velder::Object, public IGamePurchaseStore {
public:
    ProductsUpdatedEvent& ProductsUpdated() override { return _productsUpdated; }
    PurchaseUpdatedEvent& PurchaseUpdated() override { return _purchaseUpdated; }

    std::vector<Product> ProductList() const override { return {}; }
    bool HasProductsLoaded() const override { return _productsLoaded; }
    void LoadProducts(const std::vector<std::string>& productIds) override;
    bool Purchase(const std::string& productId, ValidatePurchaseResponseDelegate finished = {}) override;
    void RegisterProductReadyDelegate(const std::string& productId, ProductReadyDelegate waiter,
                                      float timeout = 0) override;

    void Setup(const Velder::Ref<Attributes::AttrDic>&) override {}
    void SetProductMockList(const std::vector<Product>&) override {}
    void ForceFinishPendingTransactions() override {}
    // Registration calls the waiter at once and does not keep it, so there is nothing to remove
    // here.
    void UnregisterProductReadyDelegate(const std::string&, const ProductReadyDelegate&) override {}
    void UnregisterProductReadyDelegate(const ProductReadyDelegate&) override {}

private:
    // Turns true with the first `LoadProducts`, even for an empty list of ids, and is not reset.
    bool _productsLoaded = false;
    ProductsUpdatedEvent _productsUpdated;
    PurchaseUpdatedEvent _purchaseUpdated;
};

} // namespace Tessaro::Purchase

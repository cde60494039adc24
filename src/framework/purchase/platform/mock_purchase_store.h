#pragma once

#include "framework/purchase/platform/i_purchase_store.h"

namespace Tessaro::Purchase {

/// A simulated billing store, which sells the catalogue that it is given, one purchase at a time. Its order ids are
/// random, so that no two runs or devices share one.
class MockPurchaseStore final : public Velder::Object, public IPurchaseStore {
public:
    void SetProductMockList(std::vector<Product> list) { _allProducts = std::move(list); }

    /// The cheapest first.
    std::vector<Product> ProductList() const override { return _productList; }
    void Setup(const Velder::Ref<Attributes::AttrDic>&) override {}
    void LoadProducts(const std::vector<std::string>& productIds) override;
    bool Purchase(const std::string& productId) override;
    /// Adds one more.
    void SetValidatePurchase(ValidatePurchaseDelegate validator) override { _validatePurchased.Add(validator); }
    void ForceFinishPendingTransactions() override;
    void Dispose() override {}

    bool IsPendingTransaction(const std::string& productId) const { return _pendingProductId == productId; }
    void ProductPurchaseConfirmed(const std::string& transactionIdentifier);

    /// Real seconds.
    int DelayUntilProductTransactionSecs = 0;
    bool MakeTransationsFail = false;

private:
    void ProduceOutcome();

    std::vector<Product> _allProducts;
    std::vector<Product> _productList;
    std::optional<std::string> _pendingProductId;
    Velder::Event<const Receipt&, ValidatePurchaseResponseDelegate> _validatePurchased;
};

} // namespace Tessaro::Purchase

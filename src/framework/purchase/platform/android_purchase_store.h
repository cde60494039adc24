#pragma once

#include "framework/purchase/platform/android_store_manager.h"
#include "framework/purchase/platform/i_purchase_store.h"

#include <optional>
#include <string>
#include <vector>

namespace Tessaro::Purchase {

/// Android's billing store. On any other platform it cannot be made.
class AndroidPurchaseStore final : public Velder::Object, public IPurchaseStore {
public:
    explicit AndroidPurchaseStore(Utils::NativeCallsHandler& handler);

    std::vector<Product> ProductList() const override { return _products; }
    void Setup(const Velder::Ref<Attributes::AttrDic>& settings) override;
    void LoadProducts(const std::vector<std::string>& productIds) override;
    bool Purchase(const std::string& productId) override;
    /// There is one validator: clear it before setting another.
    void SetValidatePurchase(ValidatePurchaseDelegate validator) override;
    void ForceFinishPendingTransactions() override;
    void Dispose() override;

private:
    void OnBillingSupported();
    void OnInventory(const std::vector<AndroidStoreProduct>& inventory);
    void OnPaid(const AndroidStoreTransaction& transaction);

    bool _isInitialized = false;
    /// The last load asked for before billing was supported, made when it is.
    std::optional<std::vector<std::string>> _askedBeforeReady;
    std::vector<Product> _products;
    /// The bridge's failures name no product, so they are put down to the last one asked for.
    std::string _productId;
    Velder::Ref<AndroidStoreManager> _storeManager;
    ValidatePurchaseDelegate _validatePurchase;
};

} // namespace Tessaro::Purchase

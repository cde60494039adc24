#pragma once

#include "engine/core/event.h"
#include "framework/core/base/error.h"
#include "framework/purchase/purchase_records.h"

#include <optional>

namespace Tessaro::Purchase {

using ProductsUpdatedEvent = Velder::Event<LoadProductsState, const Base::Error&>;
/// With the product's id.
using PurchaseUpdatedEvent = Velder::Event<PurchaseState, const std::string&>;
using ValidatePurchaseResponseDelegate = Velder::Callback<PurchaseResponseType>;
/// Grants the goods of a `Complete` purchase, and describes them.
using PurchaseCompletedDelegate =
    Velder::Delegate<std::optional<PurchaseGameInfo>(const Receipt&, PurchaseResponseType)>;
using ProductReadyDelegate = Velder::Callback<const std::string&>;

/// The store through which the game sells for real money.
class IGamePurchaseStore {
public:
    virtual ~IGamePurchaseStore() = default;

    virtual ProductsUpdatedEvent& ProductsUpdated() = 0;
    virtual PurchaseUpdatedEvent& PurchaseUpdated() = 0;

    virtual void Setup(const Velder::Ref<Attributes::AttrDic>& settings) = 0;
    /// Empty until a list has been received.
    virtual std::vector<Product> ProductList() const = 0;
    virtual bool HasProductsLoaded() const = 0;
    virtual void LoadProducts(const std::vector<std::string>& productIds) = 0;
    /// Only a simulated store takes this catalogue.
    virtual void SetProductMockList(const std::vector<Product>& productMockList) = 0;

    /// Says whether the platform was asked. `finished` is called once at most.
    virtual bool Purchase(const std::string& productId, ValidatePurchaseResponseDelegate finished = {}) = 0;
    virtual void ForceFinishPendingTransactions() = 0;

    /// There is one such hook: a second, different one throws.
    void RegisterPurchaseCompletedDelegate(const PurchaseCompletedDelegate& hook);
    void UnregisterPurchaseCompletedDelegate(const PurchaseCompletedDelegate& hook);

    /// Calls back once the product is listed and not being bought; with a positive time-out, only within that time.
    virtual void RegisterProductReadyDelegate(const std::string& productId, ProductReadyDelegate waiter,
                                              float timeout = 0) = 0;
    virtual void UnregisterProductReadyDelegate(const std::string& productId, const ProductReadyDelegate& waiter) = 0;
    virtual void UnregisterProductReadyDelegate(const ProductReadyDelegate& waiter) = 0;

    /// The code of the loaded products' currency.
    std::string Currency;

protected:
    PurchaseCompletedDelegate _purchaseCompleted;
};

/// Says which products the game sells.
class IStoreProductSource {
public:
    virtual ~IStoreProductSource() = default;

    virtual std::vector<std::string> ProductIds() const = 0;
};

} // namespace Tessaro::Purchase

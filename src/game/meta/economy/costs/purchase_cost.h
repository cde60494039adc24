/*
 * Ties a cost to a real-money purchase that is made by a delegate. The factory keeps the delegate
 * and the store and passes them to each cost, so its callers give just a product id. Validating
 * the cost calls the delegate, and a store error comes back wrapped as a ModelError.
 */
#pragma once

#include "framework/core/base/error.h"
#include "game/meta/economy/costs/i_cost.h"

namespace Tessaro::Purchase {
class IGamePurchaseStore;
}

/// Buys a product in a store, and calls back once with the outcome.
using PurchaseDelegate = Velder::Callback<const std::string&, const Tessaro::Base::ErrorDelegate&,
                                          const Velder::Ref<Tessaro::Purchase::IGamePurchaseStore>&>;

// Keeps the store's own error, so whoever receives the failure can still look up its cause.
class PurchaseError final : public ModelError {
public:
    explicit PurchaseError(Tessaro::Base::Error error) : Error(std::move(error)) {}

    Tessaro::Base::Error Error;
};

/// A price in real money. Validating it is the purchase, so nothing is left to spend.
class PurchaseCost final : public Velder::Object, public ICost {
public:
    PurchaseCost(std::string productId, PurchaseDelegate purchase,
                 Velder::Weak<Tessaro::Purchase::IGamePurchaseStore> store)
        : _productId(std::move(productId)), _purchase(std::move(purchase)), _store(std::move(store)) {}

    void Validate(const Velder::Ref<PlayerModel>& playerModel, const ModelErrorDelegate& finished) override;
    void Spend(const Velder::Ref<PlayerModel>&) override {}
    std::string ToString() const override { return "[PurchaseCost = id:" + _productId + " ]"; }

private:
    std::string _productId;
    PurchaseDelegate _purchase;
    // Weak, so a cost that lies unused does not keep the store alive.
    Velder::Weak<Tessaro::Purchase::IGamePurchaseStore> _store;
};

class PurchaseCostFactory final : public Velder::Object {
public:
    PurchaseCostFactory(PurchaseDelegate purchaseDelegate, Velder::Weak<Tessaro::Purchase::IGamePurchaseStore> store)
        : _purchaseDelegate(std::move(purchaseDelegate)), _store(std::move(store)) {}

    // Gives a new cost on each call; the delegate is not called until that cost is validated.
    Velder::Ref<PurchaseCost> CreatePurchaseCost(const std::string& productId) const;

private:
    PurchaseDelegate _purchaseDelegate;
    Velder::Weak<Tessaro::Purchase::IGamePurchaseStore> _store;
};

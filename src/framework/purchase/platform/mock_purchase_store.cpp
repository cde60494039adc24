/*
 * Simulates billing: `LoadProducts` filters the catalogue, `Purchase` marks one product as
 * pending, and `ProduceOutcome` reports how it ended, at once or after a delay. The steps share
 * `_pendingProductId`; while it is set, another purchase is refused. Products must be loaded
 * before a purchase, since only the loaded list is searched.
 */
#include "framework/purchase/platform/mock_purchase_store.h"

#include "engine/core/random.h"
#include "framework/core/scheduling/action_delayer.h"

#include <algorithm>

namespace Tessaro::Purchase {

void MockPurchaseStore::LoadProducts(const std::vector<std::string>& productIds) {
    // Starts from the full catalogue, so a call with other ids is not limited by the filter of the
    // last one.
    _productList = _allProducts;
    std::erase_if(_productList,
                  [&](const Product& product) { return std::ranges::count(productIds, product.Id) == 0; });
    std::ranges::sort(_productList, {}, &Product::Price);
    ProductsUpdated.Raise(LoadProductsState::Success, {});
}

bool MockPurchaseStore::Purchase(const std::string& productId) {
    if (_pendingProductId) {
        return false;
    }
    if (!FindProduct(productId)) {
        PurchaseStateChanged(PurchaseState::PurchaseFailed, productId);
        return false;
    }
    _pendingProductId = productId;
    PurchaseStateChanged(PurchaseState::PurchaseStarted, productId);
    // With a delay of 0 the outcome is reported before `Purchase` returns; from 1 upwards it is
    // scheduled.
    if (DelayUntilProductTransactionSecs < 1) {
        ProduceOutcome();
    } else {
        Utils::ActionDelayer::FireActionWithDelay({this, &MockPurchaseStore::ProduceOutcome},
                                                  static_cast<float>(DelayUntilProductTransactionSecs));
    }
    return true;
}

void MockPurchaseStore::ProduceOutcome() {
    // A delayed call finds nothing pending when the transaction was cancelled or confirmed in the
    // meantime.
    if (!_pendingProductId) {
        return;
    }
    // Copied, because a listener to the states below may end the transaction and reset the member.
    const std::string productId = *_pendingProductId;
    if (MakeTransationsFail) {
        PurchaseStateChanged(PurchaseState::PurchaseFailed, productId);
    } else {
        PurchaseStateChanged(PurchaseState::PurchaseFinished, productId);
        PurchaseStateChanged(PurchaseState::PurchaseConsumed, productId);
        // Like a real store's, an order id is never handed out again, in a later run or on another device: the player
        // keeps the orders it was granted and takes none twice, so a repeated id would be paid and bring nothing.
        _validatePurchased.Raise({.OrderId = Velder::NewGuid(), .ProductId = productId, .Store = "MockPurchase"}, {});
    }
    _pendingProductId.reset();
}

void MockPurchaseStore::ForceFinishPendingTransactions() {
    if (_pendingProductId) {
        PurchaseStateChanged(PurchaseState::PurchaseCanceled, *_pendingProductId);
        _pendingProductId.reset();
    }
}

void MockPurchaseStore::ProductPurchaseConfirmed(const std::string& transactionIdentifier) {
    if (_pendingProductId) {
        PurchaseStateChanged(PurchaseState::PurchaseFinished, transactionIdentifier);
        PurchaseStateChanged(PurchaseState::PurchaseConsumed, transactionIdentifier);
        _pendingProductId.reset();
    }
}

} // namespace Tessaro::Purchase

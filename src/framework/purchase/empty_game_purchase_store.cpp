/*
 * Reports each outcome before the call returns: a load succeeds with nothing in it and a purchase
 * fails.
 */
#include "framework/purchase/empty_game_purchase_store.h"

namespace Tessaro::Purchase {

void EmptyGamePurchaseStore::LoadProducts(const std::vector<std::string>&) {
    _productsUpdated.Raise(LoadProductsState::Success, {});
    _productsLoaded = true;
}

bool EmptyGamePurchaseStore::Purchase(const std::string& productId, ValidatePurchaseResponseDelegate finished) {
    // The failure goes to the event first, then to the registered hook, whose result is ignored,
    // and last to the caller's own callback.
    _purchaseUpdated.Raise(PurchaseState::PurchaseFailed, productId);
    _purchaseCompleted({}, PurchaseResponseType::Error);
    finished(PurchaseResponseType::Error);
    return true;
}

void EmptyGamePurchaseStore::RegisterProductReadyDelegate(const std::string& productId, ProductReadyDelegate waiter,
                                                          float) {
    // The waiter runs inside this call, whatever the id, and the time-out plays no part.
    waiter(productId);
}

} // namespace Tessaro::Purchase

/*
 * Keeps the single purchase hook that stores call when a purchase completes.
 */
#include "framework/purchase/i_game_purchase_store.h"

namespace Tessaro::Purchase {

void IGamePurchaseStore::RegisterPurchaseCompletedDelegate(const PurchaseCompletedDelegate& hook) {
    // Registering the same hook again changes nothing. An empty hook does not clear a set one: it
    // differs, so it throws too.
    if (_purchaseCompleted && _purchaseCompleted != hook) {
        throw Velder::InvalidOperationException("Only one delegate allowed!");
    }
    _purchaseCompleted = hook;
}

void IGamePurchaseStore::UnregisterPurchaseCompletedDelegate(const PurchaseCompletedDelegate& hook) {
    if (_purchaseCompleted == hook) {
        _purchaseCompleted = nullptr;
    }
}

} // namespace Tessaro::Purchase

/*
 * Sells through Android's billing bridge. Requests go out through `AndroidStoreBinding`, and the
 * answers come back as events of the `AndroidStoreManager` that the constructor subscribes to.
 * Products can be requested only after the bridge has reported billing support; an earlier request
 * is held until then. A payment goes to the validator, and its answer decides whether the
 * transaction is finished at the bridge.
 */
#include "framework/purchase/platform/android_purchase_store.h"

#include "engine/core/debug.h"
#include "engine/core/text/format.h"
#include "framework/core/base/log.h"
#include "framework/purchase/platform/android_store_binding.h"

using namespace Velder;
using Tessaro::Base::Error;

namespace Tessaro::Purchase {

AndroidPurchaseStore::AndroidPurchaseStore(Utils::NativeCallsHandler& handler) {
    if (!AndroidStoreBinding::IsAvailable()) {
        throw NotSupportedException("AndroidPurchaseStore only works on Android");
    }
    _storeManager = Make<AndroidStoreManager>(handler);
    // Makes a listener for one outcome. The state is fixed here, but `_productId` is read when the
    // event fires, so the report names the product last asked for at that moment.
    const auto reporting = [this](PurchaseState state) {
        return [this, state](const Error&) { PurchaseStateChanged(state, _productId); };
    };

    AndroidStoreManager& bridge = *_storeManager;
    bridge.BillingSupportedEvent.Add(this, &AndroidPurchaseStore::OnBillingSupported);
    bridge.BillingNotSupportedEvent.Add([](const Error& error) { LOG_D("Billing is not supported: " + error.Msg); });
    bridge.QueryInventorySucceededEvent.Add(this, &AndroidPurchaseStore::OnInventory);
    bridge.QueryInventoryFailedEvent.Add(
        this, [this](const Error& error) { ProductsUpdated.Raise(LoadProductsState::Error, error); });
    bridge.PurchaseSucceededEvent.Add(this, &AndroidPurchaseStore::OnPaid);
    bridge.PurchaseFailedEvent.Add(this, reporting(PurchaseState::PurchaseFailed));
    bridge.PurchaseCancelledEvent.Add(this, reporting(PurchaseState::PurchaseCanceled));
    // A consumed transaction carries its own `Sku`, so this report does not depend on
    // `_productId`.
    bridge.ConsumePurchaseSucceededEvent.Add(this, [this](const AndroidStoreTransaction& transaction) {
        PurchaseStateChanged(PurchaseState::PurchaseConsumed, transaction.Sku);
    });
    bridge.ConsumePurchaseFailedEvent.Add(this, reporting(PurchaseState::PurchaseFailed));
}

void AndroidPurchaseStore::Dispose() {
    // Emptying the member as it is tested makes a second `Dispose` skip `Unbind`.
    if (std::exchange(_storeManager, nullptr)) {
        AndroidStoreBinding::Unbind();
    }
}

void AndroidPurchaseStore::Setup(const Ref<Attributes::AttrDic>& settings) {
    PlatformPuchaseSettings::SetBoolSetting(settings, PlatformPuchaseSettings::AndroidUseDetailedLogKey,
                                            &AndroidStoreBinding::EnableHighDetailLogs);
}

// Before billing is up only the latest request is kept: asking for "a" and then for "b" later
// loads just "b".
void AndroidPurchaseStore::LoadProducts(const std::vector<std::string>& productIds) {
    if (_isInitialized) {
        AndroidStoreBinding::RequestProductData(productIds);
    } else {
        // The load fails now, but it is made once billing is up: a screen that asked in the first moments after the
        // start gets its products as soon as the bridge can give them, with nobody having to ask again.
        _askedBeforeReady = productIds;
        ProductsUpdated.Raise(LoadProductsState::Error, Error("Purchase plugin is not ready"));
    }
}

void AndroidPurchaseStore::OnBillingSupported() {
    _isInitialized = true;
    // Taking the request out means that a repeated report of support does not send it again. An
    // empty list still counts as a request; only `nullopt` means that nobody asked.
    if (std::optional<std::vector<std::string>> asked = std::exchange(_askedBeforeReady, std::nullopt)) {
        AndroidStoreBinding::RequestProductData(*asked);
    }
}

bool AndroidPurchaseStore::Purchase(const std::string& productId) {
    // Set before the bridge is called, so that a failure coming back is put down to this product.
    _productId = productId;
    const bool listed = FindProduct(productId).has_value();
    if (listed) {
        AndroidStoreBinding::PurchaseProduct(productId);
    }
    PurchaseStateChanged(listed ? PurchaseState::PurchaseStarted : PurchaseState::PurchaseFailed, productId);
    return listed;
}

void AndroidPurchaseStore::SetValidatePurchase(ValidatePurchaseDelegate validator) {
    // An empty validator is accepted at any time and clears the current one. Setting one over
    // another throws, even if both are the same.
    if (validator && _validatePurchase) {
        throw InvalidOperationException("only one callback allowed!");
    }
    _validatePurchase = validator;
}

void AndroidPurchaseStore::ForceFinishPendingTransactions() {
    AndroidStoreBinding::ForceFinishPendingTransactions();
}

void AndroidPurchaseStore::OnInventory(const std::vector<AndroidStoreProduct>& inventory) {
    // Each inventory replaces the whole list, so products missing from the new one are no longer
    // offered.
    _products.clear();
    for (const AndroidStoreProduct& item : inventory) {
        // `PriceValue` is the amount as a number in text form, such as "4.99". `Price` is the
        // store's own text and is passed on unparsed.
        if (const std::optional<float> price = ParseFloat(item.PriceValue)) {
            _products.push_back({item.Sku, item.Title, *price, item.CurrencyCode, item.Price});
        } else {
            Debug::LogError("Left out a product without a price: " + item.ToString());
        }
    }
    // This is raised even if every item was left out, so a successful load can leave the list
    // empty.
    ProductsUpdated.Raise(LoadProductsState::Success, {});
}

void AndroidPurchaseStore::OnPaid(const AndroidStoreTransaction& transaction) {
    const Receipt receipt{.OrderId = transaction.OrderId,
                          .ProductId = transaction.Sku,
                          .State = PurchaseState::ValidateSuccess,
                          .OriginalJson = transaction.OriginalJson,
                          .Store = "google_play",
                          .DataSignature = transaction.Signature};
    // The answer may come after `transaction` is gone, so the lambda keeps its own copy of the
    // `Sku`. On `Error` the transaction stays unfinished at the bridge and no state change is
    // raised.
    _validatePurchase(receipt, {this, [this, sku = transaction.Sku](PurchaseResponseType response) {
                                    if (response != PurchaseResponseType::Error) {
                                        AndroidStoreBinding::FinishPendingTransaction(sku);
                                        PurchaseStateChanged(PurchaseState::PurchaseFinished, sku);
                                    }
                                }});
}

} // namespace Tessaro::Purchase

/*
 * Listens for the bridge's named text messages and raises a typed event for each. Failure messages
 * carry plain text that becomes the error, while most success messages carry JSON that is read
 * into records first. The listeners are registered before the bridge is started.
 */
#include "framework/purchase/platform/android_store_manager.h"

#include "engine/core/debug.h"
#include "framework/collections/native/native_calls_handler.h"
#include "framework/purchase/platform/android_store_binding.h"

using namespace Velder;

namespace Tessaro::Purchase {

namespace {

// Turns a missing transaction into an exception, so that `Deliver` handles it like any other
// unreadable payload.
AndroidStoreTransaction ReadTransaction(const std::string& json) {
    if (const auto transaction = AndroidStoreTransaction::TransactionFromJson(json)) {
        return *transaction;
    }
    throw FormatException("A transaction must be an object");
}

// Raises exactly one of the two events, unless a listener throws. For example, a transaction
// payload of "[]" is no object and raises `failure`, but an inventory of "{}" is no list, reads as
// empty and raises `success`.
template <class Record>
void Deliver(const std::string& payload, Record (*read)(const std::string&), const Event<const Record&>& success,
             const AndroidStoreManager::FailureEvent& failure) {
    std::optional<Record> record;
    try {
        record = read(payload);
    } catch (const Exception& problem) {
        Debug::LogError(std::string("The billing bridge sent something unreadable: ") + problem.what());
        failure.Raise(Base::Error(problem.what()));
        return;
    }
    // Raised outside the `try`, so that an exception from a listener is not taken for a bad
    // payload.
    success.Raise(*record);
}

} // namespace

AndroidStoreManager::AndroidStoreManager(Utils::NativeCallsHandler& handler) {
    const auto listen = [&](const char* message, auto listener) {
        handler.RegisterListener(message, Callback<const std::string&>(this, listener));
    };
    // The event is passed as a pointer and captured by value, since the inner lambda runs long
    // after this constructor has returned. It points to a member of this object, to which the
    // callback is tied.
    const auto listenForFailure = [&](const char* message, const FailureEvent* event) {
        listen(message, [event](const std::string& text) { event->Raise(Base::Error(text)); });
    };

    listenForFailure("OnBillingNotSupported", &BillingNotSupportedEvent);
    listen("OnBillingSupported", [this](const std::string&) { BillingSupportedEvent.Raise(); });
    listenForFailure("OnQueryInventoryFailed", &QueryInventoryFailedEvent);
    listen("OnQueryInventorySucceeded", [this](const std::string& json) {
        Deliver(json, AndroidStoreProduct::ProductsFromJson, QueryInventorySucceededEvent, QueryInventoryFailedEvent);
    });
    listenForFailure("OnPurchaseFailed", &PurchaseFailedEvent);
    listen("OnPurchaseSucceeded", [this](const std::string& json) {
        Deliver(json, ReadTransaction, PurchaseSucceededEvent, PurchaseFailedEvent);
    });
    listenForFailure("OnPurchaseCancelled", &PurchaseCancelledEvent);
    listenForFailure("OnConsumePurchaseFailed", &ConsumePurchaseFailedEvent);
    listen("OnConsumePurchaseSucceeded", [this](const std::string& json) {
        Deliver(json, ReadTransaction, ConsumePurchaseSucceededEvent, ConsumePurchaseFailedEvent);
    });

    // Must stay last: the bridge may answer as soon as it starts, and a message without a listener
    // would be missed. Detailed logs start switched off.
    AndroidStoreBinding::Init(false);
}

} // namespace Tessaro::Purchase

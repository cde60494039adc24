#pragma once

#include "engine/core/event.h"
#include "framework/core/base/error.h"
#include "framework/purchase/platform/android_store_records.h"

namespace Tessaro::Utils {
class NativeCallsHandler;
}

namespace Tessaro::Purchase {

/// Starts the billing bridge and turns its messages into typed events. A payload that cannot be read is logged and
/// raises the matching failure.
class AndroidStoreManager final : public Velder::Object {
public:
    using FailureEvent = Velder::Event<const Base::Error&>;
    using TransactionEvent = Velder::Event<const AndroidStoreTransaction&>;

    explicit AndroidStoreManager(Utils::NativeCallsHandler& handler);

    Velder::Event<> BillingSupportedEvent;
    FailureEvent BillingNotSupportedEvent;
    Velder::Event<const std::vector<AndroidStoreProduct>&> QueryInventorySucceededEvent;
    FailureEvent QueryInventoryFailedEvent;
    TransactionEvent PurchaseSucceededEvent;
    FailureEvent PurchaseFailedEvent;
    FailureEvent PurchaseCancelledEvent;
    TransactionEvent ConsumePurchaseSucceededEvent;
    FailureEvent ConsumePurchaseFailedEvent;
};

} // namespace Tessaro::Purchase

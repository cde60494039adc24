#pragma once

#include "engine/core/delegate.h"
#include "framework/purchase/purchase_records.h"

#include <optional>

namespace Tessaro::Purchase {

/// Reports the payment funnel, of which the store has one at a time, and each transaction that is granted.
class PurchaseAnalytics {
public:
    using TrackEventDelegate = Velder::Callback<const std::string&, const Velder::Ref<Attributes::AttrDic>&>;

    /// Empty between funnels.
    const std::string& GetPurchaseSession() const { return _purchaseSessionUID; }

    void TrackPurchaseUpdated(PurchaseState state, const std::string& productId);
    void TrackPurchaseStart(const Receipt& receipt, const PurchaseGameInfo& info,
                            const std::optional<Product>& product) const;

    TrackEventDelegate TrackEvent;

private:
    void TrackStep(const char* step, PurchaseState state, const std::string& productId) const;

    std::string _purchaseSessionUID;
};

} // namespace Tessaro::Purchase

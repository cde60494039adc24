#pragma once

#include "framework/purchase/platform/i_purchase_store.h"

namespace Tessaro::Purchase {

/// Stands where a platform has no billing. It can be set up and listened to; all else throws.
class EmptyPurchaseStore final : public Velder::Object, public IPurchaseStore {
public:
    void Setup(const Velder::Ref<Attributes::AttrDic>&) override {}
    void Dispose() override {}

    std::vector<Product> ProductList() const override { Refuse(); }
    void LoadProducts(const std::vector<std::string>&) override { Refuse(); }
    bool Purchase(const std::string&) override { Refuse(); }
    void SetValidatePurchase(ValidatePurchaseDelegate) override { Refuse(); }
    void ForceFinishPendingTransactions() override { Refuse(); }
    void PurchaseStateChanged(PurchaseState, const std::string&) override { Refuse(); }

private:
    [[noreturn]] static void Refuse() { throw Velder::NotSupportedException("This platform has no billing"); }
};

} // namespace Tessaro::Purchase

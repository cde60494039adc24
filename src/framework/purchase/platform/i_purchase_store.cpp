/*
 * Holds what platform stores share: a product lookup over the virtual `ProductList`, the raising
 * of `PurchaseUpdated`, and helpers for the settings dictionary.
 */
#include "framework/purchase/platform/i_purchase_store.h"

#include "framework/data/attributes/attr.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Purchase {

// Searches the copy that `ProductList` returns and hands out a copy, so the result outlives a
// reload of the list. An unknown id gives none, as does an empty list.
std::optional<Product> IPurchaseStore::FindProduct(const std::string& productId) const {
    for (const Product& product : ProductList()) {
        if (product.Id == productId) {
            return product;
        }
    }
    return std::nullopt;
}

void IPurchaseStore::PurchaseStateChanged(PurchaseState state, const std::string& productID) {
    // A listener may start another purchase, which overwrites the text that the caller passed.
    PurchaseUpdated.Raise(state, std::string(productID));
}

void PlatformPuchaseSettings::SetBoolSetting(const Ref<AttrDic>& settings, const char* key,
                                             const SetBoolSettingDelegate& setter) {
    if (settings->ContainsKey(key)) {
        setter(settings->GetValue(key)->ToBool());
    }
}

Ref<AttrDic> PlatformPuchaseSettings::GetDebugSettings() {
    return AttrDic::Of({{AndroidUseDetailedLogKey, true}});
}

} // namespace Tessaro::Purchase

/*
 * Converts receipts to and from attribute dictionaries and formats products and receipts as text.
 * `ToAttr` and `FromAttr` use the same six keys and must change together, or a stored receipt can
 * no longer be read back.
 */
#include "framework/purchase/purchase_records.h"

#include "engine/core/reflection/enum_names.h"
#include "engine/core/text/format.h"
#include "framework/data/attributes/attr.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Purchase {

std::string Product::ToString() const {
    return Format("[Product details: Id = {0}, Locale = {1}, Price = {2}, Currency = {3}, FormattedPrice = {4}]", Id,
                  Locale, Price, Currency, FormattedPrice);
}

// Expects a dictionary with the keys that `ToAttr` writes.
Receipt Receipt::FromAttr(const Ref<Attr>& data) {
    const Ref<AttrDic> fields = data->AsDic();
    return {.OrderId = fields->GetValue(OrderIdKey)->ToString(),
            .ProductId = fields->GetValue(ProductIdKey)->ToString(),
            .State = static_cast<PurchaseState>(fields->GetValue(PurchaseStateKey)->ToInt()),
            .OriginalJson = fields->GetValue(OriginalJsonKey)->ToString(),
            .Store = fields->GetValue(StoreKey)->ToString(),
            .DataSignature = fields->GetValue(DataSignatureKey)->ToString()};
}

// The state is written as its number, for example 6 for `PurchaseFinished`. The order of the enum
// is thus part of the format: an entry inserted before it would change what older data means.
Ref<Attr> Receipt::ToAttr() const {
    return AttrDic::Of({{OrderIdKey, OrderId},
                        {ProductIdKey, ProductId},
                        {PurchaseStateKey, static_cast<int>(State)},
                        {OriginalJsonKey, OriginalJson},
                        {StoreKey, Store},
                        {DataSignatureKey, DataSignature}});
}

std::string Receipt::ToString() const {
    return Format(
        "[Receipt details: Id = {0}, Product = {1}, State = {2}, original = {3}, store = {4}, dataSignature = {5}]",
        OrderId, ProductId, EnumName(State), OriginalJson, Store, DataSignature);
}

} // namespace Tessaro::Purchase

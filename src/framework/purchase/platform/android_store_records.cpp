/*
 * Converts the bridge's JSON into product and transaction records. Two generic helpers parse the
 * text and check its shape, then hand each JSON object to the `FromDictionary` function of the
 * record wanted. They treat a wrong shape differently: the list reader gives an empty list, the
 * single reader gives `nullopt`.
 */
#include "framework/purchase/platform/android_store_records.h"

#include "engine/core/text/format.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_parser.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Purchase {

namespace {

/// Reads the JSON texts of the bridge with the reader of one record.
namespace AndroidStoreAttrUtils {

// Entries that are not objects are skipped without a report, so the result can be shorter than the
// input: a list of one object, a number and a null gives one record. An empty result may mean an
// empty list or a text that was no list at all.
template <class T>
std::vector<T> AndroidStoreListFromJson(const std::string& json, T (*builder)(const AttrDic&)) {
    std::vector<T> records;
    if (const Ref<Attr> list = JsonAttrParser().ParseString(json); list && list->IsList()) {
        for (const Ref<Attr>& item : list->AsList()) {
            if (item && item->IsDic()) {
                records.push_back(builder(*item->AsDic()));
            }
        }
    }
    return records;
}

template <class T>
std::optional<T> AndroidStoreObjectFromJson(const std::string& json, T (*builder)(const AttrDic&)) {
    const Ref<Attr> object = JsonAttrParser().ParseString(json);
    // `nullopt` stands for a text whose top level is not an object, such as a list. Callers must
    // test for it before using the record.
    return object && object->IsDic() ? std::optional(builder(*object->AsDic())) : std::nullopt;
}

} // namespace AndroidStoreAttrUtils

} // namespace

AndroidStoreProduct AndroidStoreProduct::ProductFromDictionary(const AttrDic& fields) {
    const auto text = [&](const char* key) { return fields.GetValue(key)->ToString(); };
    constexpr double MicroUnits = 1'000'000;
    // The bridge gives the amount in millionths of the currency unit: 4990000 / 1000000 = 4.99.
    // The division is done in `double` and narrowed to `float` only afterwards, which keeps large
    // amounts from being rounded twice. An amount that cannot be parsed becomes an empty text and
    // not zero, so it cannot pass for a free product.
    const std::optional<double> price = ParseDouble(text(PriceValueKey));
    return {.ItemType = text(ItemTypeKey),
            .Sku = text(SkuKey),
            .Type = text(TypeKey),
            .Price = text(PriceKey),
            .Title = text(TitleKey),
            .Description = text(DescriptionKey),
            .CurrencyCode = text(CurrencyCodeKey),
            .PriceValue = price ? ToText(static_cast<float>(*price / MicroUnits)) : ""};
}

std::vector<AndroidStoreProduct> AndroidStoreProduct::ProductsFromJson(const std::string& json) {
    return AndroidStoreAttrUtils::AndroidStoreListFromJson(json, ProductFromDictionary);
}

// Yields a product in spite of its name, because it uses the product reader.
std::optional<AndroidStoreProduct> AndroidStoreProduct::TransactionFromJson(const std::string& json) {
    return AndroidStoreAttrUtils::AndroidStoreObjectFromJson(json, ProductFromDictionary);
}

std::string AndroidStoreProduct::ToString() const {
    return Format("[AndroidStoreProduct: type = {0}, SKU = {1}, title = {2}, price = {3}, description = {4}, "
                  "priceValue={5}, currency={6}]",
                  ItemType, Sku, Title, Price, Description, PriceValue, CurrencyCode);
}

// Only the two given fields are filled; the others keep their defaults, so there is no order id or
// signature to validate.
AndroidStoreTransaction AndroidStoreTransaction::CreateFromSku(const std::string& sku,
                                                               const std::string& developerPayload) {
    return {.Sku = sku, .DeveloperPayload = developerPayload};
}

AndroidStoreTransaction AndroidStoreTransaction::TransactionFromDictionary(const AttrDic& fields) {
    const auto text = [&](const char* key) { return fields.GetValue(key)->ToString(); };
    // The keys are spelled out here and must match those the bridge writes. Time and state are
    // read as numbers, the rest as text.
    return {.ItemType = text("itemType"),
            .OrderId = text("orderId"),
            .PackageName = text("packageName"),
            .Sku = text("sku"),
            .PurchaseTime = fields.GetValue("purchaseTime")->ToLong(),
            .PurchaseState = fields.GetValue("purchaseState")->ToInt(),
            .DeveloperPayload = text("developerPayload"),
            .Token = text("token"),
            .OriginalJson = text("originalJson"),
            .Signature = text("signature")};
}

std::optional<AndroidStoreTransaction> AndroidStoreTransaction::TransactionFromJson(const std::string& json) {
    return AndroidStoreAttrUtils::AndroidStoreObjectFromJson(json, TransactionFromDictionary);
}

// Unlike the single form, this cannot tell a malformed top level from an absence of transactions:
// both give an empty list.
std::vector<AndroidStoreTransaction> AndroidStoreTransaction::TransactionsFromJson(const std::string& json) {
    return AndroidStoreAttrUtils::AndroidStoreListFromJson(json, TransactionFromDictionary);
}

std::string AndroidStoreTransaction::ToString() const {
    return Format("[AndroidStoreTransaction: SKU = {0}, OriginalJson = {1}", Sku, OriginalJson);
}

} // namespace Tessaro::Purchase

#pragma once

#include "engine/core/object.h"

#include <optional>
#include <vector>

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::Purchase {

/// A product as the billing bridge describes it. The readers of both records throw on a text that is not JSON.
struct AndroidStoreProduct {
    static constexpr const char* ItemTypeKey = "itemType";
    static constexpr const char* SkuKey = "sku";
    static constexpr const char* TypeKey = "type";
    static constexpr const char* PriceKey = "price";
    static constexpr const char* TitleKey = "title";
    static constexpr const char* DescriptionKey = "description";
    static constexpr const char* CurrencyCodeKey = "currencyCode";
    static constexpr const char* PriceValueKey = "priceValue";

    static AndroidStoreProduct ProductFromDictionary(const Attributes::AttrDic& fields);
    /// Whatever is not an object in a list is left out.
    static std::vector<AndroidStoreProduct> ProductsFromJson(const std::string& json);
    static std::optional<AndroidStoreProduct> TransactionFromJson(const std::string& json);

    std::string ToString() const;

    std::string ItemType;
    std::string Sku;
    std::string Type;
    /// As the platform shows it.
    std::string Price;
    std::string Title;
    std::string Description;
    std::string CurrencyCode;
    /// In units of the currency; empty when the bridge sent no number.
    std::string PriceValue;
};

/// A paid transaction as the billing bridge describes it.
struct AndroidStoreTransaction {
    static AndroidStoreTransaction CreateFromSku(const std::string& sku, const std::string& developerPayload = {});
    static AndroidStoreTransaction TransactionFromDictionary(const Attributes::AttrDic& fields);
    /// None unless the text is an object.
    static std::optional<AndroidStoreTransaction> TransactionFromJson(const std::string& json);
    static std::vector<AndroidStoreTransaction> TransactionsFromJson(const std::string& json);

    std::string ToString() const;

    std::string ItemType;
    std::string OrderId;
    std::string PackageName;
    std::string Sku;
    std::int64_t PurchaseTime = 0;
    int PurchaseState = 0;
    std::string DeveloperPayload;
    std::string Token;
    std::string OriginalJson;
    std::string Signature;
};

} // namespace Tessaro::Purchase

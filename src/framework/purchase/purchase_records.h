#pragma once

#include "engine/core/object.h"

namespace Tessaro::Attributes {
class Attr;
class AttrDic;
}

namespace Tessaro::Purchase {

enum class PurchaseState {
    PurchaseStarted,
    ValidateSuccess,
    /// The backend refused the transaction.
    ValidateFailed,
    /// The backend could not be asked, or did not acknowledge.
    ValidateFailedMissingNetwork,
    PurchaseFailed,
    PurchaseCanceled,
    /// The platform has been asked to consume the transaction.
    PurchaseFinished,
    PurchaseConsumed,
    AlreadyBeingPurchased,
    RemovedTransaction,
};

enum class PurchaseResponseType {
    Error = -1,
    Complete,
    /// The goods were granted before, or the product is still being bought.
    Duplicated,
};

enum class LoadProductsState { Success, Error };

/// Something that the platform's store sells.
struct Product {
    std::string ToString() const;

    std::string Id;
    std::string Locale;
    float Price = 0;
    std::string Currency;
    std::string FormattedPrice;
};

/// The proof of one transaction.
struct Receipt {
    static constexpr const char* OrderIdKey = "OrderId";
    static constexpr const char* ProductIdKey = "ProductId";
    static constexpr const char* PurchaseStateKey = "PurchaseState";
    static constexpr const char* OriginalJsonKey = "OriginalJson";
    static constexpr const char* StoreKey = "Store";
    static constexpr const char* DataSignatureKey = "DataSignature";

    static Receipt FromAttr(const Velder::Ref<Attributes::Attr>& data);
    Velder::Ref<Attributes::Attr> ToAttr() const;
    std::string ToString() const;
    bool operator==(const Receipt&) const = default;

    std::string OrderId;
    std::string ProductId;
    PurchaseState State = PurchaseState::PurchaseStarted;
    /// What the platform has signed, verbatim.
    std::string OriginalJson;
    std::string Store;
    std::string DataSignature;
};

/// What the game granted for a purchase, for analytics.
struct PurchaseGameInfo {
    std::string OfferName;
    std::string ResourceName;
    int ResourceAmount = 0;
    /// Becomes the body of the event when it is set.
    Velder::Ref<Attributes::AttrDic> AdditionalData;
};

} // namespace Tessaro::Purchase

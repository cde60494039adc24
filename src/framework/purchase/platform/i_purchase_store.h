#pragma once

#include "framework/core/disposable.h"
#include "framework/purchase/i_game_purchase_store.h"

namespace Tessaro::Purchase {

/// A transaction is consumed only when its validator answers `Complete` or `Duplicated`.
using ValidatePurchaseDelegate = Velder::Callback<const Receipt&, ValidatePurchaseResponseDelegate>;

/// The billing store of a platform. Every outcome arrives through its two events.
class IPurchaseStore : public IDisposable {
public:
    /// Empty until a list has been received.
    virtual std::vector<Product> ProductList() const = 0;
    bool HasProductsLoaded() const { return !ProductList().empty(); }
    std::optional<Product> FindProduct(const std::string& productId) const;

    virtual void Setup(const Velder::Ref<Attributes::AttrDic>& settings) = 0;
    virtual void LoadProducts(const std::vector<std::string>& productIds) = 0;
    /// Says whether the platform was asked.
    virtual bool Purchase(const std::string& productId) = 0;
    virtual void SetValidatePurchase(ValidatePurchaseDelegate validator) = 0;
    virtual void ForceFinishPendingTransactions() = 0;
    /// Lets the game's store put its own states into the same stream.
    virtual void PurchaseStateChanged(PurchaseState state, const std::string& productID);

    ProductsUpdatedEvent ProductsUpdated;
    PurchaseUpdatedEvent PurchaseUpdated;
};

namespace PlatformPuchaseSettings {

inline constexpr const char* IOSUseDetailedLogKey = "IOSUseDetailedLogKey";
inline constexpr const char* IOSSendTransactionUpdateEventsKey = "IOSSendTransactionUpdateEventsKey";
inline constexpr const char* AndroidUseDetailedLogKey = "AndroidUseDetailedLogKey";

/// Applies one switch of the settings.
using SetBoolSettingDelegate = Velder::Callback<bool>;

/// Calls the setter only when the key is there.
void SetBoolSetting(const Velder::Ref<Attributes::AttrDic>& settings, const char* key,
                    const SetBoolSettingDelegate& setter);
Velder::Ref<Attributes::AttrDic> GetDebugSettings();

} // namespace PlatformPuchaseSettings
} // namespace Tessaro::Purchase

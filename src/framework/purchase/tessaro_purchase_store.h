#pragma once

#include "engine/core/ordered_map.h"
#include "framework/core/scheduling/updateable.h"
#include "framework/purchase/platform/i_purchase_store.h"
#include "framework/purchase/purchase_analytics.h"

#include <set>

namespace Tessaro::Login {
class ILoginData;
}
namespace Tessaro::Network {
class IHttpClient;
}
namespace Tessaro::ServerSync {
class ICommandQueue;
}
namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Tessaro::Purchase {

/// Has the backend validate each paid transaction, lets the game grant the goods, and lets the platform consume the
/// transaction only once the backend has acknowledged that. One that stays pending is reported again in a later run,
/// and the backend then says whether it was granted already. One that the backend could not be reached for is asked
/// about again at an interval for the rest of the run, so that its goods arrive once the backend answers again.
class TessaroPurchaseStore final : public Velder::Object,
                                   public IGamePurchaseStore,
                                   public IDisposable,
                                   public Utils::IUpdateable {
public:
    static constexpr const char* UriPayment = "purchase/google_play";
    static constexpr const char* HttpParamOrderData = "order_data_base64";
    static constexpr const char* HttpParamPurchaseData = "purchaseData";
    static constexpr const char* HttpParamDataSignature = "dataSignature";

    enum BackendResponse { ORDER_NOTSYNC = 264, ORDER_SYNCED = 265, ORDER_INVALID = 480 };

    explicit TessaroPurchaseStore(Velder::Ref<IPurchaseStore> platformStore);
    void Dispose() override;

    ProductsUpdatedEvent& ProductsUpdated() override { return _purchaseStore->ProductsUpdated; }
    PurchaseUpdatedEvent& PurchaseUpdated() override { return _purchaseStore->PurchaseUpdated; }
    void Setup(const Velder::Ref<Attributes::AttrDic>& settings) override { _purchaseStore->Setup(settings); }
    std::vector<Product> ProductList() const override { return _purchaseStore->ProductList(); }
    bool HasProductsLoaded() const override { return _purchaseStore->HasProductsLoaded(); }
    void LoadProducts(const std::vector<std::string>& productIds) override { _purchaseStore->LoadProducts(productIds); }
    void ForceFinishPendingTransactions() override { _purchaseStore->ForceFinishPendingTransactions(); }

    bool Purchase(const std::string& productId, ValidatePurchaseResponseDelegate finished = {}) override;
    /// The platform store's validator: asks the backend about a paid transaction and grants what it accepts.
    void TessaroValidatePurchase(const Receipt& receipt, ValidatePurchaseResponseDelegate response);

    bool IsUpdatedFromStore(const std::string& productId) const;
    bool IsPendingTransaction(const std::string& productId) const { return _purchasesInProcess.Contains(productId); }
    bool IsProductReady(const std::string& productId) const;
    void RegisterProductReadyDelegate(const std::string& productId, ProductReadyDelegate waiter,
                                      float timeout = 0) override;
    void UnregisterProductReadyDelegate(const std::string& productId, const ProductReadyDelegate& waiter) override;
    void UnregisterProductReadyDelegate(const ProductReadyDelegate& waiter) override;

    /// These three do nothing unless the platform store is the simulated one.
    void SetProductMockList(const std::vector<Product>& productMockList) override;
    void SetDelayAfterCompleteProductMock(int delay);
    void SetFailPurchaseProductMock();

    Velder::Weak<Network::IHttpClient> HttpClient;
    Velder::Weak<ServerSync::ICommandQueue> CommandQueue;
    Velder::Weak<Login::ILoginData> LoginData;
    /// Asks the backend again about the transactions that it could not be reached for; without one they wait for
    /// the platform to report them again.
    Velder::Weak<Utils::IUpdateScheduler> Scheduler;
    /// Seconds between those asks.
    float RetryInterval = 10;
    PurchaseAnalytics Analytics;
    bool ProductListReceived = false;

private:
    struct ProductReadyPetition {
        ProductReadyDelegate Callback;
        /// Seconds since 1970 on the device's clock; none for no limit.
        std::optional<double> Deadline;
    };

    /// A transaction whose validation could not reach the backend.
    struct Unvalidated {
        Receipt Transaction;
        ValidatePurchaseResponseDelegate Response;
    };

    /// Asks the backend again about the transactions that it could not be reached for.
    void Update() override;
    /// A retry reports no failure again, unless the player is buying the product meanwhile.
    void Validate(const Receipt& receipt, const ValidatePurchaseResponseDelegate& response, bool retry);
    void OnBackendResponse(int status, const Receipt& receipt, const ValidatePurchaseResponseDelegate& response,
                           bool retry);
    void ReportFailure(PurchaseState state, const std::string& productId, bool retry);
    void RetryLater(const Receipt& receipt, const ValidatePurchaseResponseDelegate& response);
    void PurchaseSync(const Receipt& receipt, const ValidatePurchaseResponseDelegate& response);
    void Grant(const Receipt& receipt);
    void OnPurchaseUpdated(PurchaseState state, const std::string& productId);
    void OnCheckProducts(LoadProductsState state, const Base::Error& error);
    void RemovePurchaseInProcess(const std::string& productId, PurchaseResponseType response);
    void UpdateProductReadyPetitions(const std::string& productId);

    Velder::Ref<IPurchaseStore> _purchaseStore;
    Velder::OrderedMap<std::string, ValidatePurchaseResponseDelegate> _purchasesInProcess;
    Velder::OrderedMap<std::string, std::vector<ProductReadyPetition>> _productReadyPetitions;
    /// By order id. An order is asked about once at a time: two validations of one order that the backend has not
    /// seen synchronised would both be answered as new.
    Velder::OrderedMap<std::string, Unvalidated> _unvalidated;
    std::set<std::string> _validating;
};

} // namespace Tessaro::Purchase

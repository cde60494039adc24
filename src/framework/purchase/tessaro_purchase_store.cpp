/*
 * Carries a purchase from request to grant on top of a platform store. The platform hands a paid
 * receipt to `TessaroValidatePurchase`, `Validate` sends it to the backend, and
 * `OnBackendResponse` turns the status into a grant, a refusal or a later retry. The platform's
 * state events come back through `OnPurchaseUpdated`, which ends the caller's wait. Order ids key
 * the validations in flight and the retries; product ids key the purchase callbacks and the ready
 * waiters. `HttpClient` and `CommandQueue` must be set before a real receipt arrives.
 */
#include "framework/purchase/tessaro_purchase_store.h"

#include "engine/core/time.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/http/i_http_client.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/backend/sync/commands/purchase_command.h"
#include "framework/backend/sync/i_command_queue.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/json/json_attr_serializer.h"
#include "framework/purchase/platform/mock_purchase_store.h"

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Network;

namespace Tessaro::Purchase {
namespace {

/// The status by which a validation answer is judged. A success whose body is no backend answer, such as the page of
/// a network's sign-in portal, came from something between the game and its backend, which has then not seen the
/// order: granting it would grant the goods again when the order is validated for real.
int ValidationStatus(const HttpResponse& answer) {
    // An error or an empty body is judged by its status code alone; only a success with a body has
    // to parse as JSON.
    if (answer.HasError() || answer.Body().empty()) {
        return answer.StatusCode;
    }
    try {
        if (JsonAttrParser().ParseString(answer.BodyText())) {
            return answer.StatusCode;
        }
    } catch (const std::exception&) {
    }
    return HttpResponse::BadResponseError;
}

} // namespace

TessaroPurchaseStore::TessaroPurchaseStore(Ref<IPurchaseStore> platformStore)
    : _purchaseStore(std::move(platformStore)) {
    _purchaseStore->SetValidatePurchase({this, &TessaroPurchaseStore::TessaroValidatePurchase});
    _purchaseStore->ProductsUpdated.Add(this, &TessaroPurchaseStore::OnCheckProducts);
    _purchaseStore->PurchaseUpdated.Add(this, &TessaroPurchaseStore::OnPurchaseUpdated);
}

void TessaroPurchaseStore::Dispose() {
    _purchaseStore->ProductsUpdated.RemoveAllOf(this);
    _purchaseStore->PurchaseUpdated.RemoveAllOf(this);
    if (const Ref<Utils::IUpdateScheduler> scheduler = Scheduler) {
        scheduler->Remove(Ref<IUpdateable>(this));
    }
    _unvalidated = {};
    CommandQueue = nullptr;
    _purchaseStore->Dispose();
}

bool TessaroPurchaseStore::Purchase(const std::string& productId, ValidatePurchaseResponseDelegate finished) {
    if (IsPendingTransaction(productId)) {
        _purchaseStore->PurchaseStateChanged(PurchaseState::AlreadyBeingPurchased, productId);
        finished(PurchaseResponseType::Duplicated);
        return false;
    }
    // Registered before the platform is asked, since the outcome may be reported, and `finished`
    // looked up, before the platform's `Purchase` returns. The mock does so with a delay of 0.
    _purchasesInProcess.Add(productId, finished);
    if (_purchaseStore->Purchase(productId)) {
        return true;
    }
    // A store that is busy refuses without reporting a state.
    RemovePurchaseInProcess(productId, PurchaseResponseType::Error);
    return false;
}

void TessaroPurchaseStore::TessaroValidatePurchase(const Receipt& receipt, ValidatePurchaseResponseDelegate response) {
    // The mock makes up its order ids, so its receipts are granted directly, with no backend
    // validation and no queued command.
    if (_purchaseStore.Is<MockPurchaseStore>()) {
        Grant(receipt);
        return;
    }
    Validate(receipt, response, false);
}

void TessaroPurchaseStore::Update() {
    // The scheduler entry is dropped on the first tick that finds nothing to retry, not when the
    // last order succeeds; `RetryLater` adds it again.
    if (_unvalidated.empty()) {
        if (const Ref<Utils::IUpdateScheduler> scheduler = Scheduler) {
            scheduler->Remove(Ref<IUpdateable>(this));
        }
        return;
    }
    // The map is swapped out before the loop, because `Validate` removes entries from
    // `_unvalidated` and a failure puts them back, which would disturb the iteration. An order
    // that fails again waits for a later tick.
    const Velder::OrderedMap<std::string, Unvalidated> due = std::exchange(_unvalidated, {});
    for (const auto& [orderId, unvalidated] : due) {
        Validate(unvalidated.Transaction, unvalidated.Response, true);
    }
}

void TessaroPurchaseStore::Validate(const Receipt& receipt, const ValidatePurchaseResponseDelegate& response,
                                    bool retry) {
    // The platform reports a transaction again when the player asks for its product once more; the validation
    // that is already on its way, or the next retry, answers for both.
    if (_validating.contains(receipt.OrderId)) {
        return;
    }
    _unvalidated.Remove(receipt.OrderId);
    const auto request = Make<HttpRequest>();
    if (LoginData) {
        LoginData->SetupHttpRequest(request, UriPayment);
    }
    // Without a payment address nothing can be sent, so the failure is handled at once and the
    // order does not enter `_validating`.
    if (!request->Url()) {
        OnBackendResponse(HttpResponse::BadRequestError, receipt, response, retry);
        return;
    }
    // Despite its name, the backend expects plain JSON in this parameter.
    const auto order =
        AttrDic::Of({{HttpParamPurchaseData, receipt.OriginalJson}, {HttpParamDataSignature, receipt.DataSignature}});
    request->AddParam(HttpParamOrderData, JsonAttrSerializer().SerializeString(order));
    // Inserted before `Send`, so that an answer arriving during the call finds the entry to erase.
    // The erase precedes the handling of the status, so that a new attempt for the same order is
    // not turned away.
    _validating.insert(receipt.OrderId);
    HttpClient->Send(request, {this, [this, receipt, response, retry](const Ref<HttpResponse>& answer) {
                                   _validating.erase(receipt.OrderId);
                                   OnBackendResponse(ValidationStatus(*answer), receipt, response, retry);
                               }});
}

void TessaroPurchaseStore::OnBackendResponse(int status, const Receipt& receipt,
                                             const ValidatePurchaseResponseDelegate& response, bool retry) {
    switch (status) {
    case HttpResponse::Success:
    case ORDER_NOTSYNC:
        _purchaseStore->PurchaseStateChanged(PurchaseState::ValidateSuccess, receipt.ProductId);
        // `response` is not called in this case but handed to `PurchaseSync`, which answers
        // `Complete` once the backend acknowledges the command. Until then the transaction stays
        // unconsumed, and on an error it remains so.
        PurchaseSync(receipt, response);
        Grant(receipt);
        CommandQueue->Send();
        break;
    // `Grant` is skipped, yet `Duplicated` still lets the platform consume the transaction.
    case ORDER_SYNCED:
        _purchaseCompleted(receipt, PurchaseResponseType::Duplicated);
        response(PurchaseResponseType::Duplicated);
        break;
    // A refusal is final: unlike the default case, it queues no retry.
    case ORDER_INVALID:
        _purchaseCompleted(receipt, PurchaseResponseType::Error);
        response(PurchaseResponseType::Error);
        ReportFailure(PurchaseState::ValidateFailed, receipt.ProductId, retry);
        break;
    // Any other status gives no verdict on the order, so the receipt is kept for another attempt,
    // and `Error` leaves the transaction unconsumed meanwhile.
    default:
        response(PurchaseResponseType::Error);
        _purchaseCompleted(receipt, PurchaseResponseType::Error);
        RetryLater(receipt, response);
        ReportFailure(PurchaseState::ValidateFailedMissingNetwork, receipt.ProductId, retry);
    }
}

void TessaroPurchaseStore::ReportFailure(PurchaseState state, const std::string& productId, bool retry) {
    // The player was told once that the purchase did not go through.
    if (!retry || IsPendingTransaction(productId)) {
        _purchaseStore->PurchaseStateChanged(state, productId);
    }
}

void TessaroPurchaseStore::RetryLater(const Receipt& receipt, const ValidatePurchaseResponseDelegate& response) {
    const Ref<Utils::IUpdateScheduler> scheduler = Scheduler;
    if (!scheduler) {
        return;
    }
    _unvalidated.Set(receipt.OrderId, {receipt, response});
    // One scheduler entry serves all waiting orders, so an order that joins later may wait less
    // than a full `RetryInterval`.
    if (!scheduler->Contains(Ref<IUpdateable>(this))) {
        scheduler->Add(Ref<IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, RetryInterval);
    }
}

void TessaroPurchaseStore::PurchaseSync(const Receipt& receipt, const ValidatePurchaseResponseDelegate& response) {
    const auto onAcknowledged = [this, productId = receipt.ProductId, response](const Ref<Attr>&,
                                                                                const Base::Error& error) {
        if (error.HasError()) {
            _purchaseStore->PurchaseStateChanged(PurchaseState::ValidateFailedMissingNetwork, productId);
        } else {
            response(PurchaseResponseType::Complete);
        }
    };
    CommandQueue->Add(Make<ServerSync::PurchaseCommand>(receipt.OrderId, receipt.Store), {this, onAcknowledged});
    // The purchase goes out with the send that follows even while the saving of the player's state is held back: a
    // lesson holds it back until its end, and its next tap would wait under the purchase's spinner for ever.
    CommandQueue->Flush(Base::ErrorDelegate{});
}

void TessaroPurchaseStore::Grant(const Receipt& receipt) {
    if (const std::optional<PurchaseGameInfo> info = _purchaseCompleted(receipt, PurchaseResponseType::Complete)) {
        Analytics.TrackPurchaseStart(receipt, *info, _purchaseStore->FindProduct(receipt.ProductId));
    }
}

void TessaroPurchaseStore::OnPurchaseUpdated(PurchaseState state, const std::string& productId) {
    // Analytics come first, since a callback below may start a new purchase, whose session would
    // replace this one before its last step is sent.
    Analytics.TrackPurchaseUpdated(state, productId);
    using enum PurchaseState;
    const bool failed = state == PurchaseFailed || state == PurchaseCanceled || state == ValidateFailed ||
                        state == ValidateFailedMissingNetwork;
    if (failed || state == PurchaseConsumed) {
        RemovePurchaseInProcess(productId, failed ? PurchaseResponseType::Error : PurchaseResponseType::Complete);
        UpdateProductReadyPetitions(productId);
    }
}

void TessaroPurchaseStore::RemovePurchaseInProcess(const std::string& productId, PurchaseResponseType response) {
    // The entry is taken out before `finished` runs, so a purchase started from the callback keeps
    // its own entry. A second report for the same product finds none, so the caller is answered
    // once.
    const ValidatePurchaseResponseDelegate finished = _purchasesInProcess.GetOr(productId);
    _purchasesInProcess.Remove(productId);
    finished(response);
}

void TessaroPurchaseStore::OnCheckProducts(LoadProductsState state, const Base::Error&) {
    if (state != LoadProductsState::Success) {
        return;
    }
    const std::vector<Product> products = ProductList();
    // The first product's currency stands for the whole list; an empty list keeps the earlier
    // value.
    if (!products.empty()) {
        Currency = products.front().Currency;
    }
    ProductListReceived = true;
    for (const Product& product : products) {
        UpdateProductReadyPetitions(product.Id);
    }
}

bool TessaroPurchaseStore::IsUpdatedFromStore(const std::string& productId) const {
    return _purchaseStore->FindProduct(productId).has_value();
}

bool TessaroPurchaseStore::IsProductReady(const std::string& productId) const {
    return IsUpdatedFromStore(productId) && !IsPendingTransaction(productId);
}

void TessaroPurchaseStore::RegisterProductReadyDelegate(const std::string& productId, ProductReadyDelegate waiter,
                                                        float timeout) {
    // A ready product is answered at once and nothing is stored. Otherwise a positive `timeout`
    // sets a deadline: 30 at clock time 100 gives 130, while 0 gives none.
    if (IsProductReady(productId)) {
        waiter(productId);
    } else if (waiter) {
        _productReadyPetitions[productId].push_back(
            {waiter, timeout > 0 ? std::optional(Time::WallClock() + timeout) : std::nullopt});
    }
}

void TessaroPurchaseStore::UnregisterProductReadyDelegate(const std::string& productId,
                                                          const ProductReadyDelegate& waiter) {
    if (auto* petitions = _productReadyPetitions.Find(productId)) {
        // An emptied list stays under its product id, because the overload below calls this while
        // it iterates over the same map.
        std::erase_if(*petitions, [&](const ProductReadyPetition& petition) { return petition.Callback == waiter; });
    }
}

void TessaroPurchaseStore::UnregisterProductReadyDelegate(const ProductReadyDelegate& waiter) {
    for (const auto& [productId, petitions] : _productReadyPetitions) {
        UnregisterProductReadyDelegate(productId, waiter);
    }
}

void TessaroPurchaseStore::UpdateProductReadyPetitions(const std::string& productId) {
    // The list is copied and removed first, so a waiter may register again from its callback
    // without being called twice in this pass.
    const std::vector<ProductReadyPetition> petitions = _productReadyPetitions.GetOr(productId);
    _productReadyPetitions.Remove(productId);
    for (const ProductReadyPetition& petition : petitions) {
        // Deadlines are checked only here, and a late waiter is dropped without a call. With a
        // deadline of 130, an update at 130 still calls it and one at 131 does not.
        if (!petition.Deadline || Time::WallClock() <= *petition.Deadline) {
            petition.Callback(productId);
        }
    }
}

void TessaroPurchaseStore::SetProductMockList(const std::vector<Product>& productMockList) {
    if (const auto mock = _purchaseStore.As<MockPurchaseStore>()) {
        mock->SetProductMockList(productMockList);
    }
}

void TessaroPurchaseStore::SetDelayAfterCompleteProductMock(int delay) {
    if (const auto mock = _purchaseStore.As<MockPurchaseStore>()) {
        mock->DelayUntilProductTransactionSecs = delay;
    }
}

void TessaroPurchaseStore::SetFailPurchaseProductMock() {
    if (const auto mock = _purchaseStore.As<MockPurchaseStore>()) {
        // The mock reads this when it produces the outcome, so a purchase already pending fails
        // too.
        mock->MakeTransationsFail = true;
    }
}

} // namespace Tessaro::Purchase

/*
 * Turns purchase states into funnel events and granted receipts into transaction events, both sent
 * through `TrackEvent`. `TrackPurchaseUpdated` opens a session id at the start state, and the
 * steps carry it until a closing state clears it, so that the steps of one purchase can be joined.
 * `TrackPurchaseStart` does not use that session.
 */
#include "framework/purchase/purchase_analytics.h"

#include "engine/core/random.h"
#include "engine/core/reflection/enum_names.h"
#include "engine/core/text/strings.h"
#include "framework/data/attributes/attr.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Purchase {

namespace {

constexpr const char* PurchaseFunnelStart = "1000";
constexpr const char* PurchaseFunnelBackendResponse = "1001";
constexpr const char* PurchaseFunnelEnd = "1002";

constexpr const char* PaymentStepEventName = "payment.step";
constexpr const char* EventNameMonetizationTransactionStart = "monetization.transaction_start";
constexpr const char* PaymentFieldName = "payment";
constexpr const char* UIDFieldName = "uid";
constexpr const char* StepFieldName = "step";
constexpr const char* ResultFieldName = "result";
constexpr const char* ProductFieldName = "product";

} // namespace

void PurchaseAnalytics::TrackPurchaseUpdated(PurchaseState state, const std::string& productId) {
    switch (state) {
    case PurchaseState::PurchaseStarted:
        _purchaseSessionUID = Strings::Replace(NewGuid(), "-", "");
        TrackStep(PurchaseFunnelStart, state, productId);
        break;
    // These states neither open nor close a funnel, so they send nothing and keep the session.
    case PurchaseState::ValidateSuccess:
    case PurchaseState::PurchaseFinished:
    case PurchaseState::RemovedTransaction:
        break;
    // A cancellation sends two steps, 1001 and then 1002, under the same session id.
    case PurchaseState::PurchaseCanceled:
        TrackStep(PurchaseFunnelBackendResponse, state, productId);
        [[fallthrough]];
    // A state not named above sends the single step 1002 and ends the session, as
    // `PurchaseConsumed` and `PurchaseFailed` do.
    default:
        TrackStep(PurchaseFunnelEnd, state, productId);
        _purchaseSessionUID.clear();
    }
}

void PurchaseAnalytics::TrackStep(const char* step, PurchaseState state, const std::string& productId) const {
    const auto payment = AttrDic::Of({{UIDFieldName, _purchaseSessionUID},
                                      {StepFieldName, step},
                                      {ResultFieldName, EnumName(state)},
                                      {ProductFieldName, productId}});
    TrackEvent(PaymentStepEventName, AttrDic::Of({{PaymentFieldName, payment}}));
}

void PurchaseAnalytics::TrackPurchaseStart(const Receipt& receipt, const PurchaseGameInfo& info,
                                           const std::optional<Product>& product) const {
    const auto order = AttrDic::Of({{"transaction_id", receipt.OrderId},
                                    {"product_id", receipt.ProductId},
                                    {"payment_provider", receipt.Store},
                                    {"offer", info.OfferName},
                                    {"resource_type", info.ResourceName},
                                    {"resource_amount", info.ResourceAmount}});
    // Without a product the price is unknown, so `amount_gross` is left out rather than sent as
    // zero.
    if (product) {
        order->SetValue("amount_gross", product->Price);
    }
    // The order goes into the caller's own dictionary when there is one, so that object is
    // changed, not a copy.
    const Ref<AttrDic> data = info.AdditionalData ? info.AdditionalData : Make<AttrDic>();
    data->Set("order", order);
    TrackEvent(EventNameMonetizationTransactionStart, data);
}

} // namespace Tessaro::Purchase

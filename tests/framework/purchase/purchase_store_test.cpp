#include "engine/core/application.h"
#include "engine/core/reflection/enum_names.h"
#include "engine/core/time.h"
#include "framework/collections/native/native_calls_handler.h"
#include "framework/data/attributes/attr.h"
#include "framework/purchase/empty_game_purchase_store.h"
#include "framework/purchase/platform/android_purchase_store.h"
#include "framework/purchase/platform/empty_purchase_store.h"
#include "framework/purchase/platform/mock_purchase_store.h"
#include "framework/purchase/tessaro_purchase_store.h"
#include "support/engine_test.h"

using namespace Velder;
using namespace Tessaro::Purchase;

namespace {

class PurchaseStore : public Testing::EngineTest {
protected:
    void Open(const Ref<IPurchaseStore>& platform) {
        _store = Make<TessaroPurchaseStore>(platform);
        _store->RegisterPurchaseCompletedDelegate(
            {_store, [this](const Receipt& receipt, PurchaseResponseType response) {
                 _journal += "hook:" + EnumName(response) + " ";
                 return std::optional(PurchaseGameInfo{});
             }});
        _store->Analytics.TrackEvent = {
            _store, [this](const std::string& name, const Ref<Tessaro::Attributes::AttrDic>& data) {
                const std::string step = data->Get("payment")->AsDic()->GetValue("step")->ToString();
                _journal += (step.empty() ? name : step) + " ";
            }};
    }
    void OpenSimulated() {
        Open(Make<MockPurchaseStore>());
        _store->SetProductMockList({{"chest", "", 9, "EUR"}, {"purse", "", 1, "EUR"}, {"unsold", "", 2, "EUR"}});
    }
    void OpenAndroid() {
        _bridge = VelderEntity::Create("Bridge")->AddComponent<Tessaro::Utils::NativeCallsHandler>();
        Open(Make<AndroidPurchaseStore>(*_bridge));
    }
    bool Buy(const std::string& product) {
        return _store->Purchase(product, {_store, [this](PurchaseResponseType response) {
                                              _journal += "finished:" + EnumName(response) + " ";
                                          }});
    }
    std::string TakeJournal() { return std::exchange(_journal, {}); }

    Ref<TessaroPurchaseStore> _store;
    Ref<Tessaro::Utils::NativeCallsHandler> _bridge;
    std::string _journal;
};

TEST_F(PurchaseStore, ASimulatedPurchaseTakesItsDelayAndRefusesOthersMeanwhile) {
    OpenSimulated();
    _store->LoadProducts({"chest", "purse", "unknown"});
    ASSERT_EQ(_store->ProductList().size(), 2u);
    EXPECT_EQ(_store->ProductList().front().Id, "purse");

    _store->SetDelayAfterCompleteProductMock(3);
    EXPECT_TRUE(Buy("chest"));
    EXPECT_FALSE(Buy("chest"));
    EXPECT_FALSE(Buy("purse"));
    EXPECT_EQ(TakeJournal(), "1000 1002 finished:Duplicated finished:Error ");
    RunSeconds(3.1f);
    EXPECT_EQ(TakeJournal(), "1002 finished:Complete hook:Complete monetization.transaction_start ");
    EXPECT_TRUE(_store->IsProductReady("purse"));
}

TEST_F(PurchaseStore, WithoutADelayASimulatedPurchaseEndsBeforeItReturns) {
    OpenSimulated();
    _store->LoadProducts({"chest", "purse"});
    EXPECT_TRUE(Buy("chest"));
    EXPECT_TRUE(Buy("purse"));
    EXPECT_EQ(TakeJournal(), "1000 1002 finished:Complete hook:Complete monetization.transaction_start "
                             "1000 1002 finished:Complete hook:Complete monetization.transaction_start ");
}

TEST_F(PurchaseStore, ACancelledOrFailedPurchaseGrantsNothing) {
    OpenSimulated();
    _store->LoadProducts({"chest"});
    _store->SetDelayAfterCompleteProductMock(1);
    Buy("chest");
    _store->ForceFinishPendingTransactions();
    RunSeconds(2);
    EXPECT_EQ(TakeJournal(), "1000 1001 1002 finished:Error ");

    _store->SetFailPurchaseProductMock();
    Buy("chest");
    RunSeconds(2);
    EXPECT_EQ(TakeJournal(), "1000 1002 finished:Error ");
}

TEST_F(PurchaseStore, OnlyPetitionsThatAreStillWantedAreServed) {
    OpenSimulated();
    const auto waiter = [this](const char* name) {
        return ProductReadyDelegate(_store, [this, name](const std::string&) { _journal += name; });
    };
    const ProductReadyDelegate withdrawn = waiter("withdrawn ");
    _store->RegisterProductReadyDelegate("chest", waiter("patient "));
    _store->RegisterProductReadyDelegate("chest", waiter("expired "), 5);
    _store->RegisterProductReadyDelegate("chest", withdrawn);
    _store->UnregisterProductReadyDelegate(withdrawn);
    Time::SkipWallClock(6);
    _store->LoadProducts({"chest"});
    _store->LoadProducts({"chest"});
    EXPECT_EQ(TakeJournal(), "patient ");
}

TEST_F(PurchaseStore, AProductWithoutAPriceIsLeftOutAndTheRestAreKept) {
    ExpectLoggedError("without a price");
    OpenAndroid();
    _store->ProductsUpdated().Add(_store,
                                  [this](LoadProductsState state, const auto&) { _journal += EnumName(state) + " "; });
    _bridge->ReceiveNativeMessage(
        R"(OnQueryInventorySucceeded;[3, {"sku":"odd"}, {"sku":"chest","priceValue":"4990000","currencyCode":"EUR"}])");
    EXPECT_EQ(TakeJournal(), "Success ");
    ASSERT_EQ(_store->ProductList().size(), 1u);
    EXPECT_FLOAT_EQ(_store->ProductList().front().Price, 4.99f);
    EXPECT_EQ(_store->Currency, "EUR");
}

TEST_F(PurchaseStore, AnUnreadableOrUnvalidatedTransactionEndsThePurchase) {
    ExpectLoggedError("unreadable");
    OpenAndroid();
    _bridge->ReceiveNativeMessage(R"(OnQueryInventorySucceeded;[{"sku":"chest","priceValue":"1"}])");
    const std::pair<std::string, const char*> cases[] = {
        {"{\"sku\":", "1000 1002 finished:Error "},
        {"[]", "1000 1002 finished:Error "},
        {R"({"sku":"chest"})", "1000 hook:Error 1002 finished:Error "}};
    for (const auto& [payload, expected] : cases) {
        Buy("chest");
        _bridge->ReceiveNativeMessage("OnPurchaseSucceeded;" + payload);
        EXPECT_EQ(TakeJournal(), expected);
    }
}

TEST_F(PurchaseStore, WithoutBillingNothingIsSold) {
    Application::Settings().platform = RuntimePlatform::Desktop;
    EXPECT_THROW(OpenAndroid(), NotSupportedException);
    EXPECT_THROW(Open(Make<EmptyPurchaseStore>()), NotSupportedException);

    EmptyGamePurchaseStore empty;
    empty.Purchase("chest", {&empty, [this](PurchaseResponseType response) { _journal = EnumName(response); }});
    EXPECT_EQ(_journal, "Error");
}

TEST(Receipts, SurviveTheirAttributeForm) {
    const Receipt receipt{"order", "chest", PurchaseState::ValidateSuccess, "{}", "store", "signature"};
    EXPECT_EQ(Receipt::FromAttr(receipt.ToAttr()), receipt);
}

} // namespace

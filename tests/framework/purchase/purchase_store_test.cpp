/*
 * Tests purchasing from the game-facing store down to the billing bridge's messages. Callbacks
 * append words to one journal string, so a single comparison checks both what happened and in
 * which order. PurchaseStore wraps a simulated or Android platform store in TessaroPurchaseStore;
 * PurchaseValidation adds a fake HTTP client, command queue and login to follow an order through
 * the backend; AndroidStore drives the platform store alone. Taking the journal also empties it,
 * so each comparison covers only what came since the last one. The tests at the end check
 * receipts, hooks, settings and payload parsing without a fixture.
 */
#include "backend_support/answering_command_queue.h"
#include "engine/core/application.h"
#include "engine/core/reflection/enum_names.h"
#include "engine/core/time.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/http/i_http_client.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/backend/sync/commands/command.h"
#include "framework/collections/native/native_calls_handler.h"
#include "framework/data/attributes/attr.h"
#include "framework/purchase/empty_game_purchase_store.h"
#include "framework/purchase/platform/android_purchase_store.h"
#include "framework/purchase/platform/android_store_records.h"
#include "framework/purchase/platform/empty_purchase_store.h"
#include "framework/purchase/platform/mock_purchase_store.h"
#include "framework/purchase/tessaro_purchase_store.h"
#include "host/android/java_classes.h"
#include "host/android/java_object.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro::Purchase;

namespace {

// A test must call one of the Open methods before it uses _store, which is null until then.
class PurchaseStore : public Testing::EngineTest {
protected:
    // Wires the journal to a new store: the completion hook writes "hook:", and tracked events
    // write their payment step, or their name if they have none. A plain purchase therefore reads
    // "1000 1002 ... monetization.transaction_start".
    void Open(const Ref<IPurchaseStore>& platform) {
        _store = Make<TessaroPurchaseStore>(platform);
        _store->RegisterPurchaseCompletedDelegate(
            {_store, [this](const Receipt& receipt, PurchaseResponseType response) {
                 _journal += "hook:" + EnumName(response) + " ";
                 // An empty optional tells the store that the game already has the order; a
                 // PurchaseGameInfo, even a default one, means that it is granted now.
                 return _gameHoldsTheOrder ? std::nullopt : std::optional(PurchaseGameInfo{});
             }});
        _store->Analytics.TrackEvent = {
            _store, [this](const std::string& name, const Ref<Tessaro::Attributes::AttrDic>& data) {
                // Reads the payment entry of every event without a check, so each tracked event
                // must carry one, even if it has no step.
                const std::string step = data->Get("payment")->AsDic()->GetValue("step")->ToString();
                _journal += (step.empty() ? name : step) + " ";
            }};
    }
    void OpenSimulated() {
        Open(Make<MockPurchaseStore>());
        // These are the products on offer, not yet loaded: LoadProducts picks from them by id.
        _store->SetProductMockList({{"chest", "", 9, "EUR"}, {"purse", "", 1, "EUR"}, {"unsold", "", 2, "EUR"}});
    }
    void OpenAndroid() {
        _bridge = VelderEntity::Create("Bridge")->AddComponent<Tessaro::Utils::NativeCallsHandler>();
        // The platform store is built around the bridge, so the bridge component must exist first.
        // Tests then play the platform by feeding messages to _bridge.
        Open(Make<AndroidPurchaseStore>(*_bridge));
    }
    // Returns whether the store took the purchase on; the outcome comes separately as "finished:",
    // possibly before this returns.
    bool Buy(const std::string& product) {
        return _store->Purchase(product, {_store, [this](PurchaseResponseType response) {
                                              _journal += "finished:" + EnumName(response) + " ";
                                          }});
    }
    std::string TakeJournal() { return std::exchange(_journal, {}); }

    Ref<TessaroPurchaseStore> _store;
    Ref<Tessaro::Utils::NativeCallsHandler> _bridge;
    std::string _journal;
    /// The game has granted the order already, as one that the platform hands back after a restart.
    bool _gameHoldsTheOrder = false;
};

TEST_F(PurchaseStore, ASimulatedPurchaseTakesItsDelayAndRefusesOthersMeanwhile) {
    OpenSimulated();
    _store->LoadProducts({"chest", "purse", "unknown"});
    // "unknown" is not on offer and "unsold" was not asked for, so two remain. The purse at 1
    // comes before the chest at 9, although both lists name the chest first.
    ASSERT_EQ(_store->ProductList().size(), 2u);
    EXPECT_EQ(_store->ProductList().front().Id, "purse");

    _store->SetDelayAfterCompleteProductMock(3);
    EXPECT_TRUE(Buy("chest"));
    // While the chest is pending, a second purchase of it is answered with Duplicated and one of
    // another product with Error. Neither writes a new 1000, so the only one in the journal
    // belongs to the purchase under way.
    EXPECT_FALSE(Buy("chest"));
    EXPECT_FALSE(Buy("purse"));
    EXPECT_EQ(TakeJournal(), "1000 1002 finished:Duplicated finished:Error ");
    // Runs just past the 3 second delay. The pending purchase then completes once, and the refused
    // attempts leave nothing behind that would block the purse.
    RunSeconds(3.1f);
    EXPECT_EQ(TakeJournal(), "1002 finished:Complete hook:Complete monetization.transaction_start ");
    EXPECT_TRUE(_store->IsProductReady("purse"));
}

TEST_F(PurchaseStore, WithoutADelayASimulatedPurchaseEndsBeforeItReturns) {
    OpenSimulated();
    _store->LoadProducts({"chest", "purse"});
    EXPECT_TRUE(Buy("chest"));
    // This second purchase is accepted because the first has already ended inside its own call, so
    // the two journals follow one another without mixing.
    EXPECT_TRUE(Buy("purse"));
    EXPECT_EQ(TakeJournal(), "1000 1002 finished:Complete hook:Complete monetization.transaction_start "
                             "1000 1002 finished:Complete hook:Complete monetization.transaction_start ");
}

TEST_F(PurchaseStore, ACancelledOrFailedPurchaseGrantsNothing) {
    OpenSimulated();
    _store->LoadProducts({"chest"});
    _store->SetDelayAfterCompleteProductMock(1);
    Buy("chest");
    // Ends the purchase before its 1 second delay is over. Running for 2 seconds afterwards shows
    // that the delayed completion does not arrive as well: there is one "finished" and no hook.
    _store->ForceFinishPendingTransactions();
    RunSeconds(2);
    EXPECT_EQ(TakeJournal(), "1000 1001 1002 finished:Error ");

    // The delay of 1 second still applies, so the failure also arrives only while the seconds run.
    // Unlike the forced end above, it leaves no 1001.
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
    // Kept in a variable because the same delegate has to be passed to both the registration and
    // the removal.
    const ProductReadyDelegate withdrawn = waiter("withdrawn ");
    _store->RegisterProductReadyDelegate("chest", waiter("patient "));
    // This petition lapses after 5 seconds, and the clock below skips 6. The one without a limit
    // outlives the skip.
    _store->RegisterProductReadyDelegate("chest", waiter("expired "), 5);
    _store->RegisterProductReadyDelegate("chest", withdrawn);
    _store->UnregisterProductReadyDelegate(withdrawn);
    Time::SkipWallClock(6);
    _store->LoadProducts({"chest"});
    // The second load shows that a petition is served once and then dropped: "patient" stands in
    // the journal a single time.
    _store->LoadProducts({"chest"});
    EXPECT_EQ(TakeJournal(), "patient ");
}

TEST_F(PurchaseStore, AProductWithoutAPriceIsLeftOutAndTheRestAreKept) {
    // Announced before the message arrives, because the product without a price is reported as a
    // logged error that the test has to expect.
    ExpectLoggedError("without a price");
    OpenAndroid();
    _store->ProductsUpdated().Add(_store,
                                  [this](LoadProductsState state, const auto&) { _journal += EnumName(state) + " "; });
    // The list holds three kinds of entry: 3 is no object and is passed over, "odd" has no price
    // and is left out, and "chest" is kept. Prices arrive in millionths, so 4990000 becomes 4.99.
    // The load still counts as a success.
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
    // The chest has to be listed first, since a product that is not listed cannot be bought.
    _bridge->ReceiveNativeMessage(R"(OnQueryInventorySucceeded;[{"sku":"chest","priceValue":"1"}])");
    // Broken JSON and a list give no transaction, so the hook is never asked. The object with just
    // a sku does parse and goes on to validation, which fails here, so the hook hears the Error
    // before the purchase ends.
    const std::pair<std::string, const char*> cases[] = {
        {"{\"sku\":", "1000 1002 finished:Error "},
        {"[]", "1000 1002 finished:Error "},
        {R"({"sku":"chest"})", "1000 hook:Error 1002 finished:Error "}};
    for (const auto& [payload, expected] : cases) {
        // Buying the same product in each round also shows that the failed purchase before it is
        // no longer pending; otherwise there would be no new 1000.
        Buy("chest");
        _bridge->ReceiveNativeMessage("OnPurchaseSucceeded;" + payload);
        EXPECT_EQ(TakeJournal(), expected);
    }
}

TEST_F(PurchaseStore, WithoutBillingNothingIsSold) {
    // Must be set before the stores are opened, as opening is what throws on a platform without
    // billing.
    Application::Settings().platform = RuntimePlatform::Desktop;
    EXPECT_THROW(OpenAndroid(), NotSupportedException);
    EXPECT_THROW(Open(Make<EmptyPurchaseStore>()), NotSupportedException);

    EmptyGamePurchaseStore empty;
    // This store does not throw: it answers Error before Purchase returns, so the journal can be
    // read on the next line.
    empty.Purchase("chest", {&empty, [this](PurchaseResponseType response) { _journal = EnumName(response); }});
    EXPECT_EQ(_journal, "Error");
}

/// Sets requests up as the login does, for the backend's path.
class SessionLogin final : public Object, public Tessaro::Login::ILoginData {
public:
    Ref<Tessaro::Login::LocalUser> User() const override { return nullptr; }
    const std::vector<Ref<Tessaro::Login::User>>& Friends() const override { return _friends; }
    std::uint64_t UserId() override { return 7; }
    std::string SecurityToken() override { return "token"; }
    std::string SessionId() const override { return "session"; }
    std::string PrivilegeToken() const override { return {}; }
    Ref<Tessaro::Login::GenericData> Data() const override { return nullptr; }
    std::string BaseUrl() const override { return "http://backend.test/"; }
    bool IsReadOnly() const override { return false; }
    // Puts the base address in front of the relative uri and makes the request a POST. The
    // validation test compares the resulting address, so a change here shows up there.
    void SetupHttpRequest(const Ref<Tessaro::Network::HttpRequest>& request, const std::string& uri) override {
        request->SetUrl(Tessaro::Network::Uri(BaseUrl() + uri));
        request->Method = Tessaro::Network::HttpRequest::MethodType::POST;
    }

private:
    // Has to be a member because Friends returns a reference to it.
    std::vector<Ref<Tessaro::Login::User>> _friends;
};

/// Answers every request at once with the status that the test sets, and keeps the last request.
class StatusClient final : public Object, public Tessaro::Network::IHttpClient {
public:
    Ref<Tessaro::Network::IHttpConnection> Send(const Ref<Tessaro::Network::HttpRequest>& request,
                                                Tessaro::Network::HttpResponseDelegate callback) override {
        Last = request;
        const auto response = Make<Tessaro::Network::HttpResponse>(Status);
        response->Headers.Set("Content-Type", "application/json");
        response->OriginalBody = {'{', '}'};
        // The callback runs inside Send, so the whole answer is handled before the caller gets the
        // null connection back. Whoever sends must have its state ready beforehand.
        callback(response);
        return nullptr;
    }
    void SetConfig(const std::string&) override {}
    Tessaro::Network::HttpRequestEvent& RequestSetup() override { return _setup; }
    void Dispose() override {}

    int Status = 200;
    Ref<Tessaro::Network::HttpRequest> Last;

private:
    Tessaro::Network::HttpRequestEvent _setup;
};

// The Android store with a backend behind it. The HTTP client answers the validation, the queue
// takes the purchase command, and both write to the same journal as the hook, so their order
// relative to each other can be checked.
class PurchaseValidation : public PurchaseStore {
protected:
    PurchaseValidation() {
        OpenAndroid();
        _store->HttpClient = _client;
        // The queue keeps the command's answer back until a test calls Held, which separates
        // sending the command from the backend's having it.
        _queue->Hold = true;
        // Writes the command as name, receipt and gateway, for example
        // "purchase:GPA.1/google_play".
        _queue->Describe = [this](const Tessaro::ServerSync::Command& cmd) {
            const auto args = cmd.Arguments->AsDic();
            const std::string line =
                cmd.Name + ":" + args->GetValue("receipt")->ToString() + "/" + args->GetValue("gateway")->ToString();
            _journal += line + " ";
            return line;
        };
        _queue->OnSend = [this] { _journal += "send "; };
        _store->CommandQueue = _queue;
        _store->LoginData = _login;
        _store->PurchaseUpdated().Add(
            _store, [this](PurchaseState state, const std::string&) { _journal += "state:" + EnumName(state) + " "; });
        _receipt.OrderId = "GPA.1";
        _receipt.ProductId = "chest";
        _receipt.Store = "google_play";
        _receipt.OriginalJson = R"({"orderId":"GPA.1"})";
        _receipt.DataSignature = "sig";
    }

    // The status must be set before the call because the client answers during it. "response:" is
    // what the caller of the validation hears, as opposed to the "hook:" of the game.
    void Validate(int status) {
        _client->Status = status;
        _store->TessaroValidatePurchase(_receipt, {_store, [this](PurchaseResponseType response) {
                                                       _journal += "response:" + EnumName(response) + " ";
                                                   }});
    }

    Ref<StatusClient> _client = Make<StatusClient>();
    Ref<Testing::AnsweringCommandQueue> _queue = Make<Testing::AnsweringCommandQueue>();
    Ref<SessionLogin> _login = Make<SessionLogin>();
    Receipt _receipt;
};

TEST_F(PurchaseValidation, TheBackendsAnswerDecidesWhetherTheOrderIsGrantedAndInWhichOrderTheCallersHear) {
    // 200 and 264 grant the order and end with "send", without a response, because the queue is
    // holding the command. 265 reports a duplicate and sends no command. For 480 the hook hears
    // before the caller, for 500 the caller hears first, and the two end in different states.
    const std::pair<int, const char*> cases[] = {
        {200, "state:ValidateSuccess purchase:GPA.1/google_play hook:Complete monetization.transaction_start send "},
        {264, "state:ValidateSuccess purchase:GPA.1/google_play hook:Complete monetization.transaction_start send "},
        {265, "hook:Duplicated response:Duplicated "},
        {480, "hook:Error response:Error 1002 state:ValidateFailed "},
        {500, "response:Error hook:Error 1002 state:ValidateFailedMissingNetwork "},
    };
    for (const auto& [status, expected] : cases) {
        Validate(status);
        EXPECT_EQ(TakeJournal(), expected) << status;
    }

    // The platform may consume the transaction only once the backend has the command.
    Validate(264);
    TakeJournal();
    // An empty error stands for success: only now does the caller get Complete.
    _queue->Held(nullptr, Tessaro::Base::Error());
    EXPECT_EQ(TakeJournal(), "response:Complete ");
    // Refused, the command leaves the transaction pending, and the purchase ends as one that could not be checked.
    Validate(264);
    TakeJournal();
    _queue->Held(nullptr, Tessaro::Base::Error("refused"));
    // There is no "response:" in this line: the caller is not answered at all, although the hook
    // was told Complete earlier.
    EXPECT_EQ(TakeJournal(), "1002 state:ValidateFailedMissingNetwork ");
}

TEST_F(PurchaseValidation, TheOrderTravelsAsOneFormFieldOfPlainJson) {
    // 265 sends no command, so the request can be looked at without a held answer. The fake client
    // kept it in Last.
    Validate(265);
    const Ref<Tessaro::Network::HttpRequest> request = _client->Last;
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Url()->ToString(), "http://backend.test/purchase/google_play");
    EXPECT_TRUE(request->ParamsInBody());
    const Ref<Tessaro::Attributes::AttrDic> params = request->Params();
    ASSERT_EQ(params->Count(), 1);
    // Despite the field's name, its value is readable JSON. The receipt's OriginalJson goes in as
    // a string, not as a nested object, which is why its quotes are escaped.
    EXPECT_EQ(params->GetValue("order_data_base64")->ToString(),
              R"({"purchaseData":"{\"orderId\":\"GPA.1\"}","dataSignature":"sig"})");
}

TEST_F(PurchaseValidation, TheTransactionStartCarriesTheOrderAndThePriceOnlyOfAListedProduct) {
    Ref<Tessaro::Attributes::AttrDic> order;
    // Replaces the fixture's tracker, so steps no longer reach the journal here. Only the order of
    // the transaction start is kept.
    _store->Analytics.TrackEvent = {_store,
                                    [&](const std::string& name, const Ref<Tessaro::Attributes::AttrDic>& data) {
                                        if (name == "monetization.transaction_start") {
                                            order = data->Get("order")->AsDic();
                                        }
                                    }};
    Validate(264);
    ASSERT_TRUE(order);
    // No product list has arrived yet, so there is no price to report and amount_gross is missing.
    // The keys are compared in their order, too.
    EXPECT_EQ(order->Keys(), (std::vector<std::string>{"transaction_id", "product_id", "payment_provider", "offer",
                                                       "resource_type", "resource_amount"}));
    EXPECT_EQ(order->GetValue("transaction_id")->ToString(), "GPA.1");

    _bridge->ReceiveNativeMessage(
        R"(OnQueryInventorySucceeded;[{"sku":"chest","priceValue":"4990000","currencyCode":"EUR"}])");
    // Cleared so that the order of the first validation cannot pass for that of the second.
    order = nullptr;
    Validate(264);
    ASSERT_TRUE(order);
    ASSERT_TRUE(order->ContainsKey("amount_gross"));
    // With the chest listed at 4990000, the price of 4.99 is added after the other keys, whose
    // order stays as it was.
    EXPECT_EQ(order->Keys().back(), "amount_gross");
    EXPECT_FLOAT_EQ(order->GetValue("amount_gross")->ToFloat(), 4.99f);
}

TEST_F(PurchaseValidation, AnOrderThatTheGameHoldsAlreadyStartsNoTransactionAgain) {
    _gameHoldsTheOrder = true;
    Validate(264);
    // Compared with a first grant, only monetization.transaction_start is gone. The command is
    // still sent, so the backend and the platform can finish the order.
    EXPECT_EQ(TakeJournal(), "state:ValidateSuccess purchase:GPA.1/google_play hook:Complete send ");
}

/// The platform store alone, driven by the billing bridge's messages.
class AndroidStore : public Testing::EngineTest {
protected:
    AndroidStore() {
        _store->ProductsUpdated.Add(_store, [this](LoadProductsState state, const Tessaro::Base::Error& error) {
            _journal += EnumName(state) + (error.Msg.empty() ? "" : ":" + error.Msg) + " ";
        });
        _store->PurchaseUpdated.Add(_store, [this](PurchaseState state, const std::string& product) {
            _journal += EnumName(state) + ":" + product + " ";
        });
    }
    ~AndroidStore() override { _store->Dispose(); }

    // A message is the name of the bridge's call, a semicolon and then the payload, which may be
    // empty, plain text or JSON.
    void Receive(const std::string& message) { _bridge->ReceiveNativeMessage(message); }
    // Drops the journal afterwards, so the load's own entry does not turn up in what the test
    // compares.
    void ListChestAndPurse() {
        Receive(
            R"(OnQueryInventorySucceeded;[{"sku":"chest","priceValue":"4990000"},{"sku":"purse","priceValue":"990000"}])");
        TakeJournal();
    }
    std::string TakeJournal() { return std::exchange(_journal, {}); }

    // Declared before _store, whose initializer dereferences it; members are initialized in the
    // order of their declaration.
    Ref<Tessaro::Utils::NativeCallsHandler> _bridge =
        VelderEntity::Create("Bridge")->AddComponent<Tessaro::Utils::NativeCallsHandler>();
    Ref<AndroidPurchaseStore> _store = Make<AndroidPurchaseStore>(*_bridge);
    std::string _journal;
};

TEST_F(AndroidStore, ProductsAreAskedForOnlyOnceTheBridgeSupportsBilling) {
    _store->LoadProducts({"chest"});
    // Hearing that billing is not supported leaves the store as unready as hearing nothing: both
    // loads fail with the same message.
    Receive("OnBillingNotSupported;no billing here");
    _store->LoadProducts({"chest"});
    EXPECT_EQ(TakeJournal(), "Error:Purchase plugin is not ready Error:Purchase plugin is not ready ");
    EXPECT_FALSE(_store->HasProductsLoaded());

    Receive("OnBillingSupported;");
    _store->LoadProducts({"chest"});
    // Once billing is up, the load is merely under way, so nothing is reported until the bridge
    // answers, here with a failure that carries its text along.
    EXPECT_EQ(TakeJournal(), "");
    Receive("OnQueryInventoryFailed;offline");
    EXPECT_EQ(TakeJournal(), "Error:offline ");
}

// A load asked for before billing is up fails, and is made once it is: whoever asked in the first moments after the
// start hears of the products without asking again.
TEST_F(AndroidStore, ALoadAskedForBeforeBillingIsUpIsMadeOnceItIs) {
    std::vector<std::string> asked;
    // Stands in for the Java side and records the first argument of each product request, in which
    // the ids are joined by commas.
    Host::JavaClass::Declare(Host::JavaClasses::PurchaseStore)
        .Define("RequestProductData", Host::Procedure([&asked](const Host::JavaArguments& arguments) {
                    asked.push_back(Host::Argument<std::string>(arguments, 0));
                }))
        .Define("Unbind", Host::Returning(nullptr));
    _store->LoadProducts({"coins"});
    _store->LoadProducts({"coins", "chest"});
    EXPECT_EQ(TakeJournal(), "Error:Purchase plugin is not ready Error:Purchase plugin is not ready ");
    EXPECT_TRUE(asked.empty());

    Receive("OnBillingSupported;");
    // The two early loads are not merged: the later one replaces the earlier, so there is one
    // request, "coins,chest". It is used up by that, and a second OnBillingSupported asks for
    // nothing.
    EXPECT_EQ(asked, std::vector<std::string>{"coins,chest"}) << "the last load asked for";
    Receive("OnBillingSupported;");
    EXPECT_EQ(asked.size(), 1u) << "and only once";
    _store->LoadProducts({"chest"});
    EXPECT_EQ(asked.back(), "chest");
    EXPECT_EQ(TakeJournal(), "");
}

TEST_F(AndroidStore, TheBridgesFailuresCountForTheLastProductAskedFor) {
    EXPECT_FALSE(_store->Purchase("chest")) << "nothing is listed yet";
    ListChestAndPurse();
    EXPECT_TRUE(_store->Purchase("chest"));
    EXPECT_TRUE(_store->Purchase("purse"));
    EXPECT_FALSE(_store->Purchase("unlisted"));
    // The purse is asked for again after the refused product, which makes it the last one when the
    // failures below arrive.
    EXPECT_TRUE(_store->Purchase("purse"));
    // The failure and the cancellation carry a reason but no product, so both are put down to the
    // purse. A successful consumption names its own product, the chest, while a failed one falls
    // back to the purse again.
    Receive("OnPurchaseFailed;declined");
    Receive("OnPurchaseCancelled;closed");
    Receive(R"(OnConsumePurchaseSucceeded;{"sku":"chest"})");
    Receive("OnConsumePurchaseFailed;busy");
    EXPECT_EQ(TakeJournal(),
              "PurchaseStarted:chest PurchaseStarted:purse PurchaseFailed:unlisted PurchaseStarted:purse "
              "PurchaseFailed:purse PurchaseCanceled:purse PurchaseConsumed:chest PurchaseFailed:purse ");
}

TEST_F(AndroidStore, APaidTransactionIsConsumedWhenItsValidatorTakesItOrKnowsItAlready) {
    std::vector<Receipt> receipts;
    // Captured by reference, so changing it between messages changes what the same validator
    // answers.
    PurchaseResponseType answer = PurchaseResponseType::Duplicated;
    _store->SetValidatePurchase({_store, [&](const Receipt& receipt, const ValidatePurchaseResponseDelegate& respond) {
                                     receipts.push_back(receipt);
                                     respond(answer);
                                 }});
    // A validator cannot be replaced while one is set. It has to be cleared with an empty callback
    // first, as happens at the end of this test.
    EXPECT_THAT([&] { _store->SetValidatePurchase({_store, [](const Receipt&, const auto&) {}}); },
                testing::ThrowsMessage<InvalidOperationException>("only one callback allowed!"));

    const std::string paid =
        R"(OnPurchaseSucceeded;{"sku":"chest","orderId":"GPA.7","originalJson":"{}","signature":"sig"})";
    Receive(paid);
    ASSERT_EQ(receipts.size(), 1u);
    // The receipt already carries ValidateSuccess when the validator gets it, so that state does
    // not mean that the validator has agreed. The store's name is filled in by the platform store,
    // as the message has none.
    EXPECT_EQ(receipts[0], (Receipt{"GPA.7", "chest", PurchaseState::ValidateSuccess, "{}", "google_play", "sig"}));
    EXPECT_EQ(TakeJournal(), "PurchaseFinished:chest ");

    answer = PurchaseResponseType::Complete;
    Receive(paid);
    EXPECT_EQ(TakeJournal(), "PurchaseFinished:chest ");
    answer = PurchaseResponseType::Error;
    Receive(paid);
    EXPECT_EQ(TakeJournal(), "") << "a refused transaction stays pending";

    _store->SetValidatePurchase({});
    Receive(paid);
    // Three receipts came from the Duplicated, Complete and Error rounds. The fourth message finds
    // no validator and adds none.
    EXPECT_EQ(receipts.size(), 3u);
}

TEST(Receipts, SurviveTheirAttributeForm) {
    const Receipt receipt{"order", "chest", PurchaseState::ValidateSuccess, "{}", "store", "signature"};
    // Receipt's equality covers the comparison, so a field dropped on the way to attributes or
    // back would make the two differ.
    EXPECT_EQ(Receipt::FromAttr(receipt.ToAttr()), receipt);
}

TEST(Receipts, TellTheirStateByNameAndProductsTheirPriceInUnits) {
    const Receipt receipt{"GPA.1", "chest", PurchaseState::ValidateSuccess, "{}", "google_play", "sig"};
    EXPECT_EQ(receipt.ToString(), "[Receipt details: Id = GPA.1, Product = chest, State = ValidateSuccess, original = "
                                  "{}, store = google_play, dataSignature = sig]");
    EXPECT_EQ((Product{"chest", "Chest", 4.99f, "EUR", "4,99 EUR"}).ToString(),
              "[Product details: Id = chest, Locale = Chest, Price = 4.99, Currency = EUR, FormattedPrice = 4,99 EUR]");
    // What is not a dictionary, or lacks the keys, reads as empty fields.
    const Receipt empty = Receipt::FromAttr(Make<Tessaro::Attributes::AttrList>());
    EXPECT_EQ(empty, Receipt{});
}

TEST(PurchaseStoreHooks, TheGameHasOneCompletionHookAndOnlyItCanBeTakenAway) {
    EmptyGamePurchaseStore store;
    // Both delegates share this owner, so the store has to tell them apart by more than the owner.
    const auto owner = Make<Object>();
    const PurchaseCompletedDelegate hook(owner, [](const Receipt&, PurchaseResponseType) {
        return std::optional(PurchaseGameInfo{.ResourceName = "first"});
    });
    const PurchaseCompletedDelegate other(owner, [](const Receipt&, PurchaseResponseType) {
        return std::optional(PurchaseGameInfo{.ResourceName = "second"});
    });
    store.RegisterPurchaseCompletedDelegate(hook);
    // Registering the hook that is already there is accepted without a complaint; only a different
    // one is refused.
    store.RegisterPurchaseCompletedDelegate(hook);
    try {
        store.RegisterPurchaseCompletedDelegate(other);
        ADD_FAILURE() << "a second hook was taken";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "Only one delegate allowed!");
    }
    // Removing a delegate that is not the registered one changes nothing, so the next registration
    // still throws. Only after the real hook is removed does the place become free.
    store.UnregisterPurchaseCompletedDelegate(other);
    EXPECT_THROW(store.RegisterPurchaseCompletedDelegate(other), Exception) << "the first hook is still there";
    store.UnregisterPurchaseCompletedDelegate(hook);
    store.RegisterPurchaseCompletedDelegate(other);
}

TEST(PlatformSettings, ASwitchIsSetOnlyWhenTheSettingsCarryIt) {
    std::vector<bool> applied;
    const Object owner;
    const Callback<bool> setter(&owner, [&](bool value) { applied.push_back(value); });
    // The dictionary is empty, so the setter must not run at all, not even with false.
    PlatformPuchaseSettings::SetBoolSetting(Make<Tessaro::Attributes::AttrDic>(),
                                            PlatformPuchaseSettings::AndroidUseDetailedLogKey, setter);
    EXPECT_TRUE(applied.empty());
    PlatformPuchaseSettings::SetBoolSetting(PlatformPuchaseSettings::GetDebugSettings(),
                                            PlatformPuchaseSettings::AndroidUseDetailedLogKey, setter);
    PlatformPuchaseSettings::SetBoolSetting(PlatformPuchaseSettings::GetDebugSettings(),
                                            PlatformPuchaseSettings::IOSUseDetailedLogKey, setter);
    // The setter has run once over all three calls, so the debug settings carry just one of the
    // two switches, and it is on.
    EXPECT_EQ(applied, std::vector<bool>{true});
}

TEST(BillingPayloads, OnlyObjectsBecomeRecordsAndAnythingElseIsNone) {
    // A list is expected here, so a lone object gives no products. Inside a list, an entry such as
    // 3 is skipped without losing the others.
    EXPECT_TRUE(AndroidStoreProduct::ProductsFromJson("{}").empty());
    const std::vector<AndroidStoreProduct> listed = AndroidStoreProduct::ProductsFromJson(R"([3, {"sku": "chest"}])");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].Sku, "chest");
    EXPECT_FALSE(AndroidStoreTransaction::TransactionFromJson("[]"));
    // One known key is enough for a transaction; the rest may be missing.
    EXPECT_EQ(AndroidStoreTransaction::TransactionFromJson(R"({"orderId": "GPA.1"})")->OrderId, "GPA.1");
    // Text that is not valid JSON throws instead of reading as empty, so a caller has to tell it
    // apart from a payload of the wrong shape.
    EXPECT_ANY_THROW(AndroidStoreTransaction::TransactionsFromJson("[{"));
}

} // namespace

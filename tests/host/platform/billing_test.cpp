#include "host_test.h"

#include "host/android/java_classes.h"
#include "host/android/java_object.h"
#include "host/dialog/dialogs.h"

using namespace Host;
using namespace testing;

namespace {

class BillingTest : public HostTest {
protected:
    BillingTest() {
        WriteAsset("streaming/store/products.yaml", "coins: {title: 'A \"pile\"', price: 4.99}");
        ListenForEvents();
        store.CallStatic("Init");
        EXPECT_THAT(inbox->Received, IsEmpty());
        EXPECT_THAT(NextEvents(), ElementsAre("OnBillingSupported;"));
    }

    /// Gives the transaction.
    std::string BuyCoins() {
        store.CallStatic("PurchaseProduct", "coins");
        Dialogs::Answer(0);
        const std::string event = NextEvents().at(0);
        EXPECT_THAT(event, StartsWith("OnPurchaseSucceeded;"));
        return event.substr(event.find(';') + 1);
    }

    const JavaClass store{JavaClasses::PurchaseStore};
};

TEST_F(BillingTest, OnlyListedProductsAreSoldAndTheirPricesAreMicroUnits) {
    store.CallStatic("RequestProductData", "unknown,coins");
    store.CallStatic("PurchaseProduct", "unknown");

    const auto product =
        AllOf(StartsWith("OnQueryInventorySucceeded;[{"), HasSubstr(R"("priceValue":"4990000")"),
              HasSubstr(R"("price":"$4.99")"), HasSubstr(R"("title":"A \"pile\"")"), Not(HasSubstr("unknown")));
    EXPECT_THAT(NextEvents(), ElementsAre(product, StartsWith("OnPurchaseFailed;")));
}

TEST_F(BillingTest, CancellingTheSheetLeavesNothingToConsume) {
    store.CallStatic("PurchaseProduct", "coins");
    ASSERT_NE(Dialogs::Top(), nullptr);
    EXPECT_THAT(Dialogs::Top()->Message, HasSubstr("No money is charged"));
    Dialogs::Answer(1);
    store.CallStatic("FinishPendingTransaction", "coins");

    EXPECT_THAT(NextEvents(), ElementsAre(StartsWith("OnPurchaseCancelled;"), StartsWith("OnConsumePurchaseFailed;")));
}

TEST_F(BillingTest, APaidTransactionIsReportedUntilItIsConsumed) {
    const std::string transaction = BuyCoins();
    store.CallStatic("Unbind");
    store.CallStatic("Init");
    NextEvents();

    store.CallStatic("RequestProductData", "coins");
    store.CallStatic("PurchaseProduct", "coins");
    EXPECT_EQ(Dialogs::Top(), nullptr);
    EXPECT_THAT(NextEvents(),
                ElementsAre(_, "OnPurchaseSucceeded;" + transaction, "OnPurchaseSucceeded;" + transaction));

    store.CallStatic("FinishPendingTransaction", "coins");
    store.CallStatic("RequestProductData", "coins");
    EXPECT_THAT(NextEvents(), ElementsAre("OnConsumePurchaseSucceeded;" + transaction, StartsWith("OnQuery")));

    EXPECT_NE(BuyCoins(), transaction);
    store.CallStatic("ForceFinishPendingTransactions");
    store.CallStatic("RequestProductData", "coins");
    EXPECT_THAT(NextEvents(), ElementsAre(StartsWith("OnConsumePurchaseSucceeded"), StartsWith("OnQuery")));
}

TEST_F(BillingTest, ADamagedCatalogueIsAFailureEvent) {
    WriteAsset("streaming/store/products.yaml", "coins: {title: Coins, price: much}");
    store.CallStatic("RequestProductData", "coins");

    EXPECT_THAT(NextEvents(), ElementsAre(StartsWith("OnQueryInventoryFailed;")));
}

} // namespace

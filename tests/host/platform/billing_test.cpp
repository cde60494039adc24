#include "host_test.h"

#include "engine/core/files.h"
#include "host/android/java_classes.h"
#include "host/android/java_object.h"
#include "host/dialog/dialogs.h"
#include "support/log_recorder.h"

#include <cerrno>
#include <tuple>
#include <vector>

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

TEST_F(BillingTest, TheSheetSpeaksTheLanguageOfTheDevice) {
    WriteAsset("streaming/store/products.yaml",
               "coins: {title: {en: A pile, es: Un montón}, description: {en: Coins, es: Monedas}, price: 4.99}\n"
               "gems: {title: {en: Gems}, price: 1}");
    for (const auto& [setting, coins, gems, buttons] :
         {std::tuple{"es_ES.UTF-8", "Un montón", "Gems", std::vector<std::string>{"Comprar", "Cancelar"}},
          std::tuple{"fr_FR.UTF-8", "A pile", "Gems", std::vector<std::string>{"Buy", "Cancel"}}}) {
        setenv("LC_ALL", setting, 1);
        store.CallStatic("PurchaseProduct", "coins");
        ASSERT_NE(Dialogs::Top(), nullptr);
        EXPECT_EQ(Dialogs::Top()->Title, coins);
        EXPECT_EQ(Dialogs::Top()->Buttons, buttons);
        Dialogs::Answer(1);
        store.CallStatic("PurchaseProduct", "gems");
        ASSERT_NE(Dialogs::Top(), nullptr);
        EXPECT_EQ(Dialogs::Top()->Title, gems);
        Dialogs::Answer(1);
    }
    setenv("LC_ALL", "es_ES.UTF-8", 1);
    store.CallStatic("PurchaseProduct", "coins");
    EXPECT_THAT(Dialogs::Top()->Message, AllOf(StartsWith("Monedas\n4,99\u00A0US$"), HasSubstr("No se cobra nada")));
    Dialogs::Answer(1);
    NextEvents();
    store.CallStatic("RequestProductData", "coins");
    EXPECT_THAT(NextEvents(), ElementsAre(HasSubstr("\"price\":\"4,99\u00A0US$\"")));
    unsetenv("LC_ALL");
}

// The game tells the player only that the purchase failed; the log says why.
TEST_F(BillingTest, APurchaseThatTheDiskRefusesIsAFailureWhoseReasonIsLogged) {
    const Testing::LogRecorder log;
    Velder::Files::ObserveWrites([](const std::string&, Velder::Files::WriteStage) { return ENOSPC; });
    store.CallStatic("PurchaseProduct", "coins");
    Dialogs::Answer(0);
    Velder::Files::ObserveWrites(nullptr);

    EXPECT_THAT(NextEvents(),
                ElementsAre(AllOf(StartsWith("OnPurchaseFailed;"), HasSubstr("No space left on device"))));
    EXPECT_THAT(log.Messages(Velder::LogType::Warning),
                ElementsAre(AllOf(StartsWith("Billing: OnPurchaseFailed: "), HasSubstr("No space left on device"))));
    store.CallStatic("RequestProductData", "coins");
    EXPECT_THAT(NextEvents(), ElementsAre(StartsWith("OnQueryInventorySucceeded;")));
}

TEST_F(BillingTest, ADamagedCatalogueIsAFailureEvent) {
    WriteAsset("streaming/store/products.yaml", "coins: {title: Coins, price: much}");
    store.CallStatic("RequestProductData", "coins");

    EXPECT_THAT(NextEvents(), ElementsAre(StartsWith("OnQueryInventoryFailed;")));
}

} // namespace

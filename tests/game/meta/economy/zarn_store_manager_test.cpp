/*
 * Tests the shop's manager between the platform store and the player. A scripted store records
 * what the manager asks of it and lets a test play back the two signals of a purchase: the
 * validated receipt, which grants the goods, and the state reports, which drive the block screen
 * and the finish event. The first tests have no hub and look at prices, screen and events. The
 * later ones use a recorded hub to check balances, tracking records and the saved list of granted
 * orders, the last of them over the simulated store.
 */
#include "game/meta/economy/store/zarn_store_manager.h"

#include "../hub/hub_fixture.h"

#include "engine/scene/velder_entity.h"
#include "framework/backend/tracking/operations.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/purchase/i_game_purchase_store.h"
#include "framework/purchase/platform/mock_purchase_store.h"
#include "framework/purchase/tessaro_purchase_store.h"
#include "game/meta/economy/store/store_items.h"
#include "game/meta/economy/store/store_parser.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/semidurables/semidurables_manager.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro::Purchase;
using Tessaro::ServerEvents::ResourceOperation;
using testing::ElementsAre;

namespace {

/// The platform's store as a test drives it.
class ScriptedStore final : public Object, public IGamePurchaseStore {
public:
    ProductsUpdatedEvent& ProductsUpdated() override { return _productsUpdated; }
    PurchaseUpdatedEvent& PurchaseUpdated() override { return _purchaseUpdated; }
    void Setup(const Ref<Tessaro::Attributes::AttrDic>&) override {}
    std::vector<Product> ProductList() const override { return listed; }
    // Loaded means that listed holds something, so a test makes the products arrive by filling
    // that list.
    bool HasProductsLoaded() const override { return !listed.empty(); }
    // Notes the request and answers nothing; no product event follows by itself.
    void LoadProducts(const std::vector<std::string>& productIds) override { asked = productIds; }
    void SetProductMockList(const std::vector<Product>& products) override { mocked = products; }
    // Every purchase is accepted and noted, but nothing else happens: the test has to call
    // Complete and Report itself, in the order it wants to examine. The validation callback is not
    // used.
    bool Purchase(const std::string& productId, ValidatePurchaseResponseDelegate) override {
        bought.push_back(productId);
        return true;
    }
    void ForceFinishPendingTransactions() override {}
    void RegisterProductReadyDelegate(const std::string&, ProductReadyDelegate, float) override {}
    void UnregisterProductReadyDelegate(const std::string&, const ProductReadyDelegate&) override {}
    void UnregisterProductReadyDelegate(const ProductReadyDelegate&) override {}

    /// As the store does when the backend has validated a purchase.
    std::optional<PurchaseGameInfo> Complete(const std::string& productId,
                                             PurchaseResponseType response = PurchaseResponseType::Complete,
                                             const std::string& orderId = "") {
        Receipt receipt;
        receipt.ProductId = productId;
        receipt.OrderId = orderId;
        // Passes the receipt to the handler held by the store and hands back its answer, so a test
        // can tell an empty answer from one that reports a zero amount.
        return _purchaseCompleted(receipt, response);
    }
    void Report(PurchaseState state, const std::string& productId) { _purchaseUpdated.Raise(state, productId); }

    std::vector<Product> listed;
    std::vector<Product> mocked;
    std::vector<std::string> asked;
    std::vector<std::string> bought;

private:
    ProductsUpdatedEvent _productsUpdated;
    PurchaseUpdatedEvent _purchaseUpdated;
};

Ref<ConfigModel> ConfigWithAShop() {
    const auto config = Make<ConfigModel>();
    config->Store = StoreParser().Parse(Tessaro::Attributes::JsonAttrParser().ParseString(R"({
          "bundles": {"a": {"bundle_id": "coins_s", "reward_1": {"c": 100}}},
          "items": {"1": {"id": "coins_s", "store_id": "zarn.coins.s", "enabled": true, "offer": "Shop"}},
          "boosters": {"x": {"id": "hammer", "booster": "hammer", "quantity": 1, "price": 50}},
          "layout_shop": {"0": {"order_id": 0, "item_id": "coins_s"}}})"));
    return config;
}

class ZarnStoreManagerTest : public Testing::EngineTest {
protected:
    // The manager gets only a weak reference to the store, so the fixture has to own it. Members
    // are initialised in the order of their declaration, so store and config must stay above
    // manager.
    const Ref<ScriptedStore> store = Make<ScriptedStore>();
    const Ref<ConfigModel> config = ConfigWithAShop();
    const Ref<ZarnStoreManager> manager =
        Make<ZarnStoreManager>(Weak<IGamePurchaseStore>(store), nullptr, nullptr, config, nullptr, nullptr);
};

TEST_F(ZarnStoreManagerTest, ThePlatformsPriceWinsOverTheCataloguesAndSimulatedProductsAreInDollars) {
    EXPECT_EQ(manager->GetFormattedPriceByProductId("zarn.coins.s"), "1.99");
    EXPECT_EQ(manager->GetFormattedPriceByProductId("zarn.unknown"), "");
    // Once the platform lists the product, its own formatted text is passed through as it is, with
    // its comma and currency, in place of the catalogue's 1.99.
    store->listed = {{"zarn.coins.s", "zarn.coins.s", 5.49f, "EUR", "5,49 EUR"}};
    EXPECT_EQ(manager->GetFormattedPriceByProductId("zarn.coins.s"), "5,49 EUR");

    manager->SetUpMockProducts();
    ASSERT_EQ(store->mocked.size(), 1u);
    EXPECT_EQ(store->mocked[0].FormattedPrice, "1.99$");
    // The manager asks for product ids, "zarn.coins.s", and not for the catalogue's item ids.
    manager->LoadProducts();
    EXPECT_THAT(store->asked, ElementsAre("zarn.coins.s"));
    EXPECT_EQ(manager->GetStoreItemByLayoutShopOrderId(0)->Id, "coins_s");
    EXPECT_EQ(manager->GetBoosterByType(BoostersManager::BoosterType::HAMMER)->Id, "hammer");
}

TEST_F(ZarnStoreManagerTest, APurchaseBlocksTheScreenUntilItEnds) {
    manager->Purchase("zarn.coins.s", "BuyBundle", "coins_s");
    EXPECT_THAT(store->bought, ElementsAre("zarn.coins.s"));
    store->Report(PurchaseState::PurchaseStarted, "zarn.coins.s");
    // A frame runs after each report before the screen is looked up, so that its creation or
    // removal has taken effect.
    RunFrames(1);
    // An instantiated template carries "(Clone)" after its name, so the lookup has to include it.
    EXPECT_TRUE(VelderEntity::Find("BlockPurchaseScreen(Clone)"));

    store->Report(PurchaseState::PurchaseCanceled, "zarn.coins.s");
    RunFrames(1);
    EXPECT_FALSE(VelderEntity::Find("BlockPurchaseScreen(Clone)"));

    // The manager holds one block screen: a second purchase refused meanwhile takes away that of the first. The states
    // between start and end leave it.
    store->Report(PurchaseState::PurchaseStarted, "zarn.coins.s");
    for (const PurchaseState state :
         {PurchaseState::ValidateSuccess, PurchaseState::PurchaseFinished, PurchaseState::RemovedTransaction}) {
        store->Report(state, "zarn.coins.s");
    }
    RunFrames(1);
    EXPECT_TRUE(VelderEntity::Find("BlockPurchaseScreen(Clone)"));
    store->Report(PurchaseState::AlreadyBeingPurchased, "zarn.coins.m");
    RunFrames(1);
    EXPECT_FALSE(VelderEntity::Find("BlockPurchaseScreen(Clone)"));
}

TEST_F(ZarnStoreManagerTest, AProductThatNoOfferCarriesGrantsNothingAndIsNoSuccess) {
    int finished = 0;
    Object owner;
    manager->OnPurchaseFinished.Add(&owner, [&] { ++finished; });
    // The error is announced before the call that logs it.
    ExpectLoggedError("no offer carries");
    const std::optional<PurchaseGameInfo> info = store->Complete("zarn.removed");
    // The manager still answers for the unknown product, with an amount of 0, instead of returning
    // nothing.
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ResourceAmount, 0);
    store->Report(PurchaseState::PurchaseConsumed, "zarn.removed");
    EXPECT_EQ(finished, 0);

    // The same sequence with a product on sale raises the event once, which shows that the count
    // of 0 above was not due to a handler that never runs.
    store->Complete("zarn.coins.s");
    store->Report(PurchaseState::PurchaseConsumed, "zarn.coins.s");
    EXPECT_EQ(finished, 1);
}

/// A shop of one offer, "zarn.bundle", of `rewards` in this order, and `extra` as its timed item on top.
Ref<ConfigModel> ConfigSellingABundle(ResourcePool rewards, int extra) {
    const auto item = Make<StoreItem>();
    item->Id = "bundle";
    item->StoreId = "zarn.bundle";
    // The category comes back as the ResourceName of the purchase info, where the test below looks
    // for "Bundles".
    item->Category = "Bundles";
    item->FakePrice = 4.99f;
    item->Rewards = Make<BundleItem>();
    *item->Rewards->ResourcePool = std::move(rewards);
    item->Rewards->ExtraSemidurableReward = extra;
    const auto config = Make<ConfigModel>();
    config->Store = Make<StoreModel>();
    config->Store->Items.Set(item->Id, item);
    return config;
}

/// The shop manager over the game's own coins, boosters and timed items, with what they report written down.
class ZarnStoreManagerGrantTest : public Testing::RecordedHubTest {
protected:
    // Building the manager is also what connects it to the store, as the tests go straight on to
    // Complete. The caller has to keep the returned reference for as long as the store is to grant
    // anything.
    Ref<ZarnStoreManager> Selling(ResourcePool rewards, int extra) {
        return Make<ZarnStoreManager>(Weak<IGamePurchaseStore>(store), nullptr, nullptr,
                                      ConfigSellingABundle(std::move(rewards), extra), hub, nullptr);
    }
    /// The resource records of that category, as "amount subcategory item".
    std::vector<std::string> Records(const std::string& category) const {
        // Each matching record becomes one line of text, for example "500 Shop bundle" for 500
        // coins. An empty item id leaves a trailing space, which the expected values have to
        // include.
        std::vector<std::string> records;
        for (const ResourceOperation& record : tracker->ResourceOperations) {
            if (record.Category == category) {
                records.push_back(std::to_string(record.Amount) + " " + record.Subcategory + " " + record.ItemId);
            }
        }
        return records;
    }
    int Held(const char* key) const { return hub->PlayerModel->Resources->Get(key); }

    const Ref<PlayerManager> hub = RecordedHub(R"({"level": 7, "resources": {"c": 100, "l": 5}})");
    const Ref<ScriptedStore> store = Make<ScriptedStore>();
};

TEST_F(ZarnStoreManagerGrantTest, ABundleGrantsCoinsBoostersAndTimedItemsAndDescribesItsLastEntry) {
    // The order of the pool matters: the timed item stands last, and the purchase info describes
    // the last entry.
    const Ref<ZarnStoreManager> manager = Selling({{"b", 2}, {"c", 500}, {"sd", 2}}, 1);
    manager->Purchase("zarn.bundle", "BuyBundle", "bundle");
    // Clears whatever opening the purchase may have recorded, so the lists below hold just the
    // records of the grant.
    tracker->ResourceOperations.clear();
    const std::optional<PurchaseGameInfo> info = store->Complete("zarn.bundle");

    // The hub starts with 100 coins and the bundle adds 500.
    EXPECT_EQ(Held("c"), 600);
    EXPECT_EQ(Held("b"), 2);
    EXPECT_EQ(Records("BuyCoins"), std::vector<std::string>{"500 Shop bundle"});
    EXPECT_EQ(Records("BuyBooster"), std::vector<std::string>{"2 BoosterPopup "});
    // Timed item 2 from the pool and timed item 1, the infinite lives, on top: both under the purchase's category.
    EXPECT_TRUE(hub->SemidurablesManager->IsSemidurableItemActive("h"));
    EXPECT_TRUE(hub->SemidurablesManager->IsSemidurableItemActive("l"));
    // The category "BuyBundle" is the one passed to Purchase above, so the manager has to remember
    // it until the receipt arrives. Coins and boosters are recorded under fixed categories of
    // their own.
    EXPECT_EQ(Records("BuyBundle"), (std::vector<std::string>{"0 bundle ", "0 bundle "}));
    ASSERT_TRUE(info);
    // This is the 2 of the pool's last entry, the number of the timed item; the extra item 1 does
    // not replace it.
    EXPECT_EQ(info->ResourceAmount, 2);
    EXPECT_EQ(info->ResourceName, "Bundles");
    EXPECT_TRUE(info->OfferName.empty());
    EXPECT_FALSE(info->AdditionalData);
}

TEST_F(ZarnStoreManagerGrantTest, NoExtraTimedItemWithoutOneAndNothingForAnOrderThatIsNotNew) {
    // The variable is not used again, but it keeps the manager alive while the store completes
    // purchases through it.
    const Ref<ZarnStoreManager> manager = Selling({{"c", 500}}, 0);
    store->Complete("zarn.bundle");
    EXPECT_EQ(Held("c"), 600);
    EXPECT_FALSE(hub->SemidurablesManager->IsSemidurableItemActive("l"));
    EXPECT_FALSE(hub->SemidurablesManager->IsSemidurableItemActive("h"));

    // For both responses the manager answers with an amount of 0 and the balance stays at the 600
    // of the first, complete purchase.
    for (const PurchaseResponseType response : {PurchaseResponseType::Duplicated, PurchaseResponseType::Error}) {
        const std::optional<PurchaseGameInfo> info = store->Complete("zarn.bundle", response);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->ResourceAmount, 0);
        EXPECT_EQ(Held("c"), 600);
    }
}

TEST_F(ZarnStoreManagerGrantTest, AnOrderIsKeptWithItsGoodsAfterItsConsumptionAndIsNeverGrantedOrReportedTwice) {
    const Ref<ZarnStoreManager> manager = Selling({{"b", 2}, {"c", 500}}, 1);
    // The order id is what marks a purchase as already granted, so this test has to pass one.
    store->Complete("zarn.bundle", PurchaseResponseType::Complete, "T1");
    store->Report(PurchaseState::PurchaseConsumed, "zarn.bundle");
    // Handed back, the order brings nothing, and nothing to report as a transaction's start.
    EXPECT_FALSE(store->Complete("zarn.bundle", PurchaseResponseType::Complete, "T1"));
    EXPECT_EQ(Held("c"), 600);
    EXPECT_EQ(Held("b"), 2);

    const std::vector<PlayerModel::GrantedOrder>& granted = hub->PlayerModel->GrantedOrders;
    // One entry after two deliveries: the repeated order is not added again. The test stops here
    // on another size, as the entry is read by index below.
    ASSERT_EQ(granted.size(), 1U);
    EXPECT_EQ(granted[0].OrderId, "T1");
    EXPECT_EQ(granted[0].ProductId, "zarn.bundle");
    ASSERT_TRUE(granted[0].Goods);
    // The entry keeps the amounts that were granted, 500, and not the balance of 600 that
    // resulted.
    EXPECT_EQ(granted[0].Goods->Get("c"), 500);
    EXPECT_EQ(granted[0].Goods->Get("b"), 2);
    EXPECT_EQ(granted[0].ExtraTimedItem, 1);
}

/// A player saved by an earlier run, or on another device, holds the orders that the simulated store handed over
/// there. The store's orders are new at every start, so each purchase of this run is paid, once.
class SimulatedStoreGrantTest : public Testing::RecordedHubTest {
protected:
    // The two saved orders carry the ids "1" and "2" for the very product sold below. If a new
    // purchase reused one of these ids, it would be taken for an order already granted and would
    // not be paid.
    const Ref<PlayerManager> hub = RecordedHub(R"({"level": 7, "resources": {"c": 100}, "granted_orders": [
          {"order": "1", "product": "zarn.bundle", "goods": {"c": 500}},
          {"order": "2", "product": "zarn.bundle", "goods": {"c": 500}}]})");
    const Ref<TessaroPurchaseStore> purchases = Make<TessaroPurchaseStore>(Make<MockPurchaseStore>());
    const Ref<ZarnStoreManager> manager = Make<ZarnStoreManager>(Weak<IGamePurchaseStore>(purchases), nullptr, nullptr,
                                                                 ConfigSellingABundle({{"c", 500}}, 0), hub, nullptr);
};

TEST_F(SimulatedStoreGrantTest, EveryPurchaseAfterARestartIsPaidOnceUnderAnOrderOfItsOwn) {
    // The simulated products have to be set up before they are loaded, and both steps come before
    // the purchases.
    manager->SetUpMockProducts();
    manager->LoadProducts();
    manager->Purchase("zarn.bundle", "BuyCoins", "bundle");
    manager->Purchase("zarn.bundle", "BuyCoins", "bundle");
    // The saved balance of 100 plus two purchases of 500. The goods of the saved orders are a
    // record and are not added once more.
    EXPECT_EQ(hub->PlayerModel->Resources->Get("c"), 1100);

    const std::vector<PlayerModel::GrantedOrder>& granted = hub->PlayerModel->GrantedOrders;
    // Two saved orders and two new ones; new orders are appended, so those of this run stand at 2
    // and 3.
    ASSERT_EQ(granted.size(), 4U);
    EXPECT_NE(granted[2].OrderId, granted[3].OrderId);
    // The new ids must differ from the saved ones as well as from each other, or the next delivery
    // could be mistaken for an old order.
    for (const PlayerModel::GrantedOrder& order : {granted[2], granted[3]}) {
        EXPECT_FALSE(order.OrderId.empty());
        EXPECT_NE(order.OrderId, "1");
        EXPECT_NE(order.OrderId, "2");
    }
}

} // namespace

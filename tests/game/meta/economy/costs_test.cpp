/*
 * Exercises the cost and reward classes directly, without parsers. Costs answer Validate through a
 * callback, with null for payable, and Spend then takes the resources; CostExtensions joins the
 * two steps. The fixture supplies a player with 10 coins, a Validate helper that turns the
 * callback into a return value, and purchases whose outcome the test chooses.
 */
#include "game/meta/economy/costs/collection_cost.h"
#include "game/meta/economy/costs/cost_parsers.h"
#include "game/meta/economy/costs/purchase_cost.h"
#include "game/meta/economy/costs/resources_cost.h"
#include "game/meta/economy/rewards/collection_reward.h"
#include "game/meta/economy/rewards/resources_reward.h"
#include "game/meta/economy/rewards/reward_parsers.h"
#include "game/meta/model/player_model.h"

#include "framework/data/attributes/attr.h"

#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro::Attributes;
using Tessaro::Base::Error;
using Tessaro::Base::ErrorDelegate;

namespace {

class CostsTest : public ::testing::Test {
protected:
    CostsTest() { player->Resources = Make<ResourcePool>(ResourcePool{{"c", 10}}); }

    // Works for costs that answer before Validate returns: the lambda writes to locals by
    // reference, and the helper fails the test if no answer has come by then.
    Ref<ModelError> Validate(const Ref<ICost>& cost) {
        Ref<ModelError> answer;
        bool answered = false;
        cost->Validate(player, ModelErrorDelegate::Unowned([&](const Ref<ModelError>& error) {
                           answer = error;
                           answered = true;
                       }));
        EXPECT_TRUE(answered);
        return answer;
    }

    /// A purchase that answers as it is told, and counts its starts.
    Ref<PurchaseCost> Purchase(Error answer) {
        return Make<PurchaseCost>(
            "zarn.coins.s",
            PurchaseDelegate::Unowned([this, answer](const std::string& id, const ErrorDelegate& finished,
                                                     const Ref<Tessaro::Purchase::IGamePurchaseStore>&) {
                // Noted before answering, so an attempt that fails counts as well.
                purchases.push_back(id);
                finished(answer);
            }),
            nullptr);
    }

    // Initialised before the constructor body runs, which puts the 10 coins into it.
    Ref<PlayerModel> player = Make<PlayerModel>();
    std::vector<std::string> purchases;
};

} // namespace

TEST_F(CostsTest, AResourcesCostSaysWhatIsMissingAndSpendsOnlyWhenPayable) {
    // 25 are asked and 10 held, so the error names the missing 15, not the full price.
    const auto cost = Make<ResourcesCost>(Make<ResourcePool>(ResourcePool{{"c", 25}}));
    const Ref<ModelError> error = Validate(cost);
    ASSERT_TRUE(error.Is<NotEnoughResourcesError>());
    EXPECT_EQ(error->ToString(), "Not enough resources. Missing resources: [ResourcePool: c=15]");
    // Spending without a passed validation throws and leaves the 10 coins untouched.
    EXPECT_THROW(cost->Spend(player), ModelException);
    EXPECT_EQ(player->Resources->Get("c"), 10);

    player->Resources->Set("c", 25);
    EXPECT_FALSE(Validate(cost));
    cost->Spend(player);
    EXPECT_EQ(player->Resources->Get("c"), 0);
}

TEST_F(CostsTest, ACollectionStopsAtTheFirstCostThatFails) {
    // 50 coins against 10 fail first, so the purchase behind them is never started and no money is
    // taken for a cost that cannot be met.
    const auto cost = Make<CollectionCost>(
        std::vector<Ref<ICost>>{Make<ResourcesCost>(Make<ResourcePool>(ResourcePool{{"c", 50}})), Purchase({})});
    EXPECT_TRUE(Validate(cost).Is<NotEnoughResourcesError>());
    EXPECT_TRUE(purchases.empty());
    EXPECT_EQ(cost->ToString(), "[CollectionCost = ResourcesCost [PurchaseCost = id:zarn.coins.s ] ]");
}

TEST_F(CostsTest, APurchaseThatFailsIsAPurchaseError) {
    const Ref<ModelError> error = Validate(Purchase(Error(7, "declined")));
    ASSERT_TRUE(error.Is<PurchaseError>());
    // The store's own code 7 stays readable inside the model error.
    EXPECT_EQ(error.As<PurchaseError>()->Error.Code, 7);

    bool finished = false;
    // The default Error means the purchase succeeded; it costs no coins, so the 10 remain.
    CostExtensions::ValidateAndSpend(Purchase({}), player,
                                     ModelErrorDelegate::Unowned([&](const Ref<ModelError>& e) { finished = !e; }));
    EXPECT_TRUE(finished);
    EXPECT_EQ(player->Resources->Get("c"), 10);
}

TEST_F(CostsTest, ACollectionRewardKeepsWhatItGrantedBeforeAFailure) {
    class FailingReward final : public Object, public IReward {
    public:
        Ref<ModelError> Obtain(const Ref<PlayerModel>&) override { return Make<ModelError>(); }
    };
    const auto grant = [](int coins) { return Make<ResourcesReward>(Make<ResourcePool>(ResourcePool{{"c", coins}})); };
    // The first reward gives 10 + 5 = 15, the second fails, and the 100 after it are not granted.
    // Nothing is rolled back.
    const auto reward = Make<CollectionReward>(std::vector<Ref<IReward>>{grant(5), Make<FailingReward>(), grant(100)});
    EXPECT_TRUE(reward->Obtain(player));
    EXPECT_EQ(player->Resources->Get("c"), 15);
}

/*
 * Checks how costs and rewards are built from attribute dictionaries. A family parser holds a list
 * of child parsers and picks one by the "type" entry; collection parsers hand their elements back
 * to the family, so lists can nest. The last test follows a nested cost from parsing through
 * validation and spending, then a nested reward, on one player model.
 */
#include "game/meta/economy/costs/cost_parsers.h"
#include "game/meta/economy/costs/purchase_cost.h"
#include "game/meta/economy/costs/resources_cost.h"
#include "game/meta/economy/rewards/reward_parsers.h"
#include "game/meta/model/player_model.h"

#include "framework/data/attributes/attr.h"

#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro::Attributes;

TEST(CostParsersTest, ReadTheFamiliesThatTheGameRegisters) {
    const auto parser = Make<CostFamilyParser>(std::vector<Ref<ICostChildParser>>{Make<ResourcesCostParser>()});
    const Ref<ICost> withValue =
        parser->Parse(AttrDic::Of({{"type", "resources"}, {"value", AttrDic::Of({{"c", 5}})}}));
    EXPECT_EQ(withValue.As<ResourcesCost>()->Resources->ToString(), "[ResourcePool: c=5]");
    // Without "value" the whole dictionary is the pool.
    const Ref<ICost> whole = parser->Parse(AttrDic::Of({{"type", "resources"}, {"c", 5}}));
    // The "type" entry is read as a resource too and, being no number, counts as 0, so a pool
    // written this way carries an extra entry.
    EXPECT_EQ(whole.As<ResourcesCost>()->Resources->ToString(), "[ResourcePool: type=0, c=5]");
    // A null attribute gives a null cost, whereas a type without a registered child parser throws.
    EXPECT_FALSE(parser->Parse(Ref<Attr>()));
    EXPECT_THROW(parser->Parse(AttrDic::Of({{"type", "collection"}, {"value", Make<AttrList>()}})),
                 InvalidOperationException);
}

TEST(CostParsersTest, PurchaseRewardsAreKeyedByProduct) {
    const auto rewards = Make<RewardFamilyParser>(std::vector<Ref<IRewardChildParser>>{Make<ResourcesRewardParser>()});
    const auto row = [](const char* id) {
        return AttrDic::Of({{"productId", id}, {"reward", AttrDic::Of({{"type", "resources"}, {"c", 3}})}});
    };
    PurchaseRewardsParser parser(rewards);
    EXPECT_EQ(parser.Parse(AttrDic::Of({{"purchases", AttrList::Of({row("a"), row("b")})}})).size(), 2u);
    // Two rows for product "a" are refused with an exception; neither replaces the other.
    EXPECT_THROW(parser.Parse(AttrDic::Of({{"purchases", AttrList::Of({row("a"), row("a")})}})), ArgumentException);
}

TEST(CostParsersTest, CollectionsNestAndKeepTheOrderOfTheirElements) {
    std::vector<std::string> bought;
    // Stands in for the shop: it notes the product id and finishes at once with an empty error,
    // which means success. The lambda captures `bought` by reference, so the list has to outlive
    // the factory's use.
    const auto factory = Make<PurchaseCostFactory>(
        PurchaseDelegate::Unowned([&](const std::string& id, const Tessaro::Base::ErrorDelegate& finished,
                                      const Ref<Tessaro::Purchase::IGamePurchaseStore>&) {
            bought.push_back(id);
            finished({});
        }),
        nullptr);
    const auto costs = Make<CostFamilyParser>(std::vector<Ref<ICostChildParser>>{
        Make<ResourcesCostParser>(), Make<PurchaseCostParser>(factory), Make<CollectionCostParser>()});
    const auto typed = [](const char* type, const AttrArgument& value) {
        return AttrDic::Of({{"type", type}, {"value", value}});
    };
    // The outer list holds a purchase and an inner collection with 5 coins; the printed form below
    // confirms both the order and the depth.
    const Ref<ICost> cost = costs->Parse(
        typed("collection",
              AttrList::Of({typed("purchase", "zarn.chest"),
                            typed("collection", AttrList::Of({typed("resources", AttrDic::Of({{"c", 5}}))}))})));
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->ToString(),
              "[CollectionCost = [PurchaseCost = id:zarn.chest ] [CollectionCost = ResourcesCost ] ]");

    const auto player = Make<PlayerModel>();
    player->Resources = Make<ResourcePool>(ResourcePool{{"c", 7}});
    bool paid = false;
    // The callback gets a null error once everything is paid. The purchase was started a single
    // time, and the coins go from 7 to 7 - 5 = 2.
    CostExtensions::ValidateAndSpend(cost, player,
                                     ModelErrorDelegate::Unowned([&](const Ref<ModelError>& error) { paid = !error; }));
    EXPECT_TRUE(paid);
    EXPECT_EQ(bought, std::vector<std::string>{"zarn.chest"});
    EXPECT_EQ(player->Resources->Get("c"), 2);

    const auto rewards = Make<RewardFamilyParser>(
        std::vector<Ref<IRewardChildParser>>{Make<ResourcesRewardParser>(), Make<CollectionRewardParser>()});
    const Ref<IReward> reward = rewards->Parse(
        typed("collection",
              AttrList::Of({typed("resources", AttrDic::Of({{"c", 3}})),
                            typed("collection", AttrList::Of({typed("resources", AttrDic::Of({{"h", 1}}))}))})));
    ASSERT_TRUE(reward);
    // A null result means success: 2 + 3 = 5 coins, and the inner collection adds one "h".
    EXPECT_FALSE(reward->Obtain(player));
    EXPECT_EQ(player->Resources->ToString(), "[ResourcePool: c=5, h=1]");
}

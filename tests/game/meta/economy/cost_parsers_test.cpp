#include "game/meta/economy/costs/cost_parsers.h"
#include "game/meta/economy/costs/resources_cost.h"
#include "game/meta/economy/rewards/reward_parsers.h"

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
    EXPECT_EQ(whole.As<ResourcesCost>()->Resources->ToString(), "[ResourcePool: type=0, c=5]");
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
    EXPECT_THROW(parser.Parse(AttrDic::Of({{"purchases", AttrList::Of({row("a"), row("a")})}})), ArgumentException);
}

/*
 * Pins down the amounts, limits and change announcements of ResourcePool, an ordered set of string
 * keys with integer amounts, and the parsers that carry pools and resource types to and from
 * attribute data. Cases that check announcements attach a ModifiedCounter before they act, since
 * it hears only what is raised after it subscribes. Comparing a pool's ToString checks its keys,
 * their order and its zero entries at once.
 */
#include "game/meta/economy/resources/resource_parsers.h"

#include "framework/data/attributes/attr.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Velder;
using Tessaro::Attributes::AttrDic;

namespace {

/// Counts the pool's announcements.
struct ModifiedCounter {
    explicit ModifiedCounter(ResourcePool& pool) {
        // The callback holds its own share of the tally rather than a pointer to the counter, so
        // it stays valid in copies of the pool that carry the subscription along.
        pool.Modified.Add(Callback<>::Unowned([count = count] { ++*count; }));
    }
    int Count() const { return *count; }

    std::shared_ptr<int> count = std::make_shared<int>(0);
};

} // namespace

TEST(ResourcePoolTest, TheIndexerRefusesNegativeAmountsAndAnnouncesOnlyChanges) {
    ResourcePool pool{{"c", 5}};
    const ModifiedCounter modified(pool);
    // A refused amount announces nothing, and neither does setting the amount already held: the
    // tally is still 0 after both.
    EXPECT_THROW(pool.Set("c", -1), ResourceException);
    pool.Set("c", 5);
    EXPECT_EQ(modified.Count(), 0);
    // Going from no entry to an entry of zero counts as a change.
    pool.Set("x", 0);
    EXPECT_TRUE(pool.ContainsKey("x"));
    EXPECT_EQ(modified.Count(), 1);
    EXPECT_EQ(pool.Get("c"), 5);
}

TEST(ResourcePoolTest, PerKeyAdditionClampsAtZeroSilently) {
    ResourcePool pool{{"c", 30}};
    const ModifiedCounter modified(pool);
    // 30 - 50 stops at 0 instead of reaching -20. A missing key starts from 0, so -5 also ends at
    // 0, yet the key is created. Unlike Set, this path raises no announcement.
    pool.Add("c", -50);
    pool.Add("x", -5);
    EXPECT_EQ(pool.Get("c"), 0);
    EXPECT_TRUE(pool.ContainsKey("x"));
    EXPECT_EQ(modified.Count(), 0);
}

TEST(ResourcePoolTest, WholePoolArithmeticAnnouncesOnceAndSkipsNeutralOperands) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*apply)(ResourcePool&);
        int coins;
        int announcements;
    };
    // Each row gives the amount of "c" after starting from 30, and how often the pool announced.
    // Division drops the remainder: 30 / 4 gives 7. Given a pool, Assign, Min and Max announce
    // more than once: two changed keys in the Max row make 3, one changed key in the Assign and
    // Min rows makes 2.
    const Case cases[] = {
        {"add zero", [](ResourcePool& p) { p.Add(ResourcePool{{"c", 0}}); }, 30, 0},
        {"add five", [](ResourcePool& p) { p.Add(ResourcePool{{"c", 5}}); }, 35, 1},
        {"subtract too much", [](ResourcePool& p) { p.Substract(ResourcePool{{"c", 50}}); }, 0, 1},
        {"multiply by unit", [](ResourcePool& p) { p.Multiply(ResourcePool{{"c", 1}}); }, 30, 0},
        {"multiply", [](ResourcePool& p) { p.Multiply(3); }, 90, 1},
        {"divide", [](ResourcePool& p) { p.Divide(ResourcePool{{"c", 4}}); }, 7, 1},
        {"divide by one", [](ResourcePool& p) { p.Divide(1); }, 30, 0},
        {"assign", [](ResourcePool& p) { p.Assign(ResourcePool{{"c", 7}}); }, 7, 2},
        {"assign the same", [](ResourcePool& p) { p.Assign(ResourcePool{{"c", 30}}); }, 30, 0},
        {"min", [](ResourcePool& p) { p.Min(10); }, 10, 1},
        {"max of a pool", [](ResourcePool& p) { p.Max(ResourcePool{{"c", 40}, {"s", 2}}); }, 40, 3},
        {"add to every key", [](ResourcePool& p) { p.Add(5); }, 35, 1},
        {"add nothing to every key", [](ResourcePool& p) { p.Add(0); }, 30, 0},
        {"subtract from every key", [](ResourcePool& p) { p.Substract(40); }, 0, 1},
        {"subtract nothing from every key", [](ResourcePool& p) { p.Substract(0); }, 30, 0},
        {"assign every key", [](ResourcePool& p) { p.Assign(12); }, 12, 1},
        {"assign every key the same", [](ResourcePool& p) { p.Assign(30); }, 30, 0},
        {"max of a number", [](ResourcePool& p) { p.Max(50); }, 50, 1},
        {"max below every amount", [](ResourcePool& p) { p.Max(10); }, 30, 0},
        {"min of a pool", [](ResourcePool& p) { p.Min(ResourcePool{{"c", 20}}); }, 20, 2},
        {"multiply one key, unclamped and unannounced", [](ResourcePool& p) { p.Multiply("c", 2); }, 60, 0},
        {"multiply a key that is not there", [](ResourcePool& p) { p.Multiply("s", 2); }, 30, 0},
    };
    for (const Case& test : cases) {
        // A fresh pool and counter for each row keep amounts and tallies from carrying over.
        ResourcePool pool{{"c", 30}};
        const ModifiedCounter modified(pool);
        test.apply(pool);
        EXPECT_EQ(pool.Get("c"), test.coins) << test.name;
        EXPECT_EQ(modified.Count(), test.announcements) << test.name;
    }
}

TEST(ResourcePoolTest, DividingByZeroThrowsAndChangesNothing) {
    ResourcePool pool{{"c", 30}, {"s", 4}};
    EXPECT_THROW(pool.Divide(0), ResourceException);
    // The valid divisor for "s" comes before the zero for "c". Dividing entry by entry until the
    // zero turned up would leave "s" at 2, so the 4 expected below shows that nothing is applied
    // when any divisor is zero.
    EXPECT_THROW(pool.Divide(ResourcePool{{"s", 2}, {"c", 0}}), ResourceException);
    EXPECT_EQ(pool.Get("c"), 30);
    EXPECT_EQ(pool.Get("s"), 4);
    EXPECT_EQ((pool / 3).Get("c"), 10);
}

TEST(ResourcePoolTest, SumsSaturateInsteadOfWrapping) {
    ResourcePool pool{{"c", std::numeric_limits<int>::max() - 1}};
    // The true sum is 9 above the largest int. ChangeBy is then tried from the limit itself, as it
    // is a separate way to add.
    pool.Add(ResourcePool{{"c", 10}});
    EXPECT_EQ(pool.Get("c"), std::numeric_limits<int>::max());
    pool.ChangeBy("c", 5);
    EXPECT_EQ(pool.Get("c"), std::numeric_limits<int>::max());
}

TEST(ResourcePoolTest, ZeroAmountsCountAsEmptyButStayUntilCleared) {
    ResourcePool pool{{"c", 0}};
    const ModifiedCounter modified(pool);
    EXPECT_TRUE(pool.IsEmpty());
    EXPECT_EQ(pool.Count(), 0);
    // With only zero amounts held, Clear leaves the entry in place and stays silent.
    pool.Clear();
    EXPECT_TRUE(pool.ContainsKey("c"));
    EXPECT_EQ(modified.Count(), 0);
    EXPECT_EQ(pool.ToString(), "[ResourcePool: c=0]");
}

TEST(ResourcePoolTest, QueriesFollowTheOrderOfFirstAddition) {
    const ResourcePool pool{{"c", 5}, {"s", 5}, {"l", 1}};
    // "c" and "s" tie at 5, and the one added first wins.
    EXPECT_EQ(pool.MaxPair(), (ResourcePool::Entry{"c", 5}));
    EXPECT_EQ(pool.MinPair(), (ResourcePool::Entry{"l", 1}));
    EXPECT_EQ(ResourcePool().MaxPair(), (ResourcePool::Entry{"", 0}));
    EXPECT_EQ(pool.ToString(), "[ResourcePool: c=5, s=5, l=1]");
    EXPECT_EQ(ResourcePool().ToString(), "[ResourcePool]");
}

TEST(ResourcePoolTest, MissingAndCanSubstractSayWhatIsLacking) {
    const ResourcePool held{{"c", 10}};
    // 25 needed less 10 held leaves 15. A need of zero adds no entry to the result.
    EXPECT_EQ(ResourcePool::Missing(held, ResourcePool{{"c", 25}, {"s", 0}}).ToString(), "[ResourcePool: c=15]");
    EXPECT_TRUE(ResourcePool::Missing(held, ResourcePool()).IsEmpty());
    EXPECT_TRUE(held.CanSubstract(ResourcePool()));
    EXPECT_FALSE(ResourcePool().CanSubstract(ResourcePool{{"c", 1}}));

    const ResourcePool two{{"c", 10}, {"s", 3}};
    // The number is compared with each amount: 10 and 3 both cover 3, but 3 does not cover 4.
    EXPECT_TRUE(two.CanSubstract(3));
    EXPECT_FALSE(two.CanSubstract(4)) << "every amount must cover it";
    // With no amounts there is none to fall short, so any number passes; a pool that asks for a
    // key not held is refused, as above.
    EXPECT_TRUE(ResourcePool().CanSubstract(100));
}

TEST(ResourcePoolTest, ACopyStartsWithTheSameSubscribersButIsAnotherPool) {
    ResourcePool pool{{"c", 1}};
    const ModifiedCounter modified(pool);
    // The sum is made in a copy that keeps the subscription, so adding to the copy raises the
    // tally to 1 while the left operand still holds 1.
    const ResourcePool sum = pool + ResourcePool{{"c", 2}};
    EXPECT_EQ(sum.Get("c"), 3);
    EXPECT_EQ(pool.Get("c"), 1);
    EXPECT_EQ(modified.Count(), 1);
}

TEST(ResourcePoolTest, RefillingKeepsTheSubscribersOfThePool) {
    ResourcePool pool{{"c", 1}};
    const ModifiedCounter modified(pool);
    // Swapping the whole contents is announced once, though one key goes and another arrives.
    pool.Refill(ResourcePool{{"l", 4}});
    EXPECT_FALSE(pool.ContainsKey("c"));
    EXPECT_EQ(pool.Get("l"), 4);
    EXPECT_EQ(modified.Count(), 1);
}

TEST(ResourcePoolTest, KeysAreClassifiedExactlyAndTheCombinatorsLeaveTheirOperandAlone) {
    for (const char* key : {"c", "l", "s", "f"}) {
        EXPECT_TRUE(ResourcePool::IsResource(key) && !ResourcePool::IsBooster(key)) << key;
    }
    for (const char* key : {"h", "d", "b", "a", "bm", "ap", "r"}) {
        EXPECT_TRUE(ResourcePool::IsBooster(key) && !ResourcePool::IsResource(key)) << key;
    }
    EXPECT_TRUE(ResourcePool::IsSemidurable("sd"));
    // Matching is case-sensitive, and "s" is not taken for "sd".
    EXPECT_FALSE(ResourcePool::IsResource("C") || ResourcePool::IsBooster("AP") || ResourcePool::IsSemidurable("s"));

    const ResourcePool pool{{"c", 5}, {"s", 9}};
    EXPECT_EQ(ResourcePool::Min(pool, 6).ToString(), "[ResourcePool: c=5, s=6]");
    // A key found only in the second pool joins the result, after the first pool's keys.
    EXPECT_EQ(ResourcePool::Max(pool, ResourcePool{{"c", 7}, {"h", 1}}).ToString(), "[ResourcePool: c=7, s=9, h=1]");
    EXPECT_EQ((pool - 6).ToString(), "[ResourcePool: c=0, s=3]");
    // A key without a factor keeps its amount, and a factor without a key adds nothing: "c" stays
    // 5, "l" does not appear, and "s" becomes 9 * 2 = 18.
    EXPECT_EQ((pool * ResourcePool{{"s", 2}, {"l", 3}}).ToString(), "[ResourcePool: c=5, s=18]");
    EXPECT_EQ(pool.ToString(), "[ResourcePool: c=5, s=9]");
    EXPECT_EQ((ResourcePool{{"c", 3}, {"s", 1}, {"l", 1}}.MinPair()), (ResourcePool::Entry{"s", 1}));
}

TEST(ResourcePoolParserTest, ReadsAndWritesTheAttributeForm) {
    ResourcePoolParser parser;
    const Ref<ResourcePool> pool = parser.Parse(AttrDic::Of({{"c", 150}, {"h", 2}, {"s", 0}}));
    EXPECT_EQ(pool->ToString(), "[ResourcePool: c=150, h=2, s=0]");
    // The zero entry survives the round trip, so writing does not drop empty amounts.
    EXPECT_EQ(parser.Serialize(pool)->ToString(), AttrDic::Of({{"c", 150}, {"h", 2}, {"s", 0}})->ToString());
    EXPECT_THROW(parser.Parse(AttrDic::Of({{"c", -2}})), ResourceException);
}

TEST(ResourceTypesParserTest, RefusesARepeatedId) {
    using Tessaro::Attributes::AttrList;
    const auto row = [](const char* id) { return AttrDic::Of({{"id", id}, {"default_hud", true}}); };
    const ResourceTypeTable types = ResourceTypesParser().Parse(AttrList::Of({row("c"), row("l")}));
    ASSERT_EQ(types.size(), 2u);
    // Fields absent from the row, here the name and store id, print as blanks instead of making
    // the parse fail.
    EXPECT_EQ(types.At("c")->ToString(), "[ResourceType Id=c, Name= StoreId= ShowOnHUD=True]");
    EXPECT_THROW(ResourceTypesParser().Parse(AttrList::Of({row("c"), row("c")})), ArgumentException);

    // The table is const but its entries can still be changed through At, and Serialize sees the
    // change.
    types.At("l")->ImageResource = "heart";
    const auto written = ResourceTypesParser().Serialize(types)->AsDic();
    EXPECT_EQ(written->Keys(), (std::vector<std::string>{"c", "l"}));
    EXPECT_EQ(written->Get("l")->AsDic()->Keys(),
              (std::vector<std::string>{"id", "name", "store_id", "default_hud", "image_resource"}));
    // Parse accepts the dictionary keyed by id that Serialize writes as well as the list of rows
    // used above.
    const ResourceTypeTable read = ResourceTypesParser().Parse(written);
    EXPECT_EQ(read.At("l")->ImageResource, "heart");
    EXPECT_TRUE(read.At("l")->DefaultHUD);
}

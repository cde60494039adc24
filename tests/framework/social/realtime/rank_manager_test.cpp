/*
 * Pins down the rules for member ranks and alliance access types, calling the default managers
 * directly with no connection or fixture. Ranks run from 0, the leader, through 1 to 2, so a lower
 * number is a higher rank. Values outside the table raise exceptions that carry the bad value, and
 * several tests use that to show which argument is checked first.
 */
#include "framework/social/realtime/alliances/rank_manager.h"

#include <gtest/gtest.h>

using namespace Tessaro::SocialFramework;

namespace {

// Returns the rank carried by the exception, or -100 if none was thrown. The marker cannot be -1,
// because that is one of the bad ranks tested.
template <class F>
int ThrownRank(F f) {
    try {
        f();
    } catch (const InvalidRankException& e) {
        return e.Rank;
    }
    return -100;
}

} // namespace

TEST(RankManagerTest, LeadersChangeAnythingCoLeadersStayClearOfTheLeaderAndSoldiersNothing) {
    const DefaultRankManager ranks;
    struct Case {
        int own, from, to;
        bool allowed;
    };
    // For rank 1, neither the old nor the new rank may be 0: 2 to 1 is allowed, while 1 to 0 and 0
    // to 1 are refused. Rank 2 is refused even when nothing would change.
    for (const Case c : {Case{0, 0, 2, true}, Case{0, 2, 0, true}, Case{1, 2, 1, true}, Case{1, 1, 0, false},
                         Case{1, 0, 1, false}, Case{2, 2, 2, false}, Case{2, 2, 1, false}}) {
        EXPECT_EQ(ranks.CanChangeRank(c.own, c.from, c.to), c.allowed) << c.own << c.from << c.to;
    }
}

TEST(RankManagerTest, ARankOutsideTheTableThrowsWithTheFirstBadValueInTheOrderChecked) {
    const DefaultRankManager ranks;
    EXPECT_EQ(ThrownRank([&] { ranks.CanChangeRank(3, 7, 9); }), 3);
    EXPECT_EQ(ThrownRank([&] { ranks.CanChangeRank(0, 7, 9); }), 7);
    // IsPromotion checks the new rank first and reports 9, while GetRankChangeMessageTid checks
    // the old one first and reports 5.
    EXPECT_EQ(ThrownRank([&] { ranks.IsPromotion(5, 9); }), 9);
    EXPECT_EQ(ThrownRank([&] { ranks.GetRankChangeMessageTid(5, 9); }), 5);
    EXPECT_EQ(ThrownRank([&] { ranks.GetDemotionRank(-1); }), -1);
    EXPECT_EQ(ThrownRank([&] { ranks.GetRankNameTid(3); }), 3);
    EXPECT_EQ(ThrownRank([&] { ranks.HasPermission(7, RankPermission::EditAlliance); }), 7);
    // An unknown permission returns false before the rank is looked at, so the bad rank 7 does not
    // throw here.
    EXPECT_FALSE(ranks.HasPermission(7, static_cast<RankPermission>(5)));
    EXPECT_FALSE(ranks.Exists(-1));
    try {
        ranks.GetRankNameTid(4);
        FAIL();
    } catch (const InvalidRankException& e) {
        EXPECT_STREQ(e.what(), "Invalid member Rank 4");
    }
}

TEST(RankManagerTest, PromotionsDemotionsAndTheirChatKeys) {
    const DefaultRankManager ranks;
    EXPECT_EQ(ranks.GetPromotionRank(2), 1);
    // Promotion and demotion stop at the ends of the table: 0 stays 0 and 2 stays 2.
    EXPECT_EQ(ranks.GetPromotionRank(0), 0);
    EXPECT_EQ(ranks.GetDemotionRank(1), 2);
    EXPECT_EQ(ranks.GetDemotionRank(2), 2);
    EXPECT_EQ(ranks.GetRankChangeMessageTid(2, 1), "socialFramework.ChatPlayerPromoted");
    EXPECT_EQ(ranks.GetRankChangeMessageTid(0, 1), "socialFramework.ChatPlayerDemoted");
    // An unchanged rank has no chat message, so the key is empty.
    EXPECT_EQ(ranks.GetRankChangeMessageTid(2, 2), "");
    EXPECT_EQ(ranks.GetRankNameTid(1), "socialFramework.AlliancesColead");
    EXPECT_TRUE(ranks.HasPermission(1, RankPermission::ManageCandidates));
    EXPECT_FALSE(ranks.HasPermission(2, RankPermission::EditAlliance));
}

TEST(AccessTypeManagerTest, OnlyOpenAlliancesArePublicAndOnlyByRequestOnesTakeCandidates) {
    const DefaultAccessTypeManager types;
    EXPECT_TRUE(types.IsPublic(0));
    EXPECT_FALSE(types.IsPublic(1));
    EXPECT_TRUE(types.AcceptsCandidates(1));
    EXPECT_FALSE(types.AcceptsCandidates(2));
    // Exists answers false for an unknown type, whereas IsPublic throws for the same value.
    EXPECT_FALSE(types.Exists(3));
    try {
        types.IsPublic(3);
        FAIL();
    } catch (const InvalidAccessTypeException& e) {
        EXPECT_EQ(e.AccessType, 3);
        EXPECT_STREQ(e.what(), "Invalid access type 3");
    }
}

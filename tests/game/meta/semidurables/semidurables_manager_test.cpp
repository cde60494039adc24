/*
 * Grants timed items through the manager and checks when they end, what the listeners hear and
 * what the tracker records. The fixture builds a hub and subscribes to the start and finish
 * events, which it collects as lines in one list, so that their order can be compared. Time moves
 * only where a test skips the wall clock or writes an item's end, and items are removed only when
 * a test calls Tick. Some tests change the configured kind in place, and later grants in that test
 * follow the new values.
 */
#include "engine/core/time.h"
#include "framework/core/time/time_utils.h"
#include "game/meta/model/player_model.h"
#include "game/meta/semidurables/semidurables_manager.h"

#include "../hub/hub_fixture.h"

#include <gmock/gmock.h>

using namespace Velder;
using Tessaro::Utils::TimeUtils::Timestamp;
using testing::ElementsAre;

namespace {

/// The shipped kinds: 1 makes lives unlimited for 3600 seconds, 2 the hammer free for 1800; no end lies more than
/// 86400 seconds ahead after an extension.
class SemidurablesManagerTest : public Testing::RecordedHubTest {
protected:
    // The manager is taken from the hub here, so hub has to stay declared before items: members
    // are initialised in the order of their declaration.
    SemidurablesManagerTest() : hub(RecordedHub("{}")), items(hub->SemidurablesManager) {
        // Emptied so that the tests count only operations from their own grants.
        tracker->ResourceOperations.clear();
        items->OnSemidurableItemStarted.Add(&owner,
                                            [this](const std::string& key) { notes.push_back("started " + key); });
        items->OnSemidurableItemFinished.Add(&owner,
                                             [this](const std::string& key) { notes.push_back("finished " + key); });
    }

    // The ends expected below are worked out from these two numbers. If the shipped table changes,
    // the tests stop here and not at a sum that no longer adds up.
    void SetUp() override {
        ASSERT_EQ(Lives()->CooldownSemidurable, 3600);
        ASSERT_EQ(Lives()->MaxCapCooldown, 86400);
    }

    Ref<SemidurableItemTypeModel> Lives() const { return items->GetSemidurableItemType(1); }
    // Seconds left until the item ends. For an item that is not held the stored end is 0, so the
    // result is far below zero.
    std::int64_t EndFromNow(const std::string& key) const {
        return items->GetTimestampSemidurableByResource(key) - Timestamp();
    }
    // Update is reached through the private manager type, which lets a test decide when ended
    // items are cleared.
    void Tick() const { items.As<PrivateSemidurableManager>()->Update(); }

    const Ref<PlayerManager> hub;
    const Ref<SemidurablesManager> items;
    Object owner;
    std::vector<std::string> notes;
};

TEST_F(SemidurablesManagerTest, AGrantStartsAnItemAndFurtherGrantsExtendItUpToTheCap) {
    EXPECT_EQ(items->GetTimestampSemidurableByResource("l"), 0);
    items->ReceiveSemidurableItem(1, "Shop", "Pack");
    EXPECT_EQ(EndFromNow("l"), 3600);
    EXPECT_TRUE(items->IsSemidurableItemActive("l"));

    Time::SkipWallClock(600);
    items->ReceiveSemidurableItem(1, "Shop", "Pack");
    // The new time is added to the old end, not to the present: 3000 seconds were left, and 3600
    // more make 6600.
    EXPECT_EQ(EndFromNow("l"), 7200 - 600);

    struct Case {
        std::int64_t left;
        std::int64_t leftAfter;
    };
    // Near the cap the end goes to the cap; beyond it a grant changes nothing, and is still reported.
    for (const Case& test : {Case{85'000, 86'400}, Case{90'000, 90'000}, Case{80'000, 83'600}}) {
        // With 80,000 left, 3600 more fit and give 83,600. With 85,000 they would give 88,600, so
        // the end stops at 86,400.
        items->GetSemidurableItemModelByResource("l")->TimestampFinish = Timestamp() + test.left;
        items->ReceiveSemidurableItem(1, "Shop", "Pack");
        EXPECT_EQ(EndFromNow("l"), test.leftAfter) << test.left;
    }

    // Two grants before the loop and three in it, the one that added no time among them.
    ASSERT_EQ(tracker->ResourceOperations.size(), 5u);
    for (const auto& record : tracker->ResourceOperations) {
        EXPECT_EQ(record.Amount, 0);
        EXPECT_EQ(record.Category, "Shop");
        EXPECT_EQ(record.Subcategory, "Pack");
        // The id joins the item's key and its configured duration, not the time that was really
        // added.
        EXPECT_EQ(record.AdditionalData->Get("booster")->AsDic()->GetValue("id")->ToString(), "l_3600");
    }
    // An extension is announced as a start too, so listeners must cope with hearing it again for a
    // running item.
    EXPECT_EQ(notes, std::vector<std::string>(5, "started l"));
}

TEST_F(SemidurablesManagerTest, WithoutACapARunningItemIsNotExtended) {
    // A cap of zero means no extension at all, not one without limit.
    Lives()->MaxCapCooldown = 0;
    items->ReceiveSemidurableItem(1, "Shop", "");
    EXPECT_EQ(EndFromNow("l"), 3600);
    items->ReceiveSemidurableItem(1, "Shop", "");
    EXPECT_EQ(EndFromNow("l"), 3600);
}

TEST_F(SemidurablesManagerTest, AnExtensionReachesACapTooLongToCountInSinglePrecision) {
    constexpr std::int64_t Cap = 16'777'218;
    Lives()->MaxCapCooldown = Cap;
    Lives()->CooldownSemidurable = Cap + 2;
    items->ReceiveSemidurableItem(1, "Shop", "");
    // One second left makes the extension Cap - 1 = 16,777,217, the first whole number that single
    // precision cannot hold. Rounded to 16,777,216, it would put the end one second short of the
    // cap.
    items->GetSemidurableItemModelByResource("l")->TimestampFinish = Timestamp() + 1;

    items->ReceiveSemidurableItem(1, "Shop", "");

    EXPECT_EQ(EndFromNow("l"), Cap);
}

TEST_F(SemidurablesManagerTest, ItemsEndAtTheFirstTickAtTheirEndInTheirOrder) {
    items->ReceiveSemidurableItem(2, "Mission", "");
    items->ReceiveSemidurableItem(1, "Mission", "");
    notes.clear();
    Time::SkipWallClock(1800);
    // Until the tick removes it, an item that has ended still counts as held.
    EXPECT_TRUE(items->IsSemidurableItemActive("h"));
    // Exactly at its end an item no longer counts as enabled; the end itself is not part of its
    // time.
    EXPECT_FALSE(items->GetSemidurableItemModelByResource("h")->IsSemidurableEnabled());
    // Moved to the present so that both items run out in the same tick, and the notes show the
    // order in which they are handled.
    items->GetSemidurableItemModelByResource("l")->TimestampFinish = Timestamp();

    Tick();
    // The second tick must find nothing to do: a finish that was reported twice would add a third
    // note.
    Tick();

    EXPECT_THAT(notes, ElementsAre("finished h", "finished l"));
    EXPECT_FALSE(items->IsSemidurableItemActive("h"));
    EXPECT_EQ(hub->PlayerModel->SemidurableItemCollection->Count(), 0);
}

TEST_F(SemidurablesManagerTest, AGrantOfAKindThatIsNotConfiguredGrantsNothing) {
    // The error is announced beforehand, as the grant below is meant to log it.
    ExpectLoggedError("not configured");
    items->ReceiveSemidurableItem(99, "Shop", "");
    EXPECT_EQ(hub->PlayerModel->SemidurableItemCollection->Count(), 0);
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(tracker->ResourceOperations.empty());
}

} // namespace

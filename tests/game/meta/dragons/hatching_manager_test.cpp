/*
 * Checks how the hub's hatching manager takes an egg in and gives its dragon out, against a
 * recorded hub whose tracker keeps the events and resource operations sent to it. Open builds the
 * player from a JSON save and subscribes to the collected event, so a test can compare three views
 * of one collection: the model, the dispatched event and the tracked records. The collecting tests
 * open with a finished egg, while the others open with dragon 0 and put their own egg in with
 * StartHatch. Expected amounts and times come from the configuration row of the dragon, not from
 * literals.
 */
#include "../hub/hub_fixture.h"

#include "framework/core/dependency/services.h"
#include "framework/core/time/time_utils.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/hatching/hatching_events.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/semidurables/semidurables_manager.h"
#include "game/meta/text/zarn_text_utils.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Velder;
using Tessaro::ScriptEvents::IEventDispatcher;
using Tessaro::ServerEvents::ResourceOperation;
using Tessaro::Utils::TimeSpan;
namespace TimeUtils = Tessaro::Utils::TimeUtils;

namespace {

// The save written by Open lists dragons 1 and 2, so an egg of 1 is a duplicate and an egg of 7 is
// a new dragon.
constexpr int kOwned = 1;
constexpr int kNew = 7;

/// A keeper of the fire and water dragons whose hatchery holds a hatched egg of `egg`.
class HatchingManagerTest : public Testing::RecordedHubTest {
protected:
    // The finish time lies five seconds in the past, so an egg of a known dragon is ready to
    // collect without any waiting.
    void Open(int egg) {
        hub = RecordedHub(R"({"resources": {"c": 500}, "core_islands": [1],
            "dragons": [{"id": 1, "level": 2, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
            "hatching": {"dragonHatchingId": )" +
                          std::to_string(egg) + R"(, "hatchingFinishTimestamp": )" +
                          std::to_string(TimeUtils::Timestamp() - 5) + "}}");
        Tessaro::Dependency::Services::Resolve<IEventDispatcher>()->AddListener<HatchingCollectedEvent>(
            {&owner, [this](const HatchingCollectedEvent& event) {
                 collected.push_back(event.DragonHatchedId);
                 // Ownership is sampled inside the listener, because once CollectEgg has returned
                 // the dragon is in the model and the order of the two can no longer be told.
                 ownedWhenCollected =
                     static_cast<bool>(hub->PlayerModel->Dragons->GetDragonById(event.DragonHatchedId));
             }});
    }

    // Records begin with the event's name and a space. Matching the space too keeps a longer name
    // with the same beginning out of the result.
    std::vector<std::string> Tracked(const std::string& name) const {
        std::vector<std::string> found;
        std::ranges::copy_if(tracker->Events, std::back_inserter(found),
                             [&](const std::string& event) { return event.starts_with(name + " "); });
        return found;
    }

    // The row is the one the hub itself reads, so a test that writes to it changes what the
    // manager grants afterwards.
    Ref<DragonTypeModel> Row(int id) const {
        return Ref<ConfigModel>(hub->ConfigModel)->Dragons->GetDragonTypeById(id);
    }

    Ref<PlayerManager> hub;
    Object owner;
    std::vector<int> collected;
    // Starts as true so that the check for false also fails when the listener never ran.
    bool ownedWhenCollected = true;
};

TEST_F(HatchingManagerTest, AnEggOfAnOwnedDragonPaysItsDuplicateCoinsAndAddsNoDragon) {
    Open(kOwned);
    RunFrames(2);
    ASSERT_EQ(hub->HatchingManager->HatchingState(), HatchingModel::HatchingStateEnum::PENDING_TO_COLLECT);
    // Coins and dragons are counted just before collecting, so the checks below measure the change
    // and do not depend on what opening the hub did to the balance.
    const int coins = hub->CoinsManager->CoinsAmount();
    const int dragons = hub->PlayerModel->Dragons->Count();

    // The result tells a duplicate from a new dragon, not success from failure: true here, false
    // for the new dragon in the next test, though both eggs are collected.
    EXPECT_TRUE(hub->HatchingManager->CollectEgg());
    EXPECT_EQ(hub->CoinsManager->CoinsAmount(), coins + Row(kOwned)->DuplicatedCoins);
    EXPECT_GT(Row(kOwned)->DuplicatedCoins, 0);
    EXPECT_EQ(hub->PlayerModel->Dragons->Count(), dragons);
    // Level 2 is the level in the save, so the duplicate neither raises nor resets the dragon
    // already owned.
    EXPECT_EQ(hub->PlayerModel->Dragons->GetDragonById(kOwned)->Level(), 2);
    EXPECT_EQ(hub->HatchingManager->HatchingState(), HatchingModel::HatchingStateEnum::EMPTY);
    EXPECT_EQ(collected, std::vector<int>{kOwned});
    // The operation is looked up by its category, and the assertion below must come before the
    // iterator is used. The subcategory is the dragon's id as text.
    const auto paid = std::ranges::find(tracker->ResourceOperations, "DuplicatedDragon", &ResourceOperation::Category);
    ASSERT_NE(paid, tracker->ResourceOperations.end());
    EXPECT_EQ(paid->Subcategory, "1");
    const std::vector<std::string> ends = Tracked("hatching.end");
    ASSERT_EQ(ends.size(), 1U);
    EXPECT_NE(ends[0].find(R"("is_duplicate":true)"), std::string::npos) << ends[0];
    EXPECT_TRUE(Tracked("dragon.obtain").empty());
}

TEST_F(HatchingManagerTest, AnEggOfANewDragonAddsItAtLevelOneWithItsNameAndItsFirstTimedItemAfterTheEvent) {
    Open(kNew);
    RunFrames(2);
    // Only the first timed item of the row is granted.
    Row(kNew)->SemidurableRewardsIds = {2, 1};
    const int coins = hub->CoinsManager->CoinsAmount();

    EXPECT_FALSE(hub->HatchingManager->CollectEgg());
    EXPECT_EQ(collected, std::vector<int>{kNew});
    EXPECT_FALSE(ownedWhenCollected) << "the event comes before the dragon is added";
    const Ref<DragonModel> dragon = hub->PlayerModel->Dragons->GetDragonById(kNew);
    ASSERT_TRUE(dragon);
    EXPECT_EQ(dragon->Level(), 1);
    EXPECT_EQ(dragon->DragonName, ZarnTextUtils::GetDefaultDragonName(Row(kNew)));
    // A new dragon pays no duplicate coins, so the balance stays exactly as it was.
    EXPECT_EQ(hub->CoinsManager->CoinsAmount(), coins);
    const auto granted = std::ranges::find(tracker->ResourceOperations, "NewDragon", &ResourceOperation::Category);
    ASSERT_NE(granted, tracker->ResourceOperations.end());
    EXPECT_EQ(granted->Subcategory, "7");
    // The row holds two timed items, so a count of one shows that the second was not granted as
    // well.
    EXPECT_EQ(std::ranges::count(tracker->ResourceOperations, "NewDragon", &ResourceOperation::Category), 1);
    // Listing 2 before 1 tells the first item in the row from the one with the lowest id: "h"
    // becomes active and "l" does not.
    EXPECT_TRUE(hub->SemidurablesManager->IsSemidurableItemActive("h"));
    EXPECT_FALSE(hub->SemidurablesManager->IsSemidurableItemActive("l"));
    ASSERT_EQ(Tracked("hatching.end").size(), 1U);
    EXPECT_NE(Tracked("hatching.end")[0].find(R"("is_duplicate":false)"), std::string::npos);
    ASSERT_EQ(Tracked("dragon.obtain").size(), 1U);
    EXPECT_NE(Tracked("dragon.obtain")[0].find(R"("category":"Hatching")"), std::string::npos);
}

TEST_F(HatchingManagerTest, AnEggPutInQuietlyIsAnnouncedOnlyWhenAskedAndKeepsTheBreedingItTakes) {
    Open(0);
    std::vector<int> started;
    Tessaro::Dependency::Services::Resolve<IEventDispatcher>()->AddListener<HatchingStartedEvent>(
        {&owner, [&](const HatchingStartedEvent& event) { started.push_back(event.DragonHatchedId); }});
    // The badge is marked as shown first, so that the quiet start can be seen to leave the mark
    // alone and the refresh to clear it.
    hub->HatchingManager->BatchShown();
    hub->HatchingManager->StartHatch(kNew, false);
    // Kept for the comparison further down: the second start has to find this id and leave it
    // unchanged.
    const std::string breeding = hub->PlayerModel->BreedingGUID;
    EXPECT_FALSE(breeding.empty());
    EXPECT_EQ(hub->HatchingManager->HatchingState(), HatchingModel::HatchingStateEnum::HATCHING);
    EXPECT_EQ(hub->HatchingManager->TimestampHatchingFinish(), TimeUtils::Timestamp() + Row(kNew)->HatchingTime);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(hub->HatchingManager->BadgeHasBeenShown());

    // The refresh delivers the announcement that the quiet start held back, and makes the badge
    // due again.
    hub->HatchingManager->RefreshHatching();
    EXPECT_EQ(started, std::vector<int>{kNew});
    EXPECT_FALSE(hub->HatchingManager->BadgeHasBeenShown());
    hub->HatchingManager->StartHatch(kOwned, true);
    EXPECT_EQ(started, (std::vector<int>{kNew, kOwned})) << "an egg put in with the UI asked for is announced at once";
    EXPECT_EQ(hub->PlayerModel->BreedingGUID, breeding);
    // Tracking does not wait for the announcement: the quiet start has its record as well, and
    // that record carries the breeding id.
    ASSERT_EQ(Tracked("hatching.start").size(), 2U);
    EXPECT_NE(Tracked("hatching.start")[0].find(breeding), std::string::npos) << Tracked("hatching.start")[0];
}

// The egg hatches over a wait that the clock jumps: the end is tracked with the seconds since the egg went in.
TEST_F(HatchingManagerTest, AnEggsEndIsTrackedWithTheSecondsSinceItWentIn) {
    Open(0);
    hub->HatchingManager->StartHatch(kOwned, true);
    // The wait runs 30 seconds past the hatching time, so the tracked time can be told from the
    // configured one. With a hatching time of 60, the record must say 90.
    const int wait = Row(kOwned)->HatchingTime + 30;
    TimeUtils::SetOffset(TimeUtils::Offset() + TimeSpan::FromSeconds(wait));
    RunFrames(2);
    // The result goes into a variable instead of an assertion, because a failed assertion leaves
    // the test at once and the shifted clock would carry over to later tests. The egg is collected
    // only if it is ready.
    const bool collected =
        hub->HatchingManager->HatchingState() == HatchingModel::HatchingStateEnum::PENDING_TO_COLLECT &&
        hub->HatchingManager->CollectEgg();
    TimeUtils::SetOffset(TimeUtils::Offset() - TimeSpan::FromSeconds(wait));
    ASSERT_TRUE(collected);
    ASSERT_EQ(Tracked("hatching.end").size(), 1U);
    const std::string end = Tracked("hatching.end")[0];
    // The real clock may pass into the next second between the start and the collection, so one
    // second more is accepted. The closing brace keeps a wait of 90 from matching 901.
    EXPECT_TRUE(end.find("\"time\":" + std::to_string(wait) + "}") != std::string::npos ||
                end.find("\"time\":" + std::to_string(wait + 1) + "}") != std::string::npos)
        << end;
}

} // namespace

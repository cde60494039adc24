/*
 * Checks how lives are lost, restored over time and refilled, and what is reported to the tracker
 * for each change. The number of lives sits in the player's resource pool, while the model holds
 * the timestamp at which the next life is due. Update turns elapsed time into lives, and
 * FinishLevelFailed takes one away and may start the clock. Open sets the stock for each scenario,
 * and the tests then place the timestamp relative to now.
 */
#include "engine/core/time.h"
#include "framework/core/time/time_utils.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/lives/lives_manager.h"
#include "game/meta/lives/lives_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/semidurables/semidurables_manager.h"

#include "../hub/hub_fixture.h"

#include <gmock/gmock.h>

using namespace Velder;
using Tessaro::ServerEvents::ResourceOperation;
using Tessaro::Utils::TimeUtils::Timestamp;

namespace {

/// The shipped rules: five lives at most, one back every 1800 seconds.
class LivesManagerTest : public Testing::RecordedHubTest {
protected:
    LivesManagerTest() : hub(RecordedHub(R"({"level": 7, "resources": {"l": 5}})")), model(hub->PlayerModel->Lives) {}

    void SetUp() override {
        // The expected numbers below are worked out from these two values, so a changed
        // configuration stops the test here instead of failing in the arithmetic.
        ASSERT_EQ(model->LivesTypeModel->MaxLives, 5);
        ASSERT_EQ(model->LivesTypeModel->LivesCooldown, Cooldown);
    }

    void Open(int lives) {
        hub->PlayerModel->Resources->Set(ResourcePool::kLiveResource, lives);
        // Drops whatever was recorded so far, so that the counts in a test cover only its own
        // actions.
        tracker->ResourceOperations.clear();
    }

    int Lives() const { return hub->LivesManager->LivesAmount(); }
    // Negative when the next life is already overdue.
    std::int64_t NextLifeFromNow() const { return model->TimeStampNextLive - Timestamp(); }

    static constexpr std::int64_t Cooldown = 1800;
    const Ref<PlayerManager> hub;
    const Ref<LivesModel> model;
};

TEST_F(LivesManagerTest, LivesComeBackOneACooldownAndTheClockKeepsItsPhase) {
    struct Case {
        int lives;
        std::int64_t dueAgo;
        int livesAfter;
        int reported;
        /// Where the next life stands afterwards, from now.
        std::int64_t nextLife;
    };
    // A life is due at the timestamp and another after each full cooldown. Overdue by 100 gives
    // one life, and the next is due in 1800 - 100 = 1700. Overdue by 4000 gives 1 + 4000 / 1800 =
    // 3 lives, with 400 seconds left over, so the next comes in 1400. Overdue by 9000 gives 1 + 5
    // = 6, though only two fit.
    for (const Case& test : {Case{2, 100, 3, 1, Cooldown - 100}, Case{1, 4000, 4, 3, 1400},
                             // The stock fills up: all the cooldowns elapsed are reported, and the clock stays.
                             Case{3, 9000, 5, 6, -9000}}) {
        SCOPED_TRACE(test.lives);
        Open(test.lives);
        model->TimeStampNextLive = Timestamp() - test.dueAgo;
        int updates = 0;
        Object listener;
        hub->LivesManager->OnUpdateLives.Add(&listener, [&] { ++updates; });

        hub->LivesManager->Update();

        EXPECT_EQ(Lives(), test.livesAfter);
        EXPECT_EQ(NextLifeFromNow(), test.nextLife);
        // One notification per update, however many lives came back.
        EXPECT_EQ(updates, 1);
        ASSERT_EQ(tracker->ResourceOperations.size(), 1u);
        const ResourceOperation& record = tracker->ResourceOperations[0];
        EXPECT_EQ(record.Amount, test.reported);
        EXPECT_EQ(record.Category, "Time");
        // The record carries the stock after the cap, so in the third case it says 5 although the
        // amount says 6.
        EXPECT_EQ(record.AdditionalData->Get("operation")->AsDic()->GetValue("current_amount")->ToInt(),
                  test.livesAfter);
    }
}

TEST_F(LivesManagerTest, AFullStockOrALifeNotYetDueGivesNothing) {
    // Five and six lives are at or above the maximum, so even a long overdue timestamp adds
    // nothing, and the sixth life is not cut away. With two lives the next is still 10 seconds
    // off.
    for (const auto& [lives, nextLife] : {std::pair{5, -100'000}, {6, -100'000}, {2, 10}}) {
        Open(lives);
        model->TimeStampNextLive = Timestamp() + nextLife;
        hub->LivesManager->Update();
        EXPECT_EQ(Lives(), lives);
        EXPECT_TRUE(tracker->ResourceOperations.empty()) << lives;
    }
}

TEST_F(LivesManagerTest, TheFirstLifeLostFromAFullStockStartsTheClock) {
    Open(5);
    hub->PlayerModel->LevelGUID = "attempt";
    hub->LivesManager->StartPlaying();
    EXPECT_TRUE(hub->LivesManager->WasMatch3Started());

    hub->LivesManager->FinishLevelFailed(true);
    EXPECT_EQ(Lives(), 4);
    // The stock was full, so no countdown was running and a whole cooldown starts now.
    EXPECT_EQ(NextLifeFromNow(), Cooldown);
    EXPECT_FALSE(hub->LivesManager->WasMatch3Started());
    Time::SkipWallClock(600);
    hub->LivesManager->FinishLevelFailed(true);
    EXPECT_EQ(Lives(), 3);
    // The second loss leaves the running clock alone: 600 of its 1800 seconds have passed, so 1200
    // remain.
    EXPECT_EQ(NextLifeFromNow(), Cooldown - 600);
    // Two lives are missing: 1200 seconds for the first and a full 1800 for the second, 3000 in
    // all.
    EXPECT_EQ(hub->LivesManager->TimeRemainingToFillLives(), Cooldown - 600 + Cooldown);

    ASSERT_EQ(tracker->ResourceOperations.size(), 2u);
    const ResourceOperation& record = tracker->ResourceOperations[1];
    EXPECT_EQ(record.Amount, -1);
    EXPECT_EQ(record.Category, "LoseLevel");
    // The level the player is on, taken from the fixture's player data, and below it the GUID of
    // the attempt.
    EXPECT_EQ(record.Subcategory, "7");
    EXPECT_EQ(record.ItemId, "attempt");

    // Above the maximum, as after a reward, a loss does not move the clock.
    Open(6);
    model->TimeStampNextLive = Timestamp() - 50;
    hub->LivesManager->FinishLevelFailed(true);
    EXPECT_EQ(Lives(), 5);
    // The stock falls from 6 to 5, which is still full, so the old timestamp stays as it was.
    EXPECT_EQ(NextLifeFromNow(), -50);
}

TEST_F(LivesManagerTest, ALossCostsNothingWhileLivesAreUnlimitedOrWhenNoLifeIsAskedFor) {
    Open(3);
    hub->LivesManager->FinishLevelFailed(false);
    EXPECT_EQ(Lives(), 3);

    hub->SemidurablesManager->ReceiveSemidurableItem(1, "Test", "");
    ASSERT_TRUE(hub->LivesManager->IsSemidurableActive());
    // Cleared again so that the empty check at the end covers only the start and the loss, not the
    // grant of the item.
    tracker->ResourceOperations.clear();
    hub->LivesManager->StartPlaying();
    hub->LivesManager->FinishLevelFailed(true);
    EXPECT_EQ(Lives(), 3);
    EXPECT_FALSE(hub->LivesManager->WasMatch3Started());
    EXPECT_TRUE(tracker->ResourceOperations.empty());
}

TEST_F(LivesManagerTest, ARefillFillsTheStockAndLeavesTheClock) {
    Open(2);
    model->TimeStampNextLive = Timestamp() + 600;
    // Three lives are missing: 600 seconds until the first, then two full cooldowns, 4200 in all.
    EXPECT_EQ(hub->LivesManager->TimeRemainingToFillLives(), 600 + 2 * Cooldown);

    hub->LivesManager->BuyFullfill("Shop", "OutOfLives");

    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(NextLifeFromNow(), 600);
    ASSERT_EQ(tracker->ResourceOperations.size(), 1u);
    // Only the lives actually added are reported, 5 - 2 = 3.
    EXPECT_EQ(tracker->ResourceOperations[0].Amount, 3);
    EXPECT_EQ(tracker->ResourceOperations[0].Category, "Shop");
    EXPECT_EQ(tracker->ResourceOperations[0].Subcategory, "OutOfLives");
}

TEST_F(LivesManagerTest, WithoutALivesConfigurationLivesAreUnlimited) {
    Open(0);
    model->LivesTypeModel = nullptr;
    EXPECT_TRUE(hub->LivesManager->HasLives());
    EXPECT_TRUE(hub->LivesManager->HasMaxLives());
    // The amount shown is a constant and not the stock, which is 0 here. The last check reads the
    // pool directly, because LivesAmount would hide a life taken from it.
    EXPECT_EQ(hub->LivesManager->LivesAmount(), LivesManager::kMaxLives);
    hub->LivesManager->StartPlaying();
    hub->LivesManager->FinishLevelFailed(true);
    EXPECT_FALSE(hub->LivesManager->WasMatch3Started());
    EXPECT_EQ(hub->PlayerModel->Resources->Get(ResourcePool::kLiveResource), 0);
}

} // namespace

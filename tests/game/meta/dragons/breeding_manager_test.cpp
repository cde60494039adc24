/*
 * Takes the breeding slot from start through speed-up to collection and checks its state, the
 * order of the events and what is written to the player's file. Calls change the slot at once, but
 * a breeding that has run out is noticed by a tick, so frames must run between speeding up and
 * collecting. The slot is tied to the hatchery: a ready egg waits while the hatchery is busy, and
 * collecting it starts a hatching. The fixture writes each event as a line of text, so a whole
 * sequence can be compared as one list.
 */
#include "dragon_hub_test.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/files/file_utils.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/meta/dragons/breeding/breeding_calculator.h"
#include "game/meta/dragons/breeding/breeding_manager.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/hatching/hatching_events.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/loading/game_loader.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"

#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Velder;
using Tessaro::ScriptEvents::IEventDispatcher;
using Tessaro::Utils::TimeUtils::Timestamp;
using Stage = BreedingModel::BreedingStateEnum;

namespace {

/// The fire (1), water (2) and nature (3) dragons are owned, with Coral (7, water and fire) and the fire and nature
/// child (8); the nature and water child (9) is not.
constexpr const char* kPlayer = R"({"dragons": [{"id": 1, "level": 3, "feed_step": 0},
    {"id": 2, "level": 3, "feed_step": 0}, {"id": 3, "level": 3, "feed_step": 0},
    {"id": 7, "level": 3, "feed_step": 0}, {"id": 8, "level": 3, "feed_step": 0}], "core_islands": [1, 2]})";

/// The breeding slot of a hub over the shipped configuration, with the dragon game's typed events written down in
/// the order they come.
class BreedingManagerTest : public DragonHubTests::DragonHubTest {
protected:
    // The player is a parameter so that a derived fixture can start from a saved breeding. The
    // listeners are added after the hub is built, so the log holds only what is announced from
    // then on.
    explicit BreedingManagerTest(const std::string& player = kPlayer) {
        hub = Hub(player);
        breeding = hub->BreedingManager;
        const auto dispatcher = Tessaro::Dependency::Services::Resolve<IEventDispatcher>();
        dispatcher->AddListener<BreedingStartedEvent>({&owner, [this](const BreedingStartedEvent& e) {
                                                           log.push_back(fmt::format("start {}", e.DragonBreedId));
                                                       }});
        // The second number is the state the breeding finished into: 3 when the egg can be
        // collected, 2 when it has to wait for the hatchery.
        dispatcher->AddListener<BreedingFinishedEvent>(
            {&owner, [this](const BreedingFinishedEvent& e) {
                 log.push_back(fmt::format("finish {} {}", e.DragonBreedId, static_cast<int>(e.BreedingStateEvent)));
             }});
        dispatcher->AddListener<BreedingCollectEvent>({&owner, [this](const BreedingCollectEvent& e) {
                                                           log.push_back(fmt::format("collect {}", e.DragonBreedId));
                                                       }});
        dispatcher->AddListener<HatchingStartedEvent>({&owner, [this](const HatchingStartedEvent& e) {
                                                           log.push_back(fmt::format("hatch {}", e.DragonHatchedId));
                                                       }});
        dispatcher->AddListener<HatchingFinishedEvent>({&owner, [this](const HatchingFinishedEvent& e) {
                                                            log.push_back(fmt::format("hatched {}", e.DragonHatchedId));
                                                        }});
    }

    Ref<PlayerManager> hub;
    Ref<BreedingManager> breeding;
    Object owner;
    std::vector<std::string> log;
};

TEST_F(BreedingManagerTest, ABreedingAnnouncesItsStartItsFinishOnceAndItsEggMovesToTheHatchery) {
    // Marks the badge as shown first; otherwise the false expected after DoBreeding could simply
    // be the initial value.
    breeding->BatchShown();
    const Ref<DragonTypeModel> child = breeding->DoBreeding(1, 2);
    ASSERT_TRUE(child);
    // Kept for the end of the test, where the hatching must still carry the same id. Its 36
    // characters are the usual length of a GUID with hyphens.
    const std::string uid = hub->PlayerModel->BreedingGUID;
    EXPECT_EQ(uid.size(), 36u);
    EXPECT_EQ(breeding->BreedingState(), Stage::BREEDING);
    EXPECT_FALSE(breeding->BatchHasBeenShown()) << "a new breeding shows its badge";
    EXPECT_EQ(breeding->TimestampBreedingFinish(), Timestamp() + child->BreedingTime);
    EXPECT_EQ(breeding->BreedingParentDragonLeftId(), 1);
    EXPECT_EQ(breeding->BreedingParentDragonRightId(), 2);
    EXPECT_NEAR(breeding->GetPercentageCompleteBreeding(), 0, 1e-3);
    EXPECT_EQ(log, std::vector<std::string>{fmt::format("start {}", child->Id)});

    RunFrames(3);
    // Set again so that the finish, like the start, can be seen to clear it.
    breeding->BatchShown();
    breeding->SpeedUpBreeding();
    EXPECT_EQ(log.size(), 1u) << "the finish is reported by the tick, not by the speed-up";
    RunFrames(3);
    EXPECT_EQ(breeding->BreedingState(), Stage::PENDING_TO_COLLECT);
    EXPECT_FALSE(breeding->BatchHasBeenShown());
    // At least 1 is asked, not exactly 1, because the finish time may already lie in the past when
    // the share is computed.
    EXPECT_GE(breeding->GetPercentageCompleteBreeding(), 1);
    // The egg waits for the hatchery; the hatching's start is announced before the breeding's collection.
    breeding->CollectBreeding();
    EXPECT_EQ(log,
              (std::vector<std::string>{fmt::format("start {}", child->Id), fmt::format("finish {} 3", child->Id),
                                        fmt::format("hatch {}", child->Id), fmt::format("collect {}", child->Id)}));
    EXPECT_TRUE(breeding->IsBreedingEmpty());
    // Collecting resets the child and the finish time to 0 but leaves the parents and the GUID
    // alone.
    EXPECT_EQ(breeding->BreedingDragonId(), 0);
    EXPECT_EQ(breeding->TimestampBreedingFinish(), 0);
    EXPECT_EQ(breeding->BreedingParentDragonLeftId(), 1) << "the parents are remembered for the next breeding";
    EXPECT_EQ(hub->HatchingManager->HatchingState(), HatchingModel::HatchingStateEnum::HATCHING);
    EXPECT_EQ(hub->PlayerModel->BreedingGUID, uid) << "the egg's hatching belongs to the same breeding";
    // Further ticks over the emptied slot must announce nothing, so the log stays at its four
    // lines.
    RunFrames(3);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(BreedingManagerTest, AHatchingAndABreedingEndingInOneFrameAreAnnouncedHatchingFirst) {
    // Occupies the hatchery, so that both a hatching and a breeding are running.
    hub->HatchingManager->StartHatch(2, false);
    const Ref<DragonTypeModel> child = breeding->DoBreeding(1, 3);
    ASSERT_TRUE(child);
    RunFrames(1);
    // Drops the two start lines, which leaves only the announcements of the shared frame.
    log.clear();
    // The breeding is sped up first and still comes second in the log, so the order is set by the
    // tick and not by the order of these calls.
    breeding->SpeedUpBreeding();
    hub->HatchingManager->SpeedUpHatching();
    RunFrames(1);
    // The hatchery still holds the hatched egg, so the new one waits for it.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "hatched 2",
                       fmt::format("finish {} {}", child->Id, static_cast<int>(Stage::BREEDING_WAITING_HATCH_EMPTY))}));
}

TEST_F(BreedingManagerTest, AReadyEggWaitsForABusyHatcheryAndIsReadyWithoutAnotherWordOnceItIsFree) {
    hub->HatchingManager->StartHatch(2, false);
    const Ref<DragonTypeModel> child = breeding->DoBreeding(1, 2);
    ASSERT_TRUE(child);
    RunFrames(1);
    breeding->SpeedUpBreeding();
    RunFrames(2);
    EXPECT_EQ(breeding->BreedingState(), Stage::BREEDING_WAITING_HATCH_EMPTY);
    EXPECT_FALSE(breeding->IsBreedingEmpty());
    EXPECT_EQ(log.back(), fmt::format("finish {} 2", child->Id));

    // Frees the hatchery through the model directly. The waiting egg then becomes collectable at
    // the next tick.
    hub->PlayerModel->Hatching->CollectHatching();
    RunFrames(2);
    EXPECT_EQ(breeding->BreedingState(), Stage::PENDING_TO_COLLECT);
    // The state has moved from waiting to collectable, yet only the first of the two is announced.
    // Counting the finish lines ignores the hatchery's own lines in the log.
    EXPECT_EQ(std::ranges::count_if(log, [](const std::string& line) { return line.starts_with("finish"); }), 1);
}

TEST_F(BreedingManagerTest, AGivenChildNeedsNoCalculatorAndLeavesTheBadgeAsItWas) {
    breeding->FastForwardBreedingAdmin();
    EXPECT_TRUE(breeding->IsBreedingEmpty()) << "an empty slot stays empty";
    breeding->BatchShown();
    // GUID, attempts and badge are noted before the call because a forced breeding treats them
    // differently: it draws a new GUID, but does not count as an attempt and does not touch the
    // badge.
    const std::string before = hub->PlayerModel->BreedingGUID;
    const int attempts = hub->PlayerModel->BreedingAttempts;
    const Ref<DragonTypeModel> wanted = hub->ConfigModel->Dragons->GetDragonTypeById(9);
    breeding->DoForceBreeding(wanted, 3, 2);
    EXPECT_EQ(breeding->BreedingDragonId(), 9);
    EXPECT_EQ(breeding->BreedingParentDragonLeftId(), 3);
    EXPECT_EQ(breeding->TimestampBreedingFinish(), Timestamp() + wanted->BreedingTime);
    EXPECT_TRUE(breeding->BatchHasBeenShown());
    EXPECT_NE(hub->PlayerModel->BreedingGUID, before);
    EXPECT_EQ(hub->PlayerModel->BreedingAttempts, attempts);
    EXPECT_EQ(log, std::vector<std::string>{"start 9"});

    // The administrators' fast-forward leaves ten seconds of a running breeding.
    breeding->FastForwardBreedingAdmin();
    // The finish time is moved, not the state: the slot goes on breeding and would end by the
    // usual tick.
    EXPECT_EQ(breeding->TimestampBreedingFinish(), Timestamp() + 10);
    EXPECT_EQ(breeding->BreedingState(), Stage::BREEDING);
}

TEST_F(BreedingManagerTest, PossibleChildrenListTheOwnedFirstEachGroupInTheCalculatorsOrder) {
    const auto ids = [](const std::vector<Ref<DragonTypeModel>>& types) {
        std::vector<int> list;
        std::ranges::transform(types, std::back_inserter(list), [](const auto& type) { return type->Id; });
        return list;
    };
    // Coral and the nature dragon can give the unowned 9 before the owned 8, then the unowned 18.
    const auto calculator = Make<BreedingCalculator>(hub);
    calculator->GeneratePermutations(7, 3);
    // Fixes the premise of the test. If the configuration gave another order, it would fail here
    // and not in the comparison below.
    ASSERT_EQ(ids(calculator->PossibleDragonOutputsNoLevels), (std::vector<int>{9, 8, 18}));

    // Only 8 is owned, so it moves to the front, while 9 and 18 keep their order from the
    // calculator.
    EXPECT_EQ(ids(breeding->GetPotentialResults(7, 3)), (std::vector<int>{8, 9, 18}));
}

// A game stopped seconds after a step of the breeding or the hatchery finds that step again, long before the next
// automatic save would have kept it.
TEST_F(BreedingManagerTest, EveryStepOfTheSlotAndTheHatcheryIsOnTheDeviceAtOnce) {
    const Ref<GameLoader> loader = hub->GameLoader;
    ASSERT_TRUE(loader);
    // Reads and parses the player's file anew on each call, so a value that has changed only in
    // memory is not found.
    const auto saved = [&](const char* record, const char* key) {
        using namespace Tessaro::Attributes;
        const Ref<AttrDic> player =
            JsonAttrParser().ParseString(Tessaro::IO::FileUtils::ReadAllText(loader->PlayerJsonPath()))->AsDic();
        return player->Get(record)->AsDic()->GetValue(key)->ToInt();
    };
    const Ref<DragonTypeModel> wanted = hub->ConfigModel->Dragons->GetDragonTypeById(9);
    breeding->DoForceBreeding(wanted, 3, 2);
    // No frame runs between the call and this read, so the save has to happen within the call
    // itself. The same holds for each read below.
    EXPECT_EQ(saved("breeding", "dragonBreedingId"), 9);
    RunFrames(1);
    breeding->SpeedUpBreeding();
    // Speeding up stores the present moment as the finish time.
    EXPECT_EQ(saved("breeding", "breedingFinishTimestamp"), Timestamp());
    // The tick must first make the egg collectable, or there would be nothing for CollectBreeding
    // to hand over.
    RunFrames(3);
    breeding->CollectBreeding();
    // One collection changes two records: the child's id leaves the breeding and appears in the
    // hatching. Saving only one of them would lose the egg or double it.
    EXPECT_EQ(saved("breeding", "dragonBreedingId"), 0);
    EXPECT_EQ(saved("hatching", "dragonHatchingId"), 9);
    RunFrames(1);
    hub->HatchingManager->SpeedUpHatching();
    EXPECT_EQ(saved("hatching", "hatchingFinishTimestamp"), Timestamp());
}

// Starts from a player whose saved breeding of dragon 7 ended five seconds ago. The finish time is
// computed when the fixture is built, so it lies in the past whenever the test runs; the doubled
// braces are how fmt writes a single one.
class LoadedBreedingTest : public BreedingManagerTest {
protected:
    LoadedBreedingTest()
        : BreedingManagerTest(fmt::format(R"({{"dragons": [{{"id": 1, "level": 1, "feed_step": 0}},
            {{"id": 2, "level": 1, "feed_step": 0}}], "core_islands": [1],
            "breeding": {{"dragonBreedingId": 7, "breedingFinishTimestamp": {}, "dragonBreedingParentLeftId": 1,
                          "dragonBreedingParentRightId": 2}}}})",
                                          Timestamp() - 5)) {}
};

TEST_F(LoadedBreedingTest, ABreedingThatRanOutWhileTheGameWasClosedIsReadyAndReportsNoFinish) {
    // Gives the tick several chances to announce a finish. The egg becomes collectable without
    // one, so code that waits for the event must also look at the state after loading.
    RunFrames(3);
    EXPECT_EQ(breeding->BreedingState(), Stage::PENDING_TO_COLLECT);
    EXPECT_EQ(breeding->BreedingDragonId(), 7);
    EXPECT_TRUE(log.empty());
}

} // namespace

/*
 * Tests the hub on a fully loaded game: resources and their analytics records, gifts, lives,
 * streaks and attempts, and the reports of won levels kept on the device. Each test gives the
 * player's state as JSON, lets Hub or RecordedHub load it, and calls the PlayerManager or one of
 * its managers. Loading is itself part of what is tested, as it can close a level left open and
 * send records. Tests that look only at later records clear the tracker first, and tests of the
 * saved state read the player's file back from disk.
 */
#include "game/meta/hub/player_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/resolution_container.h"
#include "framework/core/dependency/services.h"
#include "framework/data/attributes/attr_obj_parser.h"
#include "framework/data/files/file_utils.h"
#include "framework/data/json/json_attr_parser.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/economy/currencies/coins_model.h"
#include "game/meta/economy/currencies/food_manager.h"
#include "game/meta/economy/currencies/special_piece.h"
#include "game/meta/economy/popups/store_popup.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/economy/store/extra_moves_manager.h"
#include "game/meta/loading/game_loader.h"
#include "game/meta/model/game_model.h"
#include "game/meta/model/player_model.h"

#include "hub_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Attributes;

using Testing::PlayerManagerTest, Testing::RecordedHubTest;

TEST_F(RecordedHubTest, EachResourceAddedOrRemovedIsRecordedWithTheNewTotal) {
    const Ref<PlayerManager> hub = RecordedHub(R"({"resources": {"c": 10, "l": 5}})");
    // Drops what loading recorded, so that the indices below start at the first change made here.
    tracker->Events.clear();
    hub->AddResources(ResourcePool{}, "Test", "", "");
    EXPECT_TRUE(Resources().empty());
    // One record for each resource in the pool, each with its own new total: 10 + 50 = 60 coins
    // and 0 + 3 = 3 stars.
    hub->AddResources(ResourcePool{{"c", 50}, {"s", 3}}, "Test", "Sub", "Ref");
    hub->RemoveResources(ResourcePool{{"c", 100}}, "Spend", "", "");
    const std::vector<std::string> records = Resources();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], R"(resource coins 50 {"operation":{"current_amount":60},"booster":{"id":"c"}})");
    EXPECT_EQ(records[1], R"(resource stars 3 {"operation":{"current_amount":3},"booster":{"id":"s"}})");
    // What could not be taken is recorded as asked for.
    EXPECT_EQ(records[2], R"(resource coins -100 {"operation":{"current_amount":0},"booster":{"id":"c"}})");
    EXPECT_EQ(hub->PlayerModel->Resources->Get("c"), 0);
}

// A gift taken from the inbox is recorded as the coins that it pays, so that another copy of the player can take it in;
// the player who holds it already, as one taken in so, is not to be paid it again.
TEST_F(RecordedHubTest, AGiftIsRecordedOnceAsTheCoinsThatItPays) {
    // The loaded order "inbox:old" stands for a gift taken earlier; the gift id "old" is matched
    // against it with the prefix "inbox:".
    const Ref<PlayerManager> hub = RecordedHub(R"({"resources": {"c": 10}, "granted_orders": [
          {"order": "inbox:old", "product": "", "goods": {"c": 50}}]})");
    EXPECT_TRUE(hub->KeepGift("welcome", ResourcePool{{"c", 200}, {"h", 1}}));
    // The id alone decides: a second "welcome" is refused though its goods differ from the first.
    EXPECT_FALSE(hub->KeepGift("welcome", ResourcePool{{"c", 200}}));
    EXPECT_FALSE(hub->KeepGift("old", ResourcePool{{"c", 50}}));
    const std::vector<PlayerModel::GrantedOrder>& kept = hub->PlayerModel->GrantedOrders;
    ASSERT_EQ(kept.size(), 2U);
    EXPECT_EQ(kept[1].OrderId, "inbox:welcome");
    ASSERT_TRUE(kept[1].Goods);
    // The 200 coins and the one h are merged into a single coin amount, 200 + 1 = 201.
    EXPECT_EQ(kept[1].Goods->ToString(), "[ResourcePool: c=201]");
    EXPECT_GT(kept[1].GrantedAt, 0);
    // Recording pays nothing: the inbox does.
    EXPECT_EQ(hub->PlayerModel->Resources->Get("c"), 10);
}

TEST_F(RecordedHubTest, AFirstLoadSendsTheInitialDataOnceAfterTheOpenLevelIsClosed) {
    // The tracker is not cleared here, since the records of loading are the subject.
    RecordedHub(R"({"is_first_loading": true, "level": 4, "resources": {"l": 5}, "lives": {"playingLevel": true}})");
    // The life lost with the open level, its end, and then what the player holds, once.
    EXPECT_EQ(tracker->Events.at(0), R"(resource lives -1 {"operation":{"current_amount":4}})");
    // Only the start is compared, as the rest of the record is not fixed by this test. The uid is
    // empty because the player's JSON gives none.
    EXPECT_THAT(tracker->Events.at(1),
                testing::StartsWith(R"(level.end {"level":{"uid":"","id":4,"result":"KillApp")"));
    // The total is 4 and not the loaded 5, which shows that the open level was closed before the
    // initial data went out.
    EXPECT_EQ(tracker->Events.at(2), R"(resource lives 4 {"operation":{"current_amount":4},"booster":{"id":"l"}})");
    EXPECT_EQ(tracker->Events.size(), 3u);
}

TEST_F(PlayerManagerTest, ResourcesAddAndRemoveThroughTheOnePool) {
    const Ref<PlayerManager> hub = Hub(R"({"resources": {"c": 10, "l": 5}})");
    hub->AddResources(ResourcePool{{"c", 50}, {"s", 3}}, "Test", "", "");
    EXPECT_EQ(hub->PlayerModel->Resources->Get("c"), 60);
    EXPECT_EQ(hub->PlayerModel->Resources->Get("s"), 3);
    // Asking for more than there is takes what is left: 60 - 100 ends at 0, not below.
    hub->RemoveResources(ResourcePool{{"c", 100}}, "Test", "", "");
    EXPECT_EQ(hub->PlayerModel->Resources->Get("c"), 0);
}

TEST_F(PlayerManagerTest, OnlyTheExactDragonsVariantPlaysTheCoreMap) {
    EXPECT_EQ(Hub("{}", "dragons")->CurrentCoreScene(), "DragonCoreScene");
}

TEST_F(PlayerManagerTest, AnyOtherVariantPlaysTheNarrativeMap) {
    // The comparison is case-sensitive, and an empty name falls back to the narrative map as well.
    for (const char* core : {"Dragons", "DRAGONS", "", "narrative"}) {
        EXPECT_EQ(Hub("{}", core)->CurrentCoreScene(), "MainScene") << core;
    }
}

TEST_F(PlayerManagerTest, ALevelLeftOpenByThePreviousRunIsLostAndCostsALife) {
    const Ref<PlayerManager> hub =
        Hub(R"({"level": 4, "level_streak": 2, "resources": {"l": 5}, "lives": {"playingLevel": true}})");
    // A loss does not count down from a winning streak: 2 goes straight to -1.
    EXPECT_EQ(hub->PlayerModel->LevelStreak, -1);
    EXPECT_EQ(hub->PlayerModel->Resources->Get("l"), 4);
}

TEST_F(PlayerManagerTest, AWonLevelCountsTheStreakAndStartsTheAttemptsAgain) {
    const Ref<PlayerManager> hub = Hub(R"({"level": 1, "level_attempts": 1, "resources": {"l": 5}})");
    // Starting counts the attempt at once, 1 to 2, and gives the attempt its own id. The win then
    // sets the attempts back to 1.
    hub->StartPlaying(2, "map");
    EXPECT_EQ(hub->PlayerModel->LevelAttempts, 2);
    EXPECT_FALSE(hub->PlayerModel->LevelGUID.empty());
    hub->FinishPlaying(2, "Success", true);
    EXPECT_EQ(hub->PlayerModel->LevelAttempts, 1);
    EXPECT_EQ(hub->PlayerModel->LevelStreak, 1);
    // A won level costs no life.
    EXPECT_EQ(hub->PlayerModel->Resources->Get("l"), 5);
}

TEST_F(PlayerManagerTest, AWinKeptBeforeItsEndIsRecordedHoldsThatEnd) {
    const Ref<PlayerManager> hub =
        Hub(R"({"level": 1, "level_attempts": 2, "level_streak": -3, "resources": {"c": 10, "l": 5}})");
    const Ref<GameLoader> loader = hub->GameLoader;
    // Reads the file afresh on each call, so every check sees what is on the device at that moment
    // and not the model in memory.
    const auto saved = [&] {
        return JsonAttrParser().ParseString(IO::FileUtils::ReadAllText(loader->PlayerJsonPath()))->AsDic();
    };
    const auto held = [&] {
        const Ref<AttrList> reports = saved()->Get("unsent_level_ends")->AsList();
        // Each use of held also checks that there is exactly one report. ASSERT_EQ cannot be used
        // here, because the lambda returns a value.
        EXPECT_EQ(reports->Count(), 1);
        return reports->Get(0)->AsDic()->Get("level")->AsDic();
    };
    hub->StartPlaying(2, "map");
    hub->KeepWonLevel(2, ResourcePool{{"c", 30}, {"s", 1}});
    // A start from this copy counts the attempts and the streak as the win will, and sends its end.
    EXPECT_EQ(saved()->GetValue("level_attempts")->ToInt(), 1);
    // A win ends a losing streak in one step: -3 becomes 1, not -2.
    EXPECT_EQ(saved()->GetValue("level_streak")->ToInt(), 1);
    // The report carries the id given by StartPlaying, which ties it to this attempt.
    EXPECT_EQ(held()->GetValue("uid")->ToString(), hub->PlayerModel->LevelGUID);
    EXPECT_EQ(held()->GetValue("id")->ToInt(), 2);
    EXPECT_EQ(held()->GetValue("result")->ToString(), "Success");

    // Recorded, the books are the model's; the end that went out is held until the backend has it, and only once.
    hub->FinishPlaying(2, "Success", true);
    EXPECT_EQ(saved()->GetValue("level")->ToInt(), 2);
    EXPECT_EQ(saved()->GetValue("level_attempts")->ToInt(), 1);
    EXPECT_EQ(saved()->GetValue("level_streak")->ToInt(), 1);
    // Finishing neither removes the report nor adds a second one: it is still the single entry
    // with the same id.
    EXPECT_EQ(held()->GetValue("uid")->ToString(), hub->PlayerModel->LevelGUID);
    // The bonus's coins that land later refresh the win without a second end.
    hub->KeepWonLevel(2, ResourcePool{{"c", 45}, {"s", 1}});
    EXPECT_EQ(held()->GetValue("result")->ToString(), "Success");
    // Keeping the same win again must not count it again, so the streak stays at 1 instead of
    // reaching 2.
    EXPECT_EQ(saved()->GetValue("level_streak")->ToInt(), 1);
}

/// With the backend's settings given, an earlier run's report of a won level's end on the device, and a win.
void ExpectNoReportKeptWith(const std::string& settings) {
    // The loader is needed before anything is loaded, as it knows the path where the device's copy
    // has to be written.
    const Ref<GameLoader> loader = Dependency::Services::Resolve<GameLoader>();
    const auto saved = [&] {
        return JsonAttrParser().ParseString(IO::FileUtils::ReadAllText(loader->PlayerJsonPath()))->AsDic();
    };
    // The device's copy is at level 2 and the state passed in below is at level 1. The check for
    // level 2 further down shows that the device's copy is the one used.
    IO::FileUtils::WriteAllText(loader->PlayerJsonPath(), R"({"level": 2, "resources": {"c": 10, "l": 5},
        "unsent_level_ends": [{"level": {"uid": "earlier", "id": 2, "result": "Success"}}]})");
    // Put together here instead of through Hub, because the reports have to be looked at between
    // loading the game and resolving the PlayerManager.
    const auto game = Make<AttrDic>();
    game->Set("config", JsonAttrParser().ParseString(Resources::Load<TextAsset>("game")->text));
    game->Set("user", JsonAttrParser().ParseString(R"({"level": 1, "resources": {"c": 10, "l": 5}})"));
    game->Set("ab_resolutions", AttrDic::Of({{"core", "narrative"}}));
    loader->Load(game);
    // The loader still holds the earlier report at this point, which proves that it was read and
    // that the emptiness below comes from the hub. A failed ASSERT leaves only this helper, not
    // the calling test.
    ASSERT_EQ(loader->UnsentLevelEnds().size(), 1u) << settings;

    // Resolving the hub is what drops the reports, both from the loader and from the file.
    const Ref<PlayerManager> hub = Dependency::Services::Resolve<PlayerManager>();
    EXPECT_EQ(hub->PlayerModel->Level, 2);
    EXPECT_TRUE(loader->UnsentLevelEnds().empty());
    EXPECT_FALSE(saved()->ContainsKey("unsent_level_ends"));
    // A win keeps its books on the device, but not the report of its end.
    hub->StartPlaying(3, "map");
    hub->KeepWonLevel(3, ResourcePool{{"c", 30}, {"s", 1}});
    EXPECT_EQ(saved()->GetValue("level")->ToInt(), 3);
    EXPECT_EQ(saved()->GetValue("level_streak")->ToInt(), 1);
    EXPECT_FALSE(saved()->ContainsKey("unsent_level_ends"));
    hub->FinishPlaying(3, "Success", true);
    EXPECT_EQ(saved()->GetValue("level_attempts")->ToInt(), 1);
    // The key itself has to be absent after the win is finished too; an empty list would fail the
    // check.
    EXPECT_FALSE(saved()->ContainsKey("unsent_level_ends"));
}

TEST_F(PlayerManagerTest, WithAnalyticsOffTheDeviceHoldsNoReportOfALevelsEnd) {
    // Written before the helper resolves any service, so that the installer's settings are in
    // place when they are needed.
    WriteAsset("resources/Installers/BackendServicesInstaller.yaml",
               "type: BackendServicesInstaller\n_isGlobal: true\nSettings:\n  Events:\n    UseEmpty: true\n");
    ExpectNoReportKeptWith("analytics off");
}

// The game's events travel with the player's state, so they go nowhere either.
TEST_F(PlayerManagerTest, WithSynchronisationOffTheDeviceHoldsNoReportOfALevelsEnd) {
    // Same arrangement as with analytics off, but only Sync is switched to its empty form; the
    // events' own setting is left alone.
    WriteAsset("resources/Installers/BackendServicesInstaller.yaml",
               "type: BackendServicesInstaller\n_isGlobal: true\nSettings:\n  Sync:\n    UseEmpty: true\n");
    ExpectNoReportKeptWith("synchronisation off");
}

TEST_F(RecordedHubTest, ASpendChecksTheBalanceFirstAndOnlyWhatIsSpentIsRecorded) {
    const Ref<PlayerManager> hub = RecordedHub(R"({"resources": {"c": 9, "f": 2}})");
    tracker->Events.clear();
    // Owns the handler and both callbacks below, so it is declared before them and lives to the
    // end of the test.
    Object owner;
    int modified = 0;
    hub->PlayerModel->Resources->Modified.Add(&owner, [&] { ++modified; });
    std::string answers;
    // Both callbacks append to one string, so the final comparison checks their order as well as
    // their number.
    const Callback<> spent(&owner, [&] { answers += "spent "; });
    const Callback<> refused(&owner, [&] { answers += "refused "; });

    // 10 is more than the 9 held: nothing is taken, spent is not called, and the shop opens
    // instead.
    EXPECT_FALSE(hub->CoinsManager->ConsumeCoins(10, spent, "BuyMoves", "", "", nullptr));
    EXPECT_EQ(FindObjectsOfType<StorePopup>(true).size(), 1u) << "too few coins open the shop";
    EXPECT_EQ(hub->CoinsManager->CoinsAmount(), 9);
    EXPECT_TRUE(Resources().empty());

    // Spending nothing succeeds and calls spent, but leaves the pool untouched, so Modified is not
    // raised. It is still recorded, with the amount 0.
    EXPECT_TRUE(hub->CoinsManager->ConsumeCoins(0, spent, "BuyMoves", "", "", nullptr));
    EXPECT_EQ(modified, 0);
    // The whole balance may be spent: 9 of 9 is enough.
    EXPECT_TRUE(hub->CoinsManager->ConsumeCoins(9, spent, "BuyMoves", "", "", nullptr));
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(hub->CoinsManager->CoinsAmount(), 0);

    // Unlike coins, too little food answers through its own callback and opens no popup, so the
    // popup count below is still the 1 from the coins.
    EXPECT_FALSE(hub->FoodManager->ConsumeFood(3, spent, refused, "Feed", "", ""));
    EXPECT_TRUE(hub->FoodManager->ConsumeFood(2, spent, refused, "Feed", "", ""));
    EXPECT_EQ(FindObjectsOfType<StorePopup>(true).size(), 1u) << "too little food opens nothing";
    // The refused coins leave no word. Then come 0 coins, 9 coins, 3 food refused and 2 food
    // spent.
    EXPECT_EQ(answers, "spent spent refused spent ");
    // The two refused spends are missing. These records carry no booster part, unlike those made
    // by AddResources.
    EXPECT_EQ(Resources(), (std::vector<std::string>{R"(resource coins 0 {"operation":{"current_amount":9}})",
                                                     R"(resource coins -9 {"operation":{"current_amount":0}})",
                                                     R"(resource food -2 {"operation":{"current_amount":0}})"}));
}

TEST_F(PlayerManagerTest, SpecialPiecesAndLevelsEarnTheirConfiguredCoinsWithoutPayingThem) {
    const Ref<PlayerManager> hub = Hub(R"({"resources": {"c": 10}})");
    const Ref<CoinsTypeModel> bonuses = hub->PlayerModel->Coins->CoinsTypeModel;
    ASSERT_TRUE(bonuses);
    // NONE is a valid argument and earns 0. The other pieces are compared with the loaded
    // configuration, not with fixed numbers, so retuning the bonuses does not break the test.
    EXPECT_EQ(hub->CoinsManager->AddPuzzleCoins(SpecialPiece::NONE), 0);
    EXPECT_EQ(hub->CoinsManager->AddPuzzleCoins(SpecialPiece::ROCKET), bonuses->RocketCoinBonus);
    EXPECT_EQ(hub->CoinsManager->AddPuzzleCoins(SpecialPiece::DISCO_BALL), bonuses->DiscoballCoinBonus);
    // A negative level number is accepted and earns nothing.
    EXPECT_EQ(hub->CoinsManager->AddLevelCoins(-1), 0);
    // Both calls only return an amount; the balance is still the loaded 10, so paying it out is
    // left to the caller.
    EXPECT_EQ(hub->CoinsManager->CoinsAmount(), 10);
    // An unknown offer gives null and does not throw, so callers have to check the result.
    EXPECT_EQ(hub->ExtraMovesManager->GetExtraMoveItemById("no such offer"), nullptr);
}

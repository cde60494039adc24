/*
 * Covers boosters at two levels. The model tests work on a bare BoostersModel over a resource
 * pool: amounts, adding, consuming, pre-booster switches and piece names. The hub tests go through
 * the BoostersManager of a recorded hub, where spending and granting also leave records with the
 * tracker, and where offers and timed items are looked up by resource key.
 */
#include "game/meta/economy/boosters/boosters_model.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/economy/store/store_items.h"
#include "game/meta/model/player_model.h"
#include "game/meta/semidurables/semidurables_manager.h"

#include "../hub/hub_fixture.h"

#include <gtest/gtest.h>

using namespace Velder;
using BoosterType = BoostersManager::BoosterType;

TEST(BoostersModelTest, OnlyTheKindsKeptForLaterHaveAmounts) {
    BoostersModel model;
    // Asked before a pool is set, the model answers 0.
    EXPECT_EQ(model.GetBoosterAmountByType(BoosterType::HAMMER), 0);
    model.InitResourcePool(Make<ResourcePool>(ResourcePool{{"h", 2}, {"r", 4}, {"d", 1}}));
    EXPECT_EQ(model.HammerBoostersAmount(), 2);
    // The pool holds 4 under "r", yet the model reports none: a rocket is not a kind it keeps an
    // amount for.
    EXPECT_EQ(model.GetBoosterAmountByType(BoosterType::ROCKET), 0);
    EXPECT_FALSE(model.HasBoosters(BoosterType::ROCKET, 1));
    // Asking for at least 0 holds for the hammer, of which there are 2.
    EXPECT_TRUE(model.HasBoosters(BoosterType::HAMMER, 0));
    EXPECT_TRUE(model.HasBoosters(BoosterType::DISCO_BALL, 1));
}

TEST(BoostersModelTest, WholePoolsAreAddedToAndTakenFromThePlayersOwnPool) {
    BoostersModel model;
    const auto pool = Make<ResourcePool>(ResourcePool{{"h", 2}, {"d", 1}, {"c", 50}});
    model.InitResourcePool(pool);
    // "d" goes from 1 to 3, while "b" and "a", absent until now, start from nothing and become 4
    // and 5.
    model.AddBoosters(ResourcePool{{"d", 2}, {"b", 4}, {"a", 5}});
    EXPECT_EQ(model.DiscoBallBoostersAmount(), 3);
    EXPECT_EQ(model.DoubleBombBoostersAmount(), 4);
    EXPECT_EQ(model.DoubleAirplaneBombBoostersAmount(), 5);
    // Takes both hammers, 2 - 2 = 0, and one double bomb, 4 - 1 = 3.
    model.ConsumeBoosters(ResourcePool{{"h", 2}, {"b", 1}});
    EXPECT_EQ(model.HammerBoostersAmount(), 0);
    EXPECT_EQ(model.DoubleBombBoostersAmount(), 3);
    // The model works on the very pool it was given, so the change shows through the test's own
    // reference, and "c", named in neither call, keeps its 50.
    EXPECT_EQ(pool->Get("b"), 3);
    EXPECT_EQ(pool->Get("c"), 50);
}

TEST(BoostersModelTest, OnlyPreBoostersHaveSwitches) {
    BoostersModel model;
    // Switching on a booster that is no pre-booster is ignored without an error.
    model.ActivePreBooster(BoosterType::HAMMER, true);
    model.ActivePreBooster(BoosterType::DOUBLE_BOMB, true);
    EXPECT_FALSE(model.GetPreBoosterState(BoosterType::HAMMER));
    EXPECT_TRUE(model.GetPreBoosterState(BoosterType::DOUBLE_BOMB));
    EXPECT_TRUE(model.DoubleBombBoosterActive);
}

TEST(BoostersModelTest, NamesTheSpecialPiecesThatABoosterPlaces) {
    // The first name may be either of two line bombs, so the call is repeated; each draw has to
    // give one of them, followed by "GrayBomb". The loop does not require that both turn up.
    for (int draw = 0; draw < 20; ++draw) {
        const std::vector<std::string> names = BoostersModel::GetBoosterNameInGame(BoosterType::DOUBLE_BOMB);
        ASSERT_EQ(names.size(), 2u);
        EXPECT_TRUE(names[0] == "HorizontalGrayBomb" || names[0] == "VerticalGrayBomb");
        EXPECT_EQ(names[1], "GrayBomb");
    }
    EXPECT_EQ(BoostersModel::GetBoosterNameInGame(BoosterType::DISCO_BALL), std::vector<std::string>{"Cake"});
    EXPECT_TRUE(BoostersModel::GetBoosterNameInGame(BoosterType::DOUBLE_AIRPLANE).empty());
    // A value outside the enum gives an empty list, as the double airplane does.
    EXPECT_TRUE(BoostersModel::GetBoosterNameInGame(static_cast<BoosterType>(9)).empty());
}

TEST(BoostersManagerTest, ResourceKeysOfTheKinds) {
    // NONE and the out-of-range 9 both fall back to the hammer's key "h", so a caller cannot tell
    // them from a real hammer by the key.
    const std::pair<BoosterType, const char*> cases[] = {
        {BoosterType::NONE, "h"},        {BoosterType::HAMMER, "h"},          {BoosterType::DISCO_BALL, "d"},
        {BoosterType::DOUBLE_BOMB, "b"}, {BoosterType::DOUBLE_AIRPLANE, "a"}, {BoosterType::AIRPLANE, "ap"},
        {BoosterType::BOMB, "bm"},       {BoosterType::ROCKET, "r"},          {static_cast<BoosterType>(9), "h"},
    };
    for (const auto& [type, key] : cases) {
        EXPECT_EQ(BoostersManager::GetResourceNameByType(type), key) << static_cast<int>(type);
    }
}

namespace {

using BoostersHubTest = Testing::RecordedHubTest;

} // namespace

TEST_F(BoostersHubTest, ABoosterIsSpentOnlyWhenHeldAndIsRecordedAsUsedInTheLevel) {
    const Ref<PlayerManager> hub = RecordedHub(R"({"level": 7, "resources": {"d": 2}})");
    const Ref<BoostersManager> boosters = hub->BoostersManager;
    // Drops whatever was recorded while the hub was set up, so the counts below cover this test's
    // calls alone.
    tracker->ResourceOperations.clear();

    // No hammer is held, so nothing is spent and nothing recorded.
    boosters->ConsumeBoosters(BoosterType::HAMMER, 1);
    EXPECT_TRUE(tracker->ResourceOperations.empty());
    boosters->ConsumeBoosters(BoosterType::DISCO_BALL, 1);
    EXPECT_EQ(boosters->GetBoosterAmountByType(BoosterType::DISCO_BALL), 1);
    // Two are asked for with one left: the call takes nothing, not even the one it could, and of
    // the three calls one leaves a record.
    boosters->ConsumeBoosters(BoosterType::DISCO_BALL, 2);
    EXPECT_EQ(boosters->GetBoosterAmountByType(BoosterType::DISCO_BALL), 1);
    ASSERT_EQ(tracker->ResourceOperations.size(), 1u);
    const auto& spent = tracker->ResourceOperations[0];
    EXPECT_EQ(spent.Amount, -1);
    EXPECT_EQ(spent.Category, "UseBooster");
    // The subcategory is the player's level, 7 in the save above.
    EXPECT_EQ(spent.Subcategory, "7");
}

TEST_F(BoostersHubTest, GrantedBoostersAreRecordedAsBoughtFromThePopupAndANegativeGrantAddsNothing) {
    const Ref<PlayerManager> hub = RecordedHub(R"({"resources": {"h": 1}})");
    const Ref<BoostersManager> boosters = hub->BoostersManager;
    tracker->ResourceOperations.clear();

    boosters->AddBoosters(BoosterType::AIRPLANE, 2);
    // The grant reaches the player's pool under "ap" although the manager reports an amount of 0
    // for this kind; reading the amount back is therefore no proof that a grant failed.
    EXPECT_EQ(hub->PlayerModel->Resources->Get("ap"), 2);
    EXPECT_EQ(boosters->GetBoosterAmountByType(BoosterType::AIRPLANE), 0) << "it is not kept for later";
    ASSERT_EQ(tracker->ResourceOperations.size(), 1u);
    EXPECT_EQ(tracker->ResourceOperations[0].Amount, 2);
    EXPECT_EQ(tracker->ResourceOperations[0].Category, "BuyBooster");
    EXPECT_EQ(tracker->ResourceOperations[0].Subcategory, "BoosterPopup");

    // The exception leaves the one hammer in place and adds no record to the one from the
    // airplanes.
    EXPECT_THROW(boosters->AddBoosters(BoosterType::HAMMER, -1), ResourceException);
    EXPECT_EQ(boosters->GetBoosterAmountByType(BoosterType::HAMMER), 1);
    EXPECT_EQ(tracker->ResourceOperations.size(), 1u);
}

TEST_F(BoostersHubTest, OffersAreFoundByKindOrKeyWithAnUnknownKeyStandingForTheDoubleAirplane) {
    const Ref<BoostersManager> boosters = RecordedHub("{}")->BoostersManager;
    const Ref<BoosterItem> doubleAirplane = boosters->GetBoosterByType(BoosterType::DOUBLE_AIRPLANE);
    ASSERT_TRUE(doubleAirplane);
    EXPECT_EQ(boosters->GetBoosterByResourceType("a"), doubleAirplane);
    // "x" belongs to no booster and still returns an offer, so a result here does not prove that
    // the key is known.
    EXPECT_EQ(boosters->GetBoosterByResourceType("x"), doubleAirplane);
    for (const auto& [key, type] : {std::pair{"d", BoosterType::DISCO_BALL}, std::pair{"h", BoosterType::HAMMER},
                                    std::pair{"b", BoosterType::DOUBLE_BOMB}}) {
        const Ref<BoosterItem> offer = boosters->GetBoosterByResourceType(key);
        ASSERT_TRUE(offer) << key;
        EXPECT_EQ(offer->BoosterType, type) << key;
    }
    // NONE has no offer, unlike an unknown key.
    EXPECT_FALSE(boosters->GetBoosterByType(BoosterType::NONE));
}

TEST_F(BoostersHubTest, TimedItemQuestionsGoToTheTimedItemsByTheirKey) {
    const Ref<PlayerManager> hub = RecordedHub("{}");
    const Ref<BoostersManager> boosters = hub->BoostersManager;
    EXPECT_FALSE(boosters->IsSemidurableActive("l"));
    EXPECT_EQ(boosters->GetCooldownSemidurable("l"), 0);
    EXPECT_FALSE(boosters->IsSemidurableMaxCapAchieved("l"));

    // One item makes "l" active but stays below the cap; the 24 further ones in the loop, 25 in
    // all, reach it.
    hub->SemidurablesManager->ReceiveSemidurableItem(1, "Test", "");
    EXPECT_TRUE(boosters->IsSemidurableActive("l"));
    EXPECT_FALSE(boosters->IsSemidurableActive("h"));
    // The manager passes on the timed items' own value, which is 0 while nothing runs.
    EXPECT_EQ(boosters->GetCooldownSemidurable("l"), hub->SemidurablesManager->GetTimestampSemidurableByResource("l"));
    EXPECT_GT(boosters->GetCooldownSemidurable("l"), 0);
    EXPECT_FALSE(boosters->IsSemidurableMaxCapAchieved("l"));
    for (int hour = 0; hour < 24; ++hour) {
        hub->SemidurablesManager->ReceiveSemidurableItem(1, "Test", "");
    }
    EXPECT_TRUE(boosters->IsSemidurableMaxCapAchieved("l"));
}

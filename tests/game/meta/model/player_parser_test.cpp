/*
 * Sends player documents through PlayerParser and back, checking what is loaded, what is written
 * and which objects survive a reload. Parse turns JSON text into attributes and fills the
 * fixture's own player, returning that same object. Two tests serialize it and parse the result
 * into a second player, so a value counts as saved only if it arrives there.
 */
#include "game/meta/model/parsing/player_parser.h"

#include "framework/data/json/json_attr_parser.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/economy/currencies/coins_model.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/lives/lives_model.h"
#include "game/meta/map/buildings/model/buildings_core_model.h"
#include "game/meta/map/islands/islands_core_model.h"
#include "game/meta/model/config_model.h"

#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

class PlayerParserTest : public ::testing::Test {
protected:
    Ref<PlayerModel> Parse(const std::string& json) { return parser->Parse(JsonAttrParser().ParseString(json)); }

    // Members are initialized in the order they are declared, so config and player must stay above
    // the parser that is built from them.
    Ref<ConfigModel> config = Make<ConfigModel>();
    Ref<PlayerModel> player = Make<PlayerModel>();
    Ref<PlayerParser> parser = Make<PlayerParser>(player, config, nullptr);
};

} // namespace

TEST_F(PlayerParserTest, AnEmptyDocumentGivesEmptyValuesNotTheNewPlayersOnes) {
    int announced = 0;
    player->Initialized.Add(Callback<const Ref<PlayerModel>&>::Unowned([&](const Ref<PlayerModel>&) { ++announced; }));
    EXPECT_EQ(Parse("{}"), player);
    EXPECT_EQ(player->Level, 0);
    // A missing key overwrites the field with an empty value: a new player starts with 1 attempt
    // and sound on, and both are lost here.
    EXPECT_EQ(player->LevelAttempts, 0);
    EXPECT_FALSE(player->IsMusicActive);
    EXPECT_FALSE(player->IsSoundEffectsActive);
    // A pool is created even when the document has no resources, so code after a load can use it.
    ASSERT_TRUE(player->Resources);
    EXPECT_TRUE(player->Resources->IsEmpty());
    EXPECT_EQ(announced, 1);
}

TEST_F(PlayerParserTest, WhatIsWrittenReadsBackAndTheBackendsFlagsDoNot) {
    // Both flags are true in the input, so finding them false in the second player shows that they
    // were not carried over by the written document.
    Parse(R"({"forced": true, "is_first_loading": true, "level": 7, "level_attempts": 2, "level_streak": -3,
              "last_funnel_step_sent": "00-10500", "breeding_attempts": 4, "music_active": true,
              "sound_active": false, "legal_version": 1, "resources": {"c": 120, "l": 3}})");
    const Ref<Attr> written = parser->Serialize(player);
    EXPECT_FALSE(written->AsDic()->ContainsKey("forced"));
    // Coins are saved only as the "c" entry of the resources; the view has no block of its own.
    EXPECT_FALSE(written->AsDic()->ContainsKey("coins"));

    const auto other = Make<PlayerModel>();
    Make<PlayerParser>(other, config, nullptr)->Parse(written);
    EXPECT_EQ(other->Level, 7);
    EXPECT_EQ(other->LevelAttempts, 2);
    EXPECT_EQ(other->LevelStreak, -3);
    EXPECT_EQ(other->LastFunnelStepSent, "00-10500");
    EXPECT_EQ(other->BreedingAttempts, 4);
    EXPECT_TRUE(other->IsMusicActive);
    EXPECT_FALSE(other->IsSoundEffectsActive);
    EXPECT_EQ(other->LegalVersion, 1);
    EXPECT_FALSE(other->Forced);
    EXPECT_FALSE(other->IsFirstLoading);
    EXPECT_EQ(other->Resources->ToString(), "[ResourcePool: c=120, l=3]");
}

// The record of granted orders keeps the latest ones, and remembers until when it let the others go: none of those
// can be taken in again from another copy of the player, and the bound survives a save and a load.
TEST_F(PlayerParserTest, TheGrantedOrdersKeepTheLatestAndNoOrderLetGoOfIsTakenInAgain) {
    Parse(R"({"level": 7, "resources": {"c": 0}})");
    // Higher numbers are newer orders: order(3) is "T3", granted at 1003, and each is worth one
    // coin.
    const auto order = [](int number) {
        PlayerModel::GrantedOrder granted{"T" + std::to_string(number), "zarn.coins.s"};
        granted.Goods = Make<ResourcePool>();
        granted.Goods->Set("c", 1);
        granted.GrantedAt = 1000 + number;
        return granted;
    };
    const std::size_t most = PlayerModel::kMostGrantedOrders;
    // Going two past the limit pushes out T1 and T2. T3 becomes the oldest one held, and the bound
    // is T2's grant time, 1002.
    for (std::size_t number = 1; number <= most + 2; ++number) {
        player->KeepOrder(order(static_cast<int>(number)));
    }
    ASSERT_EQ(player->GrantedOrders.size(), most);
    EXPECT_EQ(player->GrantedOrders.front().OrderId, "T3");
    EXPECT_EQ(player->OrdersForgottenUntil, 1002);

    const auto other = Make<PlayerModel>();
    Make<PlayerParser>(other, config, nullptr)->Parse(parser->Serialize(player));
    ASSERT_EQ(other->GrantedOrders.size(), most);
    EXPECT_EQ(other->GrantedOrders.back().GrantedAt, static_cast<std::int64_t>(1000 + most + 2));
    EXPECT_EQ(other->OrdersForgottenUntil, 1002);
    // T1 and T2 were let go of and T3 is held; T500 is none of them, but as old as those let go of.
    PlayerModel::GrantedOrder asOld = order(500);
    // The id T500 is unknown to the record, but 1001 is not later than the bound 1002, so the time
    // alone gets it refused.
    asOld.GrantedAt = 1001;
    for (const PlayerModel::GrantedOrder& offered : {order(1), order(2), order(3), asOld}) {
        EXPECT_FALSE(other->TakeOrder(offered)) << offered.OrderId;
    }
    // Still 0: KeepOrder records an order without paying its goods, and a refused TakeOrder adds
    // nothing.
    EXPECT_EQ(other->Resources->Get("c"), 0);
    // Granted at 1200, after the bound, and not held, so it is taken and pays its coin. This needs
    // a limit below 198; with a higher one the loop above would already have recorded T200.
    EXPECT_TRUE(other->TakeOrder(order(200)));
    EXPECT_EQ(other->Resources->Get("c"), 1);

    // A player whose record never let an order go says nothing of it.
    EXPECT_FALSE(parser->Serialize(Parse(R"({"level": 7, "resources": {"c": 0}})"))
                     ->AsDic()
                     ->ContainsKey("granted_orders_forgotten_until"));
    // Loading a document without the bound also clears the 1002 this player had before.
    EXPECT_FALSE(player->OrdersForgottenUntil);
}

TEST_F(PlayerParserTest, ALaterLoadRefillsThePoolThatOthersHold) {
    Parse(R"({"resources": {"c": 10, "l": 1}})");
    // A second reference to the same pool, standing for any holder that took it before the reload.
    const Ref<ResourcePool> held = player->Resources;
    int modified = 0;
    held->Modified.Add(Callback<>::Unowned([&] { ++modified; }));
    Parse(R"({"resources": {"c": 99, "l": 3}})");
    EXPECT_EQ(player->Resources, held);
    EXPECT_EQ(held->Get("c"), 99);
    // Two entries change, c and l, yet holders are notified once for the whole refill.
    EXPECT_EQ(modified, 1);
}

TEST_F(PlayerParserTest, FeatureModelsAreRefilledInPlaceAndTheViewsReadTheParsedPool) {
    const Ref<IslandsCoreModel> islands = player->CoreIslands;
    const Ref<BuildingsCoreModel> buildings = player->Buildings;
    const Ref<DragonsModel> dragons = player->Dragons;
    Parse(R"({"core_islands": [1]})");
    // What the device's copy of the coins says is not read: the pool holds the player's coins.
    Parse(R"({"resources": {"c": 5, "l": 3}, "coins": {"c": 900, "amount": 900}, "core_islands": [1, 2]})");
    // These compare references, so replacing a model with an equal one would fail too.
    EXPECT_EQ(player->CoreIslands, islands);
    // The second load replaces the list from the first; appending to it would give 1, 1, 2.
    EXPECT_EQ(islands->UnlockedIslands, (std::vector<int>{1, 2}));
    EXPECT_EQ(player->Buildings, buildings);
    EXPECT_EQ(player->Dragons, dragons);
    EXPECT_EQ(player->Coins->CoinsAmount(), 5);
    // Lives are read from the pool as well, under "l".
    EXPECT_EQ(player->Lives->LivesAmount(), 3);
    EXPECT_EQ(player->Resources->Get("c"), 5);
}

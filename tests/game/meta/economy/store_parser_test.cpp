/*
 * Runs a small shop catalogue from JSON text through the attribute parser and the store parser,
 * then reads it back through the lookups of the resulting model. One sheet mixes valid rows with
 * rows that are left out quietly; a second set holds rows that must fail the whole parse. Together
 * they fix which mistakes in a sheet are tolerated and which are not.
 */
#include "game/meta/economy/store/store_parser.h"

#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_parser.h"

#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro::Attributes;
using BoosterType = BoostersManager::BoosterType;

namespace {

Ref<StoreModel> Parse(const std::string& json) {
    // JSON errors and store errors leave through the same call, so a sheet meant to break a store
    // rule has to be well-formed JSON, or it would throw for the wrong reason.
    return StoreParser().Parse(JsonAttrParser().ParseString(json));
}

// Items are found by their inner id, not by the outer key such as "1". coins_off is disabled and
// no_bundle has no matching bundle, so neither reaches the model.
const char* const kSheet = R"({
  "bundles": {
    "a": {"bundle_id": "coins_s", "reward_1": {"c": 100}, "reward_2": {"c": 50, "h": 1}},
    "b": {"bundle_id": "coins_m", "reward_1": {"c": 500}},
    "c": {"bundle_id": "coins_off", "reward_1": {"c": 5}}
  },
  "items": {
    "1": {"id": "coins_s", "store_id": "zarn.coins.s", "enabled": true, "offer": "Shop"},
    "2": {"id": "coins_m", "store_id": "zarn.coins.m", "enabled": true, "offer": "shop"},
    "3": {"id": "coins_off", "store_id": "zarn.coins.off", "enabled": false, "offer": "Shop"},
    "4": {"id": "no_bundle", "store_id": "zarn.none", "enabled": true, "offer": "Shop"}
  },
  "boosters": {
    "x": {"id": "hammer", "booster": "hammer", "quantity": 1, "price": 50},
    "y": {"id": "disco", "booster": "2", "quantity": 1, "price": 80, "prebooster": true}
  },
  "extra_moves": {
    "1": {"id": "1", "moves": 5, "price": 90, "special_piece_1": "hammer", "quantity_1": 2, "special_piece_2": ""}
  },
  "layout_shop": {"0": {"order_id": 0, "item_id": "coins_s"}, "1": {"order_id": 1, "item_id": "coins_m"}}
})";

} // namespace

TEST(StoreParserTest, ReadsEveryTabOfTheCatalogue) {
    const Ref<StoreModel> store = Parse(kSheet);
    ASSERT_EQ(store->Items.Keys(), (std::vector<std::string>{"coins_s", "coins_m"}));
    // Amounts of one resource are summed over the numbered rewards: c is 100 + 50.
    EXPECT_EQ(store->Items.At("coins_s")->Rewards->ResourcePool->ToString(), "[ResourcePool: c=150, h=1]");
    EXPECT_TRUE(store->Items.At("coins_s")->IsShopItem());
    // The offer name is compared with its case, so "shop" does not count as "Shop".
    EXPECT_FALSE(store->Items.At("coins_m")->IsShopItem());
    EXPECT_EQ(store->ProductIds(), (std::vector<std::string>{"zarn.coins.s", "zarn.coins.m"}));

    EXPECT_EQ(store->GetBoosterByType(BoosterType::HAMMER)->Price, 50);
    // A booster can be given by number as well as by name: "2" is read as the disco ball.
    EXPECT_TRUE(store->GetBoosterByType(BoosterType::DISCO_BALL)->IsPreBooster);
    EXPECT_FALSE(store->GetBoosterByType(BoosterType::ROCKET));

    const Ref<ExtraMoveItem> moves = store->ExtraMoves.At("1");
    EXPECT_EQ(moves->SpecialPiece1, BoosterType::HAMMER);
    EXPECT_EQ(moves->SpecialPiece1Amount, 2);
    EXPECT_EQ(moves->SpecialPiece2, BoosterType::NONE);
    EXPECT_EQ(moves->ExtraMovesSpecialPiece.size(), 1u);

    EXPECT_EQ(store->GetLayoutByOrderId(1)->ItemId, "coins_m");
    EXPECT_FALSE(store->GetLayoutByOrderId(7));
    EXPECT_EQ(store->GetLayoutByItemId("coins_s")->OrderId, 0);
    EXPECT_EQ(store->GetItemById("coins_m")->StoreId, "zarn.coins.m");
    EXPECT_FALSE(store->GetItemById("coins_off"));

    // The product ids stay as they were first asked for.
    store->Dispose();
    EXPECT_TRUE(store->Items.empty() && store->Boosters.empty() && store->ExtraMoves.empty() &&
                store->LayoutShop.empty());
    // Both ids survive because ProductIds was already called above, before Dispose emptied the
    // items.
    EXPECT_EQ(store->ProductIds().size(), 2u);
}

TEST(StoreParserTest, BadRowsFailTheParse) {
    // In order: an unknown booster, no booster, a repeated booster id, one special piece given
    // twice in different case, a negative reward, and two enabled items with the same id.
    const char* const broken[] = {
        R"({"boosters": {"x": {"id": "a", "booster": "lightning"}}})",
        R"({"boosters": {"x": {"id": "a"}}})",
        R"({"boosters": {"x": {"id": "a", "booster": "HAMMER"}, "y": {"id": "a", "booster": "HAMMER"}}})",
        R"({"extra_moves": {"1": {"id": "1", "special_piece_1": "bomb", "special_piece_2": "BOMB"}}})",
        R"({"bundles": {"a": {"bundle_id": "b", "reward_1": {"c": -1}}}})",
        R"({"bundles": {"a": {"bundle_id": "b"}}, "items": {"1": {"id": "b", "enabled": true},
            "2": {"id": "b", "enabled": true}}})",
    };
    for (const char* sheet : broken) {
        EXPECT_ANY_THROW(Parse(sheet)) << sheet;
    }
}

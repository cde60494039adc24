/*
 * Feeds short JSON texts to the parsers for lives and timed items and checks the models that come
 * out, and for the players' records the text written back. Rules come first, from globals or the
 * table of kinds, and go into a ConfigModel; the parsers of a player's record then take that
 * config together with the model they fill. They return that same model, so a second parse must
 * clear what the first one left.
 */
#include "framework/data/attributes/attr.h"
#include "game/meta/lives/lives_parsers.h"
#include "game/meta/semidurables/semidurable_parsers.h"
#include "support/json.h"

#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro::Attributes;
using Testing::JsonText;
using Testing::JsonValue;

namespace {

ConfigGlobals Globals(const char* text) {
    ConfigGlobals globals;
    for (const auto& [name, value] : JsonValue(text)->AsDic()) {
        globals.Set(name, value);
    }
    return globals;
}

// The third row repeats id 1 with another key. The first row wins, so this table yields two kinds
// and id 1 stays "l".
const char* const kKinds = R"({"semi_durable_items": [
  {"id_item": 1, "resource_key": "l", "cooldown_item": 3600, "item_action": 2},
  {"id_item": 2, "resource_key": "hammer", "cooldown_item": 1800},
  {"id_item": 1, "resource_key": "bomb", "cooldown_item": 60}
]})";

TEST(LivesRecordsTest, TheRulesComeFromTheGlobalsAndTheClockFromThePlayersDocument) {
    // The cooldown of 5,000,000,000 is more than 32 bits can hold, so it would come out wrong if
    // any step narrowed it.
    const ConfigGlobals globals = Globals(R"({"MAX_LIVES": 5, "COOLDOWN_NEXT_LIFE": 5000000000})");
    const Ref<LivesTypeModel> rules = LivesModelTypeParser::Parse(globals);
    EXPECT_EQ(rules->MaxLives, 5);
    EXPECT_EQ(rules->LivesCooldown, 5'000'000'000);
    // A global that is not set counts as 0 in the rules, while GetGlobal tells it apart by giving
    // nothing.
    EXPECT_EQ(rules->PriceLives, 0);
    EXPECT_FALSE(LivesModelTypeParser::GetGlobal(globals, "PRICE_LIVES"));

    const auto config = Make<ConfigModel>();
    config->LivesTypeModel = rules;
    const auto lives = Make<LivesModel>();
    // Both fields start with values that differ from the defaults, so that the empty document
    // below has something to reset.
    lives->TimeStampNextLive = 77;
    lives->PlayingLevel = true;
    LivesModelParser parser(lives, config);
    EXPECT_EQ(parser.Parse(JsonValue("{}")), lives);
    EXPECT_EQ(lives->TimeStampNextLive, 0);
    EXPECT_FALSE(lives->PlayingLevel);
    EXPECT_EQ(lives->LivesTypeModel, rules);

    parser.Parse(JsonValue(R"({"playingLevel": true, "nextLifeTimestamp": 1700000000})"));
    // The fields are written in the writer's own order, the timestamp first, although the document
    // read had it second.
    EXPECT_EQ(JsonText(parser.Serialize(lives)), R"({"nextLifeTimestamp":1700000000,"playingLevel":true})");
}

TEST(SemidurableRecordsTest, KindsAreReadByIdWithTheSharedCapAndTheFirstOfAnIdCounts) {
    SemidurableItemCollectionTypeModelParser parser;
    parser.AddGlobals(Globals(R"({"MAX_CAP_SEMIDURABLE": 86400})"));
    const Ref<SemidurableItemCollectionTypeModel> kinds = parser.Parse(JsonValue(kKinds));
    ASSERT_EQ(kinds->Count(), 2);
    const Ref<SemidurableItemTypeModel> lives = kinds->GetSemidurableItemById(1);
    EXPECT_EQ(lives->SemidurableKey, "l");
    EXPECT_EQ(lives->CooldownSemidurable, 3600);
    EXPECT_EQ(lives->ItemAction, 2);
    EXPECT_EQ(kinds->GetSemidurableItemById(2)->MaxCapCooldown, 86400);
    EXPECT_FALSE(kinds->GetSemidurableItemById(3));

    // The same parser is used again: an empty set of globals must take the earlier cap away, which
    // leaves 0.
    parser.AddGlobals({});
    EXPECT_EQ(parser.Parse(JsonValue(kKinds))->GetSemidurableItemById(1)->MaxCapCooldown, 0);
    kinds->Dispose();
    EXPECT_EQ(kinds->Count(), 0);
}

TEST(SemidurableRecordsTest, HeldItemsOfKnownKindsReadBackAndExpiredOnesAreStillWritten) {
    SemidurableItemCollectionTypeModelParser kindsParser;
    const auto config = Make<ConfigModel>();
    config->SemidurableItemCollectionTypeModel = kindsParser.Parse(JsonValue(kKinds));
    const auto held = Make<SemidurableItemCollectionModel>();
    SemidurableItemCollectionModelParser parser(held, config);

    // An unknown kind and a second item of one resource are left out.
    EXPECT_EQ(parser.Parse(JsonValue(R"([{"id": 2, "timestamp": 50}, {"id": 9, "timestamp": 1},
                                    {"id": 1, "timestamp": 10}, {"id": 2, "timestamp": 99}])")),
              held);
    EXPECT_EQ(held->SemidurableItemsConfig, config->SemidurableItemCollectionTypeModel);
    ASSERT_EQ(held->Count(), 2);
    // The list holds id 2 twice. The first entry keeps its end at 50, and the one with 99 is
    // dropped, not merged.
    EXPECT_EQ(held->GetSemidurableItemByResource("hammer")->TimestampFinish, 50);
    EXPECT_EQ(held->GetSemidurableItemByResource("l")->SemiDurableItemId(), 1);
    // Ends of 50 and 10 seconds after the epoch are long past, and both items are still written,
    // in the order in which they were read.
    EXPECT_EQ(JsonText(parser.Serialize(held)), R"([{"timestamp":50,"id":2},{"timestamp":10,"id":1}])");

    parser.Parse(JsonValue("[]"));
    EXPECT_EQ(held->Count(), 0);
    // This config has no table of kinds, so no id can be known, and the parser gives nothing.
    EXPECT_FALSE(SemidurableItemModelParser(Make<ConfigModel>()).Parse(JsonValue(R"({"id": 1, "timestamp": 5})")));
}

} // namespace

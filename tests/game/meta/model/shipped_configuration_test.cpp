/*
 * Checks that the configuration shipped with the game hangs together: ids named in one table must
 * resolve in another, level numbers must run on, and the parsers must give usable values. The
 * fixture parses the "game" asset anew for each of its tests and hands out raw tabs by sheet and
 * tab name, which the tests feed to single parsers or read row by row. Two tests instead resolve
 * the configuration parser from the services; it fills the one model that GameModel holds, so a
 * later parse changes what an earlier result shows. The test of the two shapes of globals builds
 * its own data and loads no asset.
 */
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/economy/currencies/coins_parsers.h"
#include "game/meta/economy/exchange/currency_converter.h"
#include "game/meta/economy/exchange/step_function_parsers.h"
#include "game/meta/economy/resources/resource_parsers.h"
#include "game/meta/economy/store/store_parser.h"
#include "game/meta/goals/goals_type_model.h"
#include "game/meta/missions/model/missions_type_model.h"
#include "game/meta/model/game_model.h"
#include "game/meta/model/parsing/config_parser.h"
#include "game/meta/tutorials/model/tutorials_trigger_type_model.h"
#include "game/meta/tutorials/model/tutorials_type_model.h"

#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "framework/core/dependency/services.h"
#include "framework/data/attributes/attr_obj_parser.h"
#include "framework/data/json/json_attr_parser.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

class ShippedTablesTest : public Testing::EngineTest {
protected:
    // A fatal assertion cannot be used in a constructor, so a missing asset is only recorded as a
    // failure. The "{}" fallback then still gives the parser valid text and leaves config a
    // dictionary rather than null.
    ShippedTablesTest() {
        const Ref<TextAsset> game = Resources::Load<TextAsset>("game");
        EXPECT_TRUE(game);
        config = JsonAttrParser().ParseString(game ? game->text : "{}")->AsDic();
    }

    // Returns the tab unconverted, because some callers pass it to a parser and others read it as
    // a list. The sheet must exist and be a dictionary, since it is dereferenced without a check.
    Ref<Attr> Tab(const char* sheet, const char* tab) const { return config->Get(sheet)->AsDic()->Get(tab); }

    Ref<AttrDic> config;
};

} // namespace

TEST_F(ShippedTablesTest, TheGlobalsAskForTheTermsAndOfferExtraMoves) {
    const ConfigGlobals globals = ConfigParser::ParseGlobals(Tab("globals_v2", "globals"));
    // This has to be fatal, because the next line reads the entry through At and dereferences it.
    ASSERT_TRUE(globals.Contains("LEGAL_VERSION"));
    EXPECT_NE(globals.At("LEGAL_VERSION")->AsValue()->ToInt(), 0);
    EXPECT_GE(CoinsModelTypeParser::Parse(globals)->ExtraMovements, 1);
}

TEST_F(ShippedTablesTest, TheStoreSellsWhatTheShopAndTheLevelsAskFor) {
    const Ref<StoreModel> store = StoreParser().Parse(config->Get("store_v4"));
    // Without this check an empty store would fail only at the lookups below, which say less about
    // the cause.
    ASSERT_FALSE(store->Items.empty());
    // The key of the layout plays no part here. What matters is that each slot names an item that
    // the store can find, and the message prints the id that it could not.
    for (const auto& [order, layout] : store->LayoutShop) {
        EXPECT_TRUE(store->GetItemById(layout->ItemId)) << layout->ItemId;
    }
    EXPECT_TRUE(store->GetBoosterByType(BoostersManager::BoosterType::HAMMER));
    EXPECT_TRUE(store->ExtraMoves.Contains("1"));

    // The offer that refills lives when a level runs out of moves pays in coins and a timed item.
    const ConfigGlobals globals = ConfigParser::ParseGlobals(Tab("globals_v2", "globals"));
    // The global holds an item id as text, so this follows a link from the globals sheet into the
    // store sheet. Changing either one alone breaks the offer, and the fatal check below keeps a
    // null item from being dereferenced.
    const Ref<StoreItem> refill = store->GetItemById(globals.At("OUT_OF_MOVE_PURCHASE_ID")->AsValue()->ToString());
    ASSERT_TRUE(refill);
    EXPECT_GT(refill->Rewards->ResourcePool->Get("c"), 0);
    EXPECT_GT(refill->Rewards->ResourcePool->Get("sd"), 0);
}

TEST_F(ShippedTablesTest, EveryResourceHasAPictureAndTimeHasAPrice) {
    const ResourceTypeTable types = ResourceTypesParser().Parse(Tab("resources", "resources"));
    for (const char* key : {"c", "l", "s", "f", "h", "d", "b", "a", "ap", "bm", "r", "sd"}) {
        // Fatal so that the loop stops at a missing key before At is asked for it; a missing
        // picture is only recorded, and the remaining keys are still checked.
        ASSERT_TRUE(types.Contains(key)) << key;
        EXPECT_FALSE(types.At(key)->ImageResource.empty()) << key;
    }
    const CurrencyConverter converter(StepFunctionsTypeModelParser().Parse(config->Get("step_functions")));
    // No time left must cost nothing, and the comparison below is strict, so a step function that
    // prices 600 and 3600 alike would fail.
    EXPECT_EQ(converter.TimeToGems(0), 0);
    EXPECT_LT(converter.TimeToGems(600), converter.TimeToGems(3600));
}

TEST(ConfigParserTest, GlobalsComeAsADictionaryOrAsRowsOfKeyAndValue) {
    const ConfigGlobals fromDic = ConfigParser::ParseGlobals(AttrDic::Of({{"MAX_LIVES", 5}, {"FLAG", true}}));
    // Comparing the keys as a vector also fixes their order, which must be that of the dictionary.
    EXPECT_EQ(fromDic.Keys(), (std::vector<std::string>{"MAX_LIVES", "FLAG"}));

    // Three rows make one entry: the row with an empty key is dropped, and of the two rows for
    // MAX_LIVES the later one wins, so the value is 7 and not 5.
    const auto rows =
        AttrList::Of({AttrDic::Of({{"key", "MAX_LIVES"}, {"value", 5}}), AttrDic::Of({{"key", ""}, {"value", 1}}),
                      AttrDic::Of({{"key", "MAX_LIVES"}, {"value", 7}})});
    const ConfigGlobals fromRows = ConfigParser::ParseGlobals(rows);
    ASSERT_EQ(fromRows.size(), 1u);
    EXPECT_EQ(fromRows.At("MAX_LIVES")->AsValue()->ToInt(), 7);

    // An attribute that is neither a dictionary nor a list yields no globals instead of failing.
    EXPECT_TRUE(ConfigParser::ParseGlobals(Make<AttrString>("globals")).empty());
}

TEST_F(ShippedTablesTest, TheDragonsVariantReadsTheCoreTabsOfMissionsDragonsAndTutorialsAndAnyOtherTheClassicOnes) {
    // With the classic tabs empty, which tabs were read shows in the counts.
    const Ref<AttrDic> trimmed = config->Clone()->AsDic();
    const std::pair<const char*, const char*> classic[] = {{"missions_v3", "missions"},
                                                           {"dragons_v3", "dragons"},
                                                           {"tutorials_trigger_v3", "tutorials_trigger"},
                                                           {"tutorials_v3", "tutorials"}};
    for (const auto& [sheet, tab] : classic) {
        trimmed->Get(sheet)->AsDic()->Set(tab, Make<AttrList>());
    }
    const auto game = Tessaro::Dependency::Services::Resolve<GameModel>();
    const auto parser = Tessaro::Dependency::Services::Resolve<IAttrObjParser<Ref<ConfigModel>>>();
    // The variant must be set before parsing, because it decides which tabs are read. Each call
    // fills the same model again, so the counts are copied into a vector before the next call can
    // change them.
    const auto counts = [&](const char* core) {
        game->ABResults->Core = core;
        const Ref<ConfigModel> model = parser->Parse(trimmed);
        EXPECT_EQ(model, game->Config) << "the one model of the game";
        return std::vector<int>{model->Missions->Count(), model->Dragons->Count(), model->TutorialConfig->Count(),
                                model->TutorialSteps->Count()};
    };

    const std::vector<int> core = counts("dragons");
    // The steps of one tutorial are rows of their own, so only the other tables count as many rows.
    EXPECT_EQ(std::vector<int>(core.begin(), core.begin() + 3),
              (std::vector<int>{Tab("missions_v3", "missions_core")->AsList()->Count(),
                                Tab("dragons_v3", "dragons_core")->AsList()->Count(),
                                Tab("tutorials_trigger_v3", "tutorial_trigger_core")->AsList()->Count()}));
    // Tutorial steps have no row count to compare with, so they are only required to exist.
    // Nonzero counts here also give the zeros below their meaning.
    EXPECT_THAT(core, testing::Each(testing::Gt(0)));
    // Both an unrelated variant and an empty one fall back to the emptied classic tabs. As the
    // same model held core rows a moment ago, the zeros also show that parsing replaces entries
    // rather than adding to them.
    EXPECT_EQ(counts("narrative"), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(counts(""), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(ShippedTablesTest, GlobalsReadAsTheirTypeAndDisposingTheModelKeepsTheGoalsAndMissions) {
    const auto game = Tessaro::Dependency::Services::Resolve<GameModel>();
    const Ref<ConfigModel> model =
        Tessaro::Dependency::Services::Resolve<IAttrObjParser<Ref<ConfigModel>>>()->Parse(config);
    // The globals are changed in a copy of the model's tables, which Init then puts back, so the
    // lookups below go through the model's own getters.
    ConfigTables tables = *model;
    tables.Globals.Set("NESTED", AttrDic::Of({{"a", 1}}));
    tables.Globals.Set("RATE", Make<AttrString>("2.5"));
    model->Init(tables);
    // A dictionary cannot be read as a number, so the given default of 7 comes back. The text
    // "2.5" can, so its own value wins over the same default.
    EXPECT_EQ(model->GetFloatGlobal("NESTED", 7), 7);
    EXPECT_EQ(model->GetFloatGlobal("RATE", 7), 2.5f);
    // Without a default, a missing global reads as zero, as empty text or as null, depending on
    // the getter.
    EXPECT_EQ(model->GetIntGlobal("MISSING"), 0);
    EXPECT_EQ(model->GetStringGlobal("MISSING"), "");
    EXPECT_FALSE(model->GetGlobal("MISSING"));

    // The counts are taken before Dispose for comparison afterwards. Missions must not be empty,
    // or keeping them could not be told from clearing them.
    const int goals = model->Goals->Count();
    const int missions = model->Missions->Count();
    ASSERT_GT(missions, 0);
    model->Dispose();
    // Globals and dragons are emptied, while goals and missions survive and the game still points
    // at the same model object.
    EXPECT_FALSE(model->GetGlobal("RATE"));
    EXPECT_EQ(model->Dragons->Count(), 0);
    EXPECT_EQ(model->Goals->Count(), goals);
    EXPECT_EQ(model->Missions->Count(), missions);
    EXPECT_EQ(game->Config, model);
}

TEST_F(ShippedTablesTest, ANewPlayerStartsWithTwoKnownDragonsOnTheFirstIslandAndSoundOn) {
    const Ref<TextAsset> text = Resources::Load<TextAsset>("player");
    ASSERT_TRUE(text);
    const Ref<AttrDic> player = JsonAttrParser().ParseString(text->text)->AsDic();
    EXPECT_TRUE(player->GetValue("music_active")->ToBool());
    EXPECT_TRUE(player->GetValue("sound_active")->ToBool());

    // Collects the ids in row order and keeps duplicates; the order matters below, where the first
    // island is taken from the front.
    const auto ids = [](const Ref<Attr>& rows) {
        std::vector<int> found;
        for (const Ref<Attr>& row : rows->AsList()) {
            found.push_back(row->AsDic()->GetValue("id")->ToInt());
        }
        return found;
    };
    const std::vector<int> dragons = ids(Tab("dragons_v3", "dragons"));
    const std::vector<int> owned = ids(player->Get("dragons"));
    ASSERT_EQ(owned.size(), 2u);
    for (const int id : owned) {
        EXPECT_NE(std::ranges::find(dragons, id), dragons.end()) << id;
    }
    // The island that a new player has open must be the first row of the groups tab, so reordering
    // that tab means changing the player asset too.
    const std::vector<int> islands = ids(Tab("missions_v3", "groups"));
    const Ref<AttrList> opened = player->Get("core_islands")->AsList();
    ASSERT_EQ(opened->Count(), 1);
    // Calling front on an empty vector is undefined, so the test has to stop here if there are no
    // islands.
    ASSERT_FALSE(islands.empty());
    EXPECT_EQ(opened->Get<int>(0), islands.front());

    const ConfigGlobals globals = ConfigParser::ParseGlobals(Tab("globals_v2", "globals"));
    // A new player starts with full lives, so raising MAX_LIVES alone makes this fail until the
    // player asset follows.
    EXPECT_EQ(player->Get("resources")->AsDic()->GetValue("l")->ToInt(), globals.At("MAX_LIVES")->AsValue()->ToInt());
}

TEST_F(ShippedTablesTest, EveryConfiguredLevelHasItsDesignAndTheyRunWithoutGaps) {
    const Ref<AttrList> levels = Tab("match3_levels", "match3_levels")->AsList();
    // An empty table would skip the loop and pass without having checked anything.
    ASSERT_GT(levels->Count(), 0);
    for (int index = 0; index < levels->Count(); ++index) {
        const Ref<AttrDic> row = levels->Get(index)->AsDic();
        // Ids start at one and follow the row order, so row 0 is level 1 and row 9 is level 10. A
        // gap, a duplicate or a swapped pair shows up at the first row that is off.
        EXPECT_EQ(row->GetValue("id")->ToInt(), index + 1);
        const std::string path = "Levels/" + row->GetValue("level_path")->ToString();
        EXPECT_TRUE(Resources::Load<TextAsset>(path)) << path;
    }
}

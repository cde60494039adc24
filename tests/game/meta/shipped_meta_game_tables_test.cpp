/*
 * Reads the game's configuration and its English and Spanish texts from the install directory and
 * checks that the tables agree with one another, with the art and with the rules of play. The
 * fixture loads the files for each test and offers helpers that run one tab through the game's own
 * parser, so a table that the game could not read fails here too. The tests then follow references
 * from table to table: missions to dragons and buildings, habitats to islands, tutorials to texts.
 * Others play a rule through on the data, such as breeding every pair or housing all dragons at
 * once. The last ones compare the two languages text by text.
 */
#include "game/meta/dragons/breeding/breeding_calculator.h"
#include "game/meta/dragons/config/dragon_config_parsers.h"
#include "game/meta/goals/conditions/condition_container_parsers.h"
#include "game/meta/goals/goal_parsers.h"
#include "game/meta/map/buildings/model/building_parsers.h"
#include "game/meta/map/buildings/model/building_placements_core_type_model.h"
#include "game/meta/map/buildings/model/buildings_core_model.h"
#include "game/meta/map/buildings/model/buildings_core_type_model.h"
#include "game/meta/map/humans/human_character_parsers.h"
#include "game/meta/map/humans/human_characters_type_model.h"
#include "game/meta/map/islands/island_parsers.h"
#include "game/meta/map/islands/islands_core_type_model.h"
#include "game/meta/missions/model/mission_parsers.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/text/localization_keys.h"
#include "game/meta/tutorials/model/tutorial_conditions.h"
#include "game/meta/tutorials/model/tutorial_parsers.h"
#include "game/meta/unlocks/unlock_features_parsers.h"
#include "host/billing/catalogue.h"

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/velder_entity.h"
#include "game/meta/economy/rewards/reward_parsers.h"

#include "support/json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace Velder;
using Tessaro::Attributes::Attr;
using Tessaro::Attributes::AttrDic;
using Testing::JsonValue;

namespace {

/// The configuration and texts that the game ships, as the build merged them.
class ShippedMetaGameTablesTest : public ::testing::Test {
protected:
    // The language files are lists whose first element holds the texts, hence the step through
    // Get(0).
    ShippedMetaGameTablesTest() {
        const std::string root = Application::InstallDirectory();
        _sheets = ReadJson(root + "/assets/resources/game.json")->AsDic();
        _texts = ReadJson(root + "/assets/streaming/localization/en.json")->AsList()->Get(0)->AsDic();
        _spanish = ReadJson(root + "/assets/streaming/localization/es.json")->AsList()->Get(0)->AsDic();
        _art = root + "/source-assets/art/";
    }

    static Ref<Attr> ReadJson(const std::string& path) {
        std::ifstream file(path);
        // EXPECT_TRUE and not ASSERT_TRUE, as the latter returns without a value and cannot stand
        // in a function that returns one. The path is printed because the parse of an empty text
        // would not say which file was wanted.
        EXPECT_TRUE(file) << path;
        return JsonValue(std::string(std::istreambuf_iterator<char>(file), {}));
    }

    // The names must be those of a sheet and of a tab in it; the result is the raw tab, ready for
    // a parser.
    Ref<Attr> Tab(const char* sheet, const char* tab) const { return _sheets->Get(sheet)->AsDic()->Get(tab); }

    // The parser takes the whole sheet and picks the tab by its name, so that "dragons" and
    // "dragons_core" pass through the same code. The name has to be set before Parse.
    Ref<DragonsTypeModel> Dragons(const char* tab) const {
        DragonsTypeModelParser parser;
        parser.DragonsTabName = tab;
        return parser.Parse(_sheets->Get("dragons_v3"));
    }

    // As with Dragons, the tab is chosen on the parser and the whole sheet is handed over, which
    // also gives it the missions' groups.
    Ref<MissionsTypeModel> Missions(const char* tab) const {
        MissionsTypeModelParser parser;
        parser.MissionsTabName = tab;
        return parser.Parse(_sheets->Get("missions_v3"));
    }

    // Asks for an English text only. An empty text counts as none.
    bool HasText(const std::string& key) const { return !_texts->GetValue(key)->ToString().empty(); }

    /// What a text holds besides its words: the places that the game fills ("{0}", "$$DRAGON_NAME_7") and the tags
    /// that style it, apart from `<lowercase>`, which one language's grammar may need and another's not.
    static std::multiset<std::string> Fillings(const std::string& text) {
        // In "<b>{1} movimientos</b>" this finds "<b>", "{1}" and "</b>". The pattern is static,
        // so it is compiled once and not for each text.
        static const std::regex filling(R"(<[^<>]+>|\{\d+\}|\$\$[A-Z_0-9]+)");
        // A multiset keeps how often a filling occurs but not where, so a translation may change
        // the order of its places but may not drop or double one.
        std::multiset<std::string> found;
        for (auto match = std::sregex_iterator(text.begin(), text.end(), filling); match != std::sregex_iterator();
             ++match) {
            if (match->str() != "<lowercase>" && match->str() != "</lowercase>") {
                found.insert(match->str());
            }
        }
        return found;
    }

    Ref<AttrDic> _sheets;
    Ref<AttrDic> _texts;
    Ref<AttrDic> _spanish;
    // Ends in a slash, so that the names in the tables can be joined to it directly.
    std::string _art;
};

} // namespace

TEST_F(ShippedMetaGameTablesTest, DragonsCoverEveryElementWithSinglesDoublesAndTriples) {
    for (const char* tab : {"dragons", "dragons_core"}) {
        const auto dragons = Dragons(tab);
        ASSERT_GE(dragons->Count(), 15) << tab;
        std::set<Element> singles;
        // The sizes gathered here are compared for equality below, so a dragon with no element or
        // with four fails as surely as a missing triple.
        std::set<std::size_t> sizes;
        for (const auto& [id, dragon] : *dragons) {
            sizes.insert(dragon->Elements.size());
            if (dragon->Elements.size() == 1) {
                singles.insert(dragon->Elements[0]);
            }
            // The tables name their art without folder or extension; the paths are put together
            // here as the art is laid out: a file for the egg, a file for the portrait and a
            // folder for the dragon itself.
            EXPECT_TRUE(std::filesystem::exists(_art + dragon->AssetNameEgg + ".svg")) << dragon->AssetNameEgg;
            EXPECT_TRUE(std::filesystem::exists(_art + "Dragons/Portraits/" + dragon->AssetNamePortrait + ".svg"))
                << dragon->AssetNamePortrait;
            EXPECT_TRUE(std::filesystem::is_directory(_art + "Dragons/" + dragon->AssetName)) << dragon->AssetName;
            EXPECT_TRUE(HasText(dragon->DragonName)) << dragon->DragonName;
            EXPECT_TRUE(HasText(dragon->Description)) << dragon->Description;
        }
        // Six different elements must have a dragon of that element alone. Two singles of one
        // element count once.
        EXPECT_EQ(singles.size(), 6u) << tab;
        EXPECT_EQ(sizes, (std::set<std::size_t>{1, 2, 3})) << tab;
    }
}

TEST_F(ShippedMetaGameTablesTest, EveryDragonOfTwoOrThreeElementsCanBeBred) {
    // Only the two tables filled in below are set; the others stay as ConfigTables leaves them.
    ConfigTables tables;
    tables.Dragons = Dragons("dragons");
    tables.Attempts = AttemptsTypeModelParser().Parse(Tab("dragons_v3", "attempts"));
    auto config = Make<ConfigModel>();
    config->Init(tables);
    auto player = Make<PlayerModel>();
    BreedingCalculator calculator(config, player, Make<GameModel::ABResolutions>());

    std::set<int> breedable;
    for (const auto& [first, a] : *config->Dragons) {
        // All ordered pairs are tried, a dragon with itself included, so the result does not hang
        // on which parent comes first.
        for (const auto& [second, b] : *config->Dragons) {
            calculator.GeneratePermutations(first, second);
            // GeneratePermutations leaves its result in the calculator, so the children have to be
            // read before the next pair is tried.
            for (const auto& child : calculator.PossibleDragonOutputsNoLevels) {
                breedable.insert(child->Id);
            }
        }
    }
    for (const auto& [id, dragon] : *config->Dragons) {
        // The check works both ways: a dragon of several elements must be some pair's child, and
        // one of a single element must be no pair's.
        EXPECT_EQ(breedable.contains(id), dragon->Elements.size() > 1) << id;
    }

    // A new player's two dragons breed one child only, and quickly.
    const auto starters = ReadJson(Application::InstallDirectory() + "/source-assets/resources/player.json")
                              ->AsDic()
                              ->Get("dragons")
                              ->AsList();
    ASSERT_GE(starters->Count(), 2);
    const int left = starters->Get(0)->AsDic()->GetValue("id")->ToInt();
    const int right = starters->Get(1)->AsDic()->GetValue("id")->ToInt();
    // Both ids are looked up first, so that an unknown starter is reported as such and not as a
    // pair without children.
    ASSERT_TRUE(config->Dragons->GetDragonTypeById(left));
    ASSERT_TRUE(config->Dragons->GetDragonTypeById(right));
    calculator.GeneratePermutations(left, right);
    // One child in the list also shows that the call replaced the children of the last pair tried
    // above.
    ASSERT_EQ(calculator.PossibleDragonOutputsNoLevels.size(), 1u);
    const auto first = calculator.PossibleDragonOutputsNoLevels[0];
    EXPECT_LE(first->BreedingTime + first->HatchingTime, 120);
}

TEST_F(ShippedMetaGameTablesTest, OtherDragonTablesRead) {
    EXPECT_EQ(ElementsTypeModelParser().Parse(Tab("dragons_v3", "elements"))->Count(), 6);
    const auto food = FoodRequirementsTypeModelParser().Parse(Tab("dragons_v3", "food_req"));
    const auto gold = GoldProductionsTypeModelParser().Parse(Tab("dragons_v3", "gold_prod"));
    const auto dragons = Dragons("dragons");
    for (const auto& [id, dragon] : *dragons) {
        // A highest level above 1 means that the dragon can be fed up at least once; the next line
        // asks that the first step costs some food.
        EXPECT_GT(food->GetMaxLevelPerSet(dragon->FoodRequirementSet), 1) << id;
        EXPECT_GT(food->GetFoodStep(dragon->FoodRequirementSet, 1), 0) << id;
        EXPECT_GT(gold->GetProductionPerHour(dragon->GoldProductionSet, 1), 0) << id;
    }
    EXPECT_GT(AttemptsTypeModelParser().Parse(Tab("dragons_v3", "attempts"))->Count(), 0);
}

TEST_F(ShippedMetaGameTablesTest, MissionsReferToWhatExists) {
    const auto dragons = Dragons("dragons");
    const auto buildings = BuildingsCoreTypeModelParser().Parse(Tab("buildings", "buildings"));
    for (const char* tab : {"missions", "missions_core"}) {
        const auto missions = Missions(tab);
        ASSERT_GT(missions->Count(), 0) << tab;
        // Filled in the order in which the missions are walked, and each mission is added only
        // after its own check. A mission can therefore require only those before it, which rules
        // out circles and a mission that waits for itself.
        std::set<int> earlier;
        std::set<int> requiredDragons;
        // Declared inside the loop over the tabs, so one building may be asked for once in each
        // tab.
        std::set<int> requiredBuildings;
        for (const auto& [id, mission] : *missions) {
            // GetGroupById is expected to throw for a group that it does not know, so a call that
            // returns is the whole check.
            EXPECT_NO_THROW(missions->GetGroupById(mission->Group)) << id;
            EXPECT_GT(mission->Steps, 0) << id;
            EXPECT_TRUE(HasText(mission->Name)) << mission->Name;
            // A mission's cell shows its icon; a name that is no picture leaves the cell without one.
            EXPECT_TRUE(Resources::Load<Sprite>(mission->Icon)) << id << ": " << mission->Icon;
            for (const int required : mission->MissionsRequired) {
                EXPECT_TRUE(earlier.contains(required)) << id << " requires " << required;
            }
            for (const int dragon : mission->DragonsRequired) {
                EXPECT_TRUE(dragons->GetDragonTypeById(dragon)) << id;
                // insert gives false in second for a dragon that an earlier mission asked for.
                // That is allowed in "missions" but not in "missions_core".
                EXPECT_TRUE(requiredDragons.insert(dragon).second || std::string(tab) == "missions") << id;
            }
            for (const int dragon : mission->UnlockRecipes) {
                EXPECT_TRUE(dragons->GetDragonTypeById(dragon)) << id;
            }
            // Zero stands for a mission without an egg, and likewise below for one without a
            // building, so neither is looked up.
            if (mission->ReceiveAnEgg) {
                EXPECT_TRUE(dragons->GetDragonTypeById(mission->ReceiveAnEgg)) << id;
            }
            if (mission->BuildingRequired) {
                EXPECT_TRUE(buildings->GetBuildingType(mission->BuildingRequired)) << id;
                EXPECT_TRUE(requiredBuildings.insert(mission->BuildingRequired).second) << id;
            }
            earlier.insert(id);
        }
    }
    // Names are asked of the groups in the "missions" tab alone.
    const auto narrative = Missions("missions");
    for (const auto& [id, group] : narrative->Groups()) {
        EXPECT_TRUE(HasText(group->Name)) << id;
    }
}

// Only a hatched dragon is given a habitat in play, so a new keeper's dragons come with theirs; the missions that ask
// for a building then ask for one that is still to be built.
TEST_F(ShippedMetaGameTablesTest, ANewKeepersDragonsLiveInHabitatsOfTheirElementOnAnOpenIsland) {
    const auto player = ReadJson(Application::InstallDirectory() + "/source-assets/resources/player.json")->AsDic();
    // The player's file goes through the game's own parser, which needs a model to fill, so the
    // habitats are seen here as a new game would see them.
    const auto owned = BuildingsCoreModelParser(Make<BuildingsCoreModel>()).Parse(player->Get("buildings"));
    const auto rows = BuildingsCoreTypeModelParser().Parse(Tab("buildings", "buildings"));
    const auto nodes = BuildingPlacementsCoreTypeModelParser().Parse(Tab("buildings", "positions"));
    const auto dragons = Dragons("dragons_core");
    // The ids of the islands that are open from the start; a starter's home must stand on one of
    // them.
    std::set<int> islands;
    const auto unlocked = player->Get("core_islands")->AsList();
    for (int index = 0; index < unlocked->Count(); ++index) {
        islands.insert(unlocked->Get(index)->AsValue()->ToInt());
    }
    const auto starters = player->Get("dragons")->AsList();
    ASSERT_GE(starters->Count(), 2);
    for (int index = 0; index < starters->Count(); ++index) {
        const int id = starters->Get(index)->AsDic()->GetValue("id")->ToInt();
        // The search runs from the dragon to the building that it is assigned to. That building
        // then names a node, the place, and a row of the buildings tab, the kind, and the two must
        // agree.
        const auto home = owned->GetBuildingByDragonAssignment(id);
        ASSERT_TRUE(home) << id;
        const auto node = nodes->GetBuildingPlacementByNodeId(home->NodeId);
        const auto row = rows->GetBuildingType(home->BuildingId);
        // The element of a node is optional and is read with a star below, so a node without one
        // has to stop the test here.
        ASSERT_TRUE(node && row && node->Element) << id;
        EXPECT_TRUE(row->Matches(BuildingType::Habitat, node->Element)) << id;
        EXPECT_TRUE(node->BuildingType == BuildingType::Habitat) << id;
        const std::vector<Element>& elements = dragons->GetDragonTypeById(id)->Elements;
        // One shared element is enough: a dragon of fire and water may live in a habitat of
        // either.
        EXPECT_NE(std::ranges::find(elements, *node->Element), elements.end()) << id;
        EXPECT_TRUE(islands.contains(node->IslandId)) << id;
    }
    const auto missions = Missions("missions_core");
    for (const auto& [id, mission] : *missions) {
        // Zero again means that no building is asked for. Any other id must be one that the new
        // player does not own yet.
        if (mission->BuildingRequired) {
            EXPECT_FALSE(owned->GetBuildingById(mission->BuildingRequired)) << id;
        }
    }
}

// A dragon is claimed only into a free habitat of one of its elements, and a habitat houses one dragon: a keeper who
// has bred them all must find a home for each at once. Each habitat node stands on the island that opens its element,
// and every row of the buildings tab has a node where it can be bought.
TEST_F(ShippedMetaGameTablesTest, EveryDragonOfTheDragonsMapCanBeHousedAtOnce) {
    const auto rows = BuildingsCoreTypeModelParser().Parse(Tab("buildings", "buildings"));
    const auto nodes = BuildingPlacementsCoreTypeModelParser().Parse(Tab("buildings", "positions"));
    const auto islands = IslandsCoreTypeModelParser().Parse(Tab("missions_v3", "groups"));
    std::vector<Ref<BuildingPlacementCoreTypeModel>> habitats;
    std::map<Element, int> nodesOfElement;
    for (const auto& [id, node] : *nodes) {
        if (node->BuildingType != BuildingType::Habitat) {
            // Nodes for other buildings play no part here and need not have an element.
            continue;
        }
        ASSERT_TRUE(node->Element) << id;
        const auto island = islands->GetIslandById(node->IslandId);
        ASSERT_TRUE(island) << id;
        // The elements listed for the island where the node stands must include the node's own.
        EXPECT_NE(std::ranges::find(island->Elements, *node->Element), island->Elements.end()) << id;
        habitats.push_back(node);
        ++nodesOfElement[*node->Element];
    }
    for (const Element element :
         {Element::Nature, Element::Fire, Element::Water, Element::Ice, Element::Light, Element::Electric}) {
        // An element without a node reads as 0 here, since the map creates the entry. With three
        // habitat rows for fire, say, at least three fire nodes are needed.
        EXPECT_GE(nodesOfElement[element], int(rows->GetMatchingBuildings(BuildingType::Habitat, element).size()))
            << static_cast<int>(element);
    }

    // Dragons to habitats by element, grown one augmenting path at a time.
    const auto table = Dragons("dragons_core");
    std::vector<Ref<DragonTypeModel>> dragons;
    for (const auto& [id, dragon] : *table) {
        dragons.push_back(dragon);
    }
    // The index of the dragon that lives in each habitat, or -1 while it is free.
    std::vector<int> tenant(habitats.size(), -1);
    // Finds a home for one dragon and, if need be, moves others to make room. It is a
    // std::function because it calls itself, which a lambda held in auto could not do by its own
    // name. Tenants change only on the way back from a success, so a failed search leaves all
    // homes as they were.
    std::function<bool(int, std::vector<bool>&)> house = [&](int dragon, std::vector<bool>& tried) {
        for (size_t home = 0; home < habitats.size(); ++home) {
            const std::vector<Element>& elements = dragons[dragon]->Elements;
            if (tried[home] || std::ranges::find(elements, *habitats[home]->Element) == elements.end()) {
                continue;
            }
            // Marked before the tenant is asked to move, so that the search cannot come back to
            // this habitat and go round in a circle.
            tried[home] = true;
            // Say dragon 0 lives in home 0 but could use home 1, and dragon 1 fits only home 0.
            // Dragon 1 marks home 0 and asks dragon 0 to move; that one skips the marked home,
            // takes home 1 and returns true, and dragon 1 moves in.
            if (tenant[home] < 0 || house(tenant[home], tried)) {
                tenant[home] = dragon;
                return true;
            }
        }
        return false;
    };
    // An exact number, so adding or removing a dragon in this tab means changing this line as
    // well.
    ASSERT_EQ(dragons.size(), 18u);
    for (int dragon = 0; dragon < int(dragons.size()); ++dragon) {
        // Fresh marks for each dragon: those of an earlier search would hide homes whose tenants
        // can still move. If the search fails even so, no reshuffling of the dragons housed so far
        // makes room for this one.
        std::vector<bool> tried(habitats.size(), false);
        EXPECT_TRUE(house(dragon, tried)) << "no habitat is left for " << dragons[dragon]->Id;
    }
}

TEST_F(ShippedMetaGameTablesTest, TheFirstMissionsGiveTwoDragonsAndOpenTheHatcheryAndBreeding) {
    const auto missions = Missions("missions");
    const auto unlocks = UnlockFeaturesTypeModelParser().Parse(Tab("unlock_features_v3", "unlock_features"));
    // Collected in the order of the missions, so the first two entries are the first eggs that a
    // player gets. They must differ, as two of one kind would not make two different dragons.
    std::vector<int> eggs;
    for (const auto& [id, mission] : *missions) {
        if (mission->ReceiveAnEgg) {
            eggs.push_back(mission->ReceiveAnEgg);
        }
    }
    ASSERT_GE(eggs.size(), 2u);
    EXPECT_NE(eggs[0], eggs[1]);
    for (const auto feature :
         {FeatureUnlockType::HATCHING, FeatureUnlockType::BREEDING, FeatureUnlockType::MISSION_BUTTON,
          FeatureUnlockType::NEWS, FeatureUnlockType::SKIP_MISSIONS}) {
        const auto row = unlocks->GetUnlockFeatureByType(feature);
        ASSERT_TRUE(row) << static_cast<int>(feature);
        // A feature that opens with a mission that does not exist could not be reached by
        // finishing missions.
        EXPECT_TRUE(missions->GetMissionById(row->LevelMission));
    }
    // The limit is on the mission's id: breeding opens with mission 2 at the latest.
    EXPECT_LE(unlocks->GetUnlockFeatureByType(FeatureUnlockType::BREEDING)->LevelMission, 2);
}

// A level won gives one star, and the story's missions are there to spend them: they cost the stars of every level
// together, so that the last one is paid as the last level is won, and each step plays a cutscene of its own.
TEST_F(ShippedMetaGameTablesTest, TheStorysMissionsCostOneStarForEachLevelAndPlayACutsceneAtEachStep) {
    const int levels = Tab("match3_levels", "match3_levels")->AsList()->Count();
    const auto missions = Missions("missions");
    int stars = 0;
    std::set<std::string> cutscenes;
    for (const auto& [id, mission] : *missions) {
        // The cost is that of one step, so a mission with cost 2 and 3 steps takes 6 stars.
        stars += mission->Cost * mission->Steps;
        // One cutscene for each step, no more and no fewer.
        ASSERT_EQ(static_cast<int>(mission->Cutscenes.size()), mission->Steps) << id;
        for (const std::string& cutscene : mission->Cutscenes) {
            EXPECT_TRUE(Resources::Load<VelderEntity>(cutscene)) << id << ": " << cutscene;
            // The set spans all missions, so a cutscene that two missions share is caught as well
            // as one repeated within a mission.
            EXPECT_TRUE(cutscenes.insert(cutscene).second) << id << " plays " << cutscene << " once more";
        }
    }
    // Equality is needed in both directions: fewer stars would leave some with no use, and more
    // would leave a last mission that no player can pay for. Adding a level therefore means
    // changing the costs too.
    EXPECT_EQ(stars, levels);
}

TEST_F(ShippedMetaGameTablesTest, TutorialsHaveStepsThatCanFinish) {
    // The three kinds of condition that a step may use. The step parser below is given this
    // family, so the conditions that the next checks count are read through it.
    const auto conditions = Make<Tessaro::ScriptEvents::ConditionFamilyParser>(
        std::vector<Ref<Tessaro::ScriptEvents::IChildConditionParser>>{Make<ClickTutorialConditionParser>(),
                                                                       Make<FocusTutorialConditionParser>(),
                                                                       Make<WaitTutorialConditionParser>()});
    const std::set<std::string> timed = {"show_mentor", "mentor_dialogue", "show_highlight_required_dragon",
                                         "wait_time"};
    // Without a condition these finish in their first frame, before the player could touch anything.
    const std::set<std::string> listening = {"click_button", "click_building", "focus_object"};
    const std::vector<std::pair<const char*, const char*>> variants = {{"tutorials_trigger", "tutorials"},
                                                                       {"tutorial_trigger_core", "tutorials_core"}};
    // A trigger tab goes with the step tab of its own variant, and the trigger's name is the key
    // to its steps.
    for (const auto& [triggerTab, stepTab] : variants) {
        const auto triggers = TutorialsTriggerTypeModelParser().Parse(Tab("tutorials_trigger_v3", triggerTab));
        const auto tutorials = TutorialsTypeModelParser(conditions).Parse(Tab("tutorials_v3", stepTab));
        std::set<int> ids;
        for (const auto& [name, trigger] : *triggers) {
            // Kept as done, but for a lesson after a mission's cutscene, which may come back until its mission is
            // finished.
            EXPECT_TRUE(trigger->PersistId < 1000 ||
                        trigger->Trigger == TutorialTriggerTypeModel::TriggerType::TRIGGER_AFTER_CUTSCENE)
                << name;
            // Ids may not repeat within one trigger tab; the set starts empty for each variant.
            EXPECT_TRUE(ids.insert(trigger->PersistId).second) << name;
            EXPECT_TRUE(trigger->Sync) << name;
            const auto steps = tutorials->GetTutorialSteps(name);
            ASSERT_TRUE(steps) << name;
            for (int index = 0; index < steps->Count(); ++index) {
                const auto step = steps->GetTutorialStep(index);
                // The other step types may come with any number of conditions, so they are not
                // checked here.
                if (timed.contains(step->StepType) || listening.contains(step->StepType)) {
                    EXPECT_EQ(step->Conditions.size(), 1u) << name << " " << index;
                }
                // A step may leave the mentor silent, and then there is no text to look for.
                if (!step->TextMentor.empty()) {
                    EXPECT_TRUE(HasText(step->TextMentor)) << step->TextMentor;
                }
            }
            EXPECT_NE(tutorials->GetStepById(name, 0)->StepType, "show_highlight_required_dragon") << name;
        }
    }
}

TEST_F(ShippedMetaGameTablesTest, BuildingsCharactersAndGoalsRead) {
    const auto buildings = BuildingsCoreTypeModelParser().Parse(Tab("buildings", "buildings"));
    const auto nodes = BuildingPlacementsCoreTypeModelParser().Parse(Tab("buildings", "positions"));
    // Every place on the map must have at least one building that fits its type and element, or
    // nothing could be put there.
    for (const auto& [id, node] : *nodes) {
        EXPECT_TRUE(buildings->GetFirstMatchingBuilding(node->BuildingType, node->Element)) << id;
    }
    // Asked for by element as well as by node, since an element that no node uses would slip
    // through the loop above.
    for (const Element element :
         {Element::Nature, Element::Fire, Element::Water, Element::Ice, Element::Light, Element::Electric}) {
        EXPECT_TRUE(buildings->GetFirstMatchingBuilding(BuildingType::Habitat, element));
    }
    const auto characters =
        HumanCharactersTypeModelParser().Parse(_sheets->Get("human_characters")->AsDic()->Get("human_characters"));
    EXPECT_GE(characters->Count(), 2);

    // Goals nest their conditions and carry rewards, so their parser needs both families. These
    // hold the and and or conditions, and the rewards of resources and of collections.
    const auto family = Make<ModelConditionFamilyParser>(std::vector<Ref<IChildModelConditionParser>>{
        Make<AndConditionTypeModelParser>(), Make<OrConditionTypeModelParser>()});
    const auto rewards = Make<RewardFamilyParser>(
        std::vector<Ref<IRewardChildParser>>{Make<ResourcesRewardParser>(), Make<CollectionRewardParser>()});
    EXPECT_GT(GoalsTypeModelParser(family, rewards).Parse(_sheets->Get("goals"))->Count(), 0);
}

TEST_F(ShippedMetaGameTablesTest, EveryKeyOfTheSharedTableHasItsTextInEnglishAndInSpanish) {
    using namespace LocalizationKeys;
    // The list is written out by hand, so a new constant is checked only once it is added here.
    for (const char* key : {kNextLifeInKey,
                            kAmountKey,
                            kPurchaseSuccessKey,
                            kPurchaseFailedKey,
                            kSavingFailedKey,
                            kNoMoves,
                            kReshuffle,
                            kLevelX,
                            kNoMoreLevelsAvailable,
                            kNoMoreCoins,
                            kHammerUnlockedLevel,
                            kPreboosterUnlockedLevel,
                            kAmountCoinsKey,
                            kTitleNotEnoughMovements,
                            kTitleNotEnoughCoins,
                            kDescriptionNotEnoughMovements,
                            kDescriptionNotEnoughCoins,
                            kMissionsPercentageIslandKey,
                            kMissionsStarsKey,
                            kMissionsAmountCompleteKey,
                            kMissionButtonBreedStateKey,
                            kMissionButtonHatchDragonKey,
                            kMissionButtonRequireDragonKey,
                            kMissionButtonNewKey,
                            kMissionButtonRewardDragonKey,
                            kMissionButtonRestoreBuildingKey,
                            kHatcheryOpenEggKey,
                            kHatcheryEmptyEggKey,
                            kHatchTooltipKey,
                            kHatchEmptyDescriptionKey,
                            kHatchEmptyCoreDescriptionKey,
                            kBreedingSendToHatcheryKey,
                            kBreedingWaitingHatcheryKey,
                            kBreedingBreedKey,
                            kBreedTooltipKey,
                            kBreedNoParentsNotificationKey,
                            kHUDBreedingCollectKey,
                            kHUDBReedingWaitingKey,
                            kHUDFullLivesKey,
                            kHUDDragonsCountKey,
                            kSemidurableInfiniteLivesKey,
                            kNotEnoughLivesInfiniteKey,
                            kArriveMaxCapKey,
                            kNewsReward,
                            kNewsCollect,
                            kCoinsProduction,
                            kNotEnoughFood,
                            kDragonLockedByIsland,
                            kParentLevelRequired,
                            kParentNotOwned,
                            kParentsNotOwned,
                            kFeedDragonLevel,
                            kFeedMinRequiredLevel,
                            kIslandUnlockedTitle,
                            kIslandUnlockedDescription}) {
        EXPECT_TRUE(HasText(key)) << key;
        // HasText looks at the English texts alone, so the Spanish one is read directly.
        EXPECT_FALSE(_spanish->GetValue(key)->ToString().empty()) << key;
    }
}

// A translation fills the places that its English text fills and keeps its tags, so that no "{1}" shows raw and no
// picture goes missing; and a Spanish exclamation or question opens with its own mark, as it closes with one.
TEST_F(ShippedMetaGameTablesTest, EverySpanishTextFillsWhatItsEnglishFillsAndOpensWhatItCloses) {
    // Counts matches that do not overlap. The mark must not be empty, because the search moves on
    // by its length and would otherwise stand still. It is a string and not a char because "¡" and
    // "¿" take two bytes in UTF-8.
    const auto count = [](const std::string& text, std::string_view mark) {
        int found = 0;
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + mark.size())) {
            ++found;
        }
        return found;
    };
    const std::vector<std::string> keys = _texts->Keys();
    const std::vector<std::string> spanishKeys = _spanish->Keys();
    // Compared as sets, so the files may list their keys in different orders, but neither may have
    // a key that the other lacks.
    EXPECT_EQ(std::set(keys.begin(), keys.end()), std::set(spanishKeys.begin(), spanishKeys.end()));
    for (const std::string& key : keys) {
        const std::string english = _texts->GetValue(key)->ToString();
        const std::string spanish = _spanish->GetValue(key)->ToString();
        EXPECT_FALSE(english.empty() || spanish.empty()) << key;
        EXPECT_EQ(Fillings(spanish), Fillings(english)) << key << ": " << spanish;
        // Only the numbers are compared: "¡Hola! ¡Vamos!" has two of each and passes, while
        // "Hola!" has none against one and fails.
        EXPECT_EQ(count(spanish, "¡"), count(spanish, "!")) << key << ": " << spanish;
        EXPECT_EQ(count(spanish, "¿"), count(spanish, "?")) << key << ": " << spanish;
    }
    // Without this a table that came out empty would pass, as the loop above would have nothing to
    // check.
    EXPECT_GT(keys.size(), 400u);
}

// Spanish writing opens no sentence with a figure: "¡5 movimientos pueden cambiarlo todo!" after another sentence
// reads as a slip, where "¡Con 5 movimientos, todo puede cambiar!" does not. A place that the game fills stands for a
// figure here, as most of those that follow a sentence are counts.
TEST_F(ShippedMetaGameTablesTest, NoSpanishSentenceAfterAnotherOpensWithAFigure) {
    const auto opensWithAFigure = [](const std::string& text) {
        // Looks at every point, exclamation and question mark in turn and then at what follows it.
        // The start of the text is not looked at, so a text may open with a figure.
        for (std::size_t end = text.find_first_of(".!?"); end != std::string::npos;
             end = text.find_first_of(".!?", end + 1)) {
            std::size_t at = end + 1;
            // An abbreviation such as "Nv." ends no sentence: a capital and at most two letters before its point.
            std::size_t word = end;
            // Walks back to the first letter of the word before the mark. The cast matters because
            // isalpha is undefined for negative values, which the bytes of accented letters can be
            // as plain char.
            while (word > 0 && std::isalpha(static_cast<unsigned char>(text[word - 1])) != 0) {
                --word;
            }
            const bool abbreviation = text[end] == '.' && end - word <= 3 && end > word &&
                                      std::isupper(static_cast<unsigned char>(text[word])) != 0;
            // The bounds are tested before text[at] is read. A mark without a space or a line
            // break after it opens no new sentence, which passes over the point in "1.5" and the
            // first two of "...".
            if (abbreviation || at >= text.size() || (text[at] != ' ' && text[at] != '\n')) {
                continue;
            }
            // Past the spaces, the opening marks and the tags before the sentence's first word.
            while (at < text.size()) {
                if (text[at] == ' ' || text[at] == '\n' || text[at] == '"' || text[at] == '(') {
                    ++at;
                } else if (text.compare(at, 2, "¡") == 0 || text.compare(at, 2, "¿") == 0 ||
                           text.compare(at, 2, "«") == 0) {
                    // These three marks take two bytes each in UTF-8, so a step of one would stop
                    // in the middle of a character.
                    at += 2;
                } else if (text[at] == '<' && text.find('>', at) != std::string::npos) {
                    // Goes to just after the tag's closing bracket. A "<" that is never closed
                    // fails the condition above and ends the loop as ordinary text.
                    at = text.find('>', at) + 1;
                } else {
                    break;
                }
            }
            // The bound is tested again because the loop may have run to the end, as with a text
            // that closes on a tag or a space.
            if (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) != 0 || text[at] == '{')) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(opensWithAFigure("Sigue jugando. ¡5 movimientos pueden cambiarlo todo!"));
    // The line break and "<b>" are passed over, and the brace of "{1}" then counts as a figure.
    // These samples try the rule itself before it is put to the shipped texts.
    EXPECT_TRUE(opensWithAFigure("Sigue jugando.\n<b>{1} movimientos</b>"));
    // The first 5 opens the text and follows no sentence; the second follows "Con". Neither
    // counts.
    EXPECT_FALSE(opensWithAFigure("5 movimientos. ¡Con 5 movimientos, todo puede cambiar!"));
    EXPECT_FALSE(opensWithAFigure("Nv. {0}"));
    for (const std::string& key : _spanish->Keys()) {
        const std::string spanish = _spanish->GetValue(key)->ToString();
        EXPECT_FALSE(opensWithAFigure(spanish)) << key << ": " << spanish;
    }
}

// The platform's store names each thing that it sells as the shop does, in each language: the sheet that asks to
// pay for the "Pouch of coins" says so too.
TEST_F(ShippedMetaGameTablesTest, TheStoreNamesWhatItSellsAsTheShopDoes) {
    int items = 0;
    for (const auto& [language, texts] : {std::pair{"en_GB.UTF-8", _texts}, std::pair{"es_ES.UTF-8", _spanish}}) {
        // Set before FindProduct is called, since the title is expected in this language. The last
        // argument replaces a value that is already there, which the second round needs.
        setenv("LC_ALL", language, 1);
        const Ref<AttrDic> shop = Tab("store_v4", "items")->AsDic();
        for (const std::string& key : shop->Keys()) {
            const Ref<Attr> item = shop->Get(key);
            const std::string storeId = item->AsDic()->GetValue("store_id")->ToString();
            const std::optional<Host::Billing::Product> product = Host::Billing::FindProduct(storeId);
            // Stops here for an id that the catalogue lacks, because the next check reads the
            // product's title.
            ASSERT_TRUE(product) << storeId;
            EXPECT_EQ(product->Title, texts->GetValue(item->AsDic()->GetValue("bundle_name")->ToString())->ToString())
                << storeId << " in " << language;
            ++items;
        }
    }
    // The environment belongs to the whole process, so the setting is taken back for whatever runs
    // after this test.
    unsetenv("LC_ALL");
    // Items are counted once for each language, so 10 means at least five in the shop. The count
    // also keeps an empty shop from passing.
    EXPECT_GE(items, 10);
}

// A coin pack is called what its card draws: one coin, a pile of three, a chest. Only the chest is called a chest.
TEST_F(ShippedMetaGameTablesTest, ACoinPackIsCalledWhatItsCardDraws) {
    // One row for each card: the name of its image and the word that must occur in its name in
    // each language.
    struct Drawn {
        const char* image;
        const char* english;
        const char* spanish;
    };
    const std::vector<Drawn> packs = {{"store_coins_small", "Pouch", "Bolsa"},
                                      {"store_coins_medium", "Pile", "Montón"},
                                      {"store_coins_large", "Chest", "Cofre"}};
    const Ref<AttrDic> shop = Tab("store_v4", "items")->AsDic();
    int found = 0;
    for (const std::string& key : shop->Keys()) {
        const Ref<AttrDic> item = shop->Get(key)->AsDic();
        const std::string image = item->GetValue("resource_image_name")->ToString();
        const std::string english = _texts->GetValue(item->GetValue("bundle_name")->ToString())->ToString();
        const std::string spanish = _spanish->GetValue(item->GetValue("bundle_name")->ToString())->ToString();
        for (const Drawn& pack : packs) {
            if (image == pack.image) {
                // The word may stand anywhere in the name, but its capital has to match: "Pouch of
                // coins" passes, "Small pouch" does not.
                EXPECT_NE(english.find(pack.english), std::string::npos) << image << ": " << english;
                EXPECT_NE(spanish.find(pack.spanish), std::string::npos) << image << ": " << spanish;
                ++found;
            }
        }
        // This covers everything in the shop, not just the three coin packs, so no other item may
        // borrow the word either.
        if (image != "store_coins_large") {
            EXPECT_EQ(english.find("Chest"), std::string::npos) << image << ": " << english;
            EXPECT_EQ(spanish.find("Cofre"), std::string::npos) << image << ": " << spanish;
        }
    }
    // An image that was renamed would match no row and skip its checks without a word; the count
    // then falls below three and shows it.
    EXPECT_EQ(found, 3);
}

// A Spanish text names one of the story's people only where its English names them too: "Mira" is Spanish for "look",
// and a line that opens with it reads as spoken to her.
TEST_F(ShippedMetaGameTablesTest, ASpanishTextNamesOneOfThePeopleOnlyWhereItsEnglishDoes) {
    // A whole word: no letter before it, nor a letter or an accented one after it ("Miraba", "Miré").
    const auto names = [](const std::string& text, const std::string& name) {
        const auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
        // Moves on by one after a match that was part of a longer word: in "Miraba a Mira" the
        // first match is turned down and the second is taken.
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            // The test on at comes first, so that a name at the very start of the text does not
            // read the byte before it.
            const bool joinedBefore = at > 0 && letter(text[at - 1]);
            // A byte of 0x80 or more belongs to a character outside ASCII, which isalnum need not
            // recognise, so it is counted as a letter here. At the end of the text nothing
            // follows, and the name stands alone.
            const bool joinedAfter =
                end < text.size() && (letter(text[end]) || static_cast<unsigned char>(text[end]) >= 0x80);
            if (!joinedBefore && !joinedAfter) {
                return true;
            }
        }
        return false;
    };
    int people = 0;
    for (const auto& person : Tab("human_characters", "human_characters")->AsList()) {
        const std::string key = person->AsDic()->GetValue("character_name")->ToString();
        // The key is the same in both files, so a name may be spelled differently in each
        // language; each text is searched for the form of its own language.
        const std::string english = _texts->GetValue(key)->ToString();
        const std::string spanish = _spanish->GetValue(key)->ToString();
        // An empty name would be found in almost any text, so the search must not start with one.
        ASSERT_FALSE(english.empty() || spanish.empty()) << key;
        ++people;
        for (const std::string& line : _spanish->Keys()) {
            // The name's own entry is among these lines and passes, as its English text is the
            // English name.
            if (names(_spanish->GetValue(line)->ToString(), spanish)) {
                // The rule runs one way: an English text may name a person whom the Spanish leaves
                // out.
                EXPECT_TRUE(names(_texts->GetValue(line)->ToString(), english))
                    << line << " names " << spanish << " in Spanish alone: " << _spanish->GetValue(line)->ToString();
            }
        }
    }
    // Guards against a list of characters that came out empty or cut short, for which the loop
    // would check little or nothing.
    EXPECT_GE(people, 3);
}

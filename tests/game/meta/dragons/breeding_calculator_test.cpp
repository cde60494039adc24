/*
 * Checks which children two dragons can have, which of them is bred, and which parents are
 * proposed for a wanted child. GeneratePermutations turns the parents' elements into two lists of
 * types, with and without the level rules, and GetDragonBreed draws one from the first list while
 * it keeps count of the player's unlucky attempts. The other queries go the opposite way, from a
 * child to pairs or to a single parent, and look at what the player owns. The tests build the
 * config from a small table and replace the owned dragons as they need.
 */
#include "game/meta/dragons/breeding/breeding_calculator.h"
#include "game/meta/dragons/config/dragon_config_parsers.h"
#include "game/meta/dragons/owned/dragons_model_parser.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"

#include "engine/core/random.h"

#include "support/json.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Velder;
using Testing::JsonValue;

namespace {

/// Ids are chosen so that a failure names the dragon: 1 Fire, 2 Water, 3 Ice, 4 Light, then doubles and triples.
class BreedingCalculatorTest : public ::testing::Test {
protected:
    // The table holds the edge cases: 12 and 21, as well as 23 and 32, have the same elements in
    // another order, 123 and 1234 have the same in the same order, and 11 has one element twice.
    // Only 12 asks for a parent level, 5.
    BreedingCalculatorTest() {
        ConfigTables tables;
        DragonsTypeModelParser dragons;
        dragons.DragonsTabName = "dragons";
        tables.Dragons = dragons.Parse(JsonValue(R"({"dragons": [
            {"id": 1, "elements": "Fire", "asset_name": "fire"},
            {"id": 2, "elements": "Water", "asset_name": "water"},
            {"id": 3, "elements": "Ice", "asset_name": "ice"},
            {"id": 4, "elements": "Light", "asset_name": "light"},
            {"id": 12, "elements": "Fire,Water", "asset_name": "steam", "parents_level_req": 5},
            {"id": 21, "elements": "Water,Fire", "asset_name": "mist"},
            {"id": 13, "elements": "Fire,Ice", "asset_name": "frostfire"},
            {"id": 23, "elements": "Water,Ice", "asset_name": "glacier"},
            {"id": 32, "elements": "Ice,Water", "asset_name": "floe"},
            {"id": 123, "elements": "Fire,Water,Ice", "asset_name": "tempest"},
            {"id": 124, "elements": "Fire,Water,Light", "asset_name": "sunrain"},
            {"id": 234, "elements": "Water,Ice,Light", "asset_name": "aurora"},
            {"id": 134, "elements": "Fire,Ice,Light", "asset_name": "prism"},
            {"id": 1234, "elements": "Fire,Water,Ice", "asset_name": "second"},
            {"id": 11, "elements": "Fire,Fire", "asset_name": "twin"}]})"));
        tables.Attempts = AttemptsTypeModelParser().Parse(JsonValue(R"([{"dragons_owned": 2, "attempts_to_new": 3}])"));
        _config->Init(std::move(tables));
        Own("[]");
    }

    // Replaces the whole collection, so a dragon from an earlier call is no longer owned. It
    // writes into the model that the calculator already holds, which therefore sees the change at
    // once.
    void Own(std::string_view dragons) { DragonsModelParser(_player->Dragons, _config).Parse(JsonValue(dragons)); }

    // One call fills both lists; the flag only picks the one to read. The ids come in the
    // calculator's order, which most callers compare exactly.
    std::vector<int> Outputs(int first, int second, bool withLevels = false) {
        _calculator->GeneratePermutations(first, second);
        std::vector<int> ids;
        for (const auto& type :
             withLevels ? _calculator->PossibleDragonOutputs : _calculator->PossibleDragonOutputsNoLevels) {
            ids.push_back(type->Id);
        }
        return ids;
    }

    Ref<ConfigModel> _config = Make<ConfigModel>();
    Ref<PlayerModel> _player = Make<PlayerModel>();
    Ref<GameModel::ABResolutions> _abResults = Make<GameModel::ABResolutions>();
    // Has to stay below the other three: members are set up in the order of their declaration, and
    // this one is built from them. The config is still unfilled then; the constructor's body fills
    // it.
    Ref<BreedingCalculator> _calculator = Make<BreedingCalculator>(_config, _player, _abResults);
};

} // namespace

// The order is that of swapping each element to the front, recursing and swapping back, not the
// alphabetical one: with c in front, "cba" comes before "cab".
TEST(PermutatorTest, OrdersByRecursiveSwaps) {
    Permutator<char> permutator;
    std::vector<std::string> orders;
    for (const auto& order : permutator.GetPer({'a', 'b', 'c'})) {
        orders.emplace_back(order.list.begin(), order.list.end());
    }
    EXPECT_EQ(orders, (std::vector<std::string>{"abc", "acb", "bac", "bca", "cba", "cab"}));
    EXPECT_EQ(permutator.GetPer({'a'}).size(), 1u);
    // No elements give no order at all, not a single empty one.
    EXPECT_TRUE(permutator.GetPer({}).empty());
}

TEST_F(BreedingCalculatorTest, TwoSingleElementsGiveBothOrderings) {
    EXPECT_EQ(Outputs(1, 2), (std::vector{12, 21}));
    // A parent paired with its own type gives nothing, even though the table has a Fire, Fire
    // dragon.
    EXPECT_TRUE(Outputs(1, 1).empty());
}

TEST_F(BreedingCalculatorTest, ADoubleAndASingleGiveItsPairsAndOneTriple) {
    // [Fire, Water] and [Ice]: pairs [Fire, Ice] and [Water, Ice], and the triple; never [Fire, Water]. Of two rows
    // with the same elements only the first is ever bred.
    EXPECT_EQ(Outputs(12, 3), (std::vector{13, 23, 32, 123}));
    // [Fire, Water] and [Water]: only [Fire, Water], the first parent's own type.
    EXPECT_EQ(Outputs(12, 2), (std::vector{12, 21}));
}

TEST_F(BreedingCalculatorTest, TriplesUseOnlyNeighbouringElements) {
    // Light joins pairs that stand side by side in the first parent: [Fire, Water] gives 124 and
    // [Water, Ice] gives 234. Fire and Ice are not neighbours there, so 134 stays out.
    const std::vector<int> outputs = Outputs(123, 4);
    EXPECT_NE(std::ranges::find(outputs, 124), outputs.end());
    EXPECT_NE(std::ranges::find(outputs, 234), outputs.end());
    EXPECT_EQ(std::ranges::find(outputs, 134), outputs.end());
}

TEST_F(BreedingCalculatorTest, ParentLevelsFilterTheBreedableChildren) {
    // Steam needs parents of level 5 and the second has only 4, so 12 drops out; 21 has the same
    // elements but no requirement.
    Own(R"([{"id": 1, "name": "a", "level": 5}, {"id": 2, "name": "b", "level": 4}])");
    EXPECT_EQ(Outputs(1, 2, true), std::vector{21});
    EXPECT_EQ(Outputs(1, 2), (std::vector{12, 21}));
    // A parent's own type needs no levels; an unowned parent breeds nothing else.
    Own(R"([{"id": 12, "name": "a", "level": 1}])");
    // The owned parent is at level 1, below the 5 that its type asks for, and is offered all the
    // same. 21 is left out because parent 2 is not owned any more.
    EXPECT_EQ(Outputs(12, 2, true), std::vector{12});
}

TEST_F(BreedingCalculatorTest, BadLuckEndsAtTheConfiguredAttempt) {
    // Two owned dragons: the attempts row gives a limit of 3.
    Own(R"([{"id": 13, "name": "a"}, {"id": 23, "name": "b"}])");
    const auto offer = [&] {
        _calculator->PossibleDragonOutputs = {_config->Dragons->GetDragonTypeById(13),
                                              _config->Dragons->GetDragonTypeById(23),
                                              _config->Dragons->GetDragonTypeById(32)};
    };
    // A fixed seed makes the draws repeatable.
    Random::Seed(7);
    for (int draw = 0; draw < 30; ++draw) {
        offer();
        const int before = _player->BreedingAttempts;
        const int id = _calculator->GetDragonBreed()->Id;
        // With a limit of 3 the count can run 0, 1, 2 at most: at 2 the next attempt would be the
        // third, so 32, the only one of the three not owned, is forced and the count goes back to
        // 0.
        if (before + 1 >= 3) {
            EXPECT_EQ(id, 32) << draw;
        }
        // An owned dragon by chance counts one more; a new one, by chance or by force, starts again.
        EXPECT_EQ(_player->BreedingAttempts, id == 32 ? 0 : before + 1) << draw;
        EXPECT_LT(_player->BreedingAttempts, 3);
    }
}

TEST_F(BreedingCalculatorTest, WithoutAnAttemptsRowOrOnTheCoreMapNothingIsForced) {
    // Three owned dragons have no row in the attempts table, so even a count of 50 forces nothing.
    Own(R"([{"id": 1, "name": "a"}, {"id": 2, "name": "b"}, {"id": 3, "name": "c"}])");
    _player->BreedingAttempts = 50;
    _calculator->PossibleDragonOutputs = {_config->Dragons->GetDragonTypeById(1)};
    EXPECT_EQ(_calculator->GetDragonBreed()->Id, 1);
    // With a single possible child the count is left alone, although the child is already owned.
    EXPECT_EQ(_player->BreedingAttempts, 50);
    _calculator->PossibleDragonOutputs = {_config->Dragons->GetDragonTypeById(1),
                                          _config->Dragons->GetDragonTypeById(12)};
    Random::Seed(1);
    int owned = 0;
    for (int draw = 0; draw < 20; ++draw) {
        const int before = _player->BreedingAttempts;
        const int id = _calculator->GetDragonBreed()->Id;
        // Counting goes on, and only a new dragon by chance resets it.
        EXPECT_EQ(_player->BreedingAttempts, id == 12 ? 0 : before + 1);
        // Adds 1 for each draw of the owned dragon. At least one such draw in 20 shows that the
        // new one was not simply handed out each time.
        owned += id == 1;
    }
    EXPECT_GT(owned, 0);
    _abResults->Core = GameModel::kCoreResolutionDragons;
    // Two owned dragons have a row again, with a limit of 3, and the count of 10 is past it. The
    // core map's setting has to keep the rule off.
    Own(R"([{"id": 1, "name": "a"}, {"id": 2, "name": "b"}])");
    _player->BreedingAttempts = 10;
    _calculator->PossibleDragonOutputs = {_config->Dragons->GetDragonTypeById(1)};
    EXPECT_EQ(_calculator->GetDragonBreed()->Id, 1);
}

TEST_F(BreedingCalculatorTest, NoChildGivesNone) {
    // Fire with Fire leaves the list of children empty, and the draw then returns an empty
    // reference instead of failing.
    _calculator->GeneratePermutations(1, 1);
    EXPECT_FALSE(_calculator->GetDragonBreed());
}

TEST_F(BreedingCalculatorTest, ProposedParentsAreTheSmallestPairClosestToBreedable) {
    Ref<DragonTypeModel> left;
    Ref<DragonTypeModel> right;
    _calculator->GetParentsFromDragon(_config->Dragons->GetDragonTypeById(12), left, right);
    // One element from each parent is the least that can make a double, so larger parents with the
    // same elements must not be proposed.
    EXPECT_EQ(left->Elements.size() + right->Elements.size(), 2u);
    EXPECT_EQ(left->Id, 1);
    EXPECT_EQ(right->Id, 2);

    // Of equal pairs, one whose parents are both owned wins over the first in the table, ([Fire], [Water, Ice]).
    Own(R"([{"id": 2, "name": "a"}, {"id": 13, "name": "b"}])");
    Ref<DragonTypeModel> ownedLeft;
    Ref<DragonTypeModel> ownedRight;
    // Both pairs have three elements in all: [Fire] with [Water, Ice], and [Water] with [Fire,
    // Ice]. Owning 2 and 13 decides for the second.
    _calculator->GetParentsFromDragon(_config->Dragons->GetDragonTypeById(123), ownedLeft, ownedRight);
    EXPECT_EQ(ownedLeft->Id, 2);
    EXPECT_EQ(ownedRight->Id, 13);
}

TEST_F(BreedingCalculatorTest, CandidateQueriesFilterByOwnershipAndLevel) {
    Own(R"([{"id": 1, "name": "a", "level": 5}, {"id": 2, "name": "b", "level": 2}])");
    const auto steam = _config->Dragons->GetDragonTypeById(12);
    BreedingCalculator::Candidates candidates;
    // Without the filter the owned dragons do not matter, and steam has two pairs, the first being
    // Fire and Water in the order of its elements.
    _calculator->GetCandidates(candidates, steam, false);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].first->Id, 1);
    EXPECT_EQ(candidates[0].second->Id, 2);
    candidates.clear();
    // With the filter both parents have to qualify. Steam asks for level 5 and dragon 2 is at
    // level 2, so no pair is left.
    _calculator->GetCandidates(candidates, steam, true);
    EXPECT_TRUE(candidates.empty());
    // Here one fitting parent is enough: dragon 1 at level 5 qualifies and stands first in each
    // pair.
    _calculator->GetPotentialCandidates(candidates, steam, true);
    ASSERT_FALSE(candidates.empty());
    EXPECT_TRUE(std::ranges::all_of(candidates, [](const auto& pair) { return pair.first->Id == 1; }));
}

TEST_F(BreedingCalculatorTest, ASingleParentIsTheOwnedOneOfTheHighestLevel) {
    Own(R"([{"id": 13, "name": "a", "level": 3}, {"id": 12, "name": "b", "level": 3}, {"id": 1, "name": "c"}])");
    const auto wanted = _config->Dragons->GetDragonTypeById(123);
    Ref<DragonTypeModel> parent;
    // All three owned dragons have Fire. 12 and 13 share the highest level, so the tie between
    // them has to be settled by order.
    _calculator->GetCandidateParent(parent, {Element::Fire}, wanted, 3, 0);
    // Sorted by element count, the later of equal levels wins.
    EXPECT_EQ(parent->Id, 12);

    Ref<DragonTypeModel> fromTable;
    // None of the owned dragons has Light, so the answer comes from the config table instead. It
    // is the triple 124, although the single Light dragon stands earlier there.
    _calculator->GetCandidateParent(fromTable, {Element::Light}, wanted, 3, 0);
    EXPECT_EQ(fromTable->Id, 124);
}

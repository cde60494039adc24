/*
 * Checks how opened islands are recorded and which elements they make available. One test drives
 * the model alone; the others use a fixture that parses a small JSON table, seeds a model with
 * unlocked ids and gives both to a manager, whose answers depend on the two together.
 */
#include "framework/data/json/json_attr_parser.h"
#include "game/meta/map/islands/island_parsers.h"
#include "game/meta/map/islands/islands_core_manager.h"
#include "game/meta/map/islands/islands_core_model.h"
#include "game/meta/map/islands/islands_core_type_model.h"

#include <gtest/gtest.h>

using namespace Velder;
using Tessaro::Attributes::JsonAttrParser;

namespace {

// Fire is on islands 1 and 2, so a repeated element would show; Ice is only on island 3, which
// stays locked in these tests.
constexpr std::string_view kIslands = R"([
    {"id": 1, "element": "Fire,Nature", "dragons_required": 0, "egg_reward_id": 0},
    {"id": 2, "element": "Water,Fire", "dragons_required": 2, "egg_reward_id": 5},
    {"id": 3, "element": "Ice", "dragons_required": 4, "egg_reward_id": 6}])";

struct CoreIslands {
    explicit CoreIslands(std::vector<int> unlocked) {
        // The default initializers have already built config and model when this body runs.
        model->Init(std::move(unlocked));
        manager = Make<IslandsCoreManager>(nullptr, nullptr, nullptr, config, model, nullptr);
    }

    Ref<IslandsCoreTypeModel> config = IslandsCoreTypeModelParser().Parse(JsonAttrParser().ParseString(kIslands));
    Ref<IslandsCoreModel> model = Make<IslandsCoreModel>();
    Ref<IslandsCoreManager> manager;
};

TEST(CoreIslandsTest, OpeningAnIslandKeepsTheOrderAndNeverRepeats) {
    IslandsCoreModel model;
    model.UnlockIsland(2);
    model.UnlockIsland(1);
    // Opening 2 again must neither append it nor move it: the list stays {2, 1}.
    model.UnlockIsland(2);
    EXPECT_EQ(model.UnlockedIslands, (std::vector<int>{2, 1}));
    EXPECT_TRUE(model.IsUnlocked(1));
    EXPECT_FALSE(model.IsUnlocked(3));
}

TEST(CoreIslandsTest, ElementsOfOpenIslandsAreListedOnceInIslandOrder) {
    // Unlocking order differs from configuration order: the configuration decides.
    CoreIslands islands({2, 1});
    // Island 1 gives Fire and Nature, then island 2 adds only Water, its Fire being listed
    // already.
    EXPECT_EQ(islands.manager->GetElementsUnlocked(),
              (std::vector<Element>{Element::Fire, Element::Nature, Element::Water}));
    EXPECT_TRUE(islands.manager->IsIslandUnlocked(2));
    EXPECT_FALSE(islands.manager->IsIslandUnlocked(3));
    EXPECT_TRUE(islands.manager->IsElementsUnlocked({Element::Water, Element::Nature}));
    // One locked element is enough to fail the whole list.
    EXPECT_FALSE(islands.manager->IsElementsUnlocked({Element::Water, Element::Ice}));
    EXPECT_TRUE(islands.manager->IsElementsUnlocked({}));
    EXPECT_FALSE(islands.manager->IsElementUnlocked(Element::Ice));
}

TEST(CoreIslandsTest, NoOpenIslandOpensOnlyTheEmptyElementList) {
    CoreIslands islands({});
    EXPECT_TRUE(islands.manager->GetElementsUnlocked().empty());
    EXPECT_TRUE(islands.manager->IsElementsUnlocked({}));
    EXPECT_FALSE(islands.manager->IsElementsUnlocked({Element::Fire}));
    // Without a hub there is nothing to stop listening to.
    islands.manager->Dispose();
}

} // namespace

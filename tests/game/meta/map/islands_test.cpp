/*
 * Checks how configured island rows become objects on the map, how those objects are added,
 * removed and reset, and how core islands and the list of opened ones are parsed.
 * ConfigWithIslands turns JSON into a ConfigModel, and an IslandController made from it builds the
 * rows under the Islands Matrix object, which the fixture spawns beforehand. Rows are addressed by
 * id from then on, while the objects are found by a path of island, parent and id.
 */
#include "engine/animation/animation_player.h"
#include "engine/assets/resources.h"
#include "engine/scene/transform.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_parser.h"
#include "game/meta/map/islands/island_controller.h"
#include "game/meta/map/islands/island_parsers.h"
#include "game/meta/map/islands/islands_core_model.h"
#include "game/meta/map/islands/islands_core_type_model.h"
#include "game/meta/map/islands/islands_type_model.h"
#include "game/meta/model/config_model.h"
#include "support/engine_test.h"

using namespace Velder;
using Tessaro::Attributes::JsonAttrParser;

namespace {

// Fills in the Islands table alone; the rest of the ConfigModel stays as it is made.
Ref<ConfigModel> ConfigWithIslands(std::string_view json) {
    const auto config = Make<ConfigModel>();
    config->Islands = IslandsTypeModelParser().Parse(JsonAttrParser().ParseString(json));
    return config;
}

class IslandControllerTest : public Testing::EngineTest {
protected:
    IslandControllerTest() { Spawn("{}")->SetName("Islands Matrix"); }

    static Ref<VelderEntity> Find(std::string_view path) { return VelderEntity::Find(path); }
};

// The order of the islands matters as well as their rows: east and west come first and second and
// take the fixed offsets, and north comes third and takes none. Within east the rows differ in
// visibility, parent and template, one case apiece, so changing a row can empty the test that
// relies on it.
constexpr std::string_view kFixture = R"({
  "east": [
    {"id": "ground", "name": "Map/Islands/IslandSmall", "position": "1,2,3", "overwrite": "4,0,5"},
    {"id": "tree", "name": "Map/Props/Tree", "parent": "ground"},
    {"id": "hidden", "name": "Map/Props/Rock", "invisible": true},
    {"id": "under_hidden", "name": "Map/Props/Bush", "parent": "hidden"},
    {"id": "camp", "name": "", "invisible": true},
    {"id": "lamp", "name": "Map/Props/Lamp", "parent": "camp", "invisible": true},
    {"id": "orphan", "name": "Map/Props/Stump", "parent": "later", "position": "0,0,1"},
    {"id": "missing", "name": "Map/Props/NoSuchThing"},
    {"id": "escape", "name": "../../../etc/passwd"}
  ],
  "west": [{"id": "w_ground", "name": "Map/Islands/IslandSmall"}],
  "north": [{"id": "n_ground", "name": "Map/Islands/IslandSmall"}]
})";

TEST_F(IslandControllerTest, RowsReadTheirPositionFromOverwriteAndTheirIsland) {
    const auto islands = IslandsTypeModelParser().Parse(JsonAttrParser().ParseString(kFixture));
    const auto ground = islands->GetIslandObjectById("ground");
    ASSERT_TRUE(ground);
    // The row has both a position of 1,2,3 and an overwrite of 4,0,5; the overwrite wins as a
    // whole, including its zero.
    EXPECT_EQ(ground->Position, (Vector3{4, 0, 5}));
    EXPECT_EQ(ground->IslandName, "east");
    EXPECT_EQ(islands->GetIslandObjectById("tree")->Position, Vector3::Zero);
    EXPECT_FALSE(islands->GetIslandObjectById("hidden")->IsVisible);
    EXPECT_TRUE(islands->GetIslandObjectById("camp")->IsNode());
    // This lookup goes by the whole template path, not by the last part of it.
    EXPECT_EQ(islands->GetIslandObjectByName("Map/Props/Lamp")->Id, "lamp");
}

TEST_F(IslandControllerTest, OnlyVisibleRowsStandAndAHiddenAnchorWaitsDeactivated) {
    const auto controller = Make<IslandController>(ConfigWithIslands(kFixture));
    RunFrames(1);
    EXPECT_TRUE(Find("Islands Matrix/east/ground/tree"));
    // A row whose parent is configured but not built is left out with it. That differs from
    // `orphan`, whose parent id belongs to no row and which is still placed.
    EXPECT_FALSE(Find("hidden"));
    EXPECT_FALSE(Find("under_hidden"));
    // The anchor stands, inactive, and its invisible child is left out.
    const Ref<Transform> east = Find("Islands Matrix/east")->GetTransform();
    const Ref<Transform> camp = east->Find("camp");
    ASSERT_TRUE(camp);
    EXPECT_FALSE(camp->Entity()->IsActiveSelf());
    EXPECT_EQ(camp->ChildCount(), 0);
    // A parent that is not there hangs the row under its island; a missing or escaping template is an empty object.
    EXPECT_EQ(east->Find("orphan")->LocalPosition(), (Vector3{0, 0, 1}));
    EXPECT_EQ(east->Find("missing")->Entity()->Components().size(), 2u);
    EXPECT_TRUE(east->Find("escape"));
}

TEST_F(IslandControllerTest, OnlyTheFirstTwoIslandsTakeTheFixedOffsets) {
    const auto controller = Make<IslandController>(ConfigWithIslands(kFixture));
    EXPECT_EQ(Find("Islands Matrix/east")->GetTransform()->LocalPosition(), (Vector3{-0.27f, -6.09f, 0}));
    EXPECT_EQ(Find("Islands Matrix/west")->GetTransform()->LocalPosition(), (Vector3{18.69f, -10.45f, 0}));
    EXPECT_EQ(Find("Islands Matrix/north")->GetTransform()->LocalPosition(), Vector3::Zero);
}

TEST_F(IslandControllerTest, AddingAndRemovingObjectsPlaysTheirClipsAndResetRestoresTheConfiguration) {
    const auto controller = Make<IslandController>(ConfigWithIslands(kFixture));
    // Adding by id builds the row even though the configuration marks it invisible; passing true
    // also plays its "in" clip.
    controller->AddObjectById("hidden", true);
    RunFrames(1);
    const Ref<VelderEntity> added = Find("Islands Matrix/east/hidden");
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->GetComponent<AnimationPlayer>()->IsPlaying("in"));
    // Adding an id that already stands leaves the object found under that name at the same place
    // among its siblings.
    controller->AddObjectById("hidden", true);
    EXPECT_EQ(Find("Islands Matrix/east")->GetTransform()->Find("hidden")->SiblingIndex(),
              added->GetTransform()->SiblingIndex());

    EXPECT_TRUE(controller->RemoveObject("tree", true));
    // No frame has run since the first removal, so the controller gives up the id at once and does
    // not wait for the clip to end. A second removal therefore reports false, just like an unknown
    // id.
    EXPECT_FALSE(controller->RemoveObject("tree", true));
    EXPECT_FALSE(controller->RemoveObject("nothing", false));
    // The id may come back at once, while the old one still shrinks.
    controller->AddObjectById("tree", false);
    RunSeconds(1);
    // The tree standing after a second shows that the end of the old one's removal did not take
    // the new one with it.
    EXPECT_TRUE(Find("Islands Matrix/east/ground/tree"));

    // `hidden` was there just because it was added by hand, so going back to the configuration
    // removes it, while the visible `tree` stands.
    controller->ResetToDefaults();
    RunFrames(1);
    EXPECT_FALSE(Find("hidden"));
    EXPECT_TRUE(Find("Islands Matrix/east/ground/tree"));
    // The result is the template path of the row, not the object on the map.
    EXPECT_EQ(controller->FindObjectById("tree"), "Map/Props/Tree");
    EXPECT_EQ(controller->FindObjectById("nothing"), "");
}

} // namespace

namespace {

TEST(CoreIslandsParsingTest, IslandsReadTheirRowsAndARepeatedIdIsAnError) {
    const auto islands = IslandsCoreTypeModelParser().Parse(JsonAttrParser().ParseString(R"([
        {"id": 1, "name_core": "LID_ISLAND_1", "element": "Fire,Water", "root_position": "1,0,2",
         "dragons_required": 3, "egg_reward_id": 7}])"));
    const auto island = islands->GetIslandById(1);
    ASSERT_TRUE(island);
    // The comma separates the elements, so "Fire,Water" gives two.
    EXPECT_EQ(island->Elements.size(), 2u);
    EXPECT_EQ(island->RootPos, (Vector3{1, 0, 2}));
    EXPECT_EQ(island->RequiredDragons, 3);
    EXPECT_EQ(island->UnlockEggId, 7);
    // A second row with the same id neither replaces the first nor is skipped; the whole parse
    // fails.
    EXPECT_THROW(IslandsCoreTypeModelParser().Parse(JsonAttrParser().ParseString(R"([{"id": 1}, {"id": 1}])")),
                 ArgumentException);
}

TEST(CoreIslandsParsingTest, TheOpenedIslandsAreWrittenBackInTheirOrder) {
    const auto model = Make<IslandsCoreModel>();
    // The parser fills the model handed to it here, which is why the result of Parse is not needed
    // below.
    IslandsCoreModelParser parser(model);
    parser.Parse(JsonAttrParser().ParseString("[3, 1, 2]"));
    EXPECT_EQ(model->UnlockedIslands, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(parser.Serialize(model)->ToString(), "[3,1,2]");
}

} // namespace

/*
 * Checks how the registry of timeline objects keeps its nodes and characters by name while objects
 * are spawned, replaced, renamed and destroyed. The tests spawn entities with a node or character
 * component, which puts them into the lists, and look them up by name or index. A character stands
 * in both lists, at different indices, so a change has to keep the two in step. The last test
 * covers the similar search for a bone within one character.
 */
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using namespace Velder;
using testing::ElementsAre;

namespace {

class TimelineRegistryTest : public Testing::EngineTest {
protected:
    // Spawned in the constructor, so that the registry is there before a test's first node.
    TimelineRegistryTest() {
        registry = Spawn("{ name: Registry, CachedTimelineObjectsController: ~ }")
                       ->GetComponent<CachedTimelineObjectsController>();
    }

    Ref<CachedTimelineObjectsController> registry;
};

TEST_F(TimelineRegistryTest, CopiesAreKnownByTheirNamesWithoutTheCloneMarks) {
    EXPECT_TRUE(registry->GetNodeNames().empty());
    const Ref<VelderEntity> rock = Spawn("{ name: 'Rock(Clone)', TimelineNode: ~ }");
    // Carries the mark twice, once in the middle, so stripping only the end of the name would not
    // be enough.
    const Ref<VelderEntity> twice = Spawn("{ name: 'Big(Clone) Rock(Clone)', TimelineNode: ~ }");

    EXPECT_EQ(rock->Name(), "Rock");
    EXPECT_THAT(registry->GetNodeNames(), ElementsAre("Rock", "Big Rock"));
    EXPECT_EQ(registry->FindNodeVelderEntityByName("Big Rock"), twice);
    // The name asked for is not stripped, only the object's own, and -1 stands for no match.
    EXPECT_EQ(registry->FindNodeIndexByName("Rock(Clone)"), -1);
    EXPECT_FALSE(registry->FindNodeByName("rock")) << "names are told apart by case";
}

TEST_F(TimelineRegistryTest, ALaterCharacterOfANameTakesTheEarliersPlacesUntilItIsDestroyedItself) {
    Spawn("{ name: Rock, TimelineNode: ~ }");
    const Ref<VelderEntity> first = Spawn("{ name: Orin, TimelineCharacter: ~ }");
    Spawn("{ name: Mira, TimelineCharacter: ~ }");
    const Ref<VelderEntity> second = Spawn("{ name: Orin, TimelineCharacter: ~ }");

    // Four objects were spawned but the second Orin took the first one's slots: the nodes are Rock
    // 0, Orin 1, Mira 2 and the characters Orin 0, Mira 1.
    EXPECT_EQ(registry->Nodes.size(), 3u);
    EXPECT_EQ(registry->Characters.size(), 2u);
    EXPECT_EQ(registry->FindNodeIndexByName("Orin"), 1);
    EXPECT_EQ(registry->FindCharacterIndexByName("Orin"), 0);
    EXPECT_EQ(registry->FindNodeVelderEntityByName("Orin"), second);
    EXPECT_EQ(registry->FindCharacterByName("Orin")->Entity(), second);

    // The destroyed object shares its name with the current entry, so removal must go by the
    // object and not by the name.
    DestroyImmediate(first);
    EXPECT_EQ(registry->FindNodeVelderEntityByName("Orin"), second) << "the replaced one was no longer registered";
    DestroyImmediate(second);
    EXPECT_FALSE(registry->FindNodeByName("Orin"));
    EXPECT_FALSE(registry->FindCharacterByName("Orin"));
    EXPECT_THAT(registry->GetNodeNames(), ElementsAre("Rock", "Mira"));
    EXPECT_EQ(registry->FindCharacterIndexByName("Mira"), 0);
}

TEST_F(TimelineRegistryTest, AnEntryWhoseObjectIsGoneIsPassedOverForALaterOneOfItsName) {
    const Ref<TimelineNode> gone = Spawn("{ name: Rock, TimelineNode: ~ }")->GetComponent<TimelineNode>();
    const Ref<VelderEntity> stone = Spawn("{ name: Stone, TimelineNode: ~ }");
    // Renamed after it was registered, so the search has to compare the name the object has now.
    stone->SetName("Rock");
    DestroyImmediate(gone->Entity());
    // Destroying the object took its entry out, so the dead reference is put back by hand, in
    // front of the live one.
    registry->Nodes.insert(registry->Nodes.begin(), gone);

    ASSERT_EQ(registry->Nodes.size(), 2u);
    EXPECT_EQ(registry->FindNodeVelderEntityByName("Rock"), stone);
    // The dead entry is skipped but keeps its slot, so the live one is at 1 and not at 0.
    EXPECT_EQ(registry->FindNodeIndexByName("Rock"), 1);
}

TEST_F(TimelineRegistryTest, ABoneIsFoundByItsExactNameAndAnEmptyNameFindsNone) {
    const Ref<TimelineCharacter> orin =
        Spawn("{ name: Orin, TimelineCharacter: { _bones: [Nameless, Hand] }, "
              "children: { Nameless: { TimelineCharacterBone: ~ }, Hand: { TimelineCharacterBone: ~ } } }")
            ->GetComponent<TimelineCharacter>();
    ASSERT_EQ(orin->Bones.size(), 2u);
    // With a bone that really has an empty name, the search below fails by rule and not for want
    // of a match.
    orin->Bones[0]->Entity()->SetName("");

    EXPECT_FALSE(orin->FindBone(""));
    EXPECT_EQ(orin->FindBone("Hand"), orin->Bones[1]);
    EXPECT_FALSE(orin->FindBone("hand"));
    DestroyImmediate(orin->Bones[1]->Entity());
    EXPECT_FALSE(orin->FindBone("Hand"));
}

} // namespace

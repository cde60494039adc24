/*
 * Exercises the content registry with a two-template library: emitting live copies, looking up
 * prefabs, killing, plain items and build masks. The fixture spawns a registry for each test, and
 * the static Content calls then answer from it. Emitted copies land in the shared list
 * ILiveContent::all, which the tests read to see what is live.
 */
#include "engine/core/reflection/type_builder.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/content/sds_mask.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Ondrel::GameCore;

namespace {

// Counts its Initialize and OnKill calls so the tests can see how often the registry and Kill
// reach a copy.
class Gem : public ILiveContent {
public:
    static void Describe(TypeBuilder<Gem>& type) { type.Field("weight", &Gem::weight); }

    void Initialize() override { ++initialized; }
    void OnKill() override { ++killed; }

    int weight = 0;
    int initialized = 0;
    int killed = 0;
};
VELDER_REGISTER(Gem);

// Describes no fields of its own, yet Opal's weight of 2 is read back through it, so the fields
// described by Gem must carry over to derived types.
class Shard final : public Gem {
public:
    static void Describe(TypeBuilder<Shard>&) {}
};
VELDER_REGISTER(Shard);

class ContentTest : public Testing::EngineTest {
protected:
    ContentTest() {
        // The asset has to exist before the spawn below, which refers to its entries as Gems/Ruby
        // and Gems/Opal.
        WriteAsset("resources/Gems.yaml", R"(
library:
  Ruby: { Gem: { weight: 1 } }
  Opal: { Shard: { weight: 2 } }
)");
        // Covers the three forms an entry can take: a bare reference, a map with a folder path,
        // and null. The null one is dropped, which is why the tests find two items rather than
        // three.
        registry = Spawn("{ Content: { cItems: [Gems/Ruby, { item: Gems/Opal, path: Stones }, ~] } }")
                       ->GetComponent<Content>();
    }

    Ref<Content> registry;
};

} // namespace

TEST_F(ContentTest, EmitCopiesTheFirstTemplateOfAKindAndListsTheCopy) {
    ASSERT_TRUE(registry->IsInitialized());
    EXPECT_EQ(registry->cItems.size(), 2u);
    const Ref<Gem> ruby = Content::Emit<Gem>();
    ASSERT_TRUE(ruby);
    EXPECT_EQ(ruby->Name(), "Ruby");
    EXPECT_EQ(ruby->original, Content::GetPrefab("Ruby"));
    EXPECT_EQ(ruby->initialized, 1);
    EXPECT_THAT(ILiveContent::all, testing::ElementsAre(ruby));

    // Ruby comes first but weighs 1, so the predicate passes over it and picks Opal.
    const Ref<Gem> heavy = Content::GetPrefab<Gem>([](const Ref<Gem>& gem) { return gem->weight == 2; });
    EXPECT_EQ(heavy->Name(), "Opal");
    // A lookup by base type includes derived ones: Gem matches Ruby and Opal, Shard only Opal.
    EXPECT_EQ(Content::GetPrefabList<Gem>().size(), 2u);
    EXPECT_EQ(Content::GetPrefabList<Shard>().size(), 1u);
}

TEST_F(ContentTest, ACopyStandsForItsTemplate) {
    const Ref<Gem> opal = Content::Emit<Gem>(std::string("Opal"));
    // Passing a live copy emits from the template behind it, so original is the Opal prefab and
    // not the copy handed in.
    const Ref<Gem> again = Content::Emit<Gem>(opal);
    EXPECT_EQ(again->original, Content::GetPrefab("Opal"));
    EXPECT_EQ(again->Name(), "Opal");
    EXPECT_TRUE(again->EqualContent(opal));
    EXPECT_TRUE(opal->EqualContent(Content::GetPrefab<Gem>("Opal")));
    EXPECT_TRUE(Content::GetPrefab<Gem>("Opal")->EqualContent(opal));
    EXPECT_FALSE(opal->EqualContent(Content::Emit<Gem>()));
    // Three copies are live by now: two Opals and the Ruby emitted in the line above. Filtering by
    // the Opal template leaves 2, as does counting by Shard.
    EXPECT_EQ(ILiveContent::Count<Gem>({}, Content::GetPrefab<Gem>("Opal")), 2);
    EXPECT_EQ(ILiveContent::Count<Shard>(), 2);
    EXPECT_TRUE(ILiveContent::Contains<Gem>([](const Ref<Gem>& gem) { return gem->weight == 1; }));
}

TEST_F(ContentTest, WrongNamesReferencesAndTypesAreRefused) {
    // Spawned directly, this gem is neither a registered template nor a copy of one, so Emit can't
    // trace it back to the registry.
    const Ref<Gem> stray = Spawn("{ Gem: ~ }")->GetComponent<Gem>();
    EXPECT_THAT([&] { Content::Emit<Gem>(stray); },
                testing::ThrowsMessage<ArgumentException>(testing::HasSubstr("This is a wrong reference.")));
    EXPECT_THAT([] { Content::Emit<Gem>(std::string("Pearl")); },
                testing::ThrowsMessage<ArgumentException>(
                    "This is a wrong name. Content manager dosn't contain anything like this."));
    EXPECT_THAT([] { Content::Emit(TypeOf<Transform>(), "Ruby"); },
                testing::ThrowsMessage<ArgumentException>("The ref type must be assignable from ILiveContent"));
    // The name exists, but Ruby is a plain Gem and can't be given out as a Shard.
    EXPECT_THROW(Content::Emit(TypeOf<Shard>(), "Ruby"), InvalidOperationException);
    EXPECT_TRUE(Content::Emit(TypeOf<Shard>())->Entity()->Name() == "Opal");
    // Only the Opal from the line above is listed; the refused calls left nothing behind.
    EXPECT_EQ(ILiveContent::all.size(), 1u);
}

TEST_F(ContentTest, KillingRemovesFromTheListAndDestroysTheCopy) {
    const Ref<Gem> first = Content::Emit<Gem>();
    const Ref<Gem> second = Content::Emit<Gem>();
    const Ref<Gem> third = Content::Emit<Gem>();
    first->Kill();
    EXPECT_EQ(first->killed, 1);
    EXPECT_EQ(ILiveContent::all.size(), 2u);
    // Kill takes the copy off the list at once but destroys it only when a frame runs. Until then
    // a second call still reaches OnKill, hence the count of 2.
    first->Kill();
    EXPECT_EQ(first->killed, 2);
    RunFrames(1);
    EXPECT_FALSE(first);

    // Destroying an entity directly bypasses OnKill, and KillEverything then passes over it, so
    // its count stays 0 while the third copy gets 1.
    DestroyImmediate(second->Entity());
    ILiveContent::KillEverything();
    EXPECT_EQ(second->killed, 0);
    EXPECT_EQ(third->killed, 1);
    EXPECT_TRUE(ILiveContent::all.empty());
}

TEST_F(ContentTest, TwoTemplatesOfOneNameLeaveTheRegistryUnset) {
    // Repeats Ruby, so two entries share a name and initializing again throws.
    registry->cItems.push_back(registry->cItems.front());
    EXPECT_THROW(registry->Initialize(), ArgumentException);
}

TEST_F(ContentTest, PlainItemsAreNotLive) {
    // GetItem places a copy without an original and without listing it as live. An unknown name
    // gives an empty result here, where Emit throws.
    const Ref<Gem> item = Content::GetItem<Gem>("Ruby", Vector3{1, 2, 3});
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->original);
    EXPECT_EQ(item->GetTransform()->Position(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(ILiveContent::all.empty());
    EXPECT_FALSE(Content::GetItem("Pearl"));
}

TEST_F(ContentTest, MasksRemoveWhatTheBuildLacks) {
    // The symbols must be set before the frame runs. A mask needs all its requirements: the second
    // entity has DEBUG_PANEL but lacks CHEATS, so it is destroyed.
    registry->SDSymbols = {"DEBUG_PANEL"};
    const Ref<VelderEntity> kept = Spawn("{ SDSMask: { requirements: [DEBUG_PANEL] } }");
    const Ref<VelderEntity> dropped = Spawn("{ SDSMask: { requirements: [DEBUG_PANEL, CHEATS] } }");
    RunFrames(1);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
}

TEST(TreeFolderTest, TheFullPathSplitsAtTheLastSlash) {
    TreeFolder folder;
    folder.SetFullPath("a/b/c");
    EXPECT_EQ(folder.path, "a/b");
    EXPECT_EQ(folder.name, "c");
    EXPECT_EQ(folder.FullPath(), "a/b/c");
    // Without a slash the old folder "a/b" must be cleared, and the joined path gets no leading
    // slash.
    folder.SetFullPath("c");
    EXPECT_EQ(folder.path, "");
    EXPECT_EQ(folder.FullPath(), "c");
}

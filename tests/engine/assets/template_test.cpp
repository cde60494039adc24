/*
 * Tests how YAML templates are parsed, extended, instantiated, cached and unloaded. The fixture
 * writes two files that build on each other, Kit and Door, and many tests add their own before
 * they load through Resources. They then look at the resulting objects, at the exception thrown or
 * at the messages logged. Tests that provoke a logged error call ExpectLoggedError before the load
 * that causes it.
 */
#include "engine/assets/asset_bundle.h"
#include "engine/assets/documents.h"
#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/bound_event.h"
#include "engine/scene/instantiate.h"
#include "support/engine_test.h"
#include "support/log_recorder.h"

#include <gmock/gmock.h>

using namespace Velder;

namespace {

enum class Mood { Calm, Angry };

struct Stop {
    // The names given here are the keys that the YAML below uses.
    static void Describe(TypeBuilder<Stop>& type) {
        type.Field("at", &Stop::at);
        type.Field("mood", &Stop::mood);
    }

    Weak<Transform> at;
    Mood mood = Mood::Calm;
};

struct Plan final : Object {
    static void Describe(TypeBuilder<Plan>& type) { type.Field("stops", &Plan::stops); }

    OrderedMap<std::string, Stop> stops;
};
VELDER_REGISTER(Plan);

struct Knob : Component {
    static void Describe(TypeBuilder<Knob>& type) {
        type.Field("onTurn", &Knob::onTurn);
        type.Field("size", &Knob::size);
    }

    BoundEvent<> onTurn;
    int size = 0;
};
VELDER_REGISTER(Knob);

// Adds nothing to Knob; it lets the tests change a component's class to a derived one and see that
// the inherited fields keep their values.
struct BrassKnob final : Knob {};
VELDER_REGISTER(BrassKnob);

struct Door final : Component {
    static void Describe(TypeBuilder<Door>& type) {
        type.Field("knob", &Door::knob);
        type.Field("spare", &Door::spare);
        type.Field("plan", &Door::plan);
        type.Method("Open", &Door::Open);
    }
    // Adds instead of assigning, so a binding that fires twice shows as 90 rather than 45.
    void Open(int degrees) { angle += degrees; }

    Ref<Knob> knob;
    Ref<Knob> spare;
    Ref<Plan> plan;
    int angle = 0;
};
VELDER_REGISTER(Door);

class Templates : public Testing::EngineTest {
protected:
    Templates() {
        // Kit is a library of two templates. Frame takes its Handle from Knob, and so a size of 3,
        // and has a Hinge for Door to remove.
        WriteAsset("resources/Kit.yaml", R"(
library:
  Knob: { Knob: { size: 3 } }
  Frame: { children: { Handle: { base: Kit/Knob }, Hinge: ~ } }
)");
        // Door extends Frame, drops the Hinge and turns the Handle's Knob into a BrassKnob. Its
        // `knob` names a child while `spare` names another template. The binding's target "/" is
        // the root, where the Door component sits.
        WriteAsset("resources/Door.yaml", R"(
base: Kit/Frame
remove: [Hinge]
Door: { knob: Handle, spare: Kit/Knob, plan: { stops: { first: { at: Handle, mood: Angry } } } }
children:
  Handle: { BrassKnob: { onTurn: { target: /, method: Open, argument: 45 } } }
)");
    }
};

TEST_F(Templates, EachInstanceOfAnExtendedTemplateHasItsOwnReferencesAndBindings) {
    const Ref<Door> original = Resources::Load<Door>("Door");
    const Ref<Door> first = Instantiate(original);
    // The second door is cloned from this one, so a copied listener would fail the test when the
    // second knob is raised.
    first->knob->onTurn.Add([] { ADD_FAILURE() << "a run-time listener was copied"; });
    const Ref<Door> second = Instantiate(first);

    // Clearing takes away run-time listeners; the binding from the YAML has to survive it, as the
    // 45 below shows.
    second->knob->onTurn.Clear();
    second->knob->onTurn.Raise();
    EXPECT_EQ(second->angle, 45);
    // Angles only grow here, so a sum of 0 means that neither of the other doors was turned.
    EXPECT_EQ(first->angle + original->angle, 0);

    EXPECT_EQ(first->Name(), "Door(Clone)");
    EXPECT_FALSE(original->HasWoken());
    // The Handle alone is left.
    EXPECT_EQ(first->GetTransform()->ChildCount(), 1);
    EXPECT_TRUE(first->knob.Is<BrassKnob>());
    EXPECT_EQ(first->knob->size, 3);
    // A reference to another template stays a reference to that shared asset and is not cloned.
    EXPECT_EQ(first->spare, Resources::Load<Knob>("Kit/Knob"));
    // The plan must be copied with the door as well, or its stop would still point at the handle
    // of the door it was cloned from.
    EXPECT_EQ(second->plan->stops.At("first").at, second->knob->GetTransform());
    EXPECT_EQ(second->plan->stops.At("first").mood, Mood::Angry);
}

// The order of the keys matters: `Knob` first changes the component from the base, then
// `BrassKnob` changes its class. The size of 3 comes from Kit and the binding from Lever, and both
// must outlast the change.
TEST_F(Templates, AComponentRetypedAfterItsFieldsWereChangedKeepsWhatItsBaseAndTheChangeSet) {
    WriteAsset("resources/Lever.yaml", R"(
base: Kit/Knob
Door: {}
Knob: { onTurn: { target: /, method: Open, argument: 10 } }
BrassKnob: {}
)");
    const Ref<VelderEntity> lever = Resources::Load<VelderEntity>("Lever");
    ASSERT_TRUE(lever);
    const std::vector<Ref<Knob>> knobs = lever->GetComponents<Knob>();
    // Retyping replaces the component; a second one beside it would make this 2.
    ASSERT_EQ(knobs.size(), 1u);
    EXPECT_TRUE(knobs[0].Is<BrassKnob>());
    EXPECT_EQ(knobs[0]->size, 3);
    knobs[0]->onTurn.Raise();
    EXPECT_EQ(lever->GetComponent<Door>()->angle, 10);
}

TEST_F(Templates, MistakesNameTheirFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"Knob:\n  sise: 1", "Broken:2: sise: Knob has no such field"},
        {"\nKnub: ~", "Broken:2: Knub: no class"},
        {"Knob: { size: big }", "Broken:1: size: 'big' is not a whole number"},
        {"Door: { knob: Nowhere }", "Broken:1: knob: there is no Knob at 'Nowhere'"},
        {"Knob: { onTurn: { method: Open } }", "Broken:1: onTurn: '.' has no method 'Open'"},
        {"Door: { plan: { stops: { a: { mood: Sad } } } }", "'Sad' is not one of Calm Angry"},
        {"children: { A/B: ~ }", "Broken:1: A/B: the path"},
        {"Knob: ~\nKnob: ~", "Broken:2: Knob: this key stands twice"},
        {"Knob: [", "Broken:1: "},
    };
    for (const auto& [yaml, message] : cases) {
        EXPECT_THAT([&] { Resources::Parse(yaml, "Broken"); },
                    testing::ThrowsMessage<DataException>(testing::HasSubstr(message)));
    }
}

TEST_F(Templates, OneThatIncludesItselfIsAnError) {
    WriteAsset("resources/Egg.yaml", "base: Hen");
    WriteAsset("resources/Hen.yaml", "children: { Inside: { base: Egg } }");
    // The circle is reported where it closes, in Hen, although the load asked for Egg.
    ExpectLoggedError("resources/Hen.yaml:1: base: 'Egg' includes itself");
    EXPECT_FALSE(Resources::Load<VelderEntity>("Egg"));
}

TEST_F(Templates, ADamagedResourceIsReportedOnceWithItsReasonAndNotReadAgain) {
    WriteAsset("resources/Broken.yaml", "Knob: { size: big }");
    WriteAsset("resources/Torn.yaml", "Knob: [");
    WriteAsset("resources/Shelf.yaml", "library: [");
    // A loose match that lets the errors through; the exact messages are compared further down.
    ExpectLoggedError("Cannot");
    const Testing::LogRecorder log;

    // Three rounds of four requests must leave four messages. Shelf accounts for two of them,
    // since loading from it and listing it are reported separately.
    for (int request = 0; request < 3; ++request) {
        EXPECT_FALSE(Resources::Load<Knob>("Broken"));
        EXPECT_FALSE(Resources::Load<Knob>("Torn"));
        EXPECT_FALSE(Resources::Load<VelderEntity>("Shelf/Top"));
        EXPECT_TRUE(Resources::List("Shelf").empty());
    }
    // Unloading must not forget the failures either, or the mended files would load below.
    Resources::UnloadUnused();
    // Mended on disk while the game runs, the files are not looked at again.
    WriteAsset("resources/Broken.yaml", "Knob: { size: 1 }");
    WriteAsset("resources/Torn.yaml", "Knob: { size: 1 }");
    EXPECT_FALSE(Resources::Load<Knob>("Broken"));
    EXPECT_FALSE(Resources::Load<Knob>("Torn"));

    EXPECT_THAT(log.Messages(),
                testing::UnorderedElementsAre(
                    "Cannot load 'Broken': resources/Broken.yaml:1: size: 'big' is not a whole number",
                    testing::StartsWith("Cannot load 'Torn': resources/Torn.yaml:1: "),
                    testing::StartsWith("Cannot load 'Shelf/Top': resources/Shelf.yaml:1: "),
                    testing::StartsWith("Cannot list the resources in 'Shelf.yaml': resources/Shelf.yaml:1: ")));
}

// A loading screen has the scene that it will load parsed ahead on another thread, with the templates that it names and
// those that they name: the frame that builds it then parses none of them, and what it builds is the same.
TEST_F(Templates, AFileReadAheadIsParsedWithTheResourcesThatItNamesAndThoseThatTheyName) {
    WriteAsset("resources/Hall.yaml", "children: { Front: { base: Door }, Bell: { Knob: { size: 2 } } }");
    WriteAsset("resources/Porch.yaml", "children: { Way: { base: Hall } }");
    WriteAsset("resources/Torn.yaml", "Knob: [");
    WriteAsset("resources/Shed.yaml", "Knob: { size: 4 }");
    // Porch names Hall, Hall names Door, and Door names Kit, so this one call has to bring in four
    // files. It is finished before the files are overwritten.
    Documents::ReadAhead("resources/Porch.yaml").Take();
    Documents::ReadAhead("resources/Torn.yaml").Take();
    // Changed on disk afterwards, the files that were read ahead are not read again; the others are read as ever.
    for (const char* file : {"Porch", "Hall", "Door", "Kit", "Torn", "Shed"}) {
        // Every file now holds a lone Knob of size 9, so one that was read again would show that
        // size or lack its children.
        WriteAsset(std::string("resources/") + file + ".yaml", "Knob: { size: 9 }");
    }

    const Ref<VelderEntity> porch = Resources::Load<VelderEntity>("Porch");
    ASSERT_TRUE(porch);
    const Ref<Transform> hall = porch->GetTransform()->Find("Way");
    ASSERT_TRUE(hall);
    EXPECT_EQ(hall->Find("Bell")->Entity()->GetComponent<Knob>()->size, 2);
    const Ref<Door> door = hall->Find("Front")->Entity()->GetComponent<Door>();
    ASSERT_TRUE(door && door->spare);
    // The 3 comes from the old Kit, at the far end of the chain; the new one has no library to
    // take a Knob from.
    EXPECT_EQ(door->spare->size, 3);
    // A failure is remembered like a success: the file on disk is valid by now, yet the error from
    // reading ahead still comes.
    EXPECT_THROW(Documents::FindFile("resources/Torn.yaml"), DataException);
    // Shed was not read ahead, so its new content counts.
    EXPECT_EQ(Resources::Load<Knob>("Shed")->size, 9);
}

TEST_F(Templates, ADamagedAssetOfAPackageIsReportedOnce) {
    // The intact asset beside the damaged one shows that one failure does not spoil the whole
    // package.
    const std::string packed = AssetBundle::Pack({{"Broken.yaml", "Knob: { size: big }"}, {"Whole.yaml", "Knob: ~"}});
    const Ref<AssetBundle> package =
        AssetBundle::LoadFromMemory({reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()}, "extra");
    ExpectLoggedError("The package 'extra' has a damaged asset 'Broken': extra/Broken.yaml:1: size:");
    const Testing::LogRecorder log;

    for (int request = 0; request < 3; ++request) {
        EXPECT_FALSE(package->LoadAsset<Knob>("Broken"));
        EXPECT_TRUE(package->LoadAsset<Knob>("Whole"));
    }
    // Three failing requests, one error.
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(Templates, NothingLoadsFromOutsideTheResourceRoot) {
    // Lies next to the resource root, so "../secret" names a file that does exist and must be
    // refused for its place.
    WriteAsset("secret.txt", "hidden");
    WriteAsset("resources/Notes/open.txt", "shown");
    EXPECT_EQ(Resources::Load<TextAsset>("Notes/open")->text, "shown");
    for (const char* path : {"../secret", "Notes/../../secret", "/Notes/open", "Notes/missing", ""}) {
        EXPECT_FALSE(Resources::Load<TextAsset>(path)) << path;
    }
    // The listing is sorted by name, although Kit.yaml has Knob before Frame.
    EXPECT_THAT(Resources::List("Kit"), testing::ElementsAre("Kit/Frame", "Kit/Knob"));
}

TEST_F(Templates, UnloadingLetsGoOfAssetsThatNothingElseHolds) {
    WriteAsset("resources/Notes/kept.txt", "kept");
    WriteAsset("resources/Notes/dropped.txt", "dropped");
    WriteAsset("resources/Kit/Lamp.yaml", "children: { Glass: {} }");
    // Four ways to hold an asset: `kept` by a strong reference, `dropped` and `lamp` by weak ones
    // alone, and `made` handed to Resources without any file behind it.
    const Ref<TextAsset> kept = Resources::Load<TextAsset>("Notes/kept");
    const Weak<TextAsset> dropped = Resources::Load<TextAsset>("Notes/dropped");
    const Weak<VelderEntity> lamp = Resources::Load<VelderEntity>("Kit/Lamp");
    Ref<TextAsset> made = Make<TextAsset>();
    Resources::Provide("Notes/made", made);
    const Weak<TextAsset> provided = made;
    // Without this check the expectation after unloading could pass for an asset that was gone
    // already.
    ASSERT_TRUE(dropped);

    Resources::UnloadUnused();
    EXPECT_FALSE(dropped);
    // A template stays loaded even though just a weak reference to it is left here.
    EXPECT_EQ(Resources::Load<VelderEntity>("Kit/Lamp"), lamp.Get());
    EXPECT_EQ(Resources::Load<TextAsset>("Notes/kept"), kept);
    // What was dropped can be loaded again from its file.
    EXPECT_EQ(Resources::Load<TextAsset>("Notes/dropped")->text, "dropped");

    made = nullptr;
    Resources::UnloadUnused();
    // A provided asset has no file to come back from, so it must outlive the last reference
    // outside Resources.
    EXPECT_TRUE(provided);
    EXPECT_EQ(Resources::Load<TextAsset>("Notes/made"), provided.Get());
}

} // namespace

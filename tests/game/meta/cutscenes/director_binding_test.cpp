/*
 * Checks how a cutscene's timeline tracks get bound to scene objects by name, and how set-up
 * components place and re-parent named objects. The fixture spawns a registry and two named nodes,
 * then builds each cutscene inactive, hands it that registry and switches it on. Binding tests
 * read the result back through the timeline's tracks as soon as the cutscene is awake. Placement
 * tests run one frame first and then compare transforms.
 */
#include "engine/animation/animator.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/timeline/playable_director.h"
#include "engine/timeline/timeline.h"
#include "game/meta/cutscenes/player/base_playable_director.h"
#include "game/meta/cutscenes/player/setup_timeline.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

/// A map with a registry, the character Orin, whose body holds his animations, and the plain node Rock.
class DirectorBindingTest : public Testing::EngineTest {
protected:
    // The Animator sits on the child Body and not on Orin himself, so a test can tell whether a
    // track was bound to the character's own object or to the one that _animator points at.
    DirectorBindingTest() {
        registry = Spawn("{ name: Registry, CachedTimelineObjectsController: ~ }")
                       ->GetComponent<CachedTimelineObjectsController>();
        orin = Spawn("{ name: Orin, TimelineCharacter: { _animator: Body }, children: { Body: { Animator: ~ } } }");
        rock = Spawn("{ name: Rock, TimelineNode: ~ }");
    }

    /// A cutscene made while the game runs: its components wake when it is switched on.
    Ref<VelderEntity> Cutscene(const std::string& components) {
        // The inactive flag is joined to the caller's text as one more top-level key, so that text
        // has to be block-style YAML starting at column zero, not a mapping in braces.
        const Ref<VelderEntity> cutscene = Spawn("active: false\n" + components);
        // Either component may be absent, hence the null checks. The registry has to be in place
        // before SetActive, because the binding tests read the result right after this method
        // returns, without running a frame.
        if (const auto director = cutscene->GetComponent<BasePlayableDirector>()) {
            director->CachedTimelineObjects = registry;
        }
        if (const auto setup = cutscene->GetComponent<SetupTimeline>()) {
            setup->CachedTimelineObjects = registry;
        }
        cutscene->SetActive(true);
        return cutscene;
    }

    // Looks the track up by name in the director's timeline and returns what the director binds to
    // it, which may be null. An unknown name also records a failure, so a check for "not bound"
    // cannot pass because of a misspelt track.
    static Ref<Object> BindingOf(const Ref<VelderEntity>& cutscene, const std::string& trackName) {
        const Ref<PlayableDirector> director = cutscene->GetComponent<PlayableDirector>();
        for (const Ref<TrackAsset>& track : director->timeline->Tracks()) {
            if (track->Name() == trackName) {
                return director->GetBinding(track);
            }
        }
        ADD_FAILURE() << "no track " << trackName;
        return nullptr;
    }

    Ref<CachedTimelineObjectsController> registry;
    Ref<VelderEntity> orin;
    Ref<VelderEntity> rock;
};

// Only Kept has a binding in the template, to the child Prop; the other three tracks start
// unbound. The text ends at top-level indent so that a test can append a further component to it.
const char* const kTracks = R"(
PlayableDirector:
  timeline:
    tracks:
      OrinHop: { type: Animation }
      OrinShow: { type: Activation }
      Kept: { type: Activation, bind: Prop }
      Stranger: { type: Activation }
children: { Prop: {} }
)";

TEST_F(DirectorBindingTest, SavedNamesBindTheUnboundTracksAndAnAnimationTrackToTheCharactersAnimations) {
    const Ref<VelderEntity> cutscene = Cutscene(std::string(kTracks) + R"(
BasePlayableDirector:
  _bindingNames: { OrinHop: Orin, OrinShow: Orin, Kept: Rock, Stranger: Nobody }
)");
    // Both saved names say Orin, yet the track type decides the object: the Animation track gets
    // the Body child, the Activation track gets Orin's own entity.
    EXPECT_EQ(BindingOf(cutscene, "OrinHop"), orin->GetTransform()->Find("Body")->Entity());
    EXPECT_EQ(BindingOf(cutscene, "OrinShow"), orin);
    // A track bound in the template keeps its binding, and a name that the map does not know binds nothing.
    EXPECT_EQ(BindingOf(cutscene, "Kept"), cutscene->GetTransform()->Find("Prop")->Entity());
    EXPECT_FALSE(BindingOf(cutscene, "Stranger"));

    const Ref<BasePlayableDirector> director = cutscene->GetComponent<BasePlayableDirector>();
    // Saving rebuilds the names from the live bindings. OrinHop changes from Orin to Body and Kept
    // from Rock to Prop, each taking the name of the bound object, while the unbound Stranger
    // drops out. The keys come in track order.
    director->SaveBindings();
    EXPECT_EQ(director->BindingNames.Keys(), (std::vector<std::string>{"OrinHop", "OrinShow", "Kept"}));
    EXPECT_EQ(director->BindingNames.At("OrinHop"), "Body");
    EXPECT_EQ(director->BindingNames.At("Kept"), "Prop");
}

TEST_F(DirectorBindingTest, SavingADirectorWithoutBoundTracksLeavesNothingToBind) {
    const Ref<VelderEntity> cutscene = Cutscene(R"(
PlayableDirector: { timeline: { tracks: { OrinShow: { type: Activation } } } }
BasePlayableDirector: { _bindingNames: { Old: Orin } }
)");
    const Ref<BasePlayableDirector> director = cutscene->GetComponent<BasePlayableDirector>();
    // The only saved name belongs to Old, which is no track of this timeline. Saving replaces the
    // whole map instead of merging into it, so that entry goes as well.
    director->SaveBindings();
    EXPECT_TRUE(director->BindingNames.empty());
    EXPECT_FALSE(BindingOf(cutscene, "OrinShow"));
}

TEST_F(DirectorBindingTest, TheSetUpPutsEachRegisteredActorOnItsMarkWhenTheCutsceneStarts) {
    const Ref<VelderEntity> cutscene = Cutscene(R"(
SetupTimeline: { _characterNames: { Orin: Marks/Orin, Rock: Marks/Rock, Ghost: Marks/Ghost } }
position: [10, 0, 0]
children:
  Marks:
    children:
      Orin: { position: [-3, 0, -1], rotation: [0, 90, 0] }
      Rock: { position: [2, 1, 0] }
      Ghost: { position: [5, 5, 5] }
)");
    RunFrames(1);
    // A mark's position is local to the cutscene, which stands at x = 10: Orin's (-3, 0, -1)
    // becomes (7, 0, -1) in the world and Rock's (2, 1, 0) becomes (12, 1, 0). Ghost has a mark
    // but no object of that name exists.
    EXPECT_LT(Vector3::Distance(orin->GetTransform()->Position(), {7, 0, -1}), 1e-4f);
    EXPECT_LT(Quaternion::Angle(orin->GetTransform()->LocalRotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    // A plain node is placed too.
    EXPECT_LT(Vector3::Distance(rock->GetTransform()->Position(), {12, 1, 0}), 1e-4f);
}

TEST_F(DirectorBindingTest, NamedObjectsMoveUnderTheirNewParentsOrToTheRootWhenTheParentIsMissing) {
    const Ref<Transform> world = Spawn(R"(
children:
  A: { position: [1, 2, 3] }
  B: { position: [10, 0, 0] }
  Holder: { position: [0, 5, 0], children: { C: { position: [1, 0, 0] } } }
  D: { position: [4, 0, 0] }
)")
                                     ->GetTransform();
    const Ref<VelderEntity> a = world->Find("A")->Entity();
    const Ref<VelderEntity> b = world->Find("B")->Entity();
    const Ref<VelderEntity> c = world->Find("Holder/C")->Entity();
    const Ref<VelderEntity> d = world->Find("D")->Entity();
    // The entry with the missing target comes second, so the results for C and D also show that it
    // does not end the run through the list.
    Spawn(R"({ SetupNodeHierarchy: { reparents: [
        { targetNode: A, parent: B, inWorldSpace: true },
        { targetNode: Missing, parent: B },
        { targetNode: C, parent: Nowhere, inWorldSpace: true },
        { targetNode: D, parent: B } ] } })");
    RunFrames(1);

    EXPECT_EQ(a->GetTransform()->Parent(), b->GetTransform());
    EXPECT_LT(Vector3::Distance(a->GetTransform()->Position(), {1, 2, 3}), 1e-4f);
    EXPECT_FALSE(c->GetTransform()->Parent());
    // C starts at its holder's (0, 5, 0) plus its own (1, 0, 0). It keeps that world position of
    // (1, 5, 0) although it leaves the holder for the root.
    EXPECT_LT(Vector3::Distance(c->GetTransform()->Position(), {1, 5, 0}), 1e-4f);
    // Without world space the local placement is kept.
    EXPECT_EQ(d->GetTransform()->Parent(), b->GetTransform());
    // D keeps its local (4, 0, 0) under B at (10, 0, 0), which gives x = 14. Leaving inWorldSpace
    // out therefore acts like false.
    EXPECT_LT(Vector3::Distance(d->GetTransform()->Position(), {14, 0, 0}), 1e-4f);
}

} // namespace

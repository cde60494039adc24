/*
 * Spawns timelines from YAML text, moves a director's playhead over their clips and checks what
 * the tracks did to the scene. The playhead moves in two ways: Play followed by RunSeconds passes
 * through the time in between, while SetTime followed by Evaluate jumps straight to one moment.
 * The difference matters, since an event clip fires when played into and stays silent when
 * sampled, whereas funnel steps are reported either way. The funnel tests also replace the tracker
 * behind the analytics service, which has to happen before the services start.
 */
#include "engine/animation/animator.h"
#include "engine/animation/spline/spline_follower.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/timeline/playable.h"
#include "engine/timeline/playable_director.h"
#include "engine/timeline/timeline.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/cutscenes/tracks/event_table.h"
#include "support/engine_test.h"

#include "../analytics/recording_tracker.h"

#include <string>
#include <vector>

using namespace Velder;

namespace CutsceneTests {

/// Hands the funnel steps of cutscenes to a tracker that writes them down.
struct FunnelInstaller final : Tessaro::Dependency::Installer {
    // Reads the static tracker at the moment of binding, so the fixture must have filled it before
    // the services are set up.
    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override {
        container.Bind<TrackManager>().ToInstance(Make<TrackManager>(tracker, nullptr, nullptr));
    }

    // Static because the installer is named in an asset and not constructed by the test, which
    // leaves no constructor argument to pass the tracker through.
    static inline Ref<Testing::RecordingTracker> tracker;
};
// Registration lets the YAML written by the fixture refer to the installer by its type name.
VELDER_REGISTER(FunnelInstaller);

} // namespace CutsceneTests

namespace {

class CutsceneTracksTest : public Testing::EngineTest {};

/// Two funnel steps, 10 from 1 to 2 seconds and 11 from 5 to 6 seconds.
class CutsceneFunnelTest : public CutsceneTracksTest {
protected:
    // The order matters: the tracker and the asset that lists the installer are in place before
    // the services are first asked for, and the director is spawned last, when analytics already
    // leads to the recorder.
    CutsceneFunnelTest() {
        CutsceneTests::FunnelInstaller::tracker = tracker;
        WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml",
                   "type: GlobalDependencyConfigurer\nInstallers: [{ type: FunnelInstaller, _isGlobal: true }]\n");
        // The returned instance is not needed; the call is made for its effect of bringing up the
        // services at this point.
        Tessaro::Dependency::Services::Instance();
        director = Spawn(R"(
PlayableDirector:
  timeline:
    tracks:
      Funnel:
        type: Analytics
        clips: [{ at: 1, for: 1, trackId: "10" }, { at: 5, for: 1, trackId: "11" }, { at: 7, for: 1 }]
)")
                       ->GetComponent<PlayableDirector>();
    }

    // The static outlives the fixture, so without this reset it would keep this test's tracker
    // alive into the next test.
    ~CutsceneFunnelTest() override { CutsceneTests::FunnelInstaller::tracker = nullptr; }

    // Jumps to the time without visiting the moments in between, so clips that are skipped over
    // are not entered.
    void SampleAt(double time) {
        director->SetTime(time);
        director->Evaluate();
    }

    // The initialiser runs before the constructor body, which is why the body can already hand
    // this tracker to the installer.
    Ref<Testing::RecordingTracker> tracker = Make<Testing::RecordingTracker>();
    Ref<PlayableDirector> director;
};

TEST_F(CutsceneFunnelTest, EachStepIsReportedOnceAsThePlayheadReachesIt) {
    director->Play();
    // The runs add up to 0.9, 1.1, 4.9 and 5.1 seconds, just before and just after the clip starts
    // at 1 and 5.
    RunSeconds(0.9f);
    EXPECT_TRUE(tracker->Events.empty());
    RunSeconds(0.2f);
    EXPECT_EQ(tracker->Events, std::vector<std::string>{"funnel 10 Cutscene"});
    RunSeconds(3.8f);
    EXPECT_EQ(tracker->Events.size(), 1u);
    RunSeconds(0.2f);
    EXPECT_EQ(tracker->Events, (std::vector<std::string>{"funnel 10 Cutscene", "funnel 11 Cutscene"}));

    // Going back reports nothing again, and a clip without a step sends nothing.
    SampleAt(1.5);
    SampleAt(5.5);
    SampleAt(7.5);
    EXPECT_EQ(tracker->Events.size(), 2u);
}

TEST_F(CutsceneFunnelTest, AStepWaitsUntilEveryEarlierStepHasBeenReported) {
    SampleAt(5.5);
    EXPECT_TRUE(tracker->Events.empty()) << "the playhead jumped over step 10";
    SampleAt(1.5);
    // The second visit to 5.5 does report step 11, so the early visit held the step back without
    // using it up.
    SampleAt(5.5);
    EXPECT_EQ(tracker->Events, (std::vector<std::string>{"funnel 10 Cutscene", "funnel 11 Cutscene"}));
}

TEST_F(CutsceneTracksTest, TracksNameTheirClipsForTheAuthorWhenTheyArePlayed) {
    const Ref<VelderEntity> cutscene = Spawn(R"(
PlayableDirector:
  timeline:
    tracks:
      Events: { type: Event, clips: [{ at: 5, eventName: Wave }, { at: 8 }] }
      Texts:
        type: TimelineText
        clips: [{ at: 5, for: 1, Text: Hello }, { at: 6, for: 1, LocalisationKey: LID_HELLO }, { at: 7, for: 1 }]
      Music:
        type: TimelineMusic
        clips: [{ at: 5, for: 1 }, { at: 6, for: 1, MuteOnStart: false }, { at: 7, for: 1, UnmuteOnEnd: false }]
      Moves: { type: ReparentNode, clips: [{ at: 5, TargetNode: A, NewParent: B }] }
)");
    const Ref<PlayableDirector> director = cutscene->GetComponent<PlayableDirector>();
    director->Play();
    std::vector<std::vector<std::string>> names;
    for (const Ref<TrackAsset>& track : director->timeline->Tracks()) {
        // The reference is used up before the next pass adds another list, which could move the
        // earlier ones in memory.
        auto& clips = names.emplace_back();
        for (const Ref<TimelineClip>& clip : track->Clips()) {
            clips.push_back(clip->displayName);
        }
    }
    // An event without a name and a text without Text or LocalisationKey fall back to the
    // placeholder. Both music flags count as on when left out: the first clip shows both halves,
    // the second loses the mute half, and the third keeps the separator with nothing after it.
    const std::vector<std::vector<std::string>> expected = {
        {"Wave", "<<Empty>>"},
        {"Hello", "LID_HELLO", "<<Empty>>"},
        {"Mute On Start - UnMute On End", "UnMute On End", "Mute On Start - "},
        {"ReparentNodeClip"},
    };
    EXPECT_EQ(names, expected);
}

// Clips that fade in over their whole length, sampled at weights a little above nothing: a re-parenting begins at once,
// a teleport once its clip weighs a ten-thousandth, and a copied root once it weighs a thousandth.
TEST_F(CutsceneTracksTest, EachKindTakesAFadingInClipAsBegunFromItsOwnSmallestWeight) {
    const Ref<VelderEntity> cutscene = Spawn(R"(
PlayableDirector:
  timeline:
    tracks:
      Moves: { type: ReparentNode, clips: [{ at: 0, for: 1, easeIn: 1, TargetNode: Parcel, NewParent: Shelf }] }
      Jump: { type: Teleport, bind: Ada, clips: [{ at: 0, for: 1, easeIn: 1, location: Mark }] }
      Root: { type: ApplyRootToCharacter, bind: Bob, clips: [{ at: 0, for: 1, easeIn: 1, rootTransform: BobRoot }] }
children:
  Ada: {}
  Bob: {}
  Mark: { position: [1, 0, 0] }
  BobRoot: { position: [2, 0, 0] }
  Parcel: {}
  Shelf: {}
)");
    const Ref<Transform> stage = cutscene->GetTransform();
    const Ref<Transform> parcel = stage->Find("Parcel");
    const Ref<Transform> ada = stage->Find("Ada");
    const Ref<Transform> bob = stage->Find("Bob");
    const Ref<PlayableDirector> director = cutscene->GetComponent<PlayableDirector>();
    const struct {
        double time;
        bool moved, jumped, rooted;
    } samples[] = {{0.00005, true, false, false}, {0.0005, true, true, false}, {0.002, true, true, true}};
    // Taking the weight of the one-second fade as the time in seconds, 0.00005 lies below both
    // thresholds, 0.0005 lies between 0.0001 and 0.001, and 0.002 lies above both. The samples
    // share one scene and go forward, so an effect once seen is expected to remain.
    for (const auto& sample : samples) {
        director->SetTime(sample.time);
        director->Evaluate();
        EXPECT_EQ(parcel->Parent() == stage->Find("Shelf"), sample.moved) << sample.time;
        // Mark stands at x 1 and BobRoot at x 2, while Ada and Bob start at 0, so the coordinate
        // shows whether each has taken its target's place.
        EXPECT_EQ(ada->Position().x, sample.jumped ? 1 : 0) << sample.time;
        EXPECT_EQ(bob->Position().x, sample.rooted ? 2 : 0) << sample.time;
    }
}

// The follower walks on by itself, so a walk can end while the timeline waits; the character still turns idle.
TEST_F(CutsceneTracksTest, AWalkerWhoseWalkEndedEarlyStandsIdleWhenItsTurnBegins) {
    const Ref<VelderEntity> cutscene = Spawn(R"(
PlayableDirector:
  timeline:
    tracks:
      Walk: { type: NavigationCharacter, bind: Ada, clips: [{ at: 0, for: 1, splinePath: Path }] }
children:
  Ada:
    SplineFollower: { enabled: false, faceForward: false }
    children: { Model: { Animator: { controller: { floats: { speed: 0 } } } } }
  Path: { Spline: {}, children: { A: { position: [0, 0, 0] }, B: { position: [0, 0, 2] } } }
)");
    const Ref<PlayableDirector> director = cutscene->GetComponent<PlayableDirector>();
    const Ref<VelderEntity> ada = cutscene->GetTransform()->Find("Ada")->Entity();
    const Ref<Animator> animator = ada->GetComponentInChildren<Animator>();
    director->SetTime(0.1);
    director->Evaluate();
    EXPECT_EQ(animator->GetFloat("speed"), 1) << "walking";
    // The director was never played, so its time stays at 0.1 while the follower covers the path.
    RunSeconds(1.5f);
    ASSERT_FALSE(ada->GetComponent<SplineFollower>()->IsEnabled()) << "the end of the path was reached";
    EXPECT_EQ(animator->GetFloat("speed"), 0);

    // The value 2 is neither the walking 1 nor the idle 0, so the 0 read at the end must have been
    // written by the evaluation at 0.99 and cannot be left over from the check above.
    animator->SetFloat("speed", 2);
    director->SetTime(0.99);
    director->Evaluate();
    EXPECT_EQ(animator->GetFloat("speed"), 0);
}

TEST_F(CutsceneTracksTest, AnEventClipRaisesItsTableEventWhenPlayedIntoButNotWhenTheTimelineIsSampled) {
    const Ref<VelderEntity> cutscene = Spawn(R"(
PlayableDirector:
  timeline:
    tracks:
      Events: { type: Event, clips: [{ at: 0.5, eventName: Wave }, { at: 0.5, eventName: Unlisted }] }
EventTable:
  m_Entries: [{ m_Key: Cheer }, { m_Key: Wave }, { m_Key: Wave }]
)");
    const Ref<EventTable> table = cutscene->GetComponent<EventTable>();
    // With false a missing name gives null and adds no entry. Of the two Wave entries the first is
    // found, hence index 1.
    BoundEvent<>* wave = table->GetEvent("Wave", false);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(table->IndexOf(wave), 1);
    EXPECT_EQ(table->GetEvent("Unlisted", false), nullptr);
    int waves = 0;
    wave->Add(cutscene, [&waves] { ++waves; });

    const Ref<PlayableDirector> director = cutscene->GetComponent<PlayableDirector>();
    director->SetTime(0.6);
    director->Evaluate();
    EXPECT_EQ(waves, 0);

    // The playhead goes back before the clips at 0.5; played on from 0.6 it would not pass them.
    director->SetTime(0);
    director->Play();
    RunSeconds(1);
    EXPECT_EQ(waves, 1);

    // An entry added later goes at the end; an event that no entry holds has no index.
    const BoundEvent<> stranger;
    EXPECT_EQ(table->IndexOf(table->GetEvent("Late", true)), 3);
    EXPECT_EQ(table->IndexOf(&stranger), -1);
}

TEST_F(CutsceneTracksTest, AConversationHeldAtItsEndLetsItsRunGoWhenTheDirectorStops) {
    const Ref<VelderEntity> cutscene = Spawn(R"(
PlayableDirector:
  timeline:
    tracks:
      Note: { type: Conversation, clips: [{ at: 0, for: 1, canvasObject: Note, dialogueString: Hello }] }
      After: { type: Event, clips: [{ at: 3 }] }
children:
  Note: { active: false }
)");
    const Ref<PlayableDirector> director = cutscene->GetComponent<PlayableDirector>();
    director->Play();
    // The run goes past the clip's end at 1 but not as far as the event at 3, which keeps the
    // timeline from being over by then.
    RunSeconds(1.5f);
    // The line waits for a tap, holding the playhead near the clip's end.
    ASSERT_TRUE(cutscene->GetTransform()->Find("Note")->Entity()->IsActiveSelf());
    // A weak reference, because a strong one held here would itself keep the playable alive after
    // Stop and defeat the last check.
    const Weak<Playable> root = director->Root();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->speed, 0);

    director->Stop();
    EXPECT_FALSE(root);
}

} // namespace

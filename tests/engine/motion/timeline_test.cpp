/*
 * Plays short timelines written as text on a spawned entity and checks what their clips and mixers
 * left behind. A clip that begins adds its word to one shared string and a mixer that stops adds
 * "stop", so one comparison shows the order of events across tracks. Mixers also note the time of
 * each frame they process, which shows whether the clock moved. The last test uses the engine's
 * own activation and animation tracks and reads the bound transform instead.
 */
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/transform.h"
#include "engine/timeline/exposed_reference.h"
#include "engine/timeline/timeline.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

std::string story;

/// Tells its word when it begins, and obeys some words.
struct Cue final : PlayableBehaviour {
    static void Describe(TypeBuilder<Cue>& type) { type.Field("word", &Cue::word); }

    // A mark that was found is added after an @, so the story also shows whether the reference
    // resolved. The two commands act on the director from inside its own frame, while other tracks
    // may still have clips to begin.
    void OnBehaviourPlay(Playable& playable) override {
        story += word + (mark ? "@" + mark->Name() : "") + " ";
        if (word == "pause") {
            playable.Director()->Pause();
        } else if (word == "destroy") {
            DestroyImmediate(playable.Director()->Entity());
        }
    }

    std::string word;
    Ref<Transform> mark;
};
VELDER_REGISTER(Cue);

struct CueClip final : ClipAsset<Cue> {
    static void Describe(TypeBuilder<CueClip>& type) { type.Field("mark", &CueClip::mark); }

    // Used by a clip without `for`. A clip without `at` follows the one before it, so after a clip
    // at 0.02 the next begins at 0.12 and the one after that at 0.22.
    double DefaultDuration() const override { return 0.1; }
    void Resolve(Cue& cue, PlayableDirector& director) override { cue.mark = mark.Resolve(director); }

    ExposedReference<Transform> mark;
};
VELDER_REGISTER(CueClip);

struct CueMixer final : PlayableBehaviour {
    void ProcessFrame(Playable& mixer, const FrameData&, const Ref<Object>&) override { times.push_back(mixer.Time()); }
    void OnGraphStop(Playable&) override { story += "stop "; }

    // Static because the tests never get hold of a mixer. The mixers of all tracks add to the same
    // list, so it must be cleared before a measurement.
    static inline std::vector<double> times;
};

struct CueTrack final : TrackOf<CueClip, CueMixer> {};
VELDER_REGISTER(CueTrack);

class TimelineTest : public Testing::EngineTest {
protected:
    // `tracks` is pasted between the braces of the track map, so it holds entries without outer
    // braces. The child Prop is there for marks and bindings to find.
    Ref<PlayableDirector> Play(const std::string& tracks) {
        return Spawn("{ children: { Prop: {} }, PlayableDirector: { autoPlay: true, timeline: { tracks: {" + tracks +
                     "} } } }")
            ->GetComponent<PlayableDirector>();
    }
};

// Clips a, b, c and d begin at 0.02, 0.12, 0.18 and 0.22, all inside one step of 0.25, and must
// still begin in order of time across both tracks. Nowhere matches no entity, so d has no mark.
// The muted track adds neither a word nor a stop, and its clip at 9 does not keep the director
// playing past the four seconds run here.
TEST_F(TimelineTest, FourFramesASecondStillLandInsideEveryClip) {
    const Ref<PlayableDirector> director = Play(R"(
        Cue: { clips: [{ at: 0.02, word: a }, { word: b, mark: Prop }, { word: d, mark: Nowhere }, { at: 1.3, word: e }] },
        Cue#2: { clips: [{ at: 0.18, for: 0.01, word: c }] },
        Cue#3: { muted: true, clips: [{ at: 9, word: muted }] })");
    RunFrames(16, 0.25f);
    EXPECT_EQ(story, "a b@Prop c d e stop stop ");
    EXPECT_EQ(director->State(), PlayState::Stopped);
}

// Both clips begin at 0.3, so "same" shows that a pause from one track does not cut short the
// frame for the other.
TEST_F(TimelineTest, APauseLetsTheFrameFinishAndResumesAtThePausedTime) {
    const Ref<PlayableDirector> director =
        Play("Cue: { clips: [{ at: 0.3, word: pause }] }, Cue#2: { clips: [{ at: 0.3, for: 5, word: same }] }");
    RunFrames(10, 0.25f);
    EXPECT_EQ(story, "pause same ");
    const double pausedAt = director->Time();
    CueMixer::times.clear();
    director->Resume();
    RunFrames(1, 0.25f);
    director->Root()->speed = 0;
    RunFrames(1, 0.25f);
    // Two tracks over two frames give four entries. The frame after resuming adds no time, and the
    // next adds none because the root's speed is 0.
    EXPECT_EQ(CueMixer::times, std::vector<double>(4, pausedAt));
}

// The entity goes while its graph is still being processed. The other track's clip still begins
// and both mixers stop, but the clip due at 0.1 does not begin.
TEST_F(TimelineTest, ATrackMayDestroyItsOwnDirector) {
    Play("Cue: { clips: [{ word: destroy }, { word: never }] }, Cue#2: { clips: [{ word: same }] }");
    RunSeconds(1);
    EXPECT_EQ(story, "destroy same stop stop ");
}

TEST_F(TimelineTest, BuiltInTracksBlendClipsAndActivate) {
    const Ref<Transform> prop = Play(R"(
        Activation: { bind: Prop, clips: [{ at: 0.5, for: 1.5 }] },
        Slide: { type: Animation, bind: Prop, clips: [
            { for: 2, clip: { keys: { position.x: 4 } } },
            { at: 1, clip: { keys: { position.x: { 0: 8, 1: 8, 2: 20 } } } }] })")
                                    ->GetTransform()
                                    ->Find("Prop");
    RunFrames(1, 0.25f);
    EXPECT_FALSE(prop->Entity()->IsActiveSelf());
    RunFrames(5, 0.25f);
    EXPECT_TRUE(prop->Entity()->IsActiveSelf());
    // The first frame plays at time 0, so six frames reach 1.25. The clips overlap from 1 to 2,
    // which gives the second a weight of 0.25: 4 * 0.75 + 8 * 0.25 = 5.
    EXPECT_FLOAT_EQ(prop->Position().x, 5);
    RunFrames(10, 0.25f);
    EXPECT_FALSE(prop->Entity()->IsActiveSelf());
    // At 3.75 both tracks are over: the activation ended at 2, and the position keeps the last
    // key's value.
    EXPECT_FLOAT_EQ(prop->Position().x, 20);
}

} // namespace

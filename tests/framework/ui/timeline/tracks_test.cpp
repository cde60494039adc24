/*
 * Plays timeline tracks written in YAML on a small stage and compares the bound objects with
 * values worked out by hand. Stage builds the scene, then the playhead is moved to chosen times,
 * either in play mode with a frame after each jump, or by evaluating the director without playing
 * it. Labels and audio tracks get their services from an installer that reads static fields, so
 * these fields must be filled before the services are first asked for.
 */
#include "../ui_test.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/timeline/playable_director.h"
#include "engine/timeline/timeline.h"
#include "engine/timeline/track_asset.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/graphic.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/layers/ui_3d_container.h"
#include "framework/ui/control/text/tq_text.h"
#include "support/engine_test.h"
#include "timeline_services.h"

using namespace Velder;
using namespace Tessaro;

// Registered so that the installer list in the YAML below can name it as a type.
VELDER_REGISTER(UiTests::TimelineServicesInstaller);

namespace {

using UiTests::RecordedSounds;
using UiTests::TimelineServicesInstaller;

/// A director on a stage with a box, a faded panel, a keyed label and an inactive spark to copy; its timeline's
/// tracks are given as YAML.
class TimelineTracks : public Testing::EngineTest {
protected:
    TimelineTracks() {
        TimelineServicesInstaller::localization = Make<UiTests::TestLocalization>();
        TimelineServicesInstaller::localization->Load({{"TITLE", "Welcome {0}"}});
        // Only the file is written here. The services are asked for later, so a test can still
        // replace it with another list of installers.
        WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml", R"(
type: GlobalDependencyConfigurer
Installers:
  - Installers/BaseInstaller
  - { type: TimelineServicesInstaller, _isGlobal: true }
)");
    }

    // The tracks are pasted in below `tracks:`, so their lines must be indented by six spaces to
    // count as its children. Without sounds the static field is null, and the installer then binds
    // no sound service.
    Ref<PlayableDirector> Stage(const std::string& tracks, bool withSounds = true) {
        TimelineServicesInstaller::sounds = withSounds ? Make<RecordedSounds>() : nullptr;
        // Called for its effect alone: the sounds have to be in place by now, because the
        // installer decides on the binding when it runs.
        Dependency::Services::Instance();
        stage = Spawn(R"(
name: Stage
RectTransform: { size: [1280, 720] }
TestScreen: {}
PlayableDirector:
  timeline:
    tracks:
)" + tracks + R"(
children:
  Box: { RectTransform: {} }
  Panel: { CanvasGroup: {} }
  Tint: { Image: {} }
  Title: { TQText: { text: Hello, fontSize: 14 } }
  Spark: { active: false }
  Holder: {}
)");
        director = stage->GetComponent<PlayableDirector>();
        RunFrames(1);
        return director;
    }

    /// Plays from that second, in play mode.
    void Play(double from = 0) {
        director->Play();
        director->SetTime(from);
        RunFrames(1);
    }
    // The frame evaluates the time that was set, not one step later: a jump to 3 is expected to
    // give exactly the values of second 3.
    void JumpTo(double time) {
        director->SetTime(time);
        RunFrames(1);
    }

    Ref<Transform> Find(const std::string& path) const { return stage->GetTransform()->Find(path); }
    Ref<GUIControl::TQText> Title() const { return Find("Title")->GetComponent<GUIControl::TQText>(); }
    // Tracks and clips are counted from 0, in the order of the YAML.
    float Weight(int track, int clip, double time) const {
        return director->timeline->Tracks()[track]->WeightAt(clip, time);
    }
    // Only for a stage with sounds; without them the pointer is null.
    std::string Played() const { return TimelineServicesInstaller::sounds->played; }

    Ref<VelderEntity> stage;
    Ref<PlayableDirector> director;
};

TEST_F(TimelineTracks, APositionClipHoldsBeforeItTweensInsideAndHoldsItsEndAfter) {
    Stage(R"(
      Position: { bind: Box, clips: [{ at: 2, for: 2, HowToAnimateFrom: UseAbsoluteValues, AnimateTo: [10, 0, 0],
                                          AnimationType: Tween }] }
      Scale:
        bind: Box
        clips:
          - { at: 0, for: 2, AnimateTo: [2, 2, 2], AnimationType: Tween }
          - { at: 1, for: 2, HowToAnimateFrom: UseAbsoluteValues, AnimateFrom: [4, 4, 4], AnimateTo: [6, 6, 6], AnimationType: Tween }
)");
    const Ref<Transform> box = Find("Box");
    const Vector3 start = box->Position();
    // The last clip ends at 4 and the test looks at 4.5, where Hold keeps the end values in place.
    director->wrap = DirectorWrapMode::Hold;
    Play(1);
    EXPECT_EQ(box->Position(), start);
    // The two scale clips overlap here. The first alone would give 1 + 0.75 * 1 = 1.75; the second
    // is a quarter through, 4 + 0.25 * 2 = 4.5.
    JumpTo(1.5);
    // The later clip has started, so it wins.
    EXPECT_NEAR(box->LocalScale().x, 4.5f, 1e-4f);
    JumpTo(3);
    // The clip gives no AnimateFrom, which counts as zero: halfway to 10 is 5.
    EXPECT_EQ(box->Position(), Vector3(5, 0, 0));
    JumpTo(4.5);
    EXPECT_EQ(box->Position(), Vector3(10, 0, 0));
    // Stopping undoes both tracks, even though Hold was keeping their ends.
    director->Stop();
    EXPECT_EQ(box->Position(), start);
    EXPECT_EQ(box->LocalScale(), Vector3::One);
}

TEST_F(TimelineTracks, AnEndFromTheObjectItselfIsWhatItHadWhenTheRunBegan) {
    Stage(R"(
      Scale: { bind: Box, clips: [{ at: 1, for: 1, AnimateTo: [3, 3, 3], AnimationType: Tween }] }
)");
    const Ref<Transform> box = Find("Box");
    Play();
    JumpTo(1.25);
    // Changed in the middle of the clip, to tell the two possible starts apart. Halfway from the
    // captured 1 to 3 is 2, while halfway from 10 would be 6.5.
    box->SetLocalScale({10, 10, 10});
    JumpTo(1.5);
    // From the scale captured in the first frame, whatever the box had since.
    EXPECT_NEAR(box->LocalScale().x, 2, 1e-4f);
    JumpTo(1.75);
    EXPECT_NEAR(box->LocalScale().x, 2.5f, 1e-4f);
}

TEST_F(TimelineTracks, ReferencedEndsTakeWhereTheirTransformsStandAsTheClipPlays) {
    Stage(R"(
      Position: { bind: Box, clips: [{ at: 0, for: 2, HowToAnimateFrom: UseReferenceTransform, TransformFrom: Holder,
                                       HowToAnimateTo: UseReferenceTransform, TransformTo: Spark }] }
)");
    Find("Holder")->SetPosition({2, 0, 0});
    Find("Spark")->SetPosition({6, 0, 0});
    Play(1);
    EXPECT_NEAR(Find("Box")->Position().x, 4, 1e-4f);
    // The end moves while the clip plays. At 1.5 of 2 seconds the box is at 2 + 0.75 * 8 = 8; with
    // the end still at 6 it would be at 5.
    Find("Spark")->SetPosition({10, 0, 0});
    JumpTo(1.5);
    EXPECT_NEAR(Find("Box")->Position().x, 8, 1e-4f);
}

TEST_F(TimelineTracks, AReferencedEndWithoutItsTransformIsAnError) {
    Stage(R"(
      Rotation: { bind: Box, clips: [{ at: 5, for: 1, HowToAnimateTo: UseReferenceTransform }] }
)");
    // Expected ahead of Play, which runs a single frame from second 0. The error therefore comes
    // at the start of the run, not when the clip begins at 5.
    ExpectLoggedError("you need to specify a 'To Transfom'");
    Play();
}

TEST_F(TimelineTracks, OpacityAndTimeScaleBlendByWeightAndComeBackWhenStopped) {
    Stage(R"(
      Opacity: { bind: Panel, clips: [{ at: 0, for: 4, easeIn: 4, Alpha: 0 }] }
      TimeScale: { clips: [{ at: 0, for: 4, TimeScale: 0.5 }] }
)");
    // A value other than 1, so that the check after Stop tells a restored scale from one merely
    // reset to 1.
    Time::SetTimeScale(0.8f);
    // Keeps the director's own clock apart from the time scale that its track changes.
    director->unscaledTime = true;
    Play(1);
    // One second into an ease of four the weight is 0.25, so alpha goes a quarter of the way from
    // 1 to 0 and is 0.75. The time scale clip has no ease and applies in full.
    EXPECT_NEAR(Find("Panel")->GetComponent<CanvasGroup>()->alpha, 1 - Weight(0, 0, 1), 1e-5f);
    EXPECT_NEAR(Weight(0, 0, 1), 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    director->Stop();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.8f);
    EXPECT_FLOAT_EQ(Find("Panel")->GetComponent<CanvasGroup>()->alpha, 1);
}

TEST_F(TimelineTracks, AColourBlendsEachOfItsFourPartsByWeightAndComesBackWhenStopped) {
    Stage(R"(
      Color: { bind: Tint, clips: [{ at: 0, for: 4, easeIn: 4, Color: "#00000000" }] }
)");
    const Ref<Graphic> tint = Find("Tint")->GetComponent<Graphic>();
    tint->SetColor({1, 0.5f, 1, 1});
    Play(1);
    // The numbers below hold only for this weight, so the test ends here if it differs.
    ASSERT_NEAR(Weight(0, 0, 1), 0.25f, 1e-5f);
    // Each part keeps three quarters of its value on the way to 0: green goes from 0.5 to 0.375,
    // and alpha is blended like the rest.
    const Color blended = tint->GetColor();
    EXPECT_NEAR(blended.r, 0.75f, 1e-5f);
    EXPECT_NEAR(blended.g, 0.375f, 1e-5f);
    EXPECT_NEAR(blended.b, 0.75f, 1e-5f);
    EXPECT_NEAR(blended.a, 0.75f, 1e-5f);
    director->Stop();
    EXPECT_EQ(tint->GetColor(), (Color{1, 0.5f, 1, 1}));
}

// The first clip follows the default straight curve; the second eases in with a backswing, which would take the box
// behind its start: while its progress is below 0 the box stays where the first clip left it.
TEST_F(TimelineTracks, AClipWhoseEasingDipsBelowItsStartLeavesTheObjectWhereTheEarlierClipsPutIt) {
    Stage(R"(
      Position:
        bind: Box
        clips:
          - { at: 0, for: 2, HowToAnimateFrom: UseAbsoluteValues, AnimateTo: [10, 0, 0] }
          - { at: 2, for: 2, HowToAnimateFrom: UseAbsoluteValues, AnimateFrom: [0, 0, 0], AnimateTo: [20, 0, 0],
              AnimationType: Tween, EaseType: InBack }
)");
    const Ref<Transform> box = Find("Box");
    director->wrap = DirectorWrapMode::Hold;
    Play(1);
    EXPECT_NEAR(box->Position().x, 5, 1e-4f);
    // At a tenth of the clip InBack gives about -0.014, which would put the box near -0.29. It
    // stays at 10, the end of the first clip.
    JumpTo(2.2);
    EXPECT_NEAR(box->Position().x, 10, 1e-4f);
    // At 0.95 of the clip the curve is at about 0.78, so the box is near 15.6 and follows the
    // second clip again.
    JumpTo(3.9);
    EXPECT_GT(box->Position().x, 15);
}

TEST_F(TimelineTracks, TextClipsSwitchTextsAsThePlayheadCrossesThemEitherWay) {
    Stage(R"(
      Text:
        bind: Title
        clips:
          - { at: 1, for: 1, ChangeText: true, Text: First }
          - { at: 3, for: 1, ChangeText: true, UseLocalizedData: true, Text: TITLE, Params: [Ada], Effect: ToUpper }
          - { at: 5, for: 4, easeIn: 4, ChangeFontSize: true, FontSize: 24, ChangeColor: true, Color: "#ff0000" }
)");
    Play(1.5);
    EXPECT_EQ(Title()->Text(), "First");
    // The key is looked up first, then the parameter is filled in, and the effect applies to the
    // whole result.
    JumpTo(3.5);
    EXPECT_EQ(Title()->Text(), "WELCOME ADA");
    // 2.5 lies in the gap between two clips, where the text of the last clip before it stands.
    // Going back has to find that clip again, and 0.5, before them all, brings back the label's
    // own text.
    JumpTo(2.5);
    EXPECT_EQ(Title()->Text(), "First");
    JumpTo(0.5);
    EXPECT_EQ(Title()->Text(), "Hello");
    // Two of the four seconds of easing give a weight of 0.5: 14 + 0.5 * 10 = 19.
    JumpTo(7);
    EXPECT_FLOAT_EQ(Title()->FontSize(), 19);
    // Half of the clip's red over the white that the label had.
    EXPECT_EQ(Title()->GetColor(), Color(1, 0.5f, 0.5f, 1));
    // The weight is just short of 1, which makes 14 + 0.9975 * 10 = 23.975; the size expected is
    // the whole number 24.
    JumpTo(8.99);
    EXPECT_FLOAT_EQ(Title()->FontSize(), 24);
    // Stopped inside another clip than the one that changed size and colour, and still all three
    // come back.
    JumpTo(3.5);
    director->Stop();
    EXPECT_EQ(Title()->Text(), "Hello");
    EXPECT_FLOAT_EQ(Title()->FontSize(), 14);
    EXPECT_EQ(Title()->GetColor(), Color::White);
}

TEST_F(TimelineTracks, AnAudioClipPlaysItsSoundsOncePerRun) {
    Stage(R"(
      Audio: { clips: [{ at: 0.5, for: 1, _clipList: [popup, star] }, { at: 3, for: 0.5, _clipList: [win] }] }
)");
    Play();
    // Runs to 1.2, past the first clip's start but short of 3, so `win` is not heard.
    RunSeconds(1.2f);
    EXPECT_EQ(Played(), "popup star ");
    director->Stop();
    // A new run that starts inside the clip, after its beginning at 0.5, still plays its sounds.
    Play(0.7);
    EXPECT_EQ(Played(), "popup star popup star ");
}

TEST_F(TimelineTracks, AnAudioTrackWithoutASoundServicePlaysNothingAndFailsNothing) {
    Stage("      Audio: { clips: [{ at: 0, for: 1, _clipList: [popup] }] }\n", false);
    Play(0.5);
    RunFrames(3);
    // Half a second and a few frames stay inside the clip of one second, so the director must
    // still be running.
    EXPECT_EQ(director->State(), PlayState::Playing);
}

TEST_F(TimelineTracks, TheApplicationsSoundServicePlaysTheNamedSounds) {
    // Replaces the file from the constructor. Stage is not called here, as it would ask for the
    // services and fill in the recorded sounds.
    WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml", R"(
type: GlobalDependencyConfigurer
Installers:
  - Installers/BaseInstaller
  - { type: SoundManagerInstaller, _isGlobal: true }
)");
    const Ref<TimelinePlayables::ISoundManager> sounds =
        Dependency::Services::Resolve<TimelinePlayables::ISoundManager>();
    ASSERT_TRUE(sounds);
    EXPECT_FALSE(sounds.Is<RecordedSounds>());
    sounds->PlaySound("popup");
}

TEST_F(TimelineTracks, ACopyComesAndGoesWithItsClipAndBelongsToTheScreen) {
    Stage(R"(
      Instantiate: { clips: [{ at: 1, for: 1, Prefab: Spark, Parent: Holder, LocalPosition: [3, 0, 0] }] }
      Destroy: { clips: [{ at: 2, for: 1, VelderEntity: Box }] }
)");
    const Ref<Transform> holder = Find("Holder");
    Play(1.5);
    ASSERT_EQ(holder->ChildCount(), 1);
    EXPECT_EQ(holder->Child(0)->LocalPosition(), Vector3(3, 0, 0));
    EXPECT_TRUE(holder->Child(0)->GetComponent<GUIControl::UI3DContainer>());
    // Before the clip's start, so moving backwards takes the copy away just as leaving at the end
    // would.
    JumpTo(0.5);
    // One frame more than the jump itself, so the check does not need the copy to be gone in the
    // very frame that removes it.
    RunFrames(1);
    EXPECT_EQ(holder->ChildCount(), 0);

    // Held across the destruction: the reference itself turns false once the entity is gone.
    const Ref<VelderEntity> box = Find("Box")->Entity();
    JumpTo(2.5);
    RunFrames(1);
    EXPECT_FALSE(box);
    // Going back in play mode does not bring the box back, unlike in the preview below.
    JumpTo(1.5);
    EXPECT_FALSE(Find("Box"));
}

TEST_F(TimelineTracks, APreviewSwitchesOffWhatItWouldDestroyAndGivesItBack) {
    Stage("      Destroy: { clips: [{ at: 1, for: 1, VelderEntity: Box }] }\n");
    const Ref<VelderEntity> box = Find("Box")->Entity();
    // The director is never told to play, so Evaluate only previews: the box is switched off but
    // still exists.
    director->SetTime(1.5);
    director->Evaluate();
    EXPECT_FALSE(box->IsActiveSelf());
    director->SetTime(0.5);
    director->Evaluate();
    EXPECT_TRUE(box->IsActiveSelf());
    // Goes into the clip again, so that Stop, and not a move of the playhead, has to switch the
    // box on.
    director->SetTime(1.5);
    director->Evaluate();
    director->Stop();
    EXPECT_TRUE(box->IsActiveSelf());
}

} // namespace

/*
 * Runs timelines with spawn, image, text and music clips and checks what they do to the map, the
 * widgets and the playing music. Both fixtures paste a test's clips or tracks into a YAML cutscene
 * and return its director. Spawn and music tests play the director over frames, since they depend
 * on when clips or the cutscene begin and end. Image and text tests set a time and evaluate it
 * directly, and there the order of the samples matters because earlier ones leave their mark.
 */
#include "../buildings/core_map_fixture.h"
#include "engine/animation/animation_player.h"
#include "engine/audio/manager/playlist_controller.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/timeline/playable_director.h"
#include "engine/ui/graphics/image.h"
#include "framework/data/attributes/attr.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/config_model.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

/// Cutscenes that add island objects to the narrative map, take them away and show copies of them for a while.
class SpawnObjectTrackTest : public Testing::CoreMapTest {
protected:
    // The map has to be open before a cutscene plays, because the clips add, remove and copy this
    // map's objects by their ids.
    SpawnObjectTrackTest() { OpenNarrativeMap(R"({"level": 0, "features_unlocked": {}})"); }

    /// A cutscene with one spawn track of these clips and a stand for copies at (5, 0, 5).
    Ref<PlayableDirector> Cutscene(const std::string& clips) {
        // The caller's lines are inserted as they stand, so their indent must make them list items
        // of the clips key.
        return Spawn(R"(
PlayableDirector:
  timeline:
    tracks:
      Spawns:
        type: SpawnObjectPlayable
        clips:
)" + clips + R"(
children:
  Stand: { position: [5, 0, 5] }
)")
            ->GetComponent<PlayableDirector>();
    }

    // Replaces the global switch in the hub's configuration. A test has to call it before the clip
    // acts, because the bounce is off otherwise.
    void SetBounceAnimations(bool enabled) const {
        hub->ConfigModel->Globals.Set("BOUNCE_ANIMATIONS_ENABLED", Make<Tessaro::Attributes::AttrBool>(enabled));
    }

    // Takes the running "in" animation as the sign of a bounce. A null object or one without an
    // AnimationPlayer also gives false, so a negative check means something only beside a check
    // that the object exists.
    static bool Appears(const Ref<VelderEntity>& object) {
        const Ref<AnimationPlayer> animations = object ? object->GetComponent<AnimationPlayer>() : nullptr;
        return animations && animations->IsPlaying("in");
    }

    static Ref<VelderEntity> Find(std::string_view name) { return VelderEntity::Find(name); }
};

TEST_F(SpawnObjectTrackTest, AnAddedObjectStaysAndATemporaryCopyGoesInTheFirstFrameAfterItsClip) {
    // These starting conditions make sure that what is found or missing later is the work of the
    // clips.
    ASSERT_FALSE(Find("i01_nest"));
    ASSERT_TRUE(Find("i01_rock"));
    ASSERT_FALSE(Find("Bench"));
    const Ref<PlayableDirector> director = Cutscene(R"(
          - { at: 3, for: 2, ActionSelected: Add, PrefabString: i01_nest }
          - { at: 3, for: 2, ActionSelected: Remove, PrefabString: i01_rock, PlaySpawnAnimation: false }
          - { at: 3, for: 2, ActionSelected: Add, PrefabString: i01_bench, DestroyAfterFinish: true,
              LocalPosition: [1, 2, 3] }
          - { at: 3, for: 2, ActionSelected: Add, PrefabString: i01_lamp, DestroyAfterFinish: true, Parent: Stand,
              LocalPosition: [1, 2, 3] }
          - { at: 3, for: 2, ActionSelected: Grow, PrefabString: i01_bench }
)");
    director->Play();
    // The clips run from second 3 to second 5. This stops just before they begin, and the next 0.2
    // seconds lead to about 3.1, just inside them.
    RunSeconds(2.9f);
    EXPECT_FALSE(Find("i01_nest"));
    EXPECT_FALSE(Find("Bench"));

    RunSeconds(0.2f);
    // Temporary copies are looked up by the names Bench and Lamp, while objects added to the map
    // for good are looked up by their ids.
    const Ref<VelderEntity> bench = Find("Bench");
    ASSERT_TRUE(bench) << "a copy of the bench stands by itself";
    EXPECT_EQ(bench->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    const Ref<VelderEntity> lamp = Find("Lamp");
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->GetTransform()->Parent(), director->GetTransform()->Find("Stand"));
    EXPECT_EQ(lamp->GetTransform()->LocalPosition(), Vector3::Zero) << "under a parent the copy sits at its origin";
    EXPECT_TRUE(Find("i01_nest"));
    EXPECT_FALSE(Appears(Find("i01_nest"))) << "the configuration leaves the bounce animations off";
    // The removal is checked one frame later than the additions.
    RunFrames(1);
    EXPECT_FALSE(Find("i01_rock"));
    EXPECT_EQ(Find("Bench"), bench) << "the unknown action adds no second copy";

    // This leads to about 4.95 seconds, still inside the clips; the following 0.2 seconds pass
    // their end at 5.
    RunSeconds(1.85f);
    EXPECT_TRUE(bench && lamp) << "the copies last to the clip's end";
    RunSeconds(0.2f);
    EXPECT_FALSE(bench);
    EXPECT_FALSE(lamp);
    EXPECT_TRUE(Find("i01_nest")) << "an added object stays after the clip";
    // Removal is not undone when the clip ends, just as an added object is not taken away.
    EXPECT_FALSE(Find("i01_rock"));
}

TEST_F(SpawnObjectTrackTest, AClipThatThePlayheadJumpedOverStillActsAndBouncesOnlyWhenBothSwitchesAllowIt) {
    SetBounceAnimations(true);
    // The first clip leaves PlaySpawnAnimation at its default and bounces; the second switches it
    // off for itself although the global switch is on. The third names an id that does not exist
    // and must not disturb the other two.
    const Ref<PlayableDirector> director = Cutscene(R"(
          - { at: 1, for: 1, ActionSelected: Add, PrefabString: i01_nest }
          - { at: 1, for: 1, ActionSelected: Add, PrefabString: i01_bench, PlaySpawnAnimation: false }
          - { at: 1, for: 1, ActionSelected: Add, PrefabString: nothing_of_that_id, DestroyAfterFinish: true }
)");
    director->Play();
    // Time goes from the start straight to second 4, past clips that lie between 1 and 2, so no
    // frame is ever evaluated inside them.
    director->SetTime(4);
    RunFrames(1);
    EXPECT_TRUE(Appears(Find("i01_nest")));
    // The object must exist here, or the next check would pass for a null one.
    ASSERT_TRUE(Find("i01_bench"));
    EXPECT_FALSE(Appears(Find("i01_bench")));
}

/// Image, text and music tracks, bound to a picture and a label of the cutscene.
class MediaTracksTest : public Testing::EngineTest {
protected:
    Ref<PlayableDirector> Cutscene(const std::string& tracks) {
        return Spawn(R"(
PlayableDirector:
  timeline:
    tracks:
)" + tracks + R"(
children:
  Picture: { RectTransform: {}, Image: {} }
  Caption: { RectTransform: {}, Label: {}, ZarnTextPro: {} }
)")
            ->GetComponent<PlayableDirector>();
    }

    // Applies the tracks at the given time without running a frame, which also lets a test go back
    // in time.
    static void SampleAt(PlayableDirector& director, double time) {
        director.SetTime(time);
        director.Evaluate();
    }
};

TEST_F(MediaTracksTest, TheImageOfTheClipThatWeighsMoreThanHalfShowsAndStays) {
    // The two clips blend from 1 to 2 seconds: at 1.3 the first weighs 0.7, at 1.5 both weigh a half.
    const Ref<PlayableDirector> director = Cutscene(R"(
      Pictures:
        type: TimelineImage
        bind: Picture
        clips: [{ at: 0, for: 2, ImageToDisplay: Effects/spark }, { at: 1, for: 2, ImageToDisplay: Effects/glow }]
)");
    const Ref<Image> image = director->GetTransform()->Find("Picture")->GetComponent<Image>();
    // The list must run in this order, because each sample starts from the image the last one
    // left. At 1.5 neither clip weighs more than half, so the picture stays: spark when coming
    // from 1.3, glow when coming from 1.7. At 4 both clips are over and glow remains.
    for (const auto& [time, shown] : std::vector<std::pair<double, std::string>>{
             {0.5, "spark"}, {1.3, "spark"}, {1.5, "spark"}, {1.7, "glow"}, {1.5, "glow"}, {4, "glow"}}) {
        SampleAt(*director, time);
        ASSERT_TRUE(image->GetSprite()) << time;
        EXPECT_EQ(image->GetSprite()->Name(), shown) << time;
    }
}

TEST_F(MediaTracksTest, ATextClipShowsItsTextAndAKeyOnceGivenComesBackOnEachRefresh) {
    const Ref<PlayableDirector> director = Cutscene(R"(
      Captions:
        type: TimelineText
        bind: Caption
        clips: [{ at: 0, for: 1, Text: Hello }, { at: 1, for: 1, LocalisationKey: LID_X }, { at: 2, for: 1, Text: Bye }]
)");
    const Ref<Tessaro::GUIControl::ZarnTextPro> label =
        director->GetTransform()->Find("Caption")->GetComponent<Tessaro::GUIControl::ZarnTextPro>();
    // A clip with plain text sets the label's text and leaves its key empty.
    SampleAt(*director, 0.5);
    EXPECT_EQ(label->Text(), "Hello");
    EXPECT_EQ(label->Key, "");
    SampleAt(*director, 1.5);
    EXPECT_EQ(label->Key, "LID_X");
    // The text shown for the key is remembered and not written out here, so the test does not
    // depend on what the key resolves to.
    const std::string keyed = label->Text();
    // The third clip carries the text Bye, but the key from the clip before is still set and its
    // text wins.
    SampleAt(*director, 2.5);
    EXPECT_EQ(label->Key, "LID_X");
    EXPECT_EQ(label->Text(), keyed) << "the refresh shows the key's text again";
}

TEST_F(MediaTracksTest, TheMusicStopsUntilTheCutsceneEndsOnlyWithOneClipAndTwoPlaylists) {
    // The table is written before the controllers are spawned, so that the playlist they name
    // exists.
    WriteAsset("resources/Audio/SoundTable.yaml", "{ type: SoundTable, playlists: { Pair: [Sounds/bomb] } }");
    const Ref<PlaylistController> music =
        Spawn("PlaylistController: { playlist: Pair }")->GetComponent<PlaylistController>();
    // Waiting for the music to start matters: a playlist that has not begun would make the later
    // checks for silence pass for nothing.
    ASSERT_TRUE(RunUntil([&] { return music->IsPlaying(); }));
    const std::string oneClip = "      Music: { type: TimelineMusic, clips: [{ at: 5, for: 1 }] }\n";
    const std::string twoClips =
        "      Music: { type: TimelineMusic, clips: [{ at: 0, for: 1 }, { at: 1, for: 1 }] }\n";

    const Ref<PlayableDirector> alone = Cutscene(oneClip);
    alone->Play();
    RunFrames(2);
    EXPECT_TRUE(music->IsPlaying()) << "a single playlist is left alone";
    // Each director is stopped before the next case, so that only one cutscene at a time can act
    // on the music.
    alone->Stop();

    const Ref<PlaylistController> ambience =
        Spawn("PlaylistController: { playlist: Pair }")->GetComponent<PlaylistController>();
    ASSERT_TRUE(RunUntil([&] { return ambience->IsPlaying(); }));
    // Two playlists are playing now, so the second clip on the track is what keeps the music
    // going.
    const Ref<PlayableDirector> twice = Cutscene(twoClips);
    twice->Play();
    RunFrames(2);
    EXPECT_TRUE(music->IsPlaying()) << "a track of two clips is left alone";
    twice->Stop();

    // Now both conditions hold: one clip and two playlists. The clip begins only at second 5, yet
    // both playlists are silent after two frames.
    const Ref<PlayableDirector> cutscene = Cutscene(oneClip);
    cutscene->Play();
    RunFrames(2);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(ambience->IsPlaying());
    RunSeconds(1);
    EXPECT_FALSE(music->IsPlaying()) << "wherever the clip lies, the music waits for the cutscene's end";
    // Stopping ends the cutscene, and both playlists play again at once, with no frame run in
    // between.
    cutscene->Stop();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(ambience->IsPlaying());
}

} // namespace

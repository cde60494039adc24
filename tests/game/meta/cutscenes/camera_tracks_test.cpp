/*
 * Checks what camera-follow clips do to the map's current camera when their target is missing or
 * not given. Each test spawns a director with one follow track, samples it at chosen times without
 * playing it, and compares the camera's position and size with values computed by CutsceneStage.
 * The map is opened in the fixture's constructor, so the camera exists before any clip is sampled.
 */
#include "../buildings/core_map_fixture.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/timeline/playable_director.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/camera_manager.h"

using namespace Velder;

namespace {

/// Camera clips sampled on the narrative map, whose current camera they move.
class CameraTracksTest : public Testing::CoreMapTest {
protected:
    CameraTracksTest() { OpenNarrativeMap(R"({"level": 0, "features_unlocked": {}})"); }

    // The clips are pasted into the YAML as a flow list, so the argument must include its own
    // square brackets.
    Ref<PlayableDirector> Cutscene(const std::string& clips) {
        return Spawn(R"(
PlayableDirector:
  timeline:
    tracks:
      Follow: { type: CameraFollow, clips: )" +
                     clips + R"( }
children:
  Lookout: { position: [4, 0, 4] }
)")
            ->GetComponent<PlayableDirector>();
    }

    // Setting the time and evaluating at once makes the sample exact and independent of frame
    // length.
    static void SampleAt(const Ref<PlayableDirector>& director, double time) {
        director->SetTime(time);
        director->Evaluate();
    }

    static Ref<Transform> Camera() { return CutsceneStage::CurrentCamera()->GetTransform(); }
    static float Size() { return CutsceneStage::CurrentCamera()->Camera()->orthographicSize; }
};

TEST_F(CameraTracksTest, AFollowOfAnAbsentActorStillSetsTheSizeButLeavesTheCameraWhereItIs) {
    const Vector3 before = Camera()->Position();
    SampleAt(Cutscene("[{ at: 0, for: 1, followSceneObject: Stranger, fov: 7 }]"), 0.5);
    EXPECT_FLOAT_EQ(Size(), CutsceneStage::Cameras()->FittedSize(7));
    EXPECT_EQ(Camera()->Position(), before);
}

TEST_F(CameraTracksTest, AFollowClipWithNothingToFollowLeavesTheCameraOnTheObjectThatAnotherClipFollows) {
    // The clips overlap from 0.5 to 1.5. The sample at 0.2 meets only the first, those at 0.6 and
    // 0.7 meet both, and neither the offset of 50 nor the fov of 7 from the second may show.
    const Ref<PlayableDirector> director =
        Cutscene("[{ at: 0, for: 2, followPrefabObject: Lookout }, { at: 0.5, for: 1, offset: [50, 0, 0], fov: 7 }]");
    const float size = Size();
    SampleAt(director, 0.2);
    SampleAt(director, 0.6);
    EXPECT_FLOAT_EQ(Size(), size);
    const Ref<Transform> lookout = director->GetTransform()->Find("Lookout");
    // Moving the target between samples tells a camera that still follows from one that merely
    // stayed at its last place.
    lookout->SetPosition({8, 0, 8});
    SampleAt(director, 0.7);
    const Vector3 expected = CutsceneStage::CameraPositionFor({8, 0, 8});
    EXPECT_NEAR(Camera()->Position().x, expected.x, 1e-3);
    EXPECT_NEAR(Camera()->Position().y, expected.y, 1e-3);
    EXPECT_NEAR(Camera()->Position().z, expected.z, 1e-3);
}

} // namespace
